#pragma once

namespace tarsine
{
class Program;

// Plays the notes that reach a program: assigns, steals and releases its
// voices and keeps its held and released notes. The kernel decides which
// notes reach which program (key ranges, hold, all notes off) and hands each
// to the handler; without one, notes reach no voice.
class ProgramNoteHandler
{
public:
    // 0 when the note sounds, negative when it could not be started.
    virtual int NoteOn(Program& ioProgram, int inNote, int inVelocity) = 0;
    // Releases the note when the program holds it; false when it does not.
    virtual bool NoteOff(Program& ioProgram, int inNote) = 0;
    // Pressure 0..127 for every voice of the program playing the note.
    virtual void SetPolyPressure(Program& ioProgram, int inNote, int inPressure) = 0;
    // Frees every voice of the program at once and forgets its notes.
    virtual void AllNotesOff(Program& ioProgram) = 0;

protected:
    ~ProgramNoteHandler() = default;
};
} // namespace tarsine
