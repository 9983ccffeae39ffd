#pragma once

#include <array>
#include <string>

namespace Brevoni::WrapperLib
{
// Names of the 128 MIDI notes as the displays show them: pitch name and octave, with
// middle C (note 60) as "C3".
class MidiNoteNames
{
public:
    static constexpr int kNbNotes = 128;

    static const std::array<std::string, kNbNotes>& GetAll();
    // Empty for a number outside 0 ... 127.
    static std::string GetNoteName(int inNote);
};
} // namespace Brevoni::WrapperLib
