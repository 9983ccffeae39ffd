#pragma once

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/IViewControlledWithParamList.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include <boost/signals2/signal.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
}
class Button;
class Highlightable;
class HighlightOverlay;

// A sound design tip on one control of the panel ("highlightcontainer"): the
// container wraps the control (its "comp") and marks it, its label and a hole in the
// panel's "Highlight Overlay" while the tip is shown. The tip is the two floats of its
// "highlighted-region" parameter, so that it travels with the preset; (-1, -1) is no
// tip. The roles "highlight-on", "highlight-edit" and "highlight-hover" are shared by
// every tip of the panel and driven by the tips menu. While editing, a bulb button
// over the hovered control adds or removes its tip. Message thread only.
class HighlightContainer : public DeclarativeUI::SmartComponent,
                           public DeclarativeUI::IViewControlledWithParamList,
                           public DeclarativeUI::ISmartComponentListener
{
public:
    enum Role : std::size_t
    {
        kOn = 0,
        kEdit = 1,
        kHover = 2,
        kRegion = 3
    };
    enum Method
    {
        kKnob = 0,
        kBorder = 1,
        kNoMethod = 2
    };
    enum LabelMethod
    {
        kLabelTextColour = 0,
        kLabelToggle = 1,
        kLabelOpenClose = 2
    };
    using Region = std::array<float, 2>;
    static constexpr Region kNoRegion{-1.0f, -1.0f};

    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    // Throws CException when a role has no parameter.
    HighlightContainer(const std::string& inName, std::string inCompName, std::string inLabelName,
                       DeclarativeUI::IParameterControllerGenerator* inGenerator, DeclarativeUI::ParamList&& inParams);
    ~HighlightContainer() override;

    // The look and methods of the element (then its style), and the registration with
    // the panel's overlay, which must be built before. Throws CException.
    virtual void ReadHighlightAttributes(const XMLNode& inElement, const XMLNode* inStyle,
                                         const UIBuildContext& inContext);

    // Throw CException when the comp is missing or, for the knob method, cannot
    // show a range.
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot) override;
    void ParamChanged(std::uint32_t inId) override;
    bool RegisterSignalByName(const std::string& inName) override;
    void NotifyShowingChanged(bool inShowing) override;

    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnComponentMouseEnter(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnComponentMouseExit(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent) override;

    virtual void UpdateHoverBackground();
    virtual void SetHovered(bool inHovered);
    virtual void UpdateEditButton();

    // Slot "RemoveHighlight".
    void RemoveHighlight();
    bool IsTipVisible();
    bool HasRegion();
    bool IsTipShown() { return IsTipVisible() && HasRegion(); }
    bool IsPointerOver() const { return mHovered; }
    Button& GetEditButton() { return *mEditButton; }
    juce::Colour GetHighlightColour() const { return mHighlightColour; }

private:
    // Hears every mouse event of the desktop while the pointer is over the container,
    // so that leaving it through a component outside is noticed.
    class DesktopListener : public juce::MouseListener
    {
    public:
        explicit DesktopListener(HighlightContainer& inOwner) : mOwner(inOwner) {}
        void mouseEnter(const juce::MouseEvent& inEvent) override { mOwner.TrackEnter(inEvent); }
        void mouseExit(const juce::MouseEvent& inEvent) override { mOwner.TrackExit(inEvent); }

    private:
        HighlightContainer& mOwner;
    };

    void TrackEnter(const juce::MouseEvent& inEvent);
    void TrackExit(const juce::MouseEvent& inEvent);
    bool IsInside(const juce::MouseEvent& inEvent, bool inInnerOnly);
    void SetupEditButton();
    void PrepareKnob();
    void PrepareBorder(DeclarativeUI::SmartComponent& ioComp);
    void WatchDescendants(DeclarativeUI::SmartComponent& ioComponent);
    void RecordLabelColour();
    void UpdateHighlightVisual();
    void UpdateLabel(bool inShown);
    void UpdateHasHighlight();
    void UpdateAll(bool inWithVisual);
    void WriteRegion(const Region& inRegion);
    Region ReadRegion();
    float RoleValue(Role inRole);
    void ApplyEditButtonColours();

    juce::Colour mHighlightColour{0xFFFFFF00u};
    std::string mCompName;
    std::string mLabelName;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mComp;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mLabel;
    Highlightable* mHighlightable = nullptr;
    // Owned as the container's last child.
    Button* mEditButton = nullptr;
    std::array<int, 4> mEditBounds{-1, -1, -1, -1};
    juce::Colour mRecordedBorderColour{kUnsetColour};
    juce::Colour mRecordedLabelColour{kUnsetColour};
    bool mHovered = false;
    bool mTipState = false;
    Method mMethod = kKnob;
    LabelMethod mLabelMethod = kLabelTextColour;
    bool mHoverOnly = false;
    std::vector<DeclarativeUI::SmartComponent*> mWatched;
    juce::Component::SafePointer<HighlightOverlay> mOverlay;
    DesktopListener mDesktopListener{*this};
    std::unique_ptr<boost::signals2::signal<void(int)>> mHasHighlight;
};
} // namespace Brevoni::JuceBrevoniLib
