#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Brevoni::JuceBrevoniLib
{
// Drops a set of characters, and every control character, from what is typed or
// pasted, then cuts the rest to what the length limit still allows. Control
// characters would otherwise reach file names through paste.
class RemoveCharactersFilter : public juce::TextEditor::InputFilter
{
public:
    // A maximum length of 0 means no limit.
    RemoveCharactersFilter(juce::String inCharactersToRemove, int inMaxLength);

    juce::String filterNewText(juce::TextEditor& inEditor, const juce::String& inNewInput) override;

private:
    juce::String mCharactersToRemove;
    int mMaxLength;
};
} // namespace Brevoni::JuceBrevoniLib
