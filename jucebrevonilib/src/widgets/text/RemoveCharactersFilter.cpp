#include "widgets/text/RemoveCharactersFilter.h"

#include <utility>

namespace Brevoni::JuceBrevoniLib
{
RemoveCharactersFilter::RemoveCharactersFilter(juce::String inCharactersToRemove, int inMaxLength)
    : mCharactersToRemove(std::move(inCharactersToRemove)), mMaxLength(inMaxLength)
{
}

juce::String RemoveCharactersFilter::filterNewText(juce::TextEditor& inEditor, const juce::String& inNewInput)
{
    juce::String kept;
    for (const juce::juce_wchar character : inNewInput)
        if (character >= 0x20 && character != 0x7F && !mCharactersToRemove.containsChar(character))
            kept += juce::String::charToString(character);
    if (mMaxLength <= 0)
        return kept;
    // Typing over a selection replaces it, so the selection's characters are free.
    const int room = mMaxLength - (inEditor.getTotalNumChars() - inEditor.getHighlightedRegion().getLength());
    return room > 0 ? kept.substring(0, room) : juce::String();
}
} // namespace Brevoni::JuceBrevoniLib
