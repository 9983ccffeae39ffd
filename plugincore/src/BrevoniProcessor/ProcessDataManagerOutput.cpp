// The output half of ProcessDataManager: what engines produce, queued on the audio
// thread and handed to the controller by the 20 ms timer on the message thread.

#include "BrevoniProcessor/IProcessDataOwner.h"
#include "BrevoniProcessor/PlugInsManager.h"
#include "BrevoniProcessor/ProcessDataManager.h"
#include "BrevoniProcessor/ProcessDataSlotQueues.h"
#include "Params/InstrumentParamDescProxy.h"
#include "Params/ParamIds.h"
#include "Params/IParametersModifier.h"
#include "basictools/CLog.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace Brevoni::WrapperLib
{
namespace
{
constexpr uint32_t kServedSlots = 3;
constexpr const char* kOutputQueueFull = "No more space available in the parameter output queue";

void LogUnknownEngineParam(uint32_t inEngineIndex)
{
    BREVONI_LOG("parameters", CLog::kError,
                "Audio Engine parameter not found on processor (ProcessorParamId =" << inEngineIndex << ")");
}
} // namespace

bool ProcessDataManager::AddParameterPacketOnOutputQueue(const ParameterPacket* inPacket, uint32_t inSlot)
{
    if (!AddPanelValueOnOutputQueue(inPacket, inSlot))
        return false;
    mOutputPending.store(true, std::memory_order_relaxed);
    return true;
}

bool ProcessDataManager::AddPanelValueOnOutputQueue(const ParameterPacket* inPacket, uint32_t inSlot)
{
    if (inSlot >= kNbSlots)
        return false;
    if (!mQueues[inSlot]->mParamOutputQueue.Push(*inPacket))
    {
        BREVONI_LOG("parameters", CLog::kError, kOutputQueueFull);
        return false;
    }
    return true;
}

bool ProcessDataManager::TearDownBrevoniProcessData(BrevoniProcessData* ioRecord, uint32_t inSlot,
                                                    PlugInsManager* inManager)
{
    // Nothing of a slot without queues may be touched.
    if (!IsSlotValid(inSlot))
        return true;
    BrevoniProcessData& record = *ioRecord;
    QueueOutputMessages(record, inSlot);
    QueueOutputValues(record, inSlot, inManager);
    ReleaseInputData(record, inSlot);
    WriteFeedback(record, inSlot);
    ReportPlayedNotes(record, inSlot);
    return true;
}

void ProcessDataManager::QueueOutputMessages(BrevoniProcessData& ioRecord, uint32_t inSlot)
{
    InstrumentParamDescProxy* proxy = GetParamDescriptors();
    int32_t count = ioRecord.mOutputDataCount;
    if (count > kMaxOutputMessagesPerBlock)
    {
        BREVONI_LOG("process", CLog::kError, "overflow too many output messages" << BREVONI_NAMED_VALUE(count));
        mDroppedOutputMessages.fetch_add(static_cast<uint64_t>(count - kMaxOutputMessagesPerBlock));
        count = kMaxOutputMessagesPerBlock;
    }
    MessageOutputQueue& queue = mQueues[inSlot]->mMessageOutputQueue;
    for (int32_t i = 0; proxy != nullptr && i < count; ++i)
    {
        const ParameterDataRecord& output = ioRecord.mOutputData[i];
        uint32_t id = 0;
        if (!proxy->GetParamIdFromEngineIndex(inSlot, static_cast<uint32_t>(output.mId), id))
        {
            LogUnknownEngineParam(static_cast<uint32_t>(output.mId));
            continue;
        }
        const bool canLose = proxy->GetDescriptorFromParamId(id).mCanLoseMessageFromProcessor;
        if (queue.Push(static_cast<int32_t>(id), output.mData, output.mSize, canLose))
            mOutputPending.store(true, std::memory_order_relaxed);
    }
    ioRecord.mOutputDataCount = 0;
}

void ProcessDataManager::QueueOutputValues(BrevoniProcessData& ioRecord, uint32_t inSlot, PlugInsManager* inManager)
{
    SlotQueues& queues = *mQueues[inSlot];
    if (queues.mOutputBlocked.load(std::memory_order_relaxed))
        return;
    for (int32_t i = 0; i < ioRecord.mOutputParameterCount; ++i)
    {
        if (GetParamDescriptors() == nullptr)
            return;
        ParameterPacket packet;
        if (!TakeOutputValue(ioRecord.mOutputParameters[i], inSlot, inManager, packet))
            continue;
        if (!QueueOutputValue(packet, inSlot))
        {
            // The rest of this block's values are lost until the timer made room.
            queues.mOutputBlocked.store(true, std::memory_order_relaxed);
            return;
        }
    }
    ioRecord.mOutputParameterCount = 0;
}

// The host sees no internal parameter: what the engine reports in one (a LED, a step)
// is for the panel. While no panel shows, it brings no full pace back and gives way to
// the host's values in the ring; the processor component keeps it all the same.
bool ProcessDataManager::QueueOutputValue(const ParameterPacket& inPacket, uint32_t inSlot)
{
    if (!ParamIds::IsInternalParam(static_cast<uint32_t>(inPacket.mId)) || IsPanelShown())
        return AddParameterPacketOnOutputQueue(&inPacket, inSlot);
    if (mQueues[inSlot]->mParamOutputQueue.GetFreeCount() <= kHostValueReserve)
        return true;
    return AddPanelValueOnOutputQueue(&inPacket, inSlot);
}

// Stores an engine's value as the processor component's own (so that it is not sent
// back to the engine) and answers whether it changed and must reach the controller.
bool ProcessDataManager::TakeOutputValue(const ParameterPacket& inPacket, uint32_t inSlot, PlugInsManager* inManager,
                                         ParameterPacket& outPacket)
{
    IParametersModifier& modifier = *GetParametersModifier();
    uint32_t id = 0;
    if (!modifier.mParamDescProxy.GetParamIdFromEngineIndex(inSlot, static_cast<uint32_t>(inPacket.mId), id))
    {
        LogUnknownEngineParam(static_cast<uint32_t>(inPacket.mId));
        return false;
    }
    float value = inPacket.mValue;
    PlugInHandler* handler =
        inManager != nullptr && inSlot < inManager->GetNbSlots() ? inManager->GetPlugInHandler(inSlot) : nullptr;
    if (inManager == nullptr || inSlot >= inManager->GetNbSlots())
        BREVONI_LOG("process", CLog::kError, "invalid processor slot id");
    else if (handler != nullptr)
        value = handler->ScaleIProcessorValueToParam(modifier.mParamDescProxy.GetDescriptorFromParamId(id), value);
    const auto paramId = static_cast<int32_t>(id);
    if (ParamIds::IsInternalParam(id))
    {
        int32_t size = 0;
        const void* data = nullptr;
        modifier.GetInternalValue(paramId, &size, &data);
        float current = 0.0f;
        if (size != sizeof(float) || data == nullptr)
            return false;
        std::memcpy(&current, data, sizeof(current));
        if (current == value)
            return false;
        modifier.SetInternalValue(paramId, sizeof(value), &value, kSourceLocalOnly);
    }
    else
    {
        if (modifier.GetVstValue(paramId) == value)
            return false;
        modifier.SetVstValue(paramId, value, kSourceLocalOnly);
    }
    outPacket = ParameterPacket{paramId, inPacket.mSampleOffset, value};
    return true;
}

void ProcessDataManager::QueueEngineReportsOutsideBlocks(uint32_t inSlot, PlugInHandler& ioHandler,
                                                         PlugInsManager* inManager)
{
    if (GetParamDescriptors() == nullptr)
        return;
    // One group a collection: the effect lines' and units' reports come first, the
    // polled values after them.
    bool queued = false;
    for (int group = 0; group < kReportGroupsOutsideBlocks; ++group)
    {
        ParameterPacket* list = nullptr;
        int32_t count = 0;
        if (!ioHandler.CollectOutputParameters(&list, &count) || list == nullptr || count <= 0)
            break;
        for (int32_t i = 0; i < count; ++i)
        {
            ParameterPacket packet;
            if (!TakeOutputValue(list[i], inSlot, inManager, packet))
                continue;
            if (!mQueues[inSlot]->mMessageThreadParamOutputQueue.Push(packet))
            {
                BREVONI_LOG("parameters", CLog::kError, kOutputQueueFull);
                break;
            }
            queued = true;
        }
    }
    if (queued)
        WakeUp();
}

// The data blocks the engine was given belong to the message thread, which frees them.
void ProcessDataManager::ReleaseInputData(BrevoniProcessData& ioRecord, uint32_t inSlot)
{
    SpscRing<ParameterDataRecord>& release = mQueues[inSlot]->mMessageReleaseQueue;
    for (int32_t i = 0; ioRecord.mData != nullptr && i < ioRecord.mDataCount; ++i)
        release.Push(ioRecord.mData[i]);
    ioRecord.mDataCount = 0;
    ioRecord.mData = nullptr;
}

// The engine's feedback channels go to their displays; what does not fit before the
// display has read is lost, so the audio thread never waits.
void ProcessDataManager::WriteFeedback(const BrevoniProcessData& inRecord, uint32_t inSlot)
{
    const auto& streams = mQueues[inSlot]->mFeedbackStreams;
    if (inRecord.mFeedbackChannelCount <= 0 || inRecord.mFeedback == nullptr)
        return;
    if (streams.size() < static_cast<size_t>(inRecord.mFeedbackChannelCount))
    {
        mFeedbackOverflows.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    const auto samples = static_cast<uint64_t>(std::max(inRecord.mSampleCount, 0));
    for (int32_t channel = 0; channel < inRecord.mFeedbackChannelCount; ++channel)
    {
        if (inRecord.mFeedback[channel] != nullptr)
            streams[static_cast<size_t>(channel)]->Write(inRecord.mFeedback[channel], samples);
    }
}

void ProcessDataManager::SetUpFeedbackStreams(uint32_t inSlot, uint32_t inCount, float inSampleRate)
{
    if (inSlot >= kNbSlots)
        return;
    auto& streams = mQueues[inSlot]->mFeedbackStreams;
    streams.resize(inCount);
    for (auto& stream : streams)
    {
        if (stream == nullptr)
            stream = std::make_unique<SpinLockedSampleBuffer>();
        stream->SetSampleRate(inSampleRate);
    }
}

void ProcessDataManager::SetFeedbackSampleRate(float inSampleRate)
{
    for (auto& queues : mQueues)
    {
        for (auto& stream : queues->mFeedbackStreams)
            stream->SetSampleRate(inSampleRate);
    }
}

SpinLockedSampleBuffer* ProcessDataManager::GetFeedbackStream(uint32_t inSlot, uint32_t inIndex)
{
    if (inSlot >= kNbSlots || inIndex >= mQueues[inSlot]->mFeedbackStreams.size())
        return nullptr;
    return mQueues[inSlot]->mFeedbackStreams[inIndex].get();
}

// The notes played in the block become the slot's keyboard parameters, so that the
// on-screen keyboard follows both the engine's and the host's notes; instruments of
// slots 1 and 2 also light slot 0's keyboard.
void ProcessDataManager::ReportPlayedNotes(const BrevoniProcessData& inRecord, uint32_t inSlot)
{
    // Most blocks carry no MIDI at all, so they have no note to report.
    if (inRecord.mMidiCount <= 0 && inRecord.mOutputMidiCount <= 0)
        return;
    IParametersModifier* modifier = GetParametersModifier();
    if (inSlot >= kServedSlots || modifier == nullptr)
        return;
    int32_t base = IParametersModifier::kNoParamId;
    int32_t base0 = IParametersModifier::kNoParamId;
    if (!modifier->GetTemplateParamId(IParametersModifier::kKeyboardNote1, &base, inSlot) || base == -1)
        return;
    if (inSlot != 0
        && (!modifier->GetTemplateParamId(IParametersModifier::kKeyboardNote1, &base0, 0) || base0 == -1))
        return;
    for (ParameterPacket& entry : mNoteReport)
        entry.mId = -1;
    CollectNotes(inRecord.mOutputMidi, inRecord.mOutputMidiCount, base);
    CollectNotes(inRecord.mMidi, inRecord.mMidiCount, base);
    for (size_t note = 0; note < mNoteReport.size(); ++note)
    {
        const ParameterPacket& entry = mNoteReport[note];
        if (entry.mId == -1)
            continue;
        AddParameterPacketOnOutputQueue(&entry, inSlot);
        if (inSlot != 0)
        {
            const ParameterPacket slot0{base0 + static_cast<int32_t>(note), 0, entry.mValue};
            AddParameterPacketOnOutputQueue(&slot0, inSlot);
        }
    }
}

void ProcessDataManager::CollectNotes(const MidiPacket* inPackets, int32_t inCount, int32_t inBase)
{
    for (int32_t i = 0; inPackets != nullptr && i < inCount; ++i)
    {
        const MidiPacket& packet = inPackets[i];
        const uint8_t kind = packet.mStatus & 0xF0;
        if (kind != 0x80 && kind != 0x90)
            continue;
        const uint8_t note = packet.mData1;
        if (note >= mNoteReport.size())
        {
            BREVONI_LOG("parameters", CLog::kError, "[Audio Engine output] midi event sending note " << int(note));
            continue;
        }
        const float value = kind == 0x90 && packet.mData2 != 0 ? static_cast<float>(packet.mData2) / 127.0f : 0.0f;
        mNoteReport[note] = ParameterPacket{inBase + note, 0, value};
    }
}

// ---------------------------------------------------------------- timer

void ProcessDataManager::timerCallback()
{
    Tick();
    PaceTimer();
}

// A tick with nothing to hand over costs the wake-up: once nothing was queued for the
// controller and nothing was asked for a while, the ticks thin out until something
// comes. Blocks alone keep the pace only for the engine listeners of a shown panel,
// which the ticks poll.
void ProcessDataManager::PaceTimer()
{
    const uint64_t blocks = mBlocks.load(std::memory_order_relaxed);
    const bool blocksRan = blocks != mBlocksAtLastTick;
    mBlocksAtLastTick = blocks;
    const IProcessDataOwner* owner = mOwner.load();
    mPanelShown.store(ReadPanelShown(), std::memory_order_relaxed);
    const bool asked = mWakeRequested.exchange(false);
    const bool queued = mOutputPending.exchange(false);
    const bool active = asked || queued || (owner != nullptr && owner->IsHandshakePending()) ||
                        (blocksRan && IsPanelShown() && HasEngineListeners());
    if (active)
    {
        mQuietTicks = 0;
        if (mIdle.exchange(false))
            startTimer(kTimerPeriodMs);
        // A wake from another thread started the timer already; only this thread leaves
        // the slow tick, whose list is locked while it calls.
        mSlowTick->Remove(this);
        return;
    }
    if (mQuietTicks < kQuietTicksBeforeIdle && ++mQuietTicks == kQuietTicksBeforeIdle)
    {
        mIdle = true;
        stopTimer();
        mSlowTick->Add(this);
    }
}

// Woken meanwhile, the manager's own timer ticks again and the next of its ticks
// leaves the slow one.
void ProcessDataManager::OnSlowTick()
{
    if (mIdle.load())
        timerCallback();
}

bool ProcessDataManager::ReadPanelShown()
{
    constexpr unsigned kGuiVisibleRow = 8;
    IParametersModifier* modifier = GetParametersModifier();
    int32_t id = IParametersModifier::kNoParamId;
    if (modifier == nullptr || !modifier->GetHardwareParamId(kGuiVisibleRow, &id, 0) || id == IParametersModifier::kNoParamId)
        return false;
    return modifier->GetFloatValue(id) > 0.5f;
}

bool ProcessDataManager::HasEngineListeners()
{
    InstrumentParamDescProxy* proxy = GetParamDescriptors();
    for (uint32_t slot = 0; proxy != nullptr && slot < kServedSlots; ++slot)
        if (proxy->HasInstrument(slot) && !proxy->GetInstrumentParamDesc(slot).GetEngineListeners().empty())
            return true;
    return false;
}

// A request that crosses a tick going idle is seen by the next, slow tick.
void ProcessDataManager::WakeUp()
{
    mWakeRequested = true;
    if (mIdle.load() && !RealtimeLog::IsAudioThread() && mIdle.exchange(false))
        startTimer(kTimerPeriodMs);
}

void ProcessDataManager::Tick()
{
    if (!mIsSetUp.load())
        BREVONI_LOG("message", CLog::kError, "you need to call setup first");
    BREVONI_LOG("message", CLog::kDebug, "run ProcessDataManager::timerCallback");
    LogAudioThreadEvents();
    RealtimeLog::Flush();
    ReleaseRetiredMappings();
    IProcessDataOwner* owner = mOwner.load();
    if (owner == nullptr)
        return;
    owner->OnStateSyncTick();
    SendStateSynchronisation();
    if (owner->IsStateLoading())
        return;
    for (uint32_t slot = 0; slot < kServedSlots; ++slot)
    {
        if (GetParamDescriptors() == nullptr)
        {
            BREVONI_LOG("parameters", CLog::kDebug,
                        "No Parameter Descriptors, can't run the ProcessDataManager timerCallback!");
            return;
        }
        try
        {
            ServeSlot(slot);
        }
        catch (const std::exception&)
        {
            BREVONI_LOG("message", CLog::kError, "ProcessDataManager::timerCallback working quit unexpectedly");
        }
    }
}

// What went wrong on the audio thread since the last tick, which may not format a log
// line itself.
void ProcessDataManager::LogAudioThreadEvents()
{
    if (const uint64_t changes = mBaseValueSizeChanges.exchange(0); changes != 0)
        BREVONI_LOG("parameters", CLog::kError, "Base Value size change during the process" << BREVONI_NAMED_VALUE(changes));
    if (const uint64_t overflows = mFeedbackOverflows.exchange(0); overflows != 0)
        BREVONI_LOG("param", CLog::kError, "Too many feedback streams in the engine" << BREVONI_NAMED_VALUE(overflows));
    if (const uint64_t dropped = mDroppedHeldChanges.exchange(0); dropped != 0)
        BREVONI_LOG("process", CLog::kWarning,
                    "Parameter changes dropped while loading, too many parameters changed" << BREVONI_NAMED_VALUE(dropped));
    if (const uint64_t dropped = mHeldEvents.TakeDroppedCount(); dropped != 0)
        BREVONI_LOG("process", CLog::kWarning,
                    "Note events dropped while loading, the held ones were too many" << BREVONI_NAMED_VALUE(dropped));
}

void ProcessDataManager::SendStateSynchronisation()
{
    IProcessDataOwner& owner = *mOwner.load();
    int32_t id = IParametersModifier::kNoParamId;
    if (!mIsSetUp.load() || !owner.IsConnectedToController()
        || !GetParametersModifier()->GetTemplateParamId(IParametersModifier::kStateSynchronisation, &id, 0) || id == -1)
        return;
    constexpr int32_t kProcessorStateApplied = 4;
    if (owner.GetStateSyncPhase() != kProcessorStateApplied)
        return;
    BREVONI_LOG("state", CLog::kNotice, "[SYNCHRO] P->C : Processor state loaded");
    const float value = StateSyncStepValue(kProcessorStateApplied);
    owner.SendParamToController(&value, sizeof(value), id);
}

void ProcessDataManager::ServeSlot(uint32_t inSlot)
{
    SlotQueues& queues = *mQueues[inSlot];
    FreeReleasedBlocks(queues.mMessageReleaseQueue);
    SendOutputMessages(queues);
    SendOutputValues(queues);
    queues.mOutputBlocked.store(false, std::memory_order_relaxed);
    UpdateEngineListeners(inSlot);
}

void ProcessDataManager::FreeReleasedBlocks(SpscRing<ParameterDataRecord>& ioRing)
{
    ParameterDataRecord record;
    while (ioRing.Pop(record))
        delete[] static_cast<uint8_t*>(record.mData);
}

void ProcessDataManager::SendOutputMessages(SlotQueues& ioQueues)
{
    IProcessDataOwner& owner = *mOwner.load();
    int budget = kTimerBudget;
    ParameterDataRecord entry;
    while (ioQueues.mMessageOutputQueue.Read(entry))
    {
        if (!mIsSetUp.load())
        {
            ioQueues.mMessageOutputQueue.Release(entry);
            break;
        }
        owner.SendParamToController(entry.mData, static_cast<uint32_t>(entry.mSize), entry.mId);
        ioQueues.mMessageOutputQueue.Release(entry);
        if (budget-- < 0)
            break;
    }
    if (budget < 0)
        BREVONI_LOG_PLAIN("message", CLog::kError,
                          "assert fail  => nb_messages_max >= 0\nat file : "
                              << CLog::FileName(__FILE__) << " +" << __LINE__ << "\n"
                              << CLog::SourcePrefix(__FILE__, __LINE__, __PRETTY_FUNCTION__)
                              << "too many messages pushed on mMessageOutputQueue by audioengine");
}

void ProcessDataManager::SendOutputValues(SlotQueues& ioQueues)
{
    IProcessDataOwner& owner = *mOwner.load();
    int budget = kTimerBudget;
    ParameterPacket packet;
    for (SpscRing<ParameterPacket>* ring : {&ioQueues.mParamOutputQueue, &ioQueues.mMessageThreadParamOutputQueue})
    {
        while (ring->Pop(packet))
        {
            if (!mIsSetUp.load())
                return;
            owner.SendParamToController(&packet.mValue, sizeof(packet.mValue), packet.mId);
            if (budget-- < 0)
                return;
        }
    }
}

void ProcessDataManager::UpdateEngineListeners(uint32_t inSlot)
{
    IProcessDataOwner& owner = *mOwner.load();
    InstrumentParamDescProxy* proxy = GetParamDescriptors();
    if (!mIsSetUp.load() || !owner.IsConnectedToController() || !proxy->HasInstrument(inSlot))
        return;
    for (uint32_t index : proxy->GetInstrumentParamDesc(inSlot).GetEngineListeners())
        owner.UpdateParamFromEngine(inSlot, index);
}

bool ProcessDataManager::HasParameterRoom(uint32_t inSlot, size_t inCount) const
{
    return inSlot < kNbSlots && mQueues[inSlot]->mParamInputQueue.GetFreeCount() >= inCount;
}

void ProcessDataManager::PurgeSlotQueues(uint32_t inSlot)
{
    if (inSlot >= kNbSlots)
        return;
    SlotQueues& queues = *mQueues[inSlot];
    FreeReleasedBlocks(queues.mMessageInputQueue);
    FreeReleasedBlocks(queues.mMessageReleaseQueue);
    queues.mParamInputQueue.Clear();
    queues.mAudioParamInputQueue.Clear();
    queues.mMidiInputQueue.Clear();
    ParameterDataRecord entry;
    try
    {
        while (queues.mMessageOutputQueue.Read(entry))
            queues.mMessageOutputQueue.Release(entry);
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG("message", CLog::kError, "purging the message output queue failed: " << inError.what());
    }
    queues.mParamOutputQueue.Clear();
    queues.mMessageThreadParamOutputQueue.Clear();
}
} // namespace Brevoni::WrapperLib
