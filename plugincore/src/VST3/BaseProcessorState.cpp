#include "VST3/BaseProcessor.h"

#include "BrevoniProcessor/ContentLoader.h"
#include "BrevoniProcessor/PlugInsManager.h"
#include "BrevoniProcessor/PlugInsMixer.h"
#include "BrevoniProcessor/ProcessDataManager.h"
#include "MidiAssignment/InstrumentMidiAssignments.h"
#include "ParamActions/PresetManager.h"
#include "ParamActions/PresetParamWrapper.h"
#include "Params/ProcessorDescriptors.h"
#include "Preset/ProductIdentity.h"
#include "VST3/ParametersModifierHelpers.h"
#include "VST3/PresetStateStream.h"
#include "basictools/CLog.h"
#include "basictools/MultiThreadLoader.h"
#include "basictools/Resources.h"

#include <public.sdk/source/common/memorystream.h>

#include <algorithm>

namespace Brevoni::WrapperLib
{
using namespace Steinberg;
using JuceBrevoniLib::PresetData;

namespace
{
constexpr int32_t kStateApplying = 3;
constexpr int32_t kProcessorStateApplied = 4;
constexpr int32_t kStateSynchronised = 5;
// How long the processor stays silent waiting for the controller's side of a restored
// state before it plays anyway.
constexpr std::chrono::seconds kStateSyncTimeout{5};
constexpr int32_t kLastInstrumentIndex = static_cast<int32_t>(JuceBrevoniLib::kNbInstruments) - 1;

int64_t Ticks(std::chrono::steady_clock::time_point inTime)
{
    return inTime.time_since_epoch().count();
}

std::string InstrumentName(int32_t inInstrument)
{
    return inInstrument > 0 ? JuceBrevoniLib::GetInstrumentFullName(static_cast<unsigned>(inInstrument)) : "";
}

int32_t FindProcessorId(const std::string& inName)
{
    const ProcessorDescriptors& descriptors = *ProcessorDescriptors::GetInstance();
    int32_t main = -1;
    for (size_t i = 0; i < descriptors.GetCount(); ++i)
    {
        const ProcessorDescriptor& descriptor = descriptors.GetDescriptor(static_cast<int32_t>(i));
        if (descriptor.mType.find(inName) != std::string::npos)
            return descriptor.mId;
        if (descriptor.mIsMain && main == -1)
            main = descriptor.mId;
    }
    BREVONI_LOG("description", CLog::kError,
                "The processor fullname has not been found in any libpath xml tags for " << inName);
    return main;
}
} // namespace

// ---------------------------------------------------------------- host state

tresult PLUGIN_API BaseProcessor::getState(IBStream* ioState)
{
    BREVONI_LOG("state", CLog::kInfo, "In : ");
    if (ioState == nullptr)
        return kInvalidArgument;
    try
    {
        PresetManager manager(this, nullptr);
        PresetParamWrapper& wrapper = manager.GetPresetParamWrapper();
        wrapper.mFlagMask = PresetParamWrapper::kProcessorStateMask;
        PresetData preset = wrapper.GetPresetData(0);
        preset.mId.mVersion = wrapper.GetInstrumentVersion(preset.mId.mInstrumentId);
        const size_t slots = mPlugInsManager != nullptr ? mPlugInsManager->GetNbSlots() : 1;
        if (slots > 1)
        {
            preset.mParts.resize(slots - 1);
            for (size_t slot = 1; slot < slots; ++slot)
            {
                int32_t instrument = mParamDescProxy.GetInstrumentIndexForSlot(static_cast<uint32_t>(slot));
                if (instrument < 0 || instrument > kLastInstrumentIndex)
                    instrument = 0;
                preset.mParts[slot - 1].mInstrumentId = instrument;
                preset.mParts[slot - 1].mVersion = wrapper.GetInstrumentVersion(instrument);
            }
        }
        if (!WritePresetStateToStream(*ioState, preset))
            return kResultFalse;
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG("state", CLog::kError, "the processor state could not be written: " << inError.what());
        return kResultFalse;
    }
    BREVONI_LOG("state", CLog::kDebug, "Out : ");
    return kResultOk;
}

tresult PLUGIN_API BaseProcessor::setState(IBStream* inState)
{
    BREVONI_LOG("state", CLog::kDebug, "In : ");
    if (!HasPresetState(inState))
        return kResultOk;
    PresetData received;
    if (!ReadHostState(*inState, received))
    {
        RefuseOwnState();
        return kResultFalse;
    }
    mOwnStateRefused = false;
    mStatePreset = std::move(received);
    mStateReceived = true;
    try
    {
        if (TemplateId(kStateSynchronisation) == kNoParamId)
            return setStateFromPresetData(mStatePreset, true);
        BREVONI_LOG("state", CLog::kNotice, "[SYNCHRO] Processor state received");
        mStateLoading = true;
        mStateSyncPhase = kStateApplying;
        const tresult applied = setStateFromPresetData(mStatePreset, false);
        ArmStateSyncDeadline();
        mStateSyncPhase = kProcessorStateApplied;
        if (mProcessDataManager != nullptr)
            mProcessDataManager->WakeUp();
        if (mControllerStateDone.exchange(false))
            FinishStateSync("[SYNCHRO] controller state was done first - process");
        return applied;
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG("state", CLog::kError, "the processor state could not be applied: " << inError.what());
        return kResultFalse;
    }
}

// Reads into a record of its own, so that a stream that is not a state of this
// plug-in changes nothing.
bool BaseProcessor::ReadHostState(IBStream& ioState, PresetData& outPreset)
{
    try
    {
        ReadPresetStateFromStream(outPreset, ioState);
        outPreset.mId.mBrowserFlag = true;
        outPreset.mId.mIsConvertedMulti = false;
        outPreset.mId.mPlaylistPreset = 0;
        outPreset.mId.mCurrentSlot = 0;
        outPreset.UpdateToCurrentVersion();
        return true;
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG("state", CLog::kError, "the host state is not a readable preset, the running state is kept: "
                                               << inError.what());
        return false;
    }
}

// The host's half of the session for this component did not read; the controller's
// did, and holds the same values. Taken as this component's own state at once: the
// values a host restores reach the engine from here only, never through its blocks.
// Only the connected controller may send it, and only after a refusal: it never
// overrides a state this component read.
bool BaseProcessor::RestoreFromControllerHalf(const void* inArchive, uint32_t inSize)
{
    if (!mConnected.load() || !mOwnStateRefused.load())
    {
        BREVONI_LOG("state", CLog::kError, "the controller's half of a state comes without a refused one: ignored");
        return false;
    }
    IPtr<MemoryStream> stream = owned(new MemoryStream(const_cast<void*>(inArchive), static_cast<TSize>(inSize)));
    PresetData received;
    if (!ReadHostState(*stream, received))
        return false;
    BREVONI_LOG("state", CLog::kNotice, "[SYNCHRO] the controller's half of the state is the processor's");
    try
    {
        return setStateFromPresetData(received, true) == kResultOk;
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG("state", CLog::kError, "the controller's half of the state could not be applied: " << inError.what());
        mStateLoading = false;
        return false;
    }
}

tresult BaseProcessor::setStateFromPresetData(PresetData& inPreset, bool inFinish)
{
    BREVONI_LOG("state", CLog::kDebug, "In : ");
    PresetManager manager(this, nullptr);
    if (mInProcess.load())
        BREVONI_LOG_PLAIN("audio_engine", CLog::kError, "[Processor] STILL PROCESSING ON SET_STATE - SHOULD NEVER HAPPENED");
    mStateLoading = true;
    bool loaded = true;
    const size_t slots = mPlugInsManager != nullptr ? mPlugInsManager->GetNbSlots() : 1;
    for (size_t slot = 1; slot < slots && slot - 1 < inPreset.mParts.size(); ++slot)
    {
        const int32_t instrument = inPreset.mParts[slot - 1].mInstrumentId;
        BREVONI_LOG("process", CLog::kNotice,
                    "Loading Params and Engine on slot " << slot << " instrument id = " << InstrumentName(instrument));
        if (LoadInstrumentOnSlot(instrument, static_cast<uint32_t>(slot)))
        {
            BREVONI_LOG("process", CLog::kNotice, "Loading OK on slot " << slot);
            continue;
        }
        BREVONI_LOG("process", CLog::kError, "Loading FAILED on slot " << slot);
        loaded = false;
    }
    if (!loaded)
    {
        if (inFinish)
            mStateLoading = false;
        return kResultFalse;
    }
    PresetParamWrapper& wrapper = manager.GetPresetParamWrapper();
    wrapper.mFlagMask = PresetParamWrapper::kProcessorStateMask;
    const uint32_t told = TellEnginesOfPresetLoad(true, 0);
    bool applied = false;
    try
    {
        applied = wrapper.SetPresetData(inPreset, 0);
    }
    catch (...)
    {
        TellEnginesOfPresetLoad(false, told);
        throw;
    }
    TellEnginesOfPresetLoad(false, told);
    // Lowered only once the values are in, so that no block sounds half a state.
    if (inFinish)
        mStateLoading = false;
    uint32_t controllerNameIndex = 0;
    std::string controller;
    if (mStateReceived && !IsStandaloneHost(hostContext) &&
        mParamDescProxy.GetDescriptorIndexFromName(0, "MidiControllerName", controllerNameIndex) &&
        ParamIds::IsInternalParam(controllerNameIndex) &&
        GetDataValueAsString(static_cast<int32_t>(controllerNameIndex), controller))
    {
        // The block is a zero-padded text.
        const std::string name = controller.c_str();
        SetCurrentControllerMIDIConfig(name);
        BREVONI_LOG("state", CLog::kNotice,
                    "Reset the midi controller config to " << name << " for state except for standalone");
    }
    BREVONI_LOG("state", CLog::kDebug, "Out : ");
    return applied ? kResultOk : kResultFalse;
}

// ---------------------------------------------------------------- the engines' preset load

// A state holds an effect's settings and the effect's type in no particular order: an
// engine that heard of no load would put a type's defaults over the settings sent before
// it. The engines hear of the load as of one from the controller, in the same order as
// the values on the way to them, and its end right behind the last value: the block that
// takes the values takes the end too, so none stays silent. They are told directly, not
// through the "PresetLoading" value, whose end waits for the controller's side of a load
// and would never come for a state.
uint32_t BaseProcessor::TellEnginesOfPresetLoad(bool inLoading, uint32_t inSlots)
{
    // A load from the controller already holds the engines: its own end ends it.
    if (inLoading && mPresetLoading.load())
        return 0;
    uint32_t told = 0;
    const float value = inLoading ? 1.0f : 0.0f;
    for (uint32_t slot = 0; slot < ParamIds::kNbSlots; ++slot)
    {
        int32_t id = kNoParamId;
        if (!inLoading && (inSlots & (1u << slot)) == 0)
            continue;
        if (!mParamDescProxy.HasInstrument(slot) || !GetTemplateParamId(kPresetLoading, &id, slot) || id == kNoParamId)
            continue;
        // The end must find room behind every value of the slot, or the engine would stay
        // silent: without that room the load goes untold, as before.
        const size_t values = mParamDescProxy.GetNbVstParams(slot) + mParamDescProxy.GetNbInternalParams(slot);
        if (inLoading && (mProcessDataManager == nullptr || !mProcessDataManager->HasParameterRoom(slot, values + 2)))
        {
            BREVONI_LOG_PLAIN("state", CLog::kWarning,
                              "[Processor] no room to tell the engine of slot " << slot << " that a state loads");
            continue;
        }
        if (HandOnToEngines(id, &value, sizeof(value)))
            told |= 1u << slot;
        else
            BREVONI_LOG_PLAIN("state", CLog::kError,
                              "[Processor] the engine of slot " << slot << " was not told that a state "
                                                                << (inLoading ? "loads" : "is loaded"));
    }
    return told;
}

// ---------------------------------------------------------------- state hand-shake

void BaseProcessor::ArmStateSyncDeadline()
{
    mStateSyncDeadline = Ticks(std::chrono::steady_clock::now() + kStateSyncTimeout);
}

void BaseProcessor::FinishStateSync(const char* inReason)
{
    int32_t expected = kProcessorStateApplied;
    if (!mStateSyncPhase.compare_exchange_strong(expected, kStateSynchronised))
        return;
    BREVONI_LOG_PLAIN("state", CLog::kNotice, inReason);
    // The refusal belonged to this restore: the next one starts afresh.
    mOwnStateRefused = false;
    mStateSyncDeadline = 0;
    mStateLoading = false;
    for (uint32_t slot = 1; mPlugInsManager != nullptr && slot < mPlugInsManager->GetNbSlots(); ++slot)
    {
        if (mParamDescProxy.HasInstrument(slot))
            SendStreamBuffersToController(slot);
    }
}

bool BaseProcessor::IsHandshakePending() const
{
    const int32_t phase = mStateSyncPhase.load();
    return mStateLoading.load() || mPresetLoading.load() || mStateSyncDeadline.load() != 0 ||
           mPresetLoadDeadline.load() != 0 || phase == kStateApplying || phase == kProcessorStateApplied;
}

bool BaseProcessor::ExpireStateSync(std::chrono::steady_clock::time_point inNow)
{
    const int64_t deadline = mStateSyncDeadline.load();
    if (deadline == 0 || Ticks(inNow) < deadline)
        return false;
    if (mStateSyncPhase.load() == kProcessorStateApplied)
    {
        FinishStateSync("[SYNCHRO] the controller did not confirm the restored state in time - process");
        return true;
    }
    if (mStateSyncPhase.load() == kStateApplying)
        return false;
    // The controller started its own state and never said it was done.
    mStateSyncDeadline = 0;
    mStateLoading = false;
    BREVONI_LOG_PLAIN("state", CLog::kError, "[SYNCHRO] the controller did not finish its state in time - process");
    return true;
}

// A controller that announced its state before this refusal waits for the processor's
// side: there is none, so it is answered as applied and the controller's values end
// the hand-shake.
void BaseProcessor::RefuseOwnState()
{
    mOwnStateRefused = true;
    int32_t idle = mStateSyncPhase.load();
    if (mStateLoading.load() && idle != kStateApplying && idle != kProcessorStateApplied)
        mStateSyncPhase.compare_exchange_strong(idle, kProcessorStateApplied);
}

// ---------------------------------------------------------------- instrument slots

bool BaseProcessor::LoadInstrumentOnSlot(int32_t inInstrument, uint32_t inSlot)
{
    const std::string name = InstrumentName(inInstrument);
    if (inInstrument != 0 && name.empty())
    {
        // Neither an engine nor a description can be found without a name (an empty
        // name is part of every library path): the slot plays nothing, as for none.
        BREVONI_LOG_PLAIN("audio_engine", CLog::kError,
                          "[Processor] no instrument has the id " << inInstrument << ": slot " << inSlot << " is emptied");
        return LoadInstrumentOnSlot(0, inSlot);
    }
    const int32_t processorId = inInstrument == 0 ? PlugInsManager::kNoProcessor : FindProcessorId(name);
    if (mPlugInsManager == nullptr || mPlugInsManager->GetProcessorIdOnSlot(inSlot) == processorId)
    {
        BREVONI_LOG_PLAIN("audio_engine", CLog::kNotice, "[Processor] " << name << " already loaded on slot " << inSlot);
        return true;
    }
    BREVONI_LOG_PLAIN("audio_engine", CLog::kNotice,
                      "[Processor] Loading Params and Engine on slot " << inSlot << " instrument id = " << name);
    if (mProcessDataManager != nullptr)
        mProcessDataManager->PurgeSlotQueues(inSlot);
    if (!mPlugInsManager->CreatePlugInOnSlot(PlugInsManager::kNoProcessor, inSlot, 0))
        return false;
    mParamDescProxy.SetInstrumentIndexForSlot(inSlot, InstrumentParamDescProxy::kEmptySlot);
    if (inInstrument == 0)
        return true;
    std::string folder;
    const std::string file = name + ".xml";
    if (Resources::GetInstance()->FindFile(file, folder, true))
    {
        // Descriptors are stored by instrument, where the controller reads them too.
        ContentLoader loader(static_cast<uint32_t>(inInstrument), {});
        if (MultiThreadLoader::LoadFile(loader, folder + file, &mHostName) == MultiThreadLoader::kLoadFailed)
        {
            BREVONI_LOG("parameters", CLog::kError, "The parameter file '" << folder + file << "' has not been parsed correctly");
            return false;
        }
    }
    if (mProcessDataManager != nullptr)
        mProcessDataManager->PurgeSlotQueues(inSlot);
    mParamDescProxy.SetInstrumentIndexForSlot(inSlot, inInstrument);
    const bool parameters = AllocateAndInitParameters(inSlot);
    const bool created = mPlugInsManager->CreatePlugInOnSlot(processorId, inSlot, inInstrument);
    InstrumentMidiAssignments::InitControllerParamIds(*this, inSlot, name);
    if (PlugInHandler* handler = mPlugInsManager->GetPlugInHandler(inSlot); handler != nullptr && mProcessDataManager)
    {
        // The notes held while it loaded reach it in its first block.
        handler->Settle();
        mProcessDataManager->SetUpFeedbackStreams(
            inSlot, static_cast<uint32_t>(std::max(handler->GetInfo().mFeedbackChannelCount, 0)),
            static_cast<float>(mProcessSetup.sampleRate));
        SendStreamBuffersToController(inSlot);
    }
    return parameters && created;
}
} // namespace Brevoni::WrapperLib
