// The processor component's parameter values, the commands some internal parameters
// carry, and the messages exchanged with the edit controller.
#include "VST3/BaseProcessor.h"

#include "BrevoniProcessor/PlugInsManager.h"
#include "BrevoniProcessor/ProcessDataManager.h"
#include "MidiAssignment/MidiAssignmentChangeRecord.h"
#include "Params/InstrumentParamDesc.h"
#include "Params/LiveMappingRegistry.h"
#include "VST3/ControllerProcessorMessages.h"
#include "VST3/WrapperMessage.h"
#include "basictools/CLog.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace Brevoni::WrapperLib
{
using namespace Steinberg;
using namespace Steinberg::Vst;
namespace Messages = ControllerProcessorMessages;

namespace
{
constexpr int kBlockEndPolls = 20;
constexpr auto kBlockEndPollPeriod = std::chrono::milliseconds(10);

std::string Named(const char* inName, uint64_t inValue)
{
    return "\n[LOG] ## " + std::string(inName) + " = " + std::to_string(inValue);
}
} // namespace

bool BaseProcessor::Locate(int32_t inId, ParamLocation& outLocation) const
{
    const auto id = static_cast<uint32_t>(inId);
    outLocation.mInternal = ParamIds::IsInternalParam(id);
    outLocation.mSlot = ParamIds::GetSlot(id);
    outLocation.mPosition = ParamIds::GetIndex(id);
    const size_t nbStores = outLocation.mInternal ? mInternalValues.size() : mVstValues.size();
    return outLocation.mSlot < nbStores &&
           !mParamDescProxy.IsIndexOutOfRange(outLocation.mSlot, outLocation.mPosition, !outLocation.mInternal);
}

int32_t BaseProcessor::TemplateId(unsigned inRow) const
{
    int32_t id = kNoParamId;
    GetTemplateParamId(inRow, &id, 0);
    return id;
}

float BaseProcessor::GetVstValue(int32_t inId)
{
    ParamLocation location;
    if (Locate(inId, location) && !location.mInternal && location.mPosition < mVstValues[location.mSlot].size())
        return mVstValues[location.mSlot][location.mPosition];
    BREVONI_LOG_PLAIN("parameters", CLog::kError, "GetVstParameterValue: bad param id: " << inId);
    return -1.0f;
}

void BaseProcessor::GetInternalValue(int32_t inId, int32_t* outSize, const void** outData)
{
    *outSize = 0;
    *outData = nullptr;
    ParamLocation location;
    if (!Locate(inId, location) || !location.mInternal)
    {
        BREVONI_LOG_PLAIN("parameters", CLog::kError,
                          "BaseProcessor: internal param id does not exist: " << Named("inParamId", uint32_t(inId)));
        return;
    }
    const SlotInternalValues& store = mInternalValues[location.mSlot];
    if (location.mPosition < store.mValues.GetCount())
        store.mValues.GetValue(ParamIds::MakeParamId(0, location.mPosition, true)).GetData(*outData, *outSize);
}

void BaseProcessor::SetVstValue(int32_t inId, float inValue, int32_t inSource)
{
    const ParamDescriptor& descriptor = mParamDescProxy.GetDescriptorFromParamId(static_cast<uint32_t>(inId));
    if (descriptor.mName.empty())
    {
        BREVONI_LOG("parameters", CLog::kError, "descriptor is not initialized " << Named("inParamId", uint32_t(inId)));
        return;
    }
    ParamLocation location;
    if (!Locate(inId, location) || location.mInternal || location.mPosition >= mVstValues[location.mSlot].size())
    {
        BREVONI_LOG_PLAIN("parameters", CLog::kError,
                          "BaseProcessor: vst param id does not exist: " << Named("slot_id", location.mSlot)
                                                                          << Named("slot_param_idx", location.mPosition));
        return;
    }
    mVstValues[location.mSlot][location.mPosition] = inValue;

    int32_t browsingId = kNoParamId;
    if (GetBrowsingParamId(1, &browsingId, 0) && browsingId == inId)
    {
        mVstPresetLoading = inValue > 0.0f;
        BREVONI_LOG_PLAIN("audio_engine", CLog::kNotice,
                          "[Processor] set VstPresetLoading status to " << (inValue > 0.0f ? 1 : 0));
        const int32_t presetLoadingId = TemplateId(kPresetLoading);
        if (inValue == 0.0f && mPresetLoading.load() && presetLoadingId != kNoParamId)
        {
            mPresetLoadDeadline = 0;
            const float zero = 0.0f;
            ApplyInternalValue(presetLoadingId, sizeof(zero), &zero, kSourceBulk);
        }
    }
    if (inSource == kSourceLocalOnly || !mInitialized)
        return;
    if (mPlugInsManager == nullptr || mProcessDataManager == nullptr)
    {
        BREVONI_LOG_PLAIN("parameters", CLog::kError,
                          "Processor: could not process vst paramdata (id:"
                              << inId << ") PluginManager or ProcessDataMgr not initialized");
        return;
    }
    if (!mProcessDataManager->PushParamDataFromProcessorNotify(inId, &inValue, sizeof(inValue), mPlugInsManager.get()))
        BREVONI_LOG_PLAIN("parameters", CLog::kError, "Processor: could not process vst paramdata (id:" << inId << ")");
}

void BaseProcessor::SetInternalValue(int32_t inId, int32_t inSize, const void* inData, int32_t inSource)
{
    ApplyInternalValue(inId, inSize, inData, inSource);
}

bool BaseProcessor::ApplyInternalValue(int32_t inId, int32_t inSize, const void* inData, int32_t inSource)
{
    const ParamDescriptor& descriptor = mParamDescProxy.GetDescriptorFromParamId(static_cast<uint32_t>(inId));
    if (descriptor.mName.empty())
    {
        BREVONI_LOG("parameters", CLog::kError, "descriptor is not initialized");
        return false;
    }
    if (!ParamIds::IsInternalParam(static_cast<uint32_t>(inId)))
    {
        BREVONI_LOG("parameters", CLog::kError, "Not an internal param : id=" << inId);
        return false;
    }
    ParamLocation location;
    if (!Locate(inId, location) || location.mPosition >= mInternalValues[location.mSlot].mValues.GetCount())
    {
        BREVONI_LOG_PLAIN("parameters", CLog::kError,
                          "BaseProcessor: internal param id does not exist: "
                              << Named("slot_id", location.mSlot) << Named("param_idx", location.mPosition));
        return false;
    }
    const auto declaredSize = static_cast<int64_t>(descriptor.mDefaultValue.GetDataSize());
    if (inSize < 0 || declaredSize < inSize || (inData == nullptr && inSize > 0))
    {
        BREVONI_LOG_PLAIN("parameters", CLog::kError,
                          " desc size shorter than param size received "
                              << Named("inByteSize", uint64_t(std::max(inSize, 0)))
                              << Named("desc.mData.GetDataSize()", uint64_t(declaredSize))
                              << Named("inParamId", uint32_t(inId)));
        return false;
    }

    bool endsPresetLoad = false;
    if (descriptor.mDefaultValue.IsFloat())
    {
        // A float command needs its 4 bytes; a shorter value cannot be one.
        if (inSize != static_cast<int32_t>(sizeof(float)))
        {
            BREVONI_LOG_PLAIN("parameters", CLog::kError, "float parameter needs 4 bytes " << Named("inParamId", uint32_t(inId)));
            return false;
        }
        float value = 0.0f;
        std::memcpy(&value, inData, sizeof(value));
        if (!ApplyFloatCommand(inId, descriptor, value))
            return true;
        endsPresetLoad = inId == TemplateId(kPresetLoading) && value <= 0.0f && mPresetLoading.load();
    }
    else if (inId == kMidiAssignmentChangedId)
    {
        ApplyMidiAssignmentChange(inData, inSize);
    }

    SlotInternalValues& store = mInternalValues[location.mSlot];
    const bool stored = store.mValues.SetData(ParamIds::MakeParamId(0, location.mPosition, true), inSize, inData);
    const bool handedOn = stored && inSource != kSourceLocalOnly && mInitialized
                          && HandOnToEngines(inId, inData, static_cast<uint64_t>(inSize));
    // Only once the engines have it in their queues: the notes held during the load
    // are played by the next block, and an engine still told that a preset loads
    // would lose them.
    if (endsPresetLoad)
    {
        mPresetLoading = false;
        BREVONI_LOG_PLAIN("audio_engine", CLog::kNotice, "[Processor] set GLOBAL PresetLoading status to " << 0);
    }
    return handedOn;
}

bool BaseProcessor::HandOnToEngines(int32_t inId, const void* inData, uint64_t inSize)
{
    if (mPlugInsManager == nullptr || mProcessDataManager == nullptr)
    {
        BREVONI_LOG_PLAIN("parameters", CLog::kError,
                          "Processor: could not process internal paramdata (id:"
                              << inId << ") PluginManager or ProcessDataMgr not initialized");
        return false;
    }
    return mProcessDataManager->PushParamDataFromProcessorNotify(inId, inData, inSize, mPlugInsManager.get());
}

int32_t BaseProcessor::ItemIndex(const ParamDescriptor& inDesc, float inValue)
{
    const auto count = static_cast<int32_t>(inDesc.mItemNames.size());
    if (count == 0)
        return -1;
    return std::clamp(static_cast<int32_t>(static_cast<float>(count) * inValue), 0, count - 1);
}

// False when the value must not be stored.
bool BaseProcessor::ApplyFloatCommand(int32_t inId, const ParamDescriptor& inDesc, float inValue)
{
    int32_t hardwareId = kNoParamId;
    if (GetHardwareParamId(2, &hardwareId, 0) && hardwareId == inId)
    {
        if (const int32_t item = ItemIndex(inDesc, inValue); item >= 0)
            SetCurrentControllerMIDIConfig(inDesc.mItemNames[static_cast<size_t>(item)]);
    }
    if (inId == TemplateId(kPresetLoading) && !ApplyPresetLoading(inValue))
        return false;
    if (inId == TemplateId(kEngineLoading))
        ApplyEngineLoading(inValue);
    // The id after "SlotChoice1" chooses the instrument of slot 2.
    if (const int32_t slotChoice = TemplateId(kSlotChoice1); slotChoice != kNoParamId
                                                             && (inId == slotChoice || inId == slotChoice + 1))
        ApplySlotChoice(inId == slotChoice ? 1u : 2u, inDesc, inValue);
    if (inId == TemplateId(kMIDITakeOverMode) || inId == TemplateId(kMIDIAccelerationMode))
    {
        const int32_t item = ItemIndex(inDesc, inValue);
        const int32_t mode = item >= 0 && item <= 2 ? item : 0;
        if (inId == TemplateId(kMIDITakeOverMode))
            SetGlobalTakeoverMode(mode);
    }
    if (inId == TemplateId(kStateSynchronisation))
        ApplyStateSynchronisation(inValue);
    return true;
}

bool BaseProcessor::ApplyPresetLoading(float inValue)
{
    BREVONI_LOG_PLAIN("audio_engine", CLog::kNotice,
                      "[Processor] set internal PresetLoading status to " << (inValue > 0.0f ? 1 : 0));
    if (inValue > 0.0f)
    {
        mPresetLoading = true;
        mPresetLoadDeadline = 0;
        if (mProcessCalled.load())
            mVstPresetLoading = true;
        if (mProcessDataManager != nullptr)
            mProcessDataManager->WakeUp();
        return true;
    }
    if (!mPresetLoading.load())
        return true;
    if (mVstPresetLoading.load())
    {
        // The host's "VST_PresetLoading" 0 comes with the last values it forwards for
        // the load; it may never come (ExpirePresetLoad).
        BREVONI_LOG_PLAIN("audio_engine", CLog::kNotice,
                          "[Processor] set internal PresetLoading status to false, BUT still some vst parameters "
                          "loading -> wait for them");
        mPresetLoadEndBlock = mBlockCount.load();
        mPresetLoadDeadline = (std::chrono::steady_clock::now() + kHostEditsWait).time_since_epoch().count();
        return false;
    }
    // Lowered by ApplyInternalValue once the value is on its way to the engines.
    return true;
}

bool BaseProcessor::ExpirePresetLoad(std::chrono::steady_clock::time_point inNow)
{
    int64_t deadline = mPresetLoadDeadline.load();
    if (deadline == 0)
        return false;
    const bool hostRanBlocks = mBlockCount.load() - mPresetLoadEndBlock.load() >= kHostEditBlocks;
    if (!hostRanBlocks && inNow.time_since_epoch().count() < deadline)
        return false;
    // The host's own end may arrive meanwhile: only one of the two ends the load.
    if (!mPresetLoadDeadline.compare_exchange_strong(deadline, 0) || !mPresetLoading.load())
        return false;
    mVstPresetLoading = false;
    BREVONI_LOG_PLAIN("audio_engine", CLog::kNotice,
                      "[Processor] the host did not forward VST_PresetLoading 0: the controller's end of the load "
                      "ends it");
    const int32_t presetLoadingId = TemplateId(kPresetLoading);
    const float zero = 0.0f;
    if (presetLoadingId == kNoParamId)
        mPresetLoading = false;
    else
        ApplyInternalValue(presetLoadingId, sizeof(zero), &zero, kSourceBulk);
    return true;
}

void BaseProcessor::ApplyEngineLoading(float inValue)
{
    const auto count = static_cast<int32_t>(inValue);
    mEngineLoadCount = count;
    if (TemplateId(kPresetLoading) != kNoParamId && count != 0)
        mPresetLoading = true;
    if (mInProcess.load())
    {
        for (int poll = 0; poll < kBlockEndPolls && mInProcess.load(); ++poll)
            std::this_thread::sleep_for(kBlockEndPollPeriod);
        if (mInProcess.load())
            BREVONI_LOG_PLAIN("audio_engine", CLog::kError, "[Processor] STILL PROCESSING - SHOULD NEVER HAPPENED");
    }
    BREVONI_LOG_PLAIN("audio_engine", CLog::kNotice,
                      "[Processor] receive nb engine to load from controller or RunWorkingThread " << count);
}

// Each choice is one of the loads "EngineLoading" announced. After the last one the
// controller hears that the engines are ready: it waits for that before it loads the
// preset, and this side stays silent until the preset is loaded.
void BaseProcessor::ApplySlotChoice(uint32_t inSlot, const ParamDescriptor& inDesc, float inValue)
{
    const int32_t item = ItemIndex(inDesc, inValue);
    const std::vector<int32_t>& instruments = inDesc.mItemProcessorValues;
    const int32_t instrument
        = item >= 0 && static_cast<size_t>(item) < instruments.size() ? instruments[static_cast<size_t>(item)] : 0;
    LoadInstrumentOnSlot(instrument, inSlot);
    const int32_t engineLoading = TemplateId(kEngineLoading);
    if (engineLoading == kNoParamId)
        return;
    const int32_t count = std::max(mEngineLoadCount.load() - 1, 0);
    mEngineLoadCount = count;
    BREVONI_LOG_PLAIN("audio_engine", CLog::kNotice, "[Processor] set param EngineLoading to " << count);
    if (count == 0)
        ReportEnginesLoaded(engineLoading);
}

void BaseProcessor::ReportEnginesLoaded(int32_t inEngineLoadingId)
{
    BREVONI_LOG_PLAIN("audio_engine", CLog::kNotice,
                      "[Processor] EngineLoading Done - send it to the controller through asynchronous "
                      "RunWorkingThread call");
    if (mProcessDataManager == nullptr)
        return;
    const ParameterPacket done{inEngineLoadingId, 0, 0.0f};
    if (mProcessDataManager->AddParameterPacketOnOutputQueueFromMessageThread(&done, 0))
        return;
    // Nothing queued matters as much as the controller's waiting for this.
    mProcessDataManager->PurgeSlotQueues(0);
    mProcessDataManager->AddParameterPacketOnOutputQueueFromMessageThread(&done, 0);
}

void BaseProcessor::ApplyStateSynchronisation(float inValue)
{
    if (inValue == StateSyncStepValue(1))
    {
        BREVONI_LOG_PLAIN("state", CLog::kNotice, "[SYNCHRO] P<-C : Controller state loading");
        mStateLoading = true;
        ArmStateSyncDeadline();
        if (mOwnStateRefused.load())
            RefuseOwnState();
        if (mProcessDataManager != nullptr)
            mProcessDataManager->WakeUp();
    }
    else if (inValue == StateSyncStepValue(2))
    {
        if (mStateSyncPhase.load() == 4)
        {
            FinishStateSync("[SYNCHRO] P<-C : Controller state done and processor state done - process");
            return;
        }
        // Early: the processor's own state is still being applied, or has not come
        // yet. Remembered, so that the processor does not wait for it afterwards;
        // after a refused state of its own none is coming.
        mControllerStateDone = !mOwnStateRefused.exchange(false);
        if (mStateSyncPhase.load() != 3)
        {
            mStateLoading = false;
            mStateSyncDeadline = 0;
        }
    }
}

void BaseProcessor::ApplyMidiAssignmentChange(const void* inData, int32_t inSize)
{
    MidiAssignmentChangeRecord record;
    if (inData == nullptr || !MidiAssignmentChangeRecord::FromBytes(inData, static_cast<size_t>(inSize), record))
        return;
    const bool controllerSet = record.mControllerSet != 0;
    SetMIDICCAssigned(record.mParamId, record.mController, record.mChannel, controllerSet);
    if (record.mController == -1)
        return;
    SetMIDICCRelative(record.mRelative != 0, record.mController, record.mChannel, controllerSet);
    SetMIDICCRange(record.mMin, record.mMax, record.mController, record.mChannel, controllerSet);
}

tresult PLUGIN_API BaseProcessor::connect(IConnectionPoint* inOther)
{
    const tresult result = Component::connect(inOther);
    mConnected = result == kResultOk;
    return result;
}

tresult PLUGIN_API BaseProcessor::disconnect(IConnectionPoint* inOther)
{
    const tresult result = Component::disconnect(inOther);
    if (result == kResultOk)
    {
        mConnected = false;
        SetControllerMapping(nullptr, nullptr);
    }
    return result;
}

// The audio thread reads the manager's shared audio state, which this keeps, so the
// controller may end and go whenever the host chooses.
void BaseProcessor::SetControllerMapping(const IAudioMappingAccess* inManager,
                                         std::shared_ptr<const IAudioMappingAccess> inAudioState)
{
    mControllerMapping = inManager;
    mControllerMappingState = std::move(inAudioState);
    if (mProcessDataManager != nullptr)
        mProcessDataManager->SetControllerMapping(mControllerMappingState);
}

bool BaseProcessor::ApplyDecodedParam(int32_t inId, const void* inData, uint64_t inSize)
{
    if (ParamIds::IsInternalParam(static_cast<uint32_t>(inId)))
        return ApplyInternalValue(inId, static_cast<int32_t>(std::min<uint64_t>(inSize, INT32_MAX)), inData,
                                  kSourceInternal);
    if (inSize != sizeof(float))
        return false;
    float value = 0.0f;
    std::memcpy(&value, inData, sizeof(value));
    SetVstValue(inId, value, kSourceInternal);
    return true;
}

tresult PLUGIN_API BaseProcessor::notify(IMessage* inMessage)
{
    try
    {
        if (inMessage == nullptr)
        {
            BREVONI_LOG_PLAIN("message", CLog::kError, "input message ptr is null");
            return kResultFalse;
        }
        int32_t id = 0;
        const void* data = nullptr;
        uint64_t size = 0;
        bool handled = false;
        const bool decoded = Messages::ReadInternalParamMessage(inMessage, &id, &data, &size);
        // While the host processes, its blocks bring it its own values, from the first
        // block on: taken before as well, they would be given again in another order.
        if (decoded && Messages::IsHostValue(inMessage) && mHostProcessing.load())
            return kResultOk;
        if (decoded)
        {
            handled = ApplyDecodedParam(id, data, size);
            if (!handled)
                BREVONI_LOG_PLAIN("message", CLog::kError,
                                  "could not process the paramdata (id:"
                                      << id << ", name:"
                                      << mParamDescProxy.GetDescriptorFromParamId(static_cast<uint32_t>(id)).mName
                                      << ")");
        }
        tresult result = kResultFalse;
        uint64_t address = 0;
        const void* archive = nullptr;
        uint32_t archiveSize = 0;
        if (!decoded && Messages::ReadRestoredState(inMessage, &archive, &archiveSize))
            return RestoreFromControllerHalf(archive, archiveSize) ? kResultOk : kResultFalse;
        if (!decoded && Messages::ReadControllerLink(inMessage, &address))
        {
            // Only the controller this component is connected to may hand over the
            // address the audio thread will read through, and only that of a mapping
            // manager alive in this process (or none).
            if (!mConnected.load())
            {
                BREVONI_LOG_PLAIN("message", CLog::kError, "controller link received without a connected controller");
                return kResultFalse;
            }
            const auto* mapping = reinterpret_cast<const IAudioMappingAccess*>(static_cast<uintptr_t>(address));
            std::shared_ptr<const IAudioMappingAccess> audioState = LiveMappingRegistry::Share(mapping);
            if (mapping != nullptr && audioState == nullptr)
            {
                BREVONI_LOG_PLAIN("message", CLog::kError, "controller link to no mapping manager of this process");
                return kResultFalse;
            }
            SetControllerMapping(mapping, std::move(audioState));
            return kResultOk;
        }
        result = handled ? kResultOk : (decoded ? kResultFalse : Component::notify(inMessage));
        if (result != kResultOk)
            CLog::GetInstance()->LogAssert(
                "message", "res == Steinberg::kResultOk", CLog::FileName(__FILE__), __LINE__,
                {{"text", "could not convert message"},
                 {"paramid", std::to_string(id)},
                 {"InternalParamIds::GetParamIndex(paramid)",
                  std::to_string(ParamIds::WithoutInternalFlag(static_cast<uint32_t>(id)))}});
        return result;
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG_PLAIN("message", CLog::kError, "exception in notify : " << inError.what());
    }
    catch (...)
    {
        BREVONI_LOG_PLAIN("message", CLog::kError, "exception in notify");
    }
    return kResultFalse;
}

bool BaseProcessor::SendParamToController(const void* inData, uint32_t inSize, int32_t inId)
{
    const auto id = static_cast<uint32_t>(inId);
    const auto describe = [this, id] {
        return " idx = " + std::to_string(ParamIds::WithoutInternalFlag(id)) +
               " internal = " + std::to_string(ParamIds::IsInternalParam(id) ? 1 : 0) +
               " name : " + mParamDescProxy.GetDescriptorFromParamId(id).mName;
    };
    IPtr<WrapperMessage> message = owned(new WrapperMessage());
    if (!Messages::SendInternalParamMessage(inId, inData, inSize, message, mMessageAttributes))
    {
        BREVONI_LOG_PLAIN("message", CLog::kError, "BP::could not process message to steinberg message -" << describe());
        return false;
    }
    IPtr<IConnectionPoint> peer = peerConnection;
    if (peer && peer->notify(message) == kResultOk)
        return true;
    BREVONI_LOG_PLAIN("message", CLog::kError, "BP::could not send message to the controller -" << describe());
    return false;
}

void BaseProcessor::SendStreamBuffersToController(uint32_t inSlot)
{
    if (mProcessDataManager == nullptr || !mParamDescProxy.HasInstrument(inSlot) ||
        inSlot >= mInternalValues.size())
        return;
    const InstrumentParamDesc& descriptors = mParamDescProxy.GetInstrumentParamDesc(inSlot);
    for (const uint32_t index : descriptors.GetStreams())
    {
        const bool internal = ParamIds::IsInternalParam(index);
        const uint32_t position = ParamIds::WithoutInternalFlag(index);
        if (mParamDescProxy.IsIndexOutOfRange(inSlot, position, !internal))
        {
            BREVONI_LOG_PLAIN("parameters", CLog::kError,
                              "Can't send engine value to controller: param " << position << " doesn't exist in slot "
                                                                               << inSlot);
            return;
        }
        const ParamDescriptor& descriptor = descriptors.GetDescriptor(index);
        // A stream travels as its address in an 8-byte internal block; a parameter
        // marked as a stream without one has nowhere to carry it.
        if (!internal || descriptor.mDefaultValue.GetDataSize() != sizeof(uint64_t) || descriptor.mStream < 0)
            continue;
        SpinLockedSampleBuffer* stream =
            mProcessDataManager->GetFeedbackStream(inSlot, static_cast<uint32_t>(descriptor.mStream));
        if (stream == nullptr)
            continue;
        const auto address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(stream));
        const auto id = static_cast<int32_t>(ParamIds::MakeParamId(inSlot, position, true));
        mInternalValues[inSlot].mValues.SetData(ParamIds::MakeParamId(0, position, true), sizeof(address), &address);
        SendParamToController(&address, sizeof(address), id);
    }
}

