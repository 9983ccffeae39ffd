#pragma once

#include "BrevoniProcessor/BrevoniProcessData.h"
#include "BrevoniProcessor/HeldNoteEvents.h"
#include "BrevoniProcessor/ISlowTickListener.h"
#include "BrevoniProcessor/MessageOutputQueue.h"
#include "BrevoniProcessor/SlowTick.h"
#include "BrevoniProcessor/SpinLockedSampleBuffer.h"
#include "BrevoniProcessor/SpscRing.h"
#include "Params/IAudioMappingAccess.h"
#include "BrevoniProcessor/BlockParameterChanges.h"

#include <juce_events/juce_events.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstevents.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Brevoni::WrapperLib
{
class IParametersModifier;
class IProcessDataOwner;
class InstrumentParamDescProxy;
class PlugInHandler;
class PlugInsManager;
struct ParamDescriptor;

// Moves everything between the host's audio thread and the message thread of one
// processor component. Per engine slot it keeps the block's input lists and rings in
// both directions, all allocated once, so that the audio thread never locks, never
// frees and allocates only for an engine message too big for the output pool.
//
// Input: the message thread (and the host's control thread) pushes values, data and
// keyboard notes for the engines; SetUpBrevoniProcessData fills a slot's block record
// from those and from the host's changes and events. Output: TearDownBrevoniProcessData
// queues what the engine produced; every 20 ms the timer hands it to the controller and
// frees what the audio thread used. Blocks that queue nothing leave the timer at its
// slow pace: in a host blocks never stop, and a panel that is not shown needs nothing.
// Slow, it stops its own timer and looks on the shared slow tick.
class ProcessDataManager : public juce::Timer, private ISlowTickListener
{
public:
    static constexpr uint32_t kNbSlots = 4;
    static constexpr int32_t kMaxMidiPerBlock = 1024;
    static constexpr int32_t kMaxParamsPerBlock = 16384;
    static constexpr int32_t kMaxDataPerBlock = 4096;
    static constexpr int32_t kMaxOutputMessagesPerBlock = 256;
    static constexpr int32_t kTimerBudget = 512;
    static constexpr int kTimerPeriodMs = 20;
    // While nothing is queued for the controller and nothing is asked of it, the timer
    // has nothing to hand over: after kQuietTicksBeforeIdle such ticks it only looks
    // on the slow tick (the audio thread may not start a timer, so it still looks).
    static constexpr int kQuietTicksBeforeIdle = 25;
    // Room in a slot's value ring that the panel's values leave to the host's while no
    // panel shows and the ticks are slow.
    static constexpr size_t kHostValueReserve = 256;
    static constexpr uint8_t kNoNote = 255;
    // Room the block routine's mapping scratch lists get at construction.
    static constexpr size_t kMappingScratchCapacity = 100;
    // Distinct parameters whose last value a load keeps for the engines.
    static constexpr size_t kHeldParameterCapacity = 256;
    // Report groups collected from an engine that runs no blocks, after a value: the
    // four effect lines, the two stereo units and the polled values, with room.
    static constexpr int kReportGroupsOutsideBlocks = 8;

    ProcessDataManager();
    ~ProcessDataManager() override;
    ProcessDataManager(const ProcessDataManager&) = delete;
    ProcessDataManager& operator=(const ProcessDataManager&) = delete;

    // Answers whether an owner was set before.
    bool SetUp(IProcessDataOwner* inOwner);

    // The message thread's work: frees, sends to the controller. Called by the timer;
    // tests call it directly.
    void timerCallback() override;
    // Any thread but the audio thread: something for the timer to do came from outside
    // the blocks (a state, a message for the controller); an idle timer takes its full
    // pace again at once. On the audio thread it does nothing: the block wakes it.
    void WakeUp();
    bool IsIdle() const { return mIdle.load(); }
    bool IsOnSlowTick() { return mSlowTick->Contains(this); }
    // Any thread: whether the controller's panel showed at the last tick ("GUI Visible").
    // What only the panel shows is not queued while it does not.
    bool IsPanelShown() const { return mPanelShown.load(std::memory_order_relaxed); }
    // Every output index of slots 1 and 2 has a step count; out is left alone when the
    // parameter does not exist.
    void GetTemplateParamStep(int* outStep, uint32_t inIndex, bool inCentred);
    InstrumentParamDescProxy* GetParamDescriptors() const;
    IParametersModifier* GetParametersModifier() const;

    // Audio thread.
    bool SetUpBrevoniProcessData(Steinberg::Vst::ProcessData& inHostData, BrevoniProcessData* ioRecord,
                                 uint32_t inSlot, PlugInsManager* inManager);
    bool TearDownBrevoniProcessData(BrevoniProcessData* ioRecord, uint32_t inSlot, PlugInsManager* inManager);
    // inQueued: for the slot's next block, through the audio thread's own input ring.
    bool AddParameterPacketOnAudioEngineQueue(BrevoniProcessData* ioRecord, PlugInsManager* inManager,
                                              int32_t inParamId, float inValue, int32_t inSampleOffset,
                                              bool inQueued = false);
    void ProcessMidiEventInSlots(uint32_t inSlot, BrevoniProcessData* ioRecord, const MidiPacket* inPacket,
                                 bool inFromKeyboard);
    static bool SteinbergToBrevoniMIDIPacket(const Steinberg::Vst::Event& inEvent, MidiPacket* outPacket);
    bool AddParameterPacketOnOutputQueue(const ParameterPacket* inPacket, uint32_t inSlot);
    // Audio thread: a value only the panel shows (the processing load), which the
    // timer sends at whatever pace it keeps: it brings no full pace back.
    bool AddPanelValueOnOutputQueue(const ParameterPacket* inPacket, uint32_t inSlot);
    // Audio thread, for a block that no engine may play: its notes (and the keyboard's,
    // left in their ring) wait for the first block that plays, which takes them before
    // its own. Program changes go on to the controller at once.
    void HoldBlockEvents(Steinberg::Vst::IEventList* inEvents);
    // Audio thread, for a block that no engine runs: the last value each of its
    // parameters reached waits for the next block that runs the engines, which takes
    // it before its own changes.
    void HoldBlockParameterChanges(Steinberg::Vst::IParameterChanges* inChanges);
    // Control thread, while the host does not process: the host ends no note after it
    // stops, so held notes that start one are forgotten.
    void ForgetHeldNoteOns() { mHeldEvents.DropAllButNoteOffs(); }
    // Audio thread, after every block: what was held is done with once a block that
    // ran the engines delivered it (notes only when that block played them).
    void FinishBlock(bool inPlayed)
    {
        mBlocks.fetch_add(1, std::memory_order_relaxed);
        if (inPlayed && !mHeldChanges.IsEmpty())
            mHeldChanges.Clear();
        if (inPlayed && !mHoldingEvents)
            mHeldEvents.Clear();
        mHoldingEvents = false;
    }
    // Audio thread: this block plays the notes held during a load.
    bool IsReplayingHeldEvents() const { return !mHoldingEvents && !mHeldEvents.IsEmpty(); }

    // Any thread but the audio thread: values the processor component itself sends to
    // the controller.
    bool AddParameterPacketOnOutputQueueFromMessageThread(const ParameterPacket* inPacket, uint32_t inSlot);
    // Message or control thread: a value or data block of a parameter for its engine.
    bool PushParamDataFromProcessorNotify(int32_t inParamId, const void* inData, uint64_t inSize,
                                          PlugInsManager* inManager);
    // Message or control thread: whether inCount values for the slot's engine can still
    // be queued behind those waiting for the next block.
    bool HasParameterRoom(uint32_t inSlot, size_t inCount) const;
    // Message thread, never while a block or a tick runs.
    void PurgeSlotQueues(uint32_t inSlot);

    // Message thread: the audio state of the controller's mapping manager, or null when
    // it disconnects. This keeps it, and the one it replaces until no block uses that,
    // so the manager itself may go at any time.
    void SetControllerMapping(std::shared_ptr<const IAudioMappingAccess> inMapping);

    // Control thread, while no block runs (engine creation on the slot): one stream per
    // feedback channel of the slot's engine; a rate of 0 leaves new streams without a
    // ring until SetFeedbackSampleRate.
    void SetUpFeedbackStreams(uint32_t inSlot, uint32_t inCount, float inSampleRate);
    // Control thread: every stream of every slot, from the host's processing set-up.
    void SetFeedbackSampleRate(float inSampleRate);
    // For the display that reads the stream; null past the slot's streams.
    SpinLockedSampleBuffer* GetFeedbackStream(uint32_t inSlot, uint32_t inIndex);

    // Output records an engine produced above the per-block cap, since construction.
    uint64_t GetDroppedOutputMessageCount() const { return mDroppedOutputMessages.load(); }

private:
    struct SlotQueues;

    bool IsSlotValid(uint32_t inSlot) const;
    bool FillBrevoniProcessData(Steinberg::Vst::ProcessData& inHostData, BrevoniProcessData* ioRecord,
                                uint32_t inSlot, PlugInsManager* inManager);
    void SetUpChannels(Steinberg::Vst::ProcessData& inHostData, BrevoniProcessData& ioRecord);
    void SetUpInputLists(BrevoniProcessData& ioRecord, uint32_t inSlot);
    bool ApplyHostParameterChanges(Steinberg::Vst::IParameterChanges& inChanges, BrevoniProcessData& ioRecord,
                                   uint32_t inSlot, PlugInsManager& inManager);
    bool ApplyHostParameterQueue(Steinberg::Vst::IParamValueQueue& inQueue, BrevoniProcessData& ioRecord,
                                 uint32_t inSlot, PlugInsManager& inManager);
    bool ConvertHelperValue(int32_t inTarget, uint32_t inHelper, double inRaw, float& ioValue);
    void ForwardToSlotTransferTargets(BrevoniProcessData& ioRecord, PlugInsManager& inManager, int32_t inTarget,
                                      float inValue, int32_t inOffset);
    void ApplyMappings(BrevoniProcessData& ioRecord, uint32_t inSlot, PlugInsManager& inManager, int32_t inTarget,
                       float inValue, int32_t inOffset);
    bool IsSlotSelectRaised(int inSlot) const;
    void ReleaseRetiredMappings();
    void ApplyHostEvents(Steinberg::Vst::IEventList& inEvents, BrevoniProcessData& ioRecord, uint32_t inSlot);
    // False when the rest of the block's events must be left alone.
    bool ApplyHostEvent(const Steinberg::Vst::Event& inEvent, BrevoniProcessData& ioRecord, uint32_t inSlot);
    void ReplayHeldEvents(BrevoniProcessData& ioRecord, uint32_t inSlot);
    bool QueueProgramChange(const Steinberg::Vst::Event& inEvent);
    int32_t GetSelectedMidiChannel();
    bool RouteToSlot(uint32_t inSlot, MidiPacket& ioPacket, bool inFromKeyboard);
    void AppendMidi(uint32_t inSlot, BrevoniProcessData& ioRecord, const MidiPacket& inPacket);

    // While no block runs, what the engine changed by itself on a value (an effect
    // line's starting values for its type) is collected at once, for the controller;
    // the caller holds the producers' lock.
    void QueueEngineReportsOutsideBlocks(uint32_t inSlot, PlugInHandler& ioHandler, PlugInsManager* inManager);
    void QueueOutputMessages(BrevoniProcessData& ioRecord, uint32_t inSlot);
    void QueueOutputValues(BrevoniProcessData& ioRecord, uint32_t inSlot, PlugInsManager* inManager);
    bool QueueOutputValue(const ParameterPacket& inPacket, uint32_t inSlot);
    bool TakeOutputValue(const ParameterPacket& inPacket, uint32_t inSlot, PlugInsManager* inManager,
                         ParameterPacket& outPacket);
    void ReleaseInputData(BrevoniProcessData& ioRecord, uint32_t inSlot);
    void WriteFeedback(const BrevoniProcessData& inRecord, uint32_t inSlot);
    void ReportPlayedNotes(const BrevoniProcessData& inRecord, uint32_t inSlot);
    void CollectNotes(const MidiPacket* inPackets, int32_t inCount, int32_t inBase);

    void OnSlowTick() override;
    void Tick();
    void PaceTimer();
    bool ReadPanelShown();
    bool HasEngineListeners();
    void SendStateSynchronisation();
    void LogAudioThreadEvents();
    void ServeSlot(uint32_t inSlot);
    void FreeReleasedBlocks(SpscRing<ParameterDataRecord>& ioRing);
    void SendOutputMessages(SlotQueues& ioQueues);
    void SendOutputValues(SlotQueues& ioQueues);
    void UpdateEngineListeners(uint32_t inSlot);

    // The timer needs the message thread's machinery.
    juce::ScopedJuceInitialiser_GUI mJuceInitialiser;
    std::atomic<bool> mIsSetUp{false};
    std::atomic<IProcessDataOwner*> mOwner{nullptr};
    std::array<std::unique_ptr<SlotQueues>, kNbSlots> mQueues;
    // The message thread and the host's control thread may both produce for the input
    // rings; they take turns here. The audio thread never takes it.
    std::mutex mProducerMutex;
    // Published by the message thread, read by the audio thread for one block at a
    // time; what it replaces is kept until no block holds it.
    std::atomic<const IAudioMappingAccess*> mControllerMapping{nullptr};
    std::atomic<int> mMappingReaders{0};
    std::mutex mMappingOwnersLock;
    std::shared_ptr<const IAudioMappingAccess> mHeldMapping;
    std::vector<std::shared_ptr<const IAudioMappingAccess>> mRetiredMappings;
    // The block's view of the mapping manager; audio thread only.
    const IAudioMappingAccess* mBlockMapping = nullptr;
    std::vector<MappingIdValue> mBaseValues;
    std::vector<MappingIdValue> mMappedTargets;
    std::vector<MappingIdValue> mMappingScratch;
    std::vector<int32_t> mSlotTransferTargets;
    // Counted by the audio thread, which never formats a log line; the timer logs them.
    std::atomic<uint64_t> mBaseValueSizeChanges{0};
    std::atomic<uint64_t> mFeedbackOverflows{0};
    std::array<ParameterPacket, 128> mNoteReport;
    std::array<std::array<uint8_t, 128>, kNbSlots> mNoteMemory;
    std::atomic<uint64_t> mDroppedOutputMessages{0};
    HeldNoteEvents mHeldEvents;
    BlockParameterChanges mHeldChanges{kHeldParameterCapacity, 1};
    std::atomic<uint64_t> mDroppedHeldChanges{0};
    // The current block holds its events instead of playing them; audio thread only.
    bool mHoldingEvents = false;
    // The timer's pace: something was queued for the controller since the last tick
    // (audio thread), blocks run since construction (audio thread), the count the last
    // tick saw and the quiet ticks since (message thread).
    std::atomic<bool> mOutputPending{false};
    std::atomic<bool> mPanelShown{false};
    std::atomic<uint64_t> mBlocks{0};
    uint64_t mBlocksAtLastTick = 0;
    int mQuietTicks = 0;
    std::atomic<bool> mIdle{false};
    std::atomic<bool> mWakeRequested{false};
    juce::SharedResourcePointer<SlowTick> mSlowTick;
};
} // namespace Brevoni::WrapperLib
