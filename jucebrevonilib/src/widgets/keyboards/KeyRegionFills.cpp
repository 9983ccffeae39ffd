#include "widgets/keyboards/KeyRegionFills.h"

#include <array>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
// By note number modulo 12, C first: 1 for a white key.
constexpr std::array<std::uint8_t, 12> kWhiteKeyPattern{1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1};

// Fills the notes the first group holds, less the black keys of the second group.
void FillGroupLessOtherBlackKeys(juce::Graphics& ioGraphics, std::uint8_t inFirstNote, std::uint8_t inLastNote,
                                 std::span<const juce::Rectangle<int>> inNoteRectangles, bool inFillInside,
                                 std::uint8_t inLow, std::uint8_t inHigh)
{
    juce::RectangleList<int> region;
    std::vector<juce::Rectangle<int>> otherBlackKeys;
    for (int note = inFirstNote; note <= inLastNote && note < static_cast<int>(inNoteRectangles.size()); ++note)
    {
        const bool inside = note >= inLow && note <= inHigh;
        const juce::Rectangle<int>& rectangle = inNoteRectangles[static_cast<std::size_t>(note)];
        if (inside == inFillInside)
            region.add(rectangle);
        else if (!IsWhiteKey(static_cast<std::uint8_t>(note)))
            otherBlackKeys.push_back(rectangle);
    }
    for (auto key = otherBlackKeys.rbegin(); key != otherBlackKeys.rend(); ++key)
        region.subtract(*key);
    for (const juce::Rectangle<int>& rectangle : region)
        ioGraphics.fillRect(rectangle);
}
} // namespace

bool IsWhiteKey(std::uint8_t inNote)
{
    return kWhiteKeyPattern[inNote % 12] != 0;
}

void FillKeysOutsideRange(juce::Graphics& ioGraphics, std::uint8_t inFirstNote, std::uint8_t inLastNote,
                          std::span<const juce::Rectangle<int>> inNoteRectangles, std::uint8_t inLow,
                          std::uint8_t inHigh)
{
    FillGroupLessOtherBlackKeys(ioGraphics, inFirstNote, inLastNote, inNoteRectangles, false, inLow, inHigh);
}

void FillKeysInsideRange(juce::Graphics& ioGraphics, std::uint8_t inFirstNote, std::uint8_t inLastNote,
                         std::span<const juce::Rectangle<int>> inNoteRectangles, std::uint8_t inLow,
                         std::uint8_t inHigh)
{
    FillGroupLessOtherBlackKeys(ioGraphics, inFirstNote, inLastNote, inNoteRectangles, true, inLow, inHigh);
}
} // namespace Brevoni::JuceBrevoniLib
