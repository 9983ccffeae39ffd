#include "BrevoniProcessor/ProcessDataManager.h"

#include "BrevoniProcessor/IProcessDataOwner.h"
#include "BrevoniProcessor/PlugInsManager.h"
#include "BrevoniProcessor/ProcessDataSlotQueues.h"
#include "MidiAssignment/MidiConfigManager.h"
#include "Params/InstrumentParamDescProxy.h"
#include "Params/ParamIds.h"
#include "Params/IParametersModifier.h"
#include "basictools/CLog.h"

#include <pluginterfaces/vst/ivstmidicontrollers.h>

#include <algorithm>
#include <cstring>
#include <exception>

namespace Brevoni::WrapperLib
{
namespace
{
constexpr const char* kWrongSlotText =
    "This function be called from the audio thread, OR the audio thread ID is wrong which means another "
    "functions has been called from the wrong thread";
constexpr uint8_t kNoteOffKind = 0x80;
constexpr uint8_t kNoteOnKind = 0x90;
constexpr uint8_t kPolyPressureKind = 0xA0;
constexpr uint8_t kProgramChangeKind = 0xC0;
// Internal parameter 3 of slot 0: the MIDI channel the plug-in listens to.
constexpr uint32_t kMidiChannelParamId = ParamIds::kInternalFlag | 3u;
// The program-change parameter sits this many VST ids before the first controller helper.
constexpr uint32_t kProgramChangeBeforeHelpers = 17;

// Routing parameters of slots 1 and 2 in row 0 of the well-known table.
struct SlotRouting
{
    uint32_t mChannel;
    uint32_t mLow;
    uint32_t mHigh;
    uint32_t mTranspose;
    uint32_t mOctave;
};
constexpr SlotRouting kSlot1Routing{32, 30, 31, 33, 34};
constexpr SlotRouting kSlot2Routing{37, 35, 36, 38, 39};

uint8_t Kind(const MidiPacket& inPacket)
{
    return inPacket.mStatus & 0xF0;
}

bool IsNoteOn(const MidiPacket& inPacket)
{
    return Kind(inPacket) == kNoteOnKind && inPacket.mData2 != 0;
}

// Hosts send a program change either as raw MIDI bytes or, as JUCE-based hosts do,
// as a legacy controller event with the program-change controller number.
bool ProgramOf(const Steinberg::Vst::Event& inEvent, uint8_t& outProgram)
{
    if (inEvent.type == Steinberg::Vst::Event::kLegacyMIDICCOutEvent
        && inEvent.midiCCOut.controlNumber == Steinberg::Vst::kCtrlProgramChange)
    {
        outProgram = static_cast<uint8_t>(inEvent.midiCCOut.value & 0x7F);
        return true;
    }
    if (inEvent.type != Steinberg::Vst::Event::kDataEvent || inEvent.data.size == 0 || inEvent.data.bytes == nullptr
        || (inEvent.data.bytes[0] & 0xF0) != kProgramChangeKind)
        return false;
    outProgram = inEvent.data.size > 1 ? static_cast<uint8_t>(inEvent.data.bytes[1] & 0x7F) : 0;
    return true;
}

bool IsProgramChange(const Steinberg::Vst::Event& inEvent)
{
    uint8_t program = 0;
    return ProgramOf(inEvent, program);
}

uint8_t ToSevenBits(float inValue)
{
    return static_cast<uint8_t>(static_cast<int>(inValue * 127.0f) & 0x7F);
}
} // namespace

ProcessDataManager::ProcessDataManager()
{
    for (auto& queues : mQueues)
        queues = std::make_unique<SlotQueues>();
    for (auto& memory : mNoteMemory)
        memory.fill(kNoNote);
    mNoteReport.fill(ParameterPacket{-1, 0, 0.0f});
    mBaseValues.reserve(kMappingScratchCapacity);
    mMappedTargets.reserve(kMappingScratchCapacity);
    mMappingScratch.reserve(kMappingScratchCapacity);
    mSlotTransferTargets.reserve(kMappingScratchCapacity);
    startTimer(kTimerPeriodMs);
}

ProcessDataManager::~ProcessDataManager()
{
    BREVONI_LOG_PLAIN("exit", CLog::kDebug, "In : ProcessDataManager::~ProcessDataManager");
    mSlowTick->Remove(this);
    stopTimer();
    for (uint32_t slot = 0; slot < kNbSlots; ++slot)
        PurgeSlotQueues(slot);
    BREVONI_LOG_PLAIN("exit", CLog::kDebug, "Out : ProcessDataManager::~ProcessDataManager");
}

bool ProcessDataManager::SetUp(IProcessDataOwner* inOwner)
{
    if (mOwner.load() != nullptr)
        BREVONI_LOG("internal", CLog::kError, "second call to this function processDataManager::SetUp should not happen");
    mOwner.store(inOwner);
    return mIsSetUp.exchange(inOwner != nullptr);
}

InstrumentParamDescProxy* ProcessDataManager::GetParamDescriptors() const
{
    IProcessDataOwner* owner = mOwner.load();
    return owner != nullptr ? &owner->GetParametersModifier().mParamDescProxy : nullptr;
}

IParametersModifier* ProcessDataManager::GetParametersModifier() const
{
    IProcessDataOwner* owner = mOwner.load();
    return owner != nullptr ? &owner->GetParametersModifier() : nullptr;
}

bool ProcessDataManager::IsSlotValid(uint32_t inSlot) const
{
    if (inSlot < kNbSlots)
        return true;
    BREVONI_LOG("process", CLog::kError, kWrongSlotText);
    return false;
}

void ProcessDataManager::GetTemplateParamStep(int* outStep, uint32_t inIndex, bool inCentred)
{
    IParametersModifier* modifier = GetParametersModifier();
    int32_t id = IParametersModifier::kNoParamId;
    if (modifier == nullptr || inIndex >= IParametersModifier::kNbTemplateParams
        || !modifier->GetTemplateParamId(inIndex, &id, 0))
        return;
    const int n = static_cast<int>(modifier->mParamDescProxy.GetDescriptorFromParamId(id).mItemNames.size());
    const float x = modifier->GetFloatValue(id);
    const int step = n < 1 ? 0 : std::clamp(static_cast<int>(static_cast<float>(n) * x), 0, n - 1);
    *outStep = inCentred ? step - (n - 1) / 2 : step;
}

void ProcessDataManager::SetControllerMapping(std::shared_ptr<const IAudioMappingAccess> inMapping)
{
    {
        const std::lock_guard<std::mutex> lock(mMappingOwnersLock);
        mControllerMapping.store(inMapping.get());
        mRetiredMappings.push_back(std::move(mHeldMapping));
        mHeldMapping = std::move(inMapping);
    }
    ReleaseRetiredMappings();
}

// A block that raised the reader count before the exchange may still use a replaced
// mapping; one that raises it afterwards sees the new one. So once the count is seen at
// zero after the exchange, no block uses a retired one, and the host's call never waits
// for the audio thread: a retired mapping seen in use goes at a later call or tick.
void ProcessDataManager::ReleaseRetiredMappings()
{
    const std::lock_guard<std::mutex> lock(mMappingOwnersLock);
    if (mMappingReaders.load() == 0)
        mRetiredMappings.clear();
}

bool ProcessDataManager::IsSlotSelectRaised(int inSlot) const
{
    return mBlockMapping != nullptr && mBlockMapping->IsSlotSelectRaised(inSlot);
}

// ---------------------------------------------------------------- block set-up

// The controller's mapping manager is taken once for the whole set-up, announced to
// SetControllerMapping so that it is not released while the block uses it.
bool ProcessDataManager::SetUpBrevoniProcessData(Steinberg::Vst::ProcessData& inHostData,
                                                 BrevoniProcessData* ioRecord, uint32_t inSlot,
                                                 PlugInsManager* inManager)
{
    mMappingReaders.fetch_add(1);
    mBlockMapping = mControllerMapping.load();
    const bool ok = FillBrevoniProcessData(inHostData, ioRecord, inSlot, inManager);
    mBlockMapping = nullptr;
    mMappingReaders.fetch_sub(1);
    return ok;
}

bool ProcessDataManager::FillBrevoniProcessData(Steinberg::Vst::ProcessData& inHostData,
                                                BrevoniProcessData* ioRecord, uint32_t inSlot,
                                                PlugInsManager* inManager)
{
    if (!mIsSetUp.load())
        BREVONI_LOG("message", CLog::kError, "you need to call setup first");
    if (GetParamDescriptors() == nullptr)
    {
        BREVONI_LOG("parameters", CLog::kDebug, "No Parameter Descriptors, can't setup process data!");
        return false;
    }
    // The record's lists are the slot's own areas: a slot without them gets nothing.
    if (!IsSlotValid(inSlot) || inManager == nullptr)
        return false;
    BrevoniProcessData& record = *ioRecord;
    record.mMidiCount = 0;
    record.mOutputMidiCount = 0;
    record.mParameterCount = 0;
    record.mOutputParameterCount = 0;
    record.mOutputDataCount = 0;
    record.mDataCount = 0;
    record.mSampleCount = inHostData.numSamples;
    SetUpChannels(inHostData, record);

    PlugInHandler* handler = inSlot < inManager->GetNbSlots() ? inManager->GetPlugInHandler(inSlot) : nullptr;
    if (inSlot >= inManager->GetNbSlots())
        BREVONI_LOG("process", CLog::kError, "invalid processor slot id");
    if (handler != nullptr)
    {
        record.mFeedbackChannelCount = handler->GetInfo().mFeedbackChannelCount;
        if (record.mFeedbackChannelCount != 0)
            record.mFeedback = handler->GetFeedbackChannels();
    }
    SetUpInputLists(record, inSlot);

    bool ok = true;
    if (!mHeldChanges.IsEmpty())
        ok = ApplyHostParameterChanges(mHeldChanges, record, inSlot, *inManager);
    if (inHostData.inputParameterChanges != nullptr)
        ok = ApplyHostParameterChanges(*inHostData.inputParameterChanges, record, inSlot, *inManager) && ok;
    if (inHostData.inputEvents != nullptr)
        ApplyHostEvents(*inHostData.inputEvents, record, inSlot);
    return ok;
}

void ProcessDataManager::SetUpChannels(Steinberg::Vst::ProcessData& inHostData, BrevoniProcessData& ioRecord)
{
    using Steinberg::Vst::AudioBusBuffers;
    const AudioBusBuffers* output = inHostData.numOutputs > 0 ? &inHostData.outputs[0] : nullptr;
    const AudioBusBuffers* input = inHostData.numInputs > 0 ? &inHostData.inputs[0] : nullptr;
    const AudioBusBuffers* aux = inHostData.numInputs > 1 ? &inHostData.inputs[1] : nullptr;
    ioRecord.mOutputChannelCount = output != nullptr ? output->numChannels : 0;
    ioRecord.mInputChannelCount = input != nullptr ? input->numChannels : 0;
    ioRecord.mAuxChannelCount = aux != nullptr ? aux->numChannels : 0;
    if (output == nullptr)
    {
        BREVONI_LOG("process", CLog::kInfo, "no output bus ...");
        return;
    }
    auto copyChannels = [](const AudioBusBuffers* inBus, float** ioList, int32_t& ioCount) -> float** {
        if (ioCount == 0 || inBus == nullptr || ioList == nullptr)
        {
            ioCount = 0;
            return nullptr;
        }
        std::copy_n(inBus->channelBuffers32, ioCount, ioList);
        if (ioList[0] == nullptr)
        {
            ioCount = 0;
            return nullptr;
        }
        return ioList;
    };
    if (ioRecord.mInputChannelCount > 2)
        BREVONI_LOG("process", CLog::kInfo, "nb of channels not supported: " << ioRecord.mInputChannelCount);
    else
        ioRecord.mInputs = copyChannels(input, ioRecord.mInputs, ioRecord.mInputChannelCount);
    if (ioRecord.mOutputChannelCount == 1 || ioRecord.mOutputChannelCount == 2)
    {
        if (ioRecord.mOutputs != nullptr)
            std::copy_n(output->channelBuffers32, ioRecord.mOutputChannelCount, ioRecord.mOutputs);
    }
    else
        BREVONI_LOG("process", CLog::kInfo, "nb of channels not supported: " << ioRecord.mOutputChannelCount);
    if (ioRecord.mAuxChannelCount > 2)
        BREVONI_LOG("process", CLog::kInfo, "nb of aux channels not supported: " << ioRecord.mAuxChannelCount);
    else
        ioRecord.mAuxInputs = copyChannels(aux, ioRecord.mAuxInputs, ioRecord.mAuxChannelCount);
}

void ProcessDataManager::SetUpInputLists(BrevoniProcessData& ioRecord, uint32_t inSlot)
{
    SlotQueues& queues = *mQueues[inSlot];
    ioRecord.mData = queues.mDataArea.get();
    // Every block taken goes back through the release ring after the block, and the
    // audio thread may neither free nor drop it: what the release ring cannot take yet
    // waits in the input ring for the next block.
    const auto dataRoom = static_cast<int32_t>(
        std::min<size_t>(kMaxDataPerBlock, queues.mMessageReleaseQueue.GetFreeCount()));
    while (ioRecord.mDataCount < dataRoom && queues.mMessageInputQueue.Pop(queues.mDataArea[ioRecord.mDataCount]))
        ++ioRecord.mDataCount;
    ioRecord.mParameters = queues.mParamArea.get();
    for (SpscRing<ParameterPacket>* ring : {&queues.mParamInputQueue, &queues.mAudioParamInputQueue})
    {
        while (ioRecord.mParameterCount < kMaxParamsPerBlock
               && ring->Pop(queues.mParamArea[ioRecord.mParameterCount]))
            ++ioRecord.mParameterCount;
    }
    ioRecord.mMidi = queues.mMidiArea.get();
    if (mHoldingEvents)
        return;
    if (!mHeldEvents.IsEmpty())
        ReplayHeldEvents(ioRecord, inSlot);
    MidiPacket packet;
    while (queues.mMidiInputQueue.Pop(packet))
        ProcessMidiEventInSlots(inSlot, &ioRecord, &packet, true);
}

bool ProcessDataManager::ApplyHostParameterChanges(Steinberg::Vst::IParameterChanges& inChanges,
                                                   BrevoniProcessData& ioRecord, uint32_t inSlot,
                                                   PlugInsManager& inManager)
{
    bool ok = true;
    const Steinberg::int32 count = inChanges.getParameterCount();
    for (Steinberg::int32 i = 0; i < count; ++i)
    {
        Steinberg::Vst::IParamValueQueue* queue = inChanges.getParameterData(i);
        if (queue != nullptr && queue->getPointCount() > 0)
            ok = ApplyHostParameterQueue(*queue, ioRecord, inSlot, inManager) && ok;
    }
    return ok;
}

bool ProcessDataManager::ApplyHostParameterQueue(Steinberg::Vst::IParamValueQueue& inQueue,
                                                 BrevoniProcessData& ioRecord, uint32_t inSlot,
                                                 PlugInsManager& inManager)
{
    IParametersModifier& modifier = *GetParametersModifier();
    const uint32_t id = inQueue.getParameterId();
    const uint32_t firstHelper = modifier.mParamDescProxy.GetFirstMIDICCHelperVstIndexOfSlot0();
    const bool isHelper = ParamIds::IsMidiCCHelperParam(firstHelper, id);
    int32_t target = static_cast<int32_t>(id);
    if (isHelper)
    {
        target = -1;
        IProcessDataOwner* owner = mOwner.load();
        MidiConfigManager* config = owner != nullptr ? owner->GetMidiConfigManager() : nullptr;
        if (mIsSetUp.load() && config != nullptr)
        {
            const uint32_t k = id - firstHelper;
            target = config->GetAssignmentInfo(k % ParamIds::kNbMidiControllers, k / ParamIds::kNbMidiControllers, true)
                         .mParamId;
            if (target == -1)
                return true;
        }
    }
    const ParamDescriptor& descriptor = modifier.mParamDescProxy.GetDescriptorFromParamId(target);
    if (descriptor.mName.empty())
    {
        BREVONI_LOG("process", CLog::kError, "error paramid unknown");
        return false;
    }
    if (descriptor.mSendToEngine)
    {
        if (descriptor.mProcessorInstanceIndex != inManager.GetProcessorIdOnSlot(inSlot))
            return true;
        if (descriptor.mEngineParamIndex == -1)
        {
            BREVONI_LOG_PLAIN("process", CLog::kError,
                              "can't forward parameter " << descriptor.mName
                                                         << " as it was not connected to a processor param"
                                                         << CLog::SourcePrefix(__FILE__, __LINE__, __PRETTY_FUNCTION__));
            return false;
        }
    }
    else if (inSlot != 0 && descriptor.mProcessorInstanceIndex == -1)
        return true;

    for (Steinberg::int32 point = 0; point < inQueue.getPointCount(); ++point)
    {
        Steinberg::int32 offset = 0;
        Steinberg::Vst::ParamValue raw = 0.0;
        if (inQueue.getPoint(point, offset, raw) != Steinberg::kResultOk)
        {
            BREVONI_LOG("process", CLog::kError, "error when reading event");
            continue;
        }
        float value = static_cast<float>(raw);
        if (isHelper && !ConvertHelperValue(target, id - firstHelper, raw, value))
            continue;
        AddParameterPacketOnAudioEngineQueue(&ioRecord, &inManager, target, value, offset);
        if (mBlockMapping == nullptr)
            continue;
        ForwardToSlotTransferTargets(ioRecord, inManager, target, value, offset);
        if (descriptor.mMappable)
            ApplyMappings(ioRecord, inSlot, inManager, target, value, offset);
    }
    return true;
}

// Slot 0's controller parameters drive the instruments of slots 1 and 2 in their next
// block, except while a hardware slot-select button is held.
void ProcessDataManager::ForwardToSlotTransferTargets(BrevoniProcessData& ioRecord, PlugInsManager& inManager,
                                                      int32_t inTarget, float inValue, int32_t inOffset)
{
    for (int slot = 0; slot < IAudioMappingAccess::kNbSlotSelectFlags; ++slot)
    {
        if (IsSlotSelectRaised(slot))
            return;
    }
    GetParametersModifier()->GetSlotTransferTargets(inTarget, mSlotTransferTargets);
    for (int32_t transfer : mSlotTransferTargets)
        AddParameterPacketOnAudioEngineQueue(&ioRecord, &inManager, transfer, inValue, inOffset, true);
}

// The targets a mappable parameter moves on the controller's current mapping page, as
// far as they belong to this slot, computed on a copy of the base values taken now.
void ProcessDataManager::ApplyMappings(BrevoniProcessData& ioRecord, uint32_t inSlot, PlugInsManager& inManager,
                                       int32_t inTarget, float inValue, int32_t inOffset)
{
    mBaseValues.clear();
    if (!mBlockMapping->CopyBaseValues(mBaseValues))
        mBaseValueSizeChanges.fetch_add(1, std::memory_order_relaxed);
    mMappedTargets.clear();
    mMappingScratch.clear();
    const ParamValue value(inValue);
    mBlockMapping->ApplyMappedValue(inTarget, value, mMappedTargets, mBaseValues, mMappingScratch);
    for (const MappingIdValue& mapped : mMappedTargets)
    {
        if (ParamIds::GetSlot(static_cast<uint32_t>(mapped.mId)) == inSlot)
            AddParameterPacketOnAudioEngineQueue(&ioRecord, &inManager, mapped.mId, mapped.mValue, inOffset);
    }
}

// A controller helper's value becomes its assigned parameter's value: scaled into the
// assignment's range, relative cells moving the current value, the others going
// through the take-over of the configuration.
bool ProcessDataManager::ConvertHelperValue(int32_t inTarget, uint32_t inHelper, double inRaw, float& ioValue)
{
    IProcessDataOwner* owner = mOwner.load();
    MidiConfigManager* config = owner != nullptr ? owner->GetMidiConfigManager() : nullptr;
    if (config == nullptr)
        return true;
    const int32_t controller = static_cast<int32_t>(inHelper % ParamIds::kNbMidiControllers);
    const int32_t channel = static_cast<int32_t>(inHelper / ParamIds::kNbMidiControllers);
    const MidiAssignmentInfo info = config->GetAssignmentInfo(controller, channel, true);
    constexpr int32_t kAbsoluteMode = 3;
    float scaled = info.mMin + (info.mMax - info.mMin) * ioValue;
    if (info.mTakeover == kAbsoluteMode)
    {
        float converted = scaled;
        config->ComputeValueFromCC(controller, channel, kAbsoluteMode, scaled, converted);
        scaled = converted;
    }
    IParametersModifier& modifier = *GetParametersModifier();
    if (info.mRelative)
    {
        const float moved = static_cast<float>(inRaw - 0.503937) * (info.mMax - info.mMin) + modifier.GetVstValue(inTarget);
        ioValue = std::clamp(moved, std::min(info.mMin, info.mMax), std::max(info.mMin, info.mMax));
        return true;
    }
    if (info.mTakeover == kAbsoluteMode)
    {
        ioValue = scaled;
        return true;
    }
    ioValue = modifier.GetVstValue(inTarget);
    return config->ComputeValueFromCC(controller, channel, info.mTakeover, scaled, ioValue);
}

bool ProcessDataManager::AddParameterPacketOnAudioEngineQueue(BrevoniProcessData* ioRecord,
                                                              PlugInsManager* inManager, int32_t inParamId,
                                                              float inValue, int32_t inSampleOffset,
                                                              bool inQueued)
{
    IParametersModifier* modifier = GetParametersModifier();
    if (modifier == nullptr)
        return false;
    const ParamDescriptor& descriptor = modifier->mParamDescProxy.GetDescriptorFromParamId(inParamId);
    modifier->SetVstValue(inParamId, inValue, kSourceLocalOnly);
    if (!descriptor.mSendToEngine)
        return false;
    if (ioRecord->mParameterCount >= kMaxParamsPerBlock)
    {
        BREVONI_LOG("process", CLog::kError,
                    "too many param messages in input, overflow, param " << descriptor.mName << " ignored");
        return false;
    }
    const uint32_t slot = ParamIds::GetSlot(inParamId);
    PlugInHandler* handler =
        inManager != nullptr && slot < inManager->GetNbSlots() ? inManager->GetPlugInHandler(slot) : nullptr;
    ParameterPacket packet;
    if (slot >= kNbSlots || handler == nullptr || !handler->CreateParameterPacket(descriptor, inValue, &packet))
    {
        BREVONI_LOG("parameters", CLog::kError, "Failed to CreateParameterPacket for param : " << descriptor.mName);
        return false;
    }
    packet.mSampleOffset = inSampleOffset;
    if (inQueued)
    {
        // A full ring loses the value; the audio thread never waits.
        mQueues[slot]->mAudioParamInputQueue.Push(packet);
        return true;
    }
    mQueues[slot]->mParamArea[ioRecord->mParameterCount++] = packet;
    return true;
}

void ProcessDataManager::ApplyHostEvents(Steinberg::Vst::IEventList& inEvents, BrevoniProcessData& ioRecord,
                                         uint32_t inSlot)
{
    Steinberg::int32 count = inEvents.getEventCount();
    const int32_t room = kMaxMidiPerBlock - ioRecord.mMidiCount;
    if (count > room)
    {
        BREVONI_LOG("process", CLog::kError, "too many midi messages in input, overflow, some message are ignored");
        count = room;
    }
    for (Steinberg::int32 i = 0; i < count; ++i)
    {
        Steinberg::Vst::Event event{};
        if (inEvents.getEvent(i, event) != Steinberg::kResultOk)
        {
            BREVONI_LOG("process", CLog::kError, "error when reading event");
            continue;
        }
        if (!ApplyHostEvent(event, ioRecord, inSlot))
            return;
    }
}

bool ProcessDataManager::ApplyHostEvent(const Steinberg::Vst::Event& inEvent, BrevoniProcessData& ioRecord,
                                        uint32_t inSlot)
{
    if (IsProgramChange(inEvent))
        return QueueProgramChange(inEvent);
    MidiPacket packet{};
    if (!SteinbergToBrevoniMIDIPacket(inEvent, &packet))
        return true;
    const int32_t selected = GetSelectedMidiChannel();
    if (selected == 0 || selected == (packet.mStatus & 0x0F) + 1)
        ProcessMidiEventInSlots(inSlot, &ioRecord, &packet, false);
    return true;
}

// Held notes take the room of the block's own events first: they are older.
void ProcessDataManager::ReplayHeldEvents(BrevoniProcessData& ioRecord, uint32_t inSlot)
{
    for (size_t i = 0; i < mHeldEvents.GetCount() && ioRecord.mMidiCount < kMaxMidiPerBlock; ++i)
        ApplyHostEvent(mHeldEvents.Get(i), ioRecord, inSlot);
}

void ProcessDataManager::HoldBlockEvents(Steinberg::Vst::IEventList* inEvents)
{
    mHoldingEvents = true;
    if (inEvents == nullptr)
        return;
    const Steinberg::int32 count = inEvents->getEventCount();
    for (Steinberg::int32 i = 0; i < count; ++i)
    {
        Steinberg::Vst::Event event{};
        if (inEvents->getEvent(i, event) != Steinberg::kResultOk)
            continue;
        if (IsProgramChange(event))
            QueueProgramChange(event);
        else if (HeldNoteEvents::IsHeldKind(event))
            mHeldEvents.Hold(event);
    }
}

void ProcessDataManager::HoldBlockParameterChanges(Steinberg::Vst::IParameterChanges* inChanges)
{
    if (inChanges == nullptr)
        return;
    const Steinberg::int32 count = inChanges->getParameterCount();
    for (Steinberg::int32 i = 0; i < count; ++i)
    {
        Steinberg::Vst::IParamValueQueue* queue = inChanges->getParameterData(i);
        Steinberg::int32 offset = 0;
        Steinberg::Vst::ParamValue value = 0.0;
        if (queue == nullptr || queue->getPointCount() <= 0
            || queue->getPoint(queue->getPointCount() - 1, offset, value) != Steinberg::kResultOk)
            continue;
        if (!mHeldChanges.Set(queue->getParameterId(), 0, value))
            mDroppedHeldChanges.fetch_add(1, std::memory_order_relaxed);
    }
}


// A program change goes to the controller only, as the value of the program-change
// parameter; no engine sees it.
bool ProcessDataManager::QueueProgramChange(const Steinberg::Vst::Event& inEvent)
{
    IParametersModifier* modifier = GetParametersModifier();
    if (modifier == nullptr || mOwner.load() == nullptr)
        return false;
    const uint32_t firstHelper = modifier->mParamDescProxy.GetFirstMIDICCHelperVstIndexOfSlot0();
    // Without helpers there is no program-change parameter to carry it.
    if (firstHelper == ParamIds::kInvalidId || firstHelper < kProgramChangeBeforeHelpers)
        return true;
    const auto programChange = static_cast<int32_t>(firstHelper - kProgramChangeBeforeHelpers);
    modifier->SetVstValue(programChange, -1.0f, kSourceLocalOnly);
    uint8_t program = 0;
    ProgramOf(inEvent, program);
    const ParameterPacket packet{programChange, 0, static_cast<float>(program) * 0.007874016f};
    AddParameterPacketOnOutputQueue(&packet, 0);
    return true;
}

int32_t ProcessDataManager::GetSelectedMidiChannel()
{
    IParametersModifier* modifier = GetParametersModifier();
    int32_t size = 0;
    const void* data = nullptr;
    modifier->GetInternalValue(static_cast<int32_t>(kMidiChannelParamId), &size, &data);
    if (size != sizeof(float) || data == nullptr)
        return 0;
    float value = 0.0f;
    std::memcpy(&value, data, sizeof(value));
    return static_cast<int32_t>(value * 16.0f);
}

bool ProcessDataManager::SteinbergToBrevoniMIDIPacket(const Steinberg::Vst::Event& inEvent, MidiPacket* outPacket)
{
    using Steinberg::Vst::Event;
    outPacket->mSampleOffset = inEvent.sampleOffset;
    auto channelMessage = [outPacket](uint8_t inKind, int16_t inChannel, int16_t inPitch, float inAmount) {
        outPacket->mStatus = static_cast<uint8_t>(inKind | (inChannel & 0x0F));
        outPacket->mData1 = static_cast<uint8_t>(inPitch);
        outPacket->mData2 = static_cast<uint8_t>(static_cast<int>(inAmount * 127.0f));
        outPacket->mLength = 3;
        return true;
    };
    switch (inEvent.type)
    {
    case Event::kNoteOnEvent:
        return channelMessage(kNoteOnKind, inEvent.noteOn.channel, inEvent.noteOn.pitch, inEvent.noteOn.velocity);
    case Event::kNoteOffEvent:
        return channelMessage(kNoteOffKind, inEvent.noteOff.channel, inEvent.noteOff.pitch, inEvent.noteOff.velocity);
    case Event::kPolyPressureEvent:
        return channelMessage(kPolyPressureKind, inEvent.polyPressure.channel, inEvent.polyPressure.pitch,
                              inEvent.polyPressure.pressure);
    case Event::kDataEvent:
        if (inEvent.data.type == Steinberg::Vst::DataEvent::kMidiSysEx
            || (inEvent.data.size > 0 && (inEvent.data.bytes[0] & 0xF0) == 0xF0))
        {
            outPacket->mStatus = 0xF0;
            outPacket->mLength = inEvent.data.size;
        }
        return false;
    default:
        return false;
    }
}

void ProcessDataManager::ProcessMidiEventInSlots(uint32_t inSlot, BrevoniProcessData* ioRecord,
                                                 const MidiPacket* inPacket, bool inFromKeyboard)
{
    if (inSlot >= kNbSlots)
        return;
    MidiPacket packet = *inPacket;
    if (inSlot == 0 || RouteToSlot(inSlot, packet, inFromKeyboard))
        AppendMidi(inSlot, *ioRecord, packet);
}

void ProcessDataManager::AppendMidi(uint32_t inSlot, BrevoniProcessData& ioRecord, const MidiPacket& inPacket)
{
    if (ioRecord.mMidiCount >= kMaxMidiPerBlock)
        return;
    mQueues[inSlot]->mMidiArea[ioRecord.mMidiCount++] = inPacket;
}

// Routes a note to an instrument slot by its key range, channel and transposition.
// A note-off goes to the note its note-on was sent as, so that changing the
// transposition or the range while a key is held never leaves a note hanging.
bool ProcessDataManager::RouteToSlot(uint32_t inSlot, MidiPacket& ioPacket, bool inFromKeyboard)
{
    InstrumentParamDescProxy* proxy = GetParamDescriptors();
    if (proxy == nullptr)
    {
        BREVONI_LOG("parameters", CLog::kDebug, "No Parameter Descriptors, can't process midi events.");
        return false;
    }
    if (!proxy->HasInstrument(inSlot))
    {
        BREVONI_LOG("parameters", CLog::kDebug, "No instrument on slot " << inSlot << ", can't process midi events.");
        return false;
    }
    // Note numbers are 7 bits; anything else cannot index the note memory.
    if (ioPacket.mData1 > 127)
        return false;
    const SlotRouting& routing = inSlot == 1 ? kSlot1Routing : kSlot2Routing;
    int channel = 0;
    int low = 0;
    int high = 127;
    int transpose = 0;
    int octave = 0;
    GetTemplateParamStep(&channel, routing.mChannel, false);
    GetTemplateParamStep(&low, routing.mLow, false);
    GetTemplateParamStep(&high, routing.mHigh, false);
    GetTemplateParamStep(&transpose, routing.mTranspose, true);
    GetTemplateParamStep(&octave, routing.mOctave, true);

    int ch = ioPacket.mStatus & 0x0F;
    if (inFromKeyboard)
        ch = channel > 0 ? channel - 1 : 0;
    // While slot 0's hardware slot-select button is held, notes stay on slot 0.
    if (IsSlotSelectRaised(0))
        return false;
    const bool noteOn = IsNoteOn(ioPacket);
    const uint8_t note = ioPacket.mData1;
    if (noteOn && (note < low || note > high))
        return false;
    if (channel != 0 && ch != channel - 1)
        return false;
    uint8_t target = static_cast<uint8_t>((note + 12 * octave + transpose) & 0xFF);
    uint8_t& memory = mNoteMemory[inSlot][note];
    const bool isPressure = Kind(ioPacket) == kPolyPressureKind;
    if (noteOn)
        memory = target;
    else if (memory != kNoNote && memory != target)
    {
        target = memory;
        // Pressure goes to the sounding note but does not end it.
        if (!isPressure)
            memory = kNoNote;
    }
    if (target > 127)
        return false;
    if (isPressure)
    {
        ioPacket.mData1 = target;
        return true;
    }
    ioPacket.mStatus = static_cast<uint8_t>((noteOn ? kNoteOnKind : kNoteOffKind) | ch);
    ioPacket.mData1 = target;
    ioPacket.mData2 &= 0x7F;
    ioPacket.mReserved = 0;
    return true;
}

// ---------------------------------------------------------------- message-thread producers

bool ProcessDataManager::PushParamDataFromProcessorNotify(int32_t inParamId, const void* inData, uint64_t inSize,
                                                          PlugInsManager* inManager)
{
    if (!mIsSetUp.load())
        BREVONI_LOG("message", CLog::kError, "you need to call setup first to use the base processor ptr");
    IParametersModifier* modifier = GetParametersModifier();
    const uint32_t slot = ParamIds::GetSlot(static_cast<uint32_t>(inParamId));
    if (modifier == nullptr || slot >= ParamIds::kNbSlots)
    {
        BREVONI_LOG("internal", CLog::kError, "out of range param id " << inParamId << BREVONI_NAMED_VALUE(slot));
        return false;
    }
    const ParamDescriptor& descriptor = modifier->mParamDescProxy.GetDescriptorFromParamId(inParamId);
    if (descriptor.mName.empty())
    {
        BREVONI_LOG("internal", CLog::kError,
                    "message could not be delivered because descriptor does not exist for param ");
        return false;
    }
    if (!descriptor.mStorageFlags[ParamDescriptor::kTransmittedToProcessor])
    {
        BREVONI_LOG("internal", CLog::kWarning,
                    "this message should not be transmitted to the processor for param " << descriptor.mName);
        return false;
    }
    std::lock_guard<std::mutex> producers(mProducerMutex);
    if (!descriptor.mSendToEngine)
    {
        int32_t keyboardBase = IParametersModifier::kNoParamId;
        if (modifier->GetTemplateParamId(IParametersModifier::kKeyboardNote1, &keyboardBase, slot)
            && inParamId >= keyboardBase && inParamId < keyboardBase + 128 && inSize >= sizeof(float))
        {
            float value = 0.0f;
            std::memcpy(&value, inData, sizeof(value));
            const uint8_t velocity = ToSevenBits(value);
            const MidiPacket packet{static_cast<uint8_t>(velocity != 0 ? kNoteOnKind : kNoteOffKind),
                                    static_cast<uint8_t>((inParamId - keyboardBase) & 0x7F), velocity, 0, 0, 3};
            for (uint32_t target = slot; target < (slot == 0 ? kNbSlots : slot + 1); ++target)
                mQueues[target]->mMidiInputQueue.Push(packet);
            return true;
        }
        BREVONI_LOG("internal", CLog::kInfo, "this message is not handled yet for param " << descriptor.mName);
        return true;
    }
    if (!descriptor.mStorageFlags[ParamDescriptor::kVariableSizeData]
        && inSize > descriptor.mDefaultValue.GetDataSize())
    {
        BREVONI_LOG("internal", CLog::kError,
                    "message and data size are not coherent for param " << descriptor.mName);
        return false;
    }
    PlugInHandler* handler =
        inManager != nullptr && slot < inManager->GetNbSlots() ? inManager->GetPlugInHandler(slot) : nullptr;
    IProcessDataOwner* owner = mOwner.load();
    const bool processCalled = owner != nullptr && owner->IsProcessCalled();
    if (descriptor.mDefaultValue.IsFloat())
    {
        float value = 0.0f;
        std::memcpy(&value, inData, std::min<uint64_t>(inSize, sizeof(value)));
        ParameterPacket packet;
        if (handler == nullptr || !handler->CreateParameterPacket(descriptor, value, &packet))
        {
            BREVONI_LOG("message", CLog::kError, " CreateParamPacket failed for param " << descriptor.mName);
            return false;
        }
        if (!processCalled)
        {
            const bool set = handler->SetParameter(packet.mId, packet.mValue);
            QueueEngineReportsOutsideBlocks(slot, *handler, inManager);
            return set;
        }
        BREVONI_LOG("message", CLog::kDebug, " Push on param queue " << " = " << packet.mValue);
        if (!mQueues[slot]->mParamInputQueue.Push(packet))
        {
            BREVONI_LOG("message", CLog::kError, " Push failed in mParamInputQueue for param " << descriptor.mName);
            return false;
        }
        return true;
    }
    if (!processCalled)
    {
        if (handler == nullptr)
            return false;
        auto size = static_cast<int32_t>(inSize);
        return handler->SetParameterData(descriptor.mEngineParamIndex, inData, &size);
    }
    auto* copy = new uint8_t[inSize == 0 ? 1 : inSize];
    std::memcpy(copy, inData, inSize);
    BREVONI_LOG("message", CLog::kDebug, " Push on message queue " << " : data ");
    ParameterDataRecord record;
    record.mId = descriptor.mEngineParamIndex;
    record.mSize = inSize;
    record.mData = copy;
    if (!mQueues[slot]->mMessageInputQueue.Push(record))
    {
        delete[] copy;
        BREVONI_LOG("message", CLog::kError, " Push failed in mMessageInputQueue for param " << descriptor.mName);
        return false;
    }
    return true;
}

bool ProcessDataManager::AddParameterPacketOnOutputQueueFromMessageThread(const ParameterPacket* inPacket,
                                                                          uint32_t inSlot)
{
    if (inSlot >= kNbSlots)
        return false;
    {
        std::lock_guard<std::mutex> producers(mProducerMutex);
        if (!mQueues[inSlot]->mMessageThreadParamOutputQueue.Push(*inPacket))
        {
            BREVONI_LOG("parameters", CLog::kError, "No more space available in the parameter output queue");
            return false;
        }
    }
    WakeUp();
    return true;
}
} // namespace Brevoni::WrapperLib
