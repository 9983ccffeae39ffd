#include "widgets/editing/EditGestureCloser.h"

namespace Brevoni::JuceBrevoniLib
{
EditGestureCloser::EditGestureCloser(juce::Component& ioEditor, EditGestureSet& ioGestures)
    : mEditor(ioEditor), mGestures(ioGestures)
{
    mEditor.addMouseListener(this, true);
}

EditGestureCloser::~EditGestureCloser()
{
    mEditor.removeMouseListener(this);
    mGestures.CloseAll();
}

void EditGestureCloser::mouseUp(const juce::MouseEvent& /*inEvent*/)
{
    mGestures.CloseAll();
}
} // namespace Brevoni::JuceBrevoniLib
