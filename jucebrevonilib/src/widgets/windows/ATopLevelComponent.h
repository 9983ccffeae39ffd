#pragma once

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include "basictools/description/UIBuildContext.h"

#include "basictools/XMLTools.h"

#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
} // namespace DeclarativeUI

// How a panel shown over the whole view behaves.
struct TopLevelFlags
{
    bool mCloseOnClick = false;
    bool mCloseOnEscape = false;
    bool mDarkeningParent = false;
    bool mResizeOnNewResOnly = false;
    bool mCenterOnOpening = true;
};
// The record's name where the dialogs read it.
using TopLevelAttributes = TopLevelFlags;

// A pop-up panel over its parent: while shown, a transparent panel (darkened on
// request) covers the parent below it and a click there may close it, as may
// Escape. It can be centred on each opening and keep the proportions it was loaded
// with. Element "toplevel".
//
// It and its transparent panel are painted in JUCE's component pass, not as quads of
// the view's OpenGL pass: JUCE lays the painted components over that pass, so the
// view's opaque background would hide anything drawn there.
class ATopLevelComponent : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    static constexpr std::uint32_t kDarkeningShade = 0x7F000000u;

    ATopLevelComponent(const std::string& inTitle, const TopLevelFlags& inFlags);
    ATopLevelComponent(const std::string& inTitle, bool inCloseOnClick, bool inCloseOnEscape, bool inDarkeningParent,
                       bool inResizeOnNewResOnly, bool inCenterOnOpening);
    ~ATopLevelComponent() override;

    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);
    // Overwrites each flag whose attribute the element or its style has. Throws
    // CException for a value that is not a flag.
    static void GetTopLevelAttributes(const XMLNode& inElement, const UIBuildContext& inContext,
                                      TopLevelFlags& ioFlags);

    bool keyPressed(const juce::KeyPress& inKey) override;
    // Throws CException when the parent is not a smart component; a top-level
    // without any parent has nothing to cover.
    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    // Nothing happens before UpdateAfterChildrenLoading.
    void SwitchToVisible(const std::string& inText) override;
    void SwitchToNotVisible(const std::string& inText) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;

    const TopLevelFlags& GetTopLevelFlags() const { return mFlags; }
    DeclarativeUI::SmartComponent& GetTransparentPanel() { return mTransparentPanel; }

    // A plain member: the owner may choose another shade before loading.
    juce::Colour mShadeColour;

protected:
    // Height / width kept on re-layouts; 0 keeps none.
    void SetHeightRatio(float inRatio) { mRatio = inRatio; }
    // Whether one of its components has the keyboard focus: a field the user chose
    // before a focus the panel planned for itself.
    bool HoldsKeyboardFocus() const;

private:
    class TransparentPanel : public DeclarativeUI::SmartComponent
    {
    public:
        explicit TransparentPanel(const std::string& inName);
        void SetShade(juce::Colour inColour);
    };

    TransparentPanel mTransparentPanel;
    DeclarativeUI::SmartComponent* mParent = nullptr;
    TopLevelFlags mFlags;
    float mRatio = 0.0f;
    bool mLoaded = false;
};
} // namespace Brevoni::JuceBrevoniLib
