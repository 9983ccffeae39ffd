#include "MidiAssignment/MidiNoteNames.h"

namespace Brevoni::WrapperLib
{
namespace
{
constexpr int kOctaveOffset = 2;

std::array<std::string, MidiNoteNames::kNbNotes> MakeNames()
{
    static constexpr const char* kPitches[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    std::array<std::string, MidiNoteNames::kNbNotes> names;
    for (int note = 0; note < MidiNoteNames::kNbNotes; ++note)
        names[static_cast<size_t>(note)] = std::string(kPitches[note % 12]) + std::to_string(note / 12 - kOctaveOffset);
    return names;
}
} // namespace

const std::array<std::string, MidiNoteNames::kNbNotes>& MidiNoteNames::GetAll()
{
    static const std::array<std::string, kNbNotes> sNames = MakeNames();
    return sNames;
}

std::string MidiNoteNames::GetNoteName(int inNote)
{
    if (inNote < 0 || inNote >= kNbNotes)
        return {};
    return GetAll()[static_cast<size_t>(inNote)];
}
} // namespace Brevoni::WrapperLib
