#include "widgets/help/TutoFocusGeometry.h"

namespace Brevoni::JuceBrevoniLib
{
TutoFocusGeometry::TutoFocusGeometry(juce::Rectangle<int> inOverlay,
                                     const std::vector<juce::Rectangle<int>>& inUncovered, bool inSplitZones,
                                     juce::Rectangle<int> inViewportArea)
    : mViewportArea(inViewportArea)
{
    if (inSplitZones)
    {
        for (const juce::Rectangle<int>& zone : inUncovered)
            AddHole(zone);
    }
    else if (!inUncovered.empty())
    {
        juce::Rectangle<int> bounding = inUncovered.front();
        for (const juce::Rectangle<int>& zone : inUncovered)
            bounding = bounding.getUnion(zone);
        AddHole(bounding);
    }
    if (inOverlay.getWidth() > 0 && inOverlay.getHeight() > 0)
        mMask.add(inOverlay.withZeroOrigin());
    for (const juce::Rectangle<int>& hole : mHoles)
        mMask.subtract(hole);
}

void TutoFocusGeometry::AddHole(juce::Rectangle<int> inHole)
{
    // A component of no size has nothing to show: no hole, no glow.
    if (inHole.getWidth() <= 0 || inHole.getHeight() <= 0)
        return;
    const juce::Rectangle<float> inner = inHole.toFloat();
    const juce::Rectangle<float> outer = inner.expanded(kGlowWidth);
    mInnerOutlines.push_back(DeclarativeUI::GLDrawing::GetRoundedRectanglePoints(
        inner.getX(), inner.getY(), inner.getWidth(), inner.getHeight(), kInnerRadius));
    mOuterOutlines.push_back(DeclarativeUI::GLDrawing::GetRoundedRectanglePoints(
        outer.getX(), outer.getY(), outer.getWidth(), outer.getHeight(), kOuterRadius));
    mHoles.push_back(inHole);
}

bool TutoFocusGeometry::TakesMouse(juce::Point<int> inPoint, std::optional<juce::Rectangle<int>> inScrollBar) const
{
    if (!mViewportArea.isEmpty() && !mViewportArea.contains(inPoint))
        return true;
    for (const juce::Rectangle<int>& hole : mHoles)
        if (hole.contains(inPoint))
            return false;
    // The page under the overlay stays scrollable.
    return !(inScrollBar && inScrollBar->contains(inPoint));
}
} // namespace Brevoni::JuceBrevoniLib
