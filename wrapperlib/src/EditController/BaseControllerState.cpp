#include "EditController/BaseController.h"

#include "Params/ParamIds.h"
#include "Preset/ProductIdentity.h"
#include "VST3/ControllerProcessorMessages.h"
#include "VST3/ParametersModifierHelpers.h"
#include "VST3/PresetStateStream.h"
#include "VST3/WrapperMessage.h"
#include "EditController/StateSyncWatch.h"
#include "ParamActions/PresetManager.h"
#include "ParamActions/PresetParamWrapper.h"
#include "basictools/CLog.h"
#include "basictools/UserNotices.h"

#include <public.sdk/source/common/memorystream.h>

#include <algorithm>
#include <atomic>
#include <utility>

namespace Brevoni::WrapperLib
{
using namespace Steinberg;
using JuceBrevoniLib::PresetData;

namespace
{
constexpr int kAnnounceState = 1;
constexpr int kAcknowledgeState = 2;
constexpr unsigned kMidiControllerRow = 2;
constexpr unsigned kMidiControllerNameRow = 3;
// Numbers the debug copies of restored states, across every controller of the module.
std::atomic<int> sRestoredStateCount{1};
// As long as the processor waits for the controller: past it, neither waits for the
// other.
constexpr std::chrono::seconds kStateSyncTimeout{5};
constexpr const char* kSessionStateNotice = "session-state";

void LogStateFailure(const char* inFile, int inLine, const char* inWhat)
{
    BREVONI_LOG_PLAIN("state", CLog::kError, "the controller state failed: " << inWhat);
    CLog::GetInstance()->LogAssert("state", "false", CLog::FileName(inFile), inLine);
}
} // namespace

tresult PLUGIN_API BaseController::getState(IBStream* ioState)
{
    BREVONI_LOG("state", CLog::kInfo, "In : ");
    if (ioState == nullptr)
        return kInvalidArgument;
    const juce::MessageManagerLock lock;
    if (mPresetManager == nullptr)
        return kInvalidArgument;
    try
    {
        PresetParamWrapper& wrapper = mPresetManager->GetPresetParamWrapper();
        wrapper.BeginStateContext();
        PresetData preset = wrapper.GetPresetData(0);
        const PresetData& current = mPresetManager->GetCurrentPreset();
        preset.mId = current.mId;
        preset.mParts = current.mParts;
        preset.mPartGroups = current.mPartGroups;
        preset.mStringParams[kStateModifiedKey] = mPresetManager->IsCurrentPresetModified() ? "1" : "0";
        // A host that cannot take the whole archive keeps what it got: the result
        // stays the call's own.
        WritePresetStateToStream(*ioState, preset);
        DumpPresetDataToFile(preset, "debug_getStateController.bin");
        return kResultOk;
    }
    catch (const std::exception& inError)
    {
        LogStateFailure(__FILE__, __LINE__, inError.what());
    }
    catch (...)
    {
        LogStateFailure(__FILE__, __LINE__, "unknown");
    }
    return kResultFalse;
}

tresult PLUGIN_API BaseController::setState(IBStream* inState)
{
    BREVONI_LOG("state", CLog::kInfo, "In : ");
    if (!HasPresetState(inState))
        return kResultOk;
    const juce::MessageManagerLock lock;
    if (mPresetManager == nullptr)
        return kResultFalse;
    // Whatever the host gave of the processor's half belongs to this state only.
    const ComponentHalf component = std::exchange(mComponentHalf, ComponentHalf::kNotGiven);
    try
    {
        mStateReceived = true;
        const int count = sRestoredStateCount.load();
        DumpStateStreamToFile(inState, "debug_setStateControllerIBStream" + std::to_string(count) + ".bin");
        // Read aside: a stream that is no state of ours changes nothing.
        PresetData received;
        try
        {
            ReadPresetStateFromStream(received, *inState);
        }
        catch (const std::exception& inError)
        {
            return RestoreWithoutOwnHalf(inError.what(), component);
        }
        mStatePreset = std::move(received);
        ResetRunTimeFields(mStatePreset);
        DumpPresetDataToFile(mStatePreset, "debug_setStateController" + std::to_string(count) + ".bin");
        ++sRestoredStateCount;
        int32_t syncId = kNoParamId;
        if (!GetTemplateParamId(kStateSynchronisation, &syncId, 0))
            return setStateFromPresetData(mStatePreset, true, true);
        if (component == ComponentHalf::kRefused)
            return RestoreWithoutComponentHalf();
        BREVONI_LOG("state", CLog::kNotice, "[SYNCHRO] Controller state received host= " << mHostName);
        mStateSyncPhase = 1;
        mStateSyncPending = true;
        // Armed first: a state that fails half-way must not leave the wait pending.
        mStateSyncDeadline = std::chrono::steady_clock::now() + kStateSyncTimeout;
        mStateSyncWatch->Arm();
        SendStateSyncStep(kAnnounceState);
        const tresult result = setStateFromPresetData(mStatePreset, false, true);
        mStateSyncPhase = 2;
        return result;
    }
    catch (const std::exception& inError)
    {
        LogStateFailure(__FILE__, __LINE__, inError.what());
    }
    catch (...)
    {
        LogStateFailure(__FILE__, __LINE__, "unknown");
    }
    return kResultFalse;
}

tresult PLUGIN_API BaseController::setComponentState(IBStream* inState)
{
    mComponentHalf = ComponentHalf::kNotGiven;
    if (!HasPresetState(inState))
        return kResultOk;
    try
    {
        PresetData received;
        ReadPresetStateFromStream(received, *inState);
        ResetRunTimeFields(received);
        mComponentHalfPreset = std::move(received);
        mComponentHalf = ComponentHalf::kRead;
    }
    catch (const std::exception& inError)
    {
        mComponentHalf = ComponentHalf::kRefused;
        mComponentHalfError = inError.what();
    }
    return kResultOk;
}

// The controller's half of a session does not read. The processor's half, when the
// host gave a readable one, holds the same values: the panel shows them. Either way
// the processor hears at once that no values of the controller will come, so that it
// plays now, offline too, instead of holding its notes for an answer that never
// comes.
tresult BaseController::RestoreWithoutOwnHalf(const std::string& inError, ComponentHalf inComponent)
{
    BREVONI_LOG("state", CLog::kError, "the controller's half of the state does not read: " << inError);
    std::string details = "The panel's part: " + inError;
    if (inComponent == ComponentHalf::kRead)
        setStateFromPresetData(mComponentHalfPreset, true, false);
    if (inComponent == ComponentHalf::kRefused)
        details += "\nThe engine's part: " + mComponentHalfError;
    int32_t syncId = kNoParamId;
    if (GetTemplateParamId(kStateSynchronisation, &syncId, 0))
        SendStateSyncStep(kAcknowledgeState);
    UserNotices::GetInstance()->Post(
        kSessionStateNotice,
        inComponent == ComponentHalf::kRefused
            ? "This session's instrument settings could not be read: the sound from before is in use."
            : "Some of this session's instrument settings could not be read: the sound saved with it is in use.",
        details);
    return kResultFalse;
}

// The processor refused its half of the session: the controller's half, whole, is
// the session's sound. Applied at once and told done, with nothing for the processor
// to wait for.
tresult BaseController::RestoreWithoutComponentHalf()
{
    BREVONI_LOG("state", CLog::kError, "[SYNCHRO] the processor's half of the state does not read: "
                                           "the controller's values are the state");
    const tresult result = setStateFromPresetData(mStatePreset, true, true);
    SendStateToProcessor(mStatePreset);
    SendStateSyncStep(kAcknowledgeState);
    UserNotices::GetInstance()->Post(
        kSessionStateNotice,
        "Some of this session's instrument settings could not be read: the sound saved with it is in use.",
        "The engine's part: " + mComponentHalfError);
    return result;
}

// A restored state's values reach the processor from its own half, never from the
// controller, and a host's blocks bring none: without that half the processor takes
// the controller's whole, before its first note.
void BaseController::SendStateToProcessor(const PresetData& inPreset)
{
    IPtr<MemoryStream> archive = owned(new MemoryStream());
    IPtr<WrapperMessage> message = owned(new WrapperMessage());
    IPtr<IConnectionPoint> peer = peerConnection;
    if (!WritePresetStateToStream(*archive, inPreset) ||
        !ControllerProcessorMessages::WriteRestoredState(archive->getData(), static_cast<uint32>(archive->getSize()),
                                                         message) ||
        !peer || peer->notify(message) != kResultOk)
        BREVONI_LOG("state", CLog::kError, "[SYNCHRO] the processor did not take the controller's half of the state");
}

// The run-time fields a restored state starts from, whatever the saving session left
// in them.
void BaseController::ResetRunTimeFields(PresetData& ioPreset)
{
    ioPreset.mId.mBrowserFlag = true;
    ioPreset.mId.mRuntimeText = ioPreset.mId.mVersion;
    ioPreset.mId.mIsConvertedMulti = false;
    ioPreset.mId.mCurrentSlot = 0;
    ioPreset.mId.mPlaylistPreset = 0;
    ioPreset.UpdateToCurrentVersion();
}

tresult BaseController::setStateFromPresetData(const PresetData& inPreset, bool inEndLoad, bool inHonourModified)
{
    BREVONI_LOG("state", CLog::kInfo, "In : ");
    mStateLoading = true;
    if (mHostName == kAaxWrapperHostName)
    {
        mPresetManager->ResetEngineLoading();
        mPresetManager->SetLoading(false, 0);
    }
    PresetData held = inPreset;
    // The mark is the state's, never a value of the preset that becomes current.
    held.mStringParams.erase(kStateModifiedKey);
    HoldPresetState(held);
    if (mSlots[0].mInstrumentIndex == static_cast<int32_t>(JuceBrevoniLib::kPresetPlayerIndex))
        mPresetManager->Preload(held, 0);
    // Applied as saved: no macro or knob moves a target meanwhile, whatever the order
    // the state holds them in.
    PostParamMessage(kMessageApplyPresetState, kSourceBulk, static_cast<uint32_t>(kNoParamId), ParamValue(1.0f));
    TellHostValuesChanged();
    mHardwareDisplay.DisplayText("Preset:\n" + inPreset.mId.mName);
    const auto modified = inPreset.mStringParams.find(kStateModifiedKey);
    if (inHonourModified && modified != inPreset.mStringParams.end() && modified->second == "1")
        mPresetManager->MarkCurrentPresetModified(0);
    if (mStateReceived && !IsStandaloneHost(hostContext))
        ResetMidiControllerForState();
    // Without a preset database the plug-in still plays and restores: the values are
    // in, only the browser is missing.
    if (mPresetManager->HasPresetBrowserController())
        mPresetManager->GetPresetBrowserController().OnCurrentPresetChanged(0);
    else
        BREVONI_LOG("state", CLog::kError, "The preset Browser Controller hasn't been created yet");
    mPresetManager->ResetEngineLoading();
    if (inEndLoad)
        mStateLoading = false;
    BREVONI_LOG("state", CLog::kInfo, "Out : ");
    return kResultOk;
}

// JUCE's host and others read the values again only when told: without this they
// keep showing the values they read before the state came.
void BaseController::TellHostValuesChanged()
{
    if (componentHandler != nullptr && mInitialized)
        componentHandler->restartComponent(Vst::kParamValuesChanged);
}

// A restored state selects the hardware controller it was saved with, except in the
// standalone application, which chooses its own.
void BaseController::ResetMidiControllerForState()
{
    int32_t nameId = kNoParamId;
    std::string text;
    if (!GetHardwareParamId(kMidiControllerNameRow, &nameId, 0) || !GetDataValueAsString(nameId, text))
        return;
    // The block is a zero-padded text.
    const std::string name = text.c_str();
    SetCurrentControllerMIDIConfig(name);
    mOutputMidi.SelectController(mOutputMidi.FindController(name), -1);
    BREVONI_LOG("state", CLog::kNotice, "Reset the midi controller config to " << name << " for state except for standalone");
    int32_t controllerId = kNoParamId;
    if (!GetHardwareParamId(kMidiControllerRow, &controllerId, 0))
        return;
    const std::vector<std::string>& items =
        mParamDescProxy.GetDescriptorFromParamId(static_cast<uint32_t>(controllerId)).mItemNames;
    const auto found = std::find(items.begin(), items.end(), name);
    if (found == items.end())
        return;
    const auto index = static_cast<float>(found - items.begin());
    SetFloatValue(controllerId, items.size() > 1 ? index / static_cast<float>(items.size() - 1) : 0.0f);
}

bool BaseController::SendStateSyncStep(int inStep)
{
    int32_t id = kNoParamId;
    if (!GetTemplateParamId(kStateSynchronisation, &id, 0))
        return false;
    const float value = StateSyncStepValue(inStep);
    return SendParamToProcessor(&value, sizeof(value), static_cast<uint32_t>(id));
}

// The processor has applied its side: the values it sends from now on are its own.
void BaseController::ConfirmProcessorState()
{
    BREVONI_LOG("state", CLog::kNotice, "[SYNCHRO] C<-P : Processor done");
    mStateSyncWatch->Disarm();
    mStateSyncDeadline = {};
    mStateSyncPhase = 5;
    mStateSyncPending = false;
    mStateLoading = false;
    SendStateSyncStep(kAcknowledgeState);
    ReapplySamples();
}

bool BaseController::ExpireStateSync(std::chrono::steady_clock::time_point inNow)
{
    const juce::MessageManagerLock lock;
    if (mStateSyncDeadline == std::chrono::steady_clock::time_point{} || inNow < mStateSyncDeadline)
        return false;
    BREVONI_LOG("state", CLog::kError,
                "[SYNCHRO] the processor did not confirm the restored state in time - its values are taken again");
    ConfirmProcessorState();
    return true;
}

// ---------------------------------------------------------------- IPresetController

void BaseController::CollectPresetSamplesToExport(JuceBrevoniLib::PresetData& ioPreset,
                                                  std::vector<JuceBrevoniLib::FileToExport>& ioFiles)
{
    mSampleCollection.CollectPresetSamplesToExport(ioPreset, ioFiles);
}

void BaseController::CollectPresetSamplesToImport(JuceBrevoniLib::PresetData& ioPreset,
                                                  std::vector<JuceBrevoniLib::FileToImport>& ioFiles)
{
    mSampleCollection.CollectPresetSamplesToImport(ioPreset, ioFiles);
}
} // namespace Brevoni::WrapperLib
