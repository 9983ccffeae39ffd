#pragma once

#include "widgets/editing/EditGestureSet.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Brevoni::JuceBrevoniLib
{
// Ends an editor's open edit gestures when the mouse is released over the editor or
// any of its handles, whichever took the press: a handle's drag writes through its
// editor, which may not hear of the release otherwise.
class EditGestureCloser : public juce::MouseListener
{
public:
    EditGestureCloser(juce::Component& ioEditor, EditGestureSet& ioGestures);
    ~EditGestureCloser() override;
    EditGestureCloser(const EditGestureCloser&) = delete;
    EditGestureCloser& operator=(const EditGestureCloser&) = delete;

    void mouseUp(const juce::MouseEvent& inEvent) override;

private:
    juce::Component& mEditor;
    EditGestureSet& mGestures;
};
} // namespace Brevoni::JuceBrevoniLib
