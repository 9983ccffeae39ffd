#pragma once

#include "DeclarativeUI/painting/GLDrawing.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// What the tutorial overlay leaves uncovered for one step: the holes over the focus
// or zone components, the darkened rest, the two rounded outlines a glow is drawn
// between around each hole, and the viewport the darkening may be limited to. It is
// computed on the message thread when the step, the scroll position or the size
// changes, and read whenever the overlay paints.
class TutoFocusGeometry
{
public:
    static constexpr float kInnerRadius = 5.0f;
    static constexpr float kGlowWidth = 5.0f;
    static constexpr float kOuterRadius = 10.0f;

    TutoFocusGeometry() = default;
    // All in the overlay's coordinates. Without split zones the uncovered rectangles
    // make one hole, their bounding box; an empty rectangle uncovers nothing.
    TutoFocusGeometry(juce::Rectangle<int> inOverlay, const std::vector<juce::Rectangle<int>>& inUncovered,
                      bool inSplitZones, juce::Rectangle<int> inViewportArea);

    // Whether the overlay takes the mouse at that point: outside the viewport it is
    // limited to, and anywhere but the holes and the viewport's vertical scroll bar.
    bool TakesMouse(juce::Point<int> inPoint, std::optional<juce::Rectangle<int>> inScrollBar) const;

    const std::vector<juce::Rectangle<int>>& GetHoles() const { return mHoles; }
    const juce::RectangleList<int>& GetMask() const { return mMask; }
    const std::vector<DeclarativeUI::GLDrawing::PointList>& GetInnerOutlines() const { return mInnerOutlines; }
    const std::vector<DeclarativeUI::GLDrawing::PointList>& GetOuterOutlines() const { return mOuterOutlines; }
    juce::Rectangle<int> GetViewportArea() const { return mViewportArea; }

private:
    void AddHole(juce::Rectangle<int> inHole);

    std::vector<juce::Rectangle<int>> mHoles;
    juce::RectangleList<int> mMask;
    std::vector<DeclarativeUI::GLDrawing::PointList> mInnerOutlines;
    std::vector<DeclarativeUI::GLDrawing::PointList> mOuterOutlines;
    juce::Rectangle<int> mViewportArea;
};
} // namespace Brevoni::JuceBrevoniLib
