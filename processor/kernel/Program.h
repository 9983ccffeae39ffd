#pragma once

#include "processor/kernel/NoteList.h"
#include "processor/kernel/SlotModules.h"
#include "processor/kernel/Voice.h"
#include "processor/modules/ConnectionManager.h"
#include "processor/modules/ModuleConnection.h"
#include "processor/modules/ModuleParameters.h"

#include <array>
#include <cstdint>
#include <span>

namespace tarsine
{
class EngineContext;
class KernelModule;
class ModuleOutput;
class ModulePoolSet;

// The kernel side of one of the four programs (patch instances; programs 0
// and 1 are the instrument's two parts): the parameter records its patch
// blocks decode into, its connection list, the program modules it builds from
// them while it is active, and its notes and voices. Connection edits reach a
// playing program live: its modules and the voices it owns are re-bound on
// the spot. Audio thread only.
class Program
{
public:
    static constexpr int kPositionCount = 32;
    static constexpr int kVoiceAssignmentPosition = 27;
    static constexpr int kConnectionListPosition = 28;
    static constexpr int kFirstProgramPosition = 20;
    static constexpr int kFirstGlobalPosition = 32;
    static constexpr int kGlobalPositionCount = 9;

    Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program();

    // Called once by the kernel's initialisation: every key, 32 voices.
    // inGlobalModules holds the kernel's module of each global position
    // 32..40 (null where there is none); the voices are shared by all
    // programs.
    void Setup(int inIndex, EngineContext* inContext, ModulePoolSet* inPools, std::span<Voice> inVoices,
               KernelModule* const* inGlobalModules);

    int GetIndex() const { return mIndex; }
    std::int32_t GetMidiChannel() const { return mMidiChannel; }

    ModuleParameters& GetRecord(int inPosition) { return mRecords[static_cast<std::size_t>(inPosition)]; }
    const ModuleParameters& GetRecord(int inPosition) const
    {
        return mRecords[static_cast<std::size_t>(inPosition)];
    }
    const ModuleManager& GetConnections() const { return mConnections; }
    bool AcceptsKey(int inKey) const;

    // A patch block for a position 0..31: its record's header is set and the
    // block decoded by its module type; position 28 carries the connection
    // list. inWords[0] is the block's length and instance word, inWords[1] its
    // header word and inWords[2 + k] parameter k.
    void LoadModuleBlock(int inPosition, const std::uint16_t* inWords, int inWordCount);
    void SetModuleParameter(int inPosition, std::int16_t inValue, int inIndex, float* outDisplayValue,
                            int* outDisplayKind);

    // Live edits of the list. Insert: 0, -1 when refused or a module or
    // buffer could not be had, -2 when a needed position has no pool. Remove:
    // 0, or -1 for an index outside the list. Replace overwrites the record
    // without re-deriving the order; only the voices' inputs are re-bound.
    int InsertConnection(int inIndex, const ModuleConnection& inRecord);
    int RemoveConnection(int inIndex);
    void ReplaceConnection(int inIndex, const ModuleConnection& inRecord);
    void SetConnectionAmount(int inIndex, std::int16_t inAmount);
    void SetConnectionShape(int inIndex, std::uint16_t inShape);

    // Builds the program modules of its connection list and binds their
    // inputs; on failure (no pool or storage for a slot, no buffer) nothing
    // stays built and -1 is returned. Activating again rebuilds.
    int Activate();
    // Frees the program's voices, forgets its notes and releases its modules.
    void Deactivate();
    bool IsActive() const { return mActive; }
    bool IsEnabled() const { return mEnabled; }
    void SetEnabled(bool inEnabled) { mEnabled = inEnabled; }

    // Runs the program modules of one block phase: 0 before the voices, 1
    // (the gates) after them.
    void ProcessPhase(int inPhase);

    // -1 .. +1.
    float GetPitchBend() const { return mPitchBend; }
    void SetPitchBend(float inPitchBend) { mPitchBend = inPitchBend; }
    float GetChannelPressure() const { return mChannelPressure; }
    void SetChannelPressure(float inPressure) { mChannelPressure = inPressure; }
    // Voice controllers read both every block.
    const float* GetPitchBendAddress() const { return &mPitchBend; }
    const float* GetChannelPressureAddress() const { return &mChannelPressure; }

    // Notes and voices; the assignment itself is the note handler's.
    NoteList& GetHeldNotes() { return mHeldNotes; }
    NoteList& GetReleasedNotes() { return mReleasedNotes; }
    std::span<Voice> GetVoices() const { return mVoices; }
    int GetActiveVoiceCount() const { return mActiveVoiceCount; }
    void AddActiveVoices(int inDelta) { mActiveVoiceCount += inDelta; }
    int GetCurrentMonoNote() const { return mCurrentMonoNote; }
    void SetCurrentMonoNote(int inNote) { mCurrentMonoNote = inNote; }
    // The program's first gate: 1 when the first key goes down, 3 when the
    // last one is released.
    void SendGateEvent(std::int32_t inState);
    // Pressure 0..127 for every voice of the program playing the note.
    void SetPolyPressure(int inNote, int inPressure);
    void FreeVoice(Voice& ioVoice);
    // Every voice of the program freed at once, both note lists empty.
    void FreeAllVoices();

    // The module of program slot (voice slot count + inIndex); null when the
    // position's module type cannot be built yet.
    KernelModule* GetProgramModule(int inIndex) const
    {
        return mModules.Get(mConnections.GetVoiceSlotCount() + inIndex);
    }
    int GetProgramModuleCount() const { return mActive ? mConnections.GetProgramSlotCount() : 0; }
    // The program or global module of a slot, as voices see it.
    KernelModule* GetSlotModule(int inSlot) const { return mModules.Get(inSlot); }
    // The output bound to connection inIndex, or null.
    ModuleOutput* GetInput(int inIndex) const { return mInputs[static_cast<std::size_t>(inIndex)]; }

private:
    template <typename Action>
    void ForEachOwnVoice(Action inAction);

    void LoadConnectionBlock(const std::uint16_t* inWords, int inWordCount);
    // Fan-in and fan-out of the records of positions 0..31.
    void CountPortUsage();
    int Rebuild();
    int BuildModules();
    int BuildSlot(int inSlot);
    void ReleaseModules();
    int BindProgramInput(int inIndex);
    bool IsProgramDestination(int inIndex) const;
    bool IsVoiceDestination(int inIndex) const;

    int mIndex = -1;
    // Pressure reaches the program only from this channel.
    std::int32_t mMidiChannel = 0;
    bool mActive = false;
    bool mEnabled = false;
    // A list arriving for a playing program rebuilds it once complete.
    bool mRebuildAfterList = false;
    int mActiveVoiceCount = 0;
    float mPitchBend = 0.0f;
    float mChannelPressure = 0.0f;
    EngineContext* mContext = nullptr;
    ModulePoolSet* mPools = nullptr;
    std::span<Voice> mVoices;
    KernelModule* const* mGlobalModules = nullptr;
    std::array<ModuleParameters, kPositionCount> mRecords{};
    ModuleManager mConnections;
    std::array<ModuleConnection, ConnectionManager::kMaxConnections> mConnectionStorage{};
    std::array<ModuleOutput*, ConnectionManager::kMaxConnections> mInputs{};
    // Program modules in their slots, then the global modules they read.
    SlotModules mModules;
    NoteList mHeldNotes;
    NoteList mReleasedNotes;
    int mCurrentMonoNote = -1;
};
} // namespace tarsine
