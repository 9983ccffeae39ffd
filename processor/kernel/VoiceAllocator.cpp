#include "processor/kernel/VoiceAllocator.h"

#include "processor/kernel/NoteList.h"
#include "processor/kernel/Program.h"
#include "processor/kernel/Voice.h"
#include "processor/modules/GateModule.h"
#include "processor/modules/VoiceAssignmentModule.h"

namespace tarsine
{
namespace
{
constexpr int kNoNote = -1;

enum AssignmentMode
{
    kPoly = 0,
    // Also unison, with more voices per note.
    kPolyRetrigger = 1,
    // Mono priorities: against the oldest held note, highest, last.
    kMonoOldest = 4,
    kMonoHighest = 5,
    kMonoLast = 6
};

bool IsMono(int inMode)
{
    return inMode == kMonoOldest || inMode == kMonoHighest || inMode == kMonoLast;
}

int TakeHead(NoteList& ioList)
{
    const int note = ioList.GetHeadNote();
    ioList.Remove(note);
    return note;
}

// A releasing note gives its voice back to a re-pressed note first.
int TakeReleased(NoteList& ioReleased, int inNote)
{
    if (!ioReleased.Contains(inNote))
        return TakeHead(ioReleased);
    ioReleased.Remove(inNote);
    return inNote;
}
} // namespace

int VoiceAllocator::NoteOn(Program& ioProgram, int inNote, int inVelocity)
{
    const Assignment assignment = ReadAssignment(ioProgram);
    if (assignment.mVoicesPerNote == 0)
        return -1;
    if (ioProgram.GetHeldNotes().IsEmpty())
        ioProgram.SendGateEvent(GateModule::kOpening);
    int steal = kNoNote;
    if (assignment.mPolyphony != 1)
        steal = ChooseNoteToSteal(assignment, ioProgram.GetHeldNotes(), ioProgram.GetReleasedNotes(), inNote,
                                  inVelocity);
    const int result = AssignVoices(ioProgram, assignment, inNote, inVelocity, steal);
    if (IsMono(assignment.mMode))
        PlayMono(ioProgram, assignment, inNote, inVelocity);
    return result;
}

bool VoiceAllocator::NoteOff(Program& ioProgram, int inNote)
{
    if (!ioProgram.GetHeldNotes().Contains(inNote))
        return false;
    const Assignment assignment = ReadAssignment(ioProgram);
    if (assignment.mPolyphony == 1)
        NoteOffMono(ioProgram, assignment, inNote);
    else
        NoteOffPoly(ioProgram, assignment, inNote);
    return true;
}

void VoiceAllocator::SetPolyPressure(Program& ioProgram, int inNote, int inPressure)
{
    ioProgram.SetPolyPressure(inNote, inPressure);
}

void VoiceAllocator::AllNotesOff(Program& ioProgram)
{
    ioProgram.FreeAllVoices();
}

VoiceAllocator::Assignment VoiceAllocator::ReadAssignment(const Program& inProgram)
{
    const ModuleParameters& record = inProgram.GetRecord(Program::kVoiceAssignmentPosition);
    const std::uint32_t mode = VoiceAssignmentModule::GetModeWord(record);
    return {static_cast<int>(mode & 0x7u), (mode & (1u << 5)) != 0, static_cast<int>((mode >> 10) & 0x7u),
            VoiceAssignmentModule::GetPolyphony(record)};
}

int VoiceAllocator::ChooseNoteToSteal(const Assignment& inAssignment, NoteList& ioHeld, NoteList& ioReleased,
                                      int inNote, int inVelocity)
{
    int steal = kNoNote;
    switch (inAssignment.mMode)
    {
        case kPoly: break;
        case kPolyRetrigger:
            // A held note pressed again takes its own voice back.
            if (ioHeld.Contains(inNote))
            {
                ioHeld.Remove(inNote);
                steal = inNote;
            }
            else if (!ioReleased.IsEmpty())
                steal = TakeReleased(ioReleased, inNote);
            break;
        default: return kNoNote;
    }
    if (ioHeld.IsFull())
    {
        steal = TakeHead(ioHeld);
        ioHeld.Append(inNote, inVelocity);
        return steal;
    }
    ioHeld.Append(inNote, inVelocity);
    if (ioHeld.GetCount() * inAssignment.mVoicesPerNote + ioReleased.GetCount() <= inAssignment.mPolyphony)
        return steal;
    if (ioReleased.IsEmpty())
        return TakeHead(ioHeld);
    return inAssignment.mMode == kPoly ? TakeReleased(ioReleased, inNote) : TakeHead(ioReleased);
}

int VoiceAllocator::AssignVoices(Program& ioProgram, const Assignment& inAssignment, int inNote, int inVelocity,
                                 int inSteal)
{
    const int program = ioProgram.GetIndex();
    const int voicesPerNote = inAssignment.mVoicesPerNote;
    const bool mono = inAssignment.mPolyphony == 1;
    const bool monoVoicesPlaying = mono && OwnsAnyVoice(ioProgram);
    NoteList& released = ioProgram.GetReleasedNotes();
    int steal = inSteal;
    // The note whose remaining voices the other voices of this note take.
    int stealAgain = kNoNote;
    bool taken = false;
    int assigned = 0;
    int result = 0;
    for (int index = 0; index < static_cast<int>(mVoices.size()); ++index)
    {
        Voice& voice = mVoices[static_cast<std::size_t>(index)];
        if (steal != kNoNote && voice.GetOwner() == program && voice.GetNote() == steal &&
            voice.GetState() != Voice::State::kIdle)
        {
            ioProgram.AddActiveVoices(-1);
            taken = true;
            voice.SetOwner(Voice::kNoProgram);
            if (voicesPerNote != 1)
                stealAgain = steal;
            steal = kNoNote;
        }
        if (!voice.IsFree() || steal != kNoNote)
            continue;
        ++assigned;
        if (mono)
        {
            // A mono program keeps playing on the voices it has.
            if (monoVoicesPlaying)
                continue;
            result = voice.Start(ioProgram, inNote);
            if (result < 0 || assigned == voicesPerNote)
                break;
            continue;
        }
        ioProgram.AddActiveVoices(1);
        bool restart = false;
        if (!taken)
            result = voice.Start(ioProgram, inNote);
        else
        {
            if (assigned != voicesPerNote)
            {
                if (stealAgain != kNoNote)
                    steal = stealAgain;
                else if (inAssignment.mMode == kPolyRetrigger && !released.IsEmpty())
                    steal = released.Contains(inNote) ? inNote : released.GetHeadNote();
                restart = steal != kNoNote;
            }
            // A taken voice keeps its modules.
            voice.SetOwner(program);
            taken = false;
        }
        if (result >= 0)
            voice.Play(inNote, inVelocity);
        else
            ioProgram.AddActiveVoices(-1);
        if (result < 0 || assigned == voicesPerNote)
            break;
        if (restart)
            index = -1;
    }
    return result;
}

void VoiceAllocator::PlayMono(Program& ioProgram, const Assignment& inAssignment, int inNote, int inVelocity)
{
    if (ioProgram.GetActiveVoiceCount() == 0)
        ioProgram.AddActiveVoices(1);
    NoteList& held = ioProgram.GetHeldNotes();
    if (held.IsFull())
        TakeHead(held);
    switch (inAssignment.mMode)
    {
        case kMonoOldest:
            held.Append(inNote, inVelocity);
            if (inNote > held.GetHeadNote())
                return;
            break;
        case kMonoHighest:
            held.InsertSorted(inNote, inVelocity);
            if (inNote < held.GetTailNote())
                return;
            break;
        default: held.Append(inNote, inVelocity); break;
    }
    ioProgram.SetCurrentMonoNote(inNote);
    const bool glide = inAssignment.mLegato && held.GetCount() != 1;
    int played = 0;
    for (Voice& voice : mVoices)
    {
        if (played == inAssignment.mVoicesPerNote)
            break;
        if (voice.GetOwner() != ioProgram.GetIndex())
            continue;
        ++played;
        if (glide)
        {
            voice.SetNote(inNote);
            voice.SetPitchTarget(inNote, inVelocity);
        }
        else
            voice.Play(inNote, inVelocity);
    }
}

void VoiceAllocator::NoteOffPoly(Program& ioProgram, const Assignment& inAssignment, int inNote)
{
    int releasedVoices = 0;
    for (Voice& voice : mVoices)
    {
        if (releasedVoices == inAssignment.mVoicesPerNote)
            break;
        if (voice.GetOwner() == ioProgram.GetIndex() && voice.GetState() == Voice::State::kPlaying &&
            voice.GetNote() == inNote)
        {
            voice.Release();
            ++releasedVoices;
        }
    }
    NoteList& held = ioProgram.GetHeldNotes();
    if (releasedVoices != 0)
    {
        NoteList& released = ioProgram.GetReleasedNotes();
        if (released.IsFull())
            TakeHead(released);
        released.Append(inNote, 0);
    }
    // A key that sounded on no voice (none could be had) is up all the same.
    held.Remove(inNote);
    if (held.IsEmpty())
        ioProgram.SendGateEvent(GateModule::kClosing);
}

void VoiceAllocator::NoteOffMono(Program& ioProgram, const Assignment& inAssignment, int inNote)
{
    NoteList& held = ioProgram.GetHeldNotes();
    if (IsMono(inAssignment.mMode))
    {
        held.Remove(inNote);
        const bool stillHeld = !held.IsEmpty();
        const int note = inAssignment.mMode == kMonoOldest ? held.GetHeadNote() : held.GetTailNote();
        const int velocity = inAssignment.mMode == kMonoOldest ? held.GetHeadVelocity() : held.GetTailVelocity();
        if (!stillHeld)
            ioProgram.SetCurrentMonoNote(kNoNote);
        int changed = 0;
        for (Voice& voice : mVoices)
        {
            if (changed == inAssignment.mVoicesPerNote)
                break;
            const bool playing = voice.GetState() == Voice::State::kPlaying;
            const bool sounding = playing || voice.GetState() == Voice::State::kReleased;
            if (voice.GetOwner() != ioProgram.GetIndex() ||
                !(inAssignment.mMode == kMonoLast && !stillHeld ? playing : sounding))
                continue;
            ++changed;
            // Back to the note still held: a glide, no new gate.
            if (stillHeld)
            {
                voice.SetNote(note);
                voice.SetPitchTarget(note, velocity);
            }
            else
                voice.Release();
        }
    }
    if (held.IsEmpty())
        ioProgram.SendGateEvent(GateModule::kClosing);
}

bool VoiceAllocator::OwnsAnyVoice(const Program& inProgram) const
{
    for (const Voice& voice : mVoices)
    {
        if (voice.GetOwner() == inProgram.GetIndex())
            return true;
    }
    return false;
}
} // namespace tarsine
