#pragma once

#include "processor/kernel/Arpeggiator.h"
#include "processor/kernel/DeferredMidiEvents.h"
#include "processor/kernel/EventRing.h"
#include "processor/kernel/HoldQueue.h"
#include "processor/kernel/KernelControllerHandler.h"
#include "processor/kernel/KernelBase.h"
#include "processor/kernel/KeysDown.h"
#include "processor/kernel/Program.h"
#include "processor/kernel/RestWatch.h"
#include "processor/kernel/Voice.h"
#include "processor/kernel/VoiceAllocator.h"
#include "processor/modules/BlockBufferPool.h"
#include "processor/modules/ModuleParameters.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <set>

namespace tarsine
{
class ProgramNoteHandler;
class SoftwareKernelListener;

// The synthesis engine: renders stereo audio in blocks of 32 samples on the
// audio thread, executes the kernel commands that build and play its four
// programs, and reports display values, notifications and notes back through
// its event ring. Everything it needs while playing is created with it, so
// rendering never allocates.
class SoftwareKernel : public KernelBase
{
public:
    static constexpr int kBlockSize = 32;
    static constexpr int kProgramCount = 4;
    static constexpr int kVoiceCount = 32;
    static constexpr int kFirstGlobalPosition = 32;
    static constexpr int kMultiSetupPosition = 33;
    // Messages executed at the start of each block, at most.
    static constexpr int kMessagesPerBlock = 256;

    // Event record types.
    static constexpr std::uint8_t kArpeggiatorNoteEvent = 18;
    static constexpr std::uint8_t kParameterDisplayEvent = 19;
    static constexpr int kArpeggiatorNoteEventSize = 4;
    static constexpr int kParameterDisplayEventSize = 16;
    // Where arpeggiator notes are reported from.
    static constexpr int kArpeggiatorPosition = 40;
    static constexpr int kMixBuffersPerProgram = 8;
    // The output stage's gain on the global section's result.
    static constexpr float kOutputGain = 2.818383f;

    SoftwareKernel();
    ~SoftwareKernel() override;

    void Init() override;

    std::uint8_t* AllocateEvent(int inSize) override;

    virtual void SetSampleRate(double inSampleRate);

    // Renders one block into inChannels output channels of inSamples samples;
    // a null channel is left alone. Queued messages are executed first.
    virtual void Process(int inChannels, float* const* inOutputs, int inSamples);

    // The host transport started or stopped; the engine itself keeps no clock
    // that follows it.
    virtual void TransportStarted() {}
    virtual void TransportStopped() {}

    // MIDI, executed at once for every enabled and active program, after the
    // messages queued before it: a value sent just before a note (a new voice
    // layout) is in effect when the note plays. While another thread executes
    // queued messages, the events wait, in order, for the audio thread's next
    // call or block. Audio thread, between blocks.
    // Note on and note off, with key ranges and hold.
    void HandleMidiEvent(int inStatus, int inData1, int inData2);
    // Polyphonic (0xA0) and channel (0xD0) pressure.
    void HandleMidiPressure(int inStatus, int inData1, int inData2);
    // Also forgets the keys down: they are not played again.
    void AllNotesOff();
    // The wheel of every part, 0 to 16383 with 8192 at rest.
    void HandlePitchBend(int inBend);
    // A controller other than all notes off, played by the controller handler.
    void HandleController(int inStatus, int inController, int inValue);
    // Not owned; none drops the controllers.
    void SetControllerHandler(KernelControllerHandler* inHandler) { mControllerHandler = inHandler; }

    // Listeners are called in the set's order; adding and removing happen
    // outside the audio thread.
    void AddListener(SoftwareKernelListener* inListener);
    void RemoveListener(SoftwareKernelListener* inListener);

    // Hands every published event record to the listeners.
    void ConsumeEvents();
    void DispatchEvent(const std::uint8_t* inRecord);

    // A 440 Hz tone on top of the output, for checking the audio path.
    void SetTestTone(bool inOn) { mTestTone.store(inOn, std::memory_order_relaxed); }
    bool IsTestToneOn() const { return mTestTone.load(std::memory_order_relaxed); }

    // What plays the notes that reach the programs: the kernel's own voices
    // unless another handler (not owned) is set.
    void SetNoteHandler(ProgramNoteHandler* inHandler) { mNoteHandler = inHandler; }

