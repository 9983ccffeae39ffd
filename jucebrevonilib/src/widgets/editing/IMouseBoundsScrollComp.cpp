#include "widgets/editing/IMouseBoundsScrollComp.h"

namespace Brevoni::JuceBrevoniLib
{
void IMouseBoundsScrollComp::SetDraggedPoint(int inX, int inIndex, const juce::MouseEvent& inEvent)
{
    mDraggedX = inX;
    mDraggedIndex = inIndex;
    mLastMouseEvent = std::make_unique<juce::MouseEvent>(inEvent);
}
} // namespace Brevoni::JuceBrevoniLib
