#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Brevoni::JuceBrevoniLib
{
class DraggablePoint;

// What a point editor remembers of the drag in progress, so that an auto-scroll
// action can replay the drag while the view moves under a still mouse. An editor
// moves its point first, then records it here, then tells its listeners about the
// drag; it tells them about the release too.
class IMouseBoundsScrollComp
{
public:
    virtual ~IMouseBoundsScrollComp() = default;

    // The movable point of that index; null when there is none.
    virtual DraggablePoint* GetPoint(int inIndex) = 0;

    // The event is copied: JUCE events cannot be assigned, and the original dies
    // with the callback that delivered it.
    void SetDraggedPoint(int inX, int inIndex, const juce::MouseEvent& inEvent);

    int GetDraggedX() const { return mDraggedX; }
    int GetDraggedIndex() const { return mDraggedIndex; }
    // Null until a drag was recorded.
    const juce::MouseEvent* GetLastMouseEvent() const { return mLastMouseEvent.get(); }

private:
    int mDraggedX = 0;
    int mDraggedIndex = -1;
    std::unique_ptr<juce::MouseEvent> mLastMouseEvent;
};
} // namespace Brevoni::JuceBrevoniLib