    BlockBufferPool& GetBlockBuffers() { return mBlockBuffers; }
    Program& GetProgram(int inIndex) { return mPrograms[static_cast<std::size_t>(inIndex)]; }
    Voice& GetVoice(int inIndex) { return mVoices[static_cast<std::size_t>(inIndex)]; }
    HoldQueue& GetHoldQueue(int inProgram) { return mHoldQueues[static_cast<std::size_t>(inProgram)]; }
    // The record of global positions 32 to 37, 39 and 40; null for others.
    ModuleParameters* GlobalRecord(int inPosition);
    const Arpeggiator& GetArpeggiator() const { return mArpeggiator; }
    // Whether the last block was skipped: nothing could sound in it.
    bool IsResting() const { return mRest.IsResting(); }

protected:
    int InterpretMessage(const std::uint16_t* inWords, int inCount) override;

    // The global section's share of opcodes 22 and 12 (program number 0).
    // inWords[2 + k] is parameter k of the block.
    virtual void LoadGlobalModuleBlock(int inPosition, int inWordCount, const std::int16_t* inWords) = 0;
    virtual void SetGlobalModuleParameter(int inPosition, int inIndex, std::int16_t inValue,
                                          float* outDisplayValue, int* outDisplayKind) = 0;

    // One of the programs' mix buffers: program p's left/right pairs are
    // entries 8 p on of the list the voices' amplifiers add into.
    struct MixBuffer
    {
        int mEntry;
        float* mSamples;
    };
    static constexpr int kMixBufferEntries = kProgramCount * kMixBuffersPerProgram;

    // The global section: built once by Init (0, or -1 when storage ran
    // out), asked each block for the programs' mix buffers it holds (at most
    // kMixBufferEntries, each entry once; returns how many), and run after
    // the voices. It leaves the block's result in mOutputBuffers.
    virtual int BuildGlobalSection() { return 0; }
    virtual int GetProgramMixBuffers(MixBuffer* outBuffers)
    {
        (void)outBuffers;
        return 0;
    }
    virtual void ProcessGlobalSection() {}
    // The longest silence, in the engine's samples, after which the global
    // section may still play back what it was fed (a delay's echo).
    virtual std::int64_t GetLongestSilentGap() const { return 0; }
    // Whether something besides the voices and the keys may sound (a running
    // clock starts notes of its own): the engine then never rests.
    virtual bool MaySoundWithoutKeys() const { return false; }

    // Programs read global positions 32..40 through these.
    void SetGlobalModule(int inPosition, KernelModule* inModule);

    // The section's left and right result; null when it has none.
    std::array<float*, 2> mOutputBuffers{};

private:
    // One command inside a message; words past the message's end read as 0.
    class Command;

    // Executes one command and sets outNext to the number of words it takes,
    // -1 for an unknown opcode.
    int InterpretCommand(const Command& inCommand, int& outNext);
    // Words of a command of fixed length, rounded up to even; -1 when unknown.
    static int CommandStep(int inOpcode);
    // Plays the event now, or keeps it for later when another thread holds
    // the kernel.
    void PlayOrDefer(int inStatus, int inData1, int inData2);
    void PlayDeferredEvents();
    // The kernel is held.
    void PlayMidiEvent(int inStatus, int inData1, int inData2);
    void PlayNoteEvent(int inStatus, int inData1, int inData2);
    void PlayPressure(int inStatus, int inData1, int inData2);
    void PlayPitchBend(int inBend);
    void PlayController(int inStatus, int inController, int inValue);
    void StopAllNotes();
    // The queued messages, then the keys down on every program whose voices
    // were laid out anew meanwhile.
    void ExecuteQueuedMessages();
    void RestrikeKeys();
    // The keys a program's hold switch keeps sounding after their release.
    void RestrikeHeldKeys(Program& ioProgram);
    // A key reaching one program: its voices (unless it is arpeggiated) and
    // the arpeggiator's keys.
    void PlayKey(Program& ioProgram, int inType, int inNote, int inVelocity);
    int SetModuleParameter(const Command& inCommand);
    int LoadModuleBlock(const Command& inCommand, int& outNext);
    int EditConnections(const Command& inCommand);
    void ExecuteMidiCommand(int inStatus, std::uint16_t inData);
    bool IsArpeggiated(int inProgram) const;
    // Once per block after the queue: decides the block's arpeggiator notes
    // and plays them on the programs whose switch is on.
    void RunArpeggiatorClock();
    // A program whose switch just changed stops or resumes playing the held
    // keys itself.
    void ApplyArpeggiatorChange(Program& ioProgram, int inChange);
    void PlayArpeggiatorNote(Program& ioProgram, const std::uint8_t* inCommand);
    int NoteOnCommand(const Command& inCommand);
    int NoteOffCommand(const Command& inCommand);
    // Program modules before the voices, the voices in their order, then the
    // program modules that follow the voices; answers how many voices sounded.
    int RenderPrograms(int inSamples);
    // Sets the block's mix-buffer entries from the global section and clears their samples.
    void TakeMixBuffers(int inSamples);
    // inCount (at most one filter's lanes) sorted voices from inFirst on, with
    // their filters run side by side.
    void RenderVoiceGroup(int inFirst, int inCount);
    // The sounding voices, highest voice-order key first; their number.
    int SortVoices();
    // A voice finishes only in a block it renders in, and is freed at that
    // block's end: a block without sounding voices has none to free.
    void FreeFinishedVoices();
    void ResetPrograms(int inProgramNumber);
    void ActivatePrograms(int inProgramNumber);
    void ActivateProgram(Program& ioProgram);
    void DeactivateProgram(Program& ioProgram);
    void SetHoldMode(int inProgram, int inMode);
    // Program t - 1 for a program number t of 1..4; null for any other.
    Program* FindProgram(int inProgramNumber);
    int StartNote(Program& ioProgram, int inNote, int inVelocity);
    bool ReleaseNote(Program& ioProgram, int inNote);
    void FreeProgramNotes(Program& ioProgram);
    int ExecuteCommandWords(std::uint16_t inWord0, std::uint16_t inWord1);
    void ReportParameterDisplay(const Command& inCommand, int inDisplayKind, float inDisplayValue);
    void AddTestTone(int inChannels, float* const* inOutputs, int inSamples);
    // Whether a note, a controller or a message reached the kernel since the
    // last block, or a voice woke: the block must be rendered.
    bool TakeStir();
    // Something plays or is held that the rest watch must wait for.
    bool IsBusy(int inSoundingVoices) const;
    float OutputPeak() const;
    void WriteOutputs(int inChannels, float* const* inOutputs, int inSamples);

