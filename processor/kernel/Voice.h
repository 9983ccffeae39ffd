#pragma once

#include "processor/kernel/SlotModules.h"
#include "processor/modules/ConnectionManager.h"

#include <array>
#include <cstdint>

namespace tarsine
{
class EngineContext;
class ModuleOutput;
class ModulePoolSet;
class Program;
class VoiceFilterModule;

// One of the kernel's 32 voices, shared by the four programs: while a program
// owns it, it holds its own modules of the program's voice slots, sees the
// program's modules in the slots after them, and has its voice-destination
// connections bound to their sources' outputs. Audio thread only.
class Voice
{
public:
    static constexpr int kNoProgram = 31;

    enum class State : std::uint8_t
    {
        // Owned but not sounding, or free.
        kIdle = 0,
        kPlaying = 1,
        kReleased = 2,
        // Freed by the kernel at the end of the block.
        kFinished = 3
    };

    // Called once by the kernel's initialisation.
    void Setup(int inIndex, EngineContext* inContext, ModulePoolSet* inPools);

    // Takes the voice for inProgram: builds its voice modules and binds its
    // inputs. -1 (and the voice free again) when a module or buffer could not
    // be had. The state is left to the note that started it.
    int Start(Program& ioProgram, int inNote);
    // Releases every module the voice holds and frees it.
    void Stop();

    // One block: envelopes, controller, the other modules, amplifiers into
    // inMixBuffers (the owning program's left/right pairs, null where there is
    // no buffer), and the gate last so its edge reaches every module in
    // exactly one block. It comes in steps, so that the kernel can run the
    // filters of several voices side by side: BeginBlock runs the envelopes
    // and the controller (false when the voice renders nothing more this
    // block); AdvanceBlock runs the other modules up to the next filter,
    // prepares it and hands it over to be run (null once the other modules
    // are done); FinishBlock runs the amplifiers and the gate.
    bool BeginBlock();
    VoiceFilterModule* AdvanceBlock();
    // With inPending handed over by AdvanceBlock and not yet run: prepares
    // the voice's next filter when no other module runs between the two and
    // it can be prepared before inPending runs, and hands it over too (null
    // when there is none to run, and then the voice goes on with
    // AdvanceBlock).
    VoiceFilterModule* PrepareNextFilter(const VoiceFilterModule& inPending);
    void FinishBlock(float* const* inMixBuffers);

    // Playing with a fresh gate edge and inNote as the pitch to glide to.
    void Play(int inNote, int inVelocity);
    // Released: the gate closes and the release flag is raised for a block.
    void Release();
    void SetPitchTarget(int inNote, int inVelocity);

    // Live edits of the owning program's list (see Program). After an insert:
    // open the gap at the new connection's index, adopt the new slot layout
    // (modules move to their new slots, new voice slots get a module, the
    // program's modules are shown again), then bind every input still unbound.
    // Before a removal: drop the connection's input. Around an overwrite:
    // unbind before, bind after. Results: 0, or the first failure (-1 no
    // module or buffer, -2 a slot without pool).
    void OpenInputGap(int inIndex);
    int AdoptLayout(const std::uint8_t* inRemap, int inOldSlotCount);
    int BindInputs();
    void RemoveInput(int inIndex);
    void UnbindInput(int inIndex);
    int BindInput(int inIndex);

    // Voice-order key: the program's priority in the top four bits, the level
    // of the voice's level envelope in the previous block below.
    std::int32_t UpdateSortKey(int inPriority);
    std::int32_t GetSortKey() const { return mSortKey; }

    int GetIndex() const { return mIndex; }
    int GetOwner() const { return mOwner; }
    bool IsFree() const { return mOwner == kNoProgram; }
    // Taking over a stolen voice keeps its modules.
    void SetOwner(int inOwner);
    State GetState() const { return mState; }
    void SetState(State inState);
    bool IsSounding() const { return mState == State::kPlaying || mState == State::kReleased; }
    int GetNote() const { return mNote; }
    void SetNote(int inNote) { mNote = static_cast<std::uint8_t>(inNote); }
    bool HasReleasedFlag() const { return mReleasedFlag; }

    KernelModule* GetModule(int inSlot) const { return mModules.Get(inSlot); }
    ModuleOutput* GetInput(int inIndex) const { return mInputs[static_cast<std::size_t>(inIndex)]; }

private:
    int BuildVoiceSlot(int inSlot);
    void ShowProgramModules();
    void SetGateState(std::int32_t inState);
    // Tells the kernel that this voice may have begun to sound.
    void NoteWakeup();
    void Dispatch(int inSlot);
    bool IsRunning(int inSlot) const;

    EngineContext* mContext = nullptr;
    ModulePoolSet* mPools = nullptr;
    int mIndex = 0;
    int mOwner = kNoProgram;
    State mState = State::kIdle;
    std::uint8_t mNote = 0;
    bool mReleasedFlag = false;
    std::int32_t mSortKey = 0;
    // The slot AdvanceBlock runs next.
    int mNextSlot = 0;
    Program* mProgram = nullptr;
    SlotModules mModules;
    std::array<ModuleOutput*, ConnectionManager::kMaxConnections> mInputs{};
};
} // namespace tarsine
