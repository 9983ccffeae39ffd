#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <span>

namespace Brevoni::JuceBrevoniLib
{
// Whether a MIDI note is a white key of a piano keyboard.
bool IsWhiteKey(std::uint8_t inNote);

// Region fills of a drawn keyboard whose keys are inNoteRectangles, indexed by MIDI
// note, with the selected range [inLow, inHigh]; only the notes from inFirstNote to
// inLastNote (both included) take part, and notes past the rectangles are skipped.
// Both fill with the graphics context's current colour.
//
// Black keys overlap their white neighbours: each fill leaves out the black keys of
// the other group, so that neither paints over the other's black keys.
void FillKeysOutsideRange(juce::Graphics& ioGraphics, std::uint8_t inFirstNote, std::uint8_t inLastNote,
                          std::span<const juce::Rectangle<int>> inNoteRectangles, std::uint8_t inLow,
                          std::uint8_t inHigh);
void FillKeysInsideRange(juce::Graphics& ioGraphics, std::uint8_t inFirstNote, std::uint8_t inLastNote,
                         std::span<const juce::Rectangle<int>> inNoteRectangles, std::uint8_t inLow,
                         std::uint8_t inHigh);
} // namespace Brevoni::JuceBrevoniLib