    // A pending switch change of a program: switched on, or switched off.
    enum ArpeggiatorChange : std::int32_t
    {
        kNoChange = 0,
        kSwitchedOn = 1,
        kSwitchedOff = 2
    };

    Arpeggiator mArpeggiator;
    // The clock's last seen switches of programs 0 and 1.
    std::array<bool, 2> mArpeggiatorOn{};
    std::array<std::int32_t, kProgramCount> mPendingArpeggiatorChanges{};
    BlockBufferPool mBlockBuffers;
    EventRing mEvents;
    std::set<SoftwareKernelListener*> mListeners;
    // Set from whichever thread sets parameters, read by the audio thread.
    std::atomic<bool> mTestTone{false};
    std::array<Program, kProgramCount> mPrograms;
    std::array<HoldQueue, kProgramCount> mHoldQueues;
    // Positions 32 to 40.
    std::array<ModuleParameters, 9> mGlobalRecords{};
    std::array<Voice, kVoiceCount> mVoices;
    VoiceAllocator mVoiceAllocator{mVoices};
    ProgramNoteHandler* mNoteHandler = &mVoiceAllocator;
    std::array<Voice*, kVoiceCount> mSortedVoices{};
    DeferredMidiEvents mDeferredEvents;
    // The velocity each key was last struck with: a key the sustain pedal
    // holds is struck again with it when its program's voices are laid out
    // anew.
    std::array<std::uint8_t, KeysDown::kKeyCount> mStruckVelocities{};
    KernelControllerHandler* mControllerHandler = nullptr;
    KeysDown mKeysDown;
    // A queued all notes off freed the program's voices ahead of a new
    // layout: the keys still down are struck again once it is in place.
    std::array<bool, kProgramCount> mRestrikePending{};
    // The last look at the voices found none sounding, at this wakeup count.
    bool mNoVoiceSounding = false;
    std::uint32_t mCheckedWakeups = 0;
    // At rest the kernel skips its blocks' rendering: modules, voices and the
    // global section keep their state (free-running modulators resume where
    // they stopped); the queue, the MIDI and the arpeggiator's clock go on.
    RestWatch mRest;
    bool mStirred = false;
    // The global section's modules of positions 32..40, which programs read
    // through their connections; null where none is built.
    std::array<KernelModule*, Program::kGlobalPositionCount> mGlobalModules{};
    // Each program's four left/right pairs of mix buffers for the block, set
    // by the global section's mix bus; voices' amplifiers add into them.
    // Only the entries the section named last are ever set, so that a block
    // touches just those.
    std::array<float*, kMixBufferEntries> mProgramMixBuffers{};
    std::array<MixBuffer, kMixBufferEntries> mMixBuffers{};
    int mMixBufferCount = 0;

    // One phase for every kernel of the process, so that several engines
    // play the tone in step.
    static std::atomic<std::int64_t> sTestToneCounter;
};
} // namespace tarsine
