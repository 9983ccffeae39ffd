#pragma once

#include "DeclarativeUI/smart/SmartComponent.h"

#include "basictools/description/UIBuildContext.h"

#include "basictools/XMLTools.h"

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
}

// A grip in the bottom-right corner of its parent that resizes the parent when
// dragged: freely, in one direction only, or keeping the parent's width-to-height
// ratio, within limits that follow the view scale and never reaching below the
// screen. It stays in its parent's corner whoever resizes the parent. Message
// thread only.
class ResizableCornerComponent : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    enum class Mode
    {
        Free,
        Uniform,
        Vertical,
        Horizontal
    };
    static constexpr std::int32_t kUnlimited = 0x3FFFFFFF;

    // Limits in pixels at view scale 1; a ratio of 0 leaves the shape free.
    struct Limits
    {
        std::int32_t mMinWidth = 0;
        std::int32_t mMaxWidth = kUnlimited;
        std::int32_t mMinHeight = 0;
        std::int32_t mMaxHeight = kUnlimited;
        double mRatio = 0.0;

        // The size a proposed one becomes, given the parent's current size.
        juce::Point<int> Apply(int inWidth, int inHeight, juce::Rectangle<int> inCurrent) const;
    };

    // Element "resizablecornercomponent". Throws CException for a bad description.
    static ResizableCornerComponent* Create(const XMLNode& inElement, const std::string& inTitle,
                                            const Brevoni::UIBuildContext& inContext);
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    ResizableCornerComponent(const std::string& inName, const std::string& inAttachedName, Mode inMode,
                             const Limits& inLimits);
    ~ResizableCornerComponent() override;

    const Limits& GetConstraints() const { return mConstraints; }

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void UpdateAfterChildrenLoading() override;
    void PaintComponent(juce::Graphics& inGraphics) override;
    void OnComponentResized(DeclarativeUI::SmartComponent* inComponent) override;
    // The parent's clicks are no business of the corner.
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}

private:
    // The screen space below the parent's top edge, over every display.
    int GetAvailableHeight(const juce::Component& inParent) const;

    // Kept for the description's readers; the corner acts on its parent.
    std::string mAttachedName;
    Mode mMode;
    Limits mLimits;
    Limits mConstraints;
    juce::Rectangle<int> mStartBounds;
    DeclarativeUI::SmartComponent* mWatchedParent = nullptr;
};
} // namespace Brevoni::JuceBrevoniLib
