#pragma once

#include "processor/kernel/ProgramNoteHandler.h"

#include <cstdint>
#include <span>

namespace tarsine
{
class NoteList;
class Voice;

// Plays notes on the kernel's 32 voices for whichever program they reach:
// keeps each program's held and released notes, assigns, steals and releases
// voices by the program's assignment mode (poly, poly with retrigger and
// unison, three mono priorities), writes the gate events and hands each voice
// the pitch to glide to. Audio thread only; nothing is allocated.
class VoiceAllocator final : public ProgramNoteHandler
{
public:
    explicit VoiceAllocator(std::span<Voice> inVoices) : mVoices(inVoices) {}

    // 0 when the note sounds (or nothing had to start), -1 when the program
    // plays no voices per note or a voice could not be started; voices that
    // did start keep playing.
    int NoteOn(Program& ioProgram, int inNote, int inVelocity) override;
    bool NoteOff(Program& ioProgram, int inNote) override;
    void SetPolyPressure(Program& ioProgram, int inNote, int inPressure) override;
    void AllNotesOff(Program& ioProgram) override;

private:
    // What a note-on needs of the program's voice-assignment record.
    struct Assignment
    {
        int mMode;
        bool mLegato;
        int mVoicesPerNote;
        int mPolyphony;
    };

    static Assignment ReadAssignment(const Program& inProgram);
    // The note whose voices a poly note-on takes, or -1; the held and released
    // lists are updated on the way.
    static int ChooseNoteToSteal(const Assignment& inAssignment, NoteList& ioHeld, NoteList& ioReleased, int inNote,
                                 int inVelocity);
    int AssignVoices(Program& ioProgram, const Assignment& inAssignment, int inNote, int inVelocity, int inSteal);
    void PlayMono(Program& ioProgram, const Assignment& inAssignment, int inNote, int inVelocity);
    void NoteOffPoly(Program& ioProgram, const Assignment& inAssignment, int inNote);
    void NoteOffMono(Program& ioProgram, const Assignment& inAssignment, int inNote);
    bool OwnsAnyVoice(const Program& inProgram) const;

    std::span<Voice> mVoices;
};
} // namespace tarsine
