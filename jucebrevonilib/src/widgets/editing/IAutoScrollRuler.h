#pragma once

namespace Brevoni::JuceBrevoniLib
{
// The ruler that owns the scroll of a zoomed editing area, as an auto-scroll action
// sees it: how far to scroll for a dragged position near an edge, and the scroll.
class IAutoScrollRuler
{
public:
    virtual ~IAutoScrollRuler() = default;

    // The step that brings a position of the ruler (in its own pixels) within the
    // margin of the visible area, limited so that the ruler still covers that area.
    virtual int GetAutoScrollStep(int inPosition, int inMargin) const = 0;
    virtual void ScrollBy(int inDeltaX) = 0;
};
} // namespace Brevoni::JuceBrevoniLib