void BaseProcessor::UpdateParamFromEngine(uint32_t inSlot, uint32_t inIndex)
{
    if (mPlugInsManager == nullptr)
        return;
    if (inSlot >= mPlugInsManager->GetNbSlots())
    {
        BREVONI_LOG_PLAIN("process", CLog::kError, "invalid processor slot id");
        return;
    }
    PlugInHandler* handler = mPlugInsManager->GetPlugInHandler(inSlot);
    if (handler == nullptr)
        return;
    const bool internal = ParamIds::IsInternalParam(inIndex);
    const uint32_t position = ParamIds::WithoutInternalFlag(inIndex);
    if (mParamDescProxy.IsIndexOutOfRange(inSlot, position, !internal))
    {
        BREVONI_LOG_PLAIN("parameters", CLog::kError,
                          "Can't send engine value to controller: param " << position << " doesn't exist in slot "
                                                                           << inSlot);
        return;
    }
    const auto id = static_cast<int32_t>(ParamIds::MakeParamId(inSlot, position, internal));
    const ParamDescriptor& descriptor = mParamDescProxy.GetDescriptor(inSlot, inIndex);
    if (descriptor.mDefaultValue.GetDataSize() != sizeof(float))
    {
        int32_t size = 0;
        const void* stored = nullptr;
        GetInternalValue(id, &size, &stored);
        if (stored == nullptr || size <= 0)
            return;
        std::vector<uint8_t> buffer(static_cast<const uint8_t*>(stored), static_cast<const uint8_t*>(stored) + size);
        if (!handler->GetParameterData(descriptor.mEngineParamIndex, buffer.data(), &size) || size < 0 ||
            static_cast<size_t>(size) > buffer.size())
            return;
        // The engine's own data: stored as it is, never handed back to the engine.
        mInternalValues[inSlot].mValues.SetData(ParamIds::MakeParamId(0, position, true), size, buffer.data());
        SendParamToController(buffer.data(), static_cast<uint32_t>(size), id);
        return;
    }
    float value = 0.0f;
    if (!handler->GetParameter(descriptor.mEngineParamIndex, &value))
        return;
    if (descriptor.mDefaultValue.IsFloat())
        value = handler->ScaleIProcessorValueToParam(descriptor, value);
    if (internal)
    {
        int32_t size = 0;
        const void* stored = nullptr;
        GetInternalValue(id, &size, &stored);
        if (stored == nullptr || size == 0 || std::memcmp(stored, &value, sizeof(value)) == 0)
            return;
        ApplyInternalValue(id, sizeof(value), &value, kSourceLocalOnly);
    }
    else
    {
        if (GetVstValue(id) == value)
            return;
        SetVstValue(id, value, kSourceLocalOnly);
    }
    SendParamToController(&value, sizeof(value), id);
}
} // namespace Brevoni::WrapperLib
