#pragma once

#include <array>
#include <cstdint>

namespace tarsine
{
class EngineContext;
struct ModuleParameters;

// Turns the keys held on the instrument into a stepped sequence of single
// notes. The kernel's interpreter feeds it every key event; the kernel's
// block clock asks it for the next note whenever a step is due. Notes are
// kept in the order of the slots they took, not in pitch order, so after
// releases the order follows slot reuse. Audio thread only.
class Arpeggiator
{
public:
    static constexpr int kSlotCount = 32;
    static constexpr int kNoteOff = 8;
    static constexpr int kNoteOn = 9;
    static constexpr int kNoNote = -1;

    // Forgets every held note and starts reading its settings from
    // inSettings (the global record of position 40); the clock's own fields
    // start over too.
    void Reset(const EngineContext* inContext, const ModuleParameters* inSettings);

    // A key event of a program (type 8 note-off, 9 note-on; a note-on with
    // velocity 0 releases). Ignored until the settings exist.
    void NoteInput(int inProgram, int inType, int inNote, int inVelocity);
    // Empties the list at once, as if every key had been released.
    void ReleaseAll();

    // The next note to play and its velocity; kNoNote when none is defined.
    int Step(int& outVelocity);

    // Samples per step at the current settings, tempo and sample rate.
    std::int32_t GetStepLength() const;

    const ModuleParameters* GetSettings() const { return mSettings; }
    int GetHeldCount() const { return mHeldCount; }
    // The held notes in slot order, 0 .. held count - 1.
    int GetOrderedNote(int inIndex) const { return mOrderedNotes[static_cast<std::size_t>(inIndex)]; }
    int GetCurrentIndex() const { return mCurrentIndex; }

    // Kept by the kernel's clock.
    int mPreviousCount = 0;
    int mLastNote = kNoNote;
    float mPhase = 0.0f;

private:
    void AddNote(int inNote, int inVelocity);
    void RemoveNote(int inNote);
    void RebuildOrder();
    void ResetPhrase();
    int StepUpAndDown(int inCount, int inRange);

    const EngineContext* mContext = nullptr;
    const ModuleParameters* mSettings = nullptr;
    std::array<std::int32_t, kSlotCount> mOrderedNotes{};
    std::array<std::int32_t, kSlotCount> mHeldSlots{};
    std::array<std::int32_t, kSlotCount> mOrderedVelocities{};
    std::array<std::int32_t, kSlotCount> mHeldVelocities{};
    int mHeldCount = 0;
    int mCurrentIndex = -1;
    int mOctave = 0;
    int mDirection = 1;
    int mRestart = 1;
    std::uint32_t mRandomState = 0;
};
} // namespace tarsine
