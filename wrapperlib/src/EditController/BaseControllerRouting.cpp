#include "EditController/BaseController.h"

#include "Params/DenormalizeToInt.h"
#include "Params/ParamDescriptor.h"
#include "Params/VstParam.h"
#include "EditController/BaseControllerMessageListener.h"
#include "VST3/ControllerProcessorMessages.h"
#include "VST3/WrapperMessage.h"
#include "ParamActions/PresetManager.h"
#include "ParamActions/PresetParamWrapper.h"
#include "basictools/CLog.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>
#include <utility>

namespace Brevoni::WrapperLib
{
using namespace Steinberg;
using namespace Steinberg::Vst;
namespace Messages = ControllerProcessorMessages;

namespace
{
using Flag = ParamDescriptor::StorageFlag;

// Every 52nd bulk send to the host waits a little, so that a host taking edits one
// by one on its own thread keeps up with a preset load. Shared by every instance.
std::atomic<int32_t> sBulkSendCount{0};
constexpr int32_t kBulkSendsBeforePause = 50;
constexpr auto kBulkSendPause = std::chrono::milliseconds(10);
constexpr uint32_t kProgramChangeOffset = 17;
constexpr unsigned kHardwareFilterDisplayRow = 6;

// The edit being handed to the host on this thread. Some hosts (JUCE's among them)
// give an edit straight back through setParamNormalized; taken as host automation it
// would be mapped and sent again, and two mapped parameters would do so for ever.
struct HostEditInFlight
{
    const BaseController* mController = nullptr;
    uint32_t mParamId = 0;
    float mValue = 0.0f;
};
// Initial-exec keeps the module's thread-local block in the static area the loader
// reserves for dlopen'd modules: a dynamically allocated block is what the leak
// checker of sanitizer builds crashes on when it walks the threads at exit.
[[gnu::tls_model("initial-exec")]] thread_local HostEditInFlight tHostEdit;

bool MarksModified(int32_t inSource)
{
    return inSource == kSourceHost || inSource == kSourceMidiApplied || inSource == kSourceMapping ||
           IsPanelSource(inSource);
}

bool SendsOn(int32_t inSource)
{
    return inSource == kSourceState || inSource == kSourceInternal || inSource == kSourceBulk ||
           inSource == kSourceMapping || IsPanelSource(inSource);
}

bool IsOnMessageThread()
{
    const juce::MessageManager* manager = juce::MessageManager::getInstanceWithoutCreating();
    return manager != nullptr && manager->currentThreadHasLockedMessageManager();
}

// Raised around the changes that one change causes.
class ConsequenceScope
{
public:
    explicit ConsequenceScope(int& ioDepth) : mDepth(ioDepth) { ++mDepth; }
    ~ConsequenceScope() { --mDepth; }
    ConsequenceScope(const ConsequenceScope&) = delete;
    ConsequenceScope& operator=(const ConsequenceScope&) = delete;

private:
    int& mDepth;
};

bool Accepts(const ParamDescriptor& inDescriptor, const ParamValue& inValue)
{
    const ParamValue& reference = inDescriptor.mDefaultValue;
    if (inValue.GetType() != reference.GetType())
        return false;
    // A fixed-size block must be whole: the processor reads it at the size it knows.
    return inDescriptor.mStorageFlags.test(Flag::kVariableSizeData) || inValue.GetDataSize() == reference.GetDataSize();
}
} // namespace

// ---------------------------------------------------------------- SetParamFromX

bool BaseController::SetParamFromX(int32_t inChangeSource, uint32_t inParamId, const ParamValue& inValue)
{
    if (!IsOnMessageThread())
    {
        BREVONI_LOG("message", CLog::kError,
                    "AIE AIE AIE : BaseController::SetParamFromX should always be called from gui thread");
        PostParamMessage(kMessageSetFromSource, inChangeSource, inParamId, inValue);
        return false;
    }
    const ParamDescriptor& descriptor = mParamDescProxy.GetDescriptorFromParamId(inParamId);
    if (!Accepts(descriptor, inValue))
        return false;
    BaseParameter* param = FindParam(inParamId);
    if (param == nullptr)
        return false;
    uint32_t slot = 0;
    const bool slotFound = mParamDescProxy.GetSlotIdFromParamId(inParamId, slot);
    // A panel control's own change, not one it makes in reaction to another: the user's
    // action, and so is all it causes.
    const juce::ScopedValueSetter<bool> userChange(
        mInUserChange, mInUserChange || (mConsequenceDepth == 0 && inChangeSource >= kFirstListenerSource));

    if (MarksModified(inChangeSource) && mPresetManager != nullptr && !mPresetManager->IsLoading() &&
        (descriptor.mStorageFlags.test(Flag::kSavedInHostState) || descriptor.mStorageFlags.test(Flag::kSavedInPreset) ||
         descriptor.mStorageFlags.test(Flag::kSavedInPreferences)) &&
        !descriptor.mStorageFlags.test(Flag::kDoesNotModifyPreset) && param->GetValue() != nullptr &&
        !param->GetValue()->IsEqual(inValue))
    {
        mPresetManager->SetCurrentPresetModified(true);
        DisplayModifiedPreset(slotFound, slot, descriptor);
    }

    // The mapping re-applies a target only because another value changed: inside the
    // user's action it is part of it, outside it no edit the host should record.
    const bool isConsequence = mConsequenceDepth > 0 || inChangeSource == kSourceSynchronised;
    {
        const ConsequenceScope consequences(mConsequenceDepth);
        if (inChangeSource == kSourceMidiShown)
            param->NotifyListenersWithValue(inValue, inChangeSource);
        else
            param->SetValue(inValue, inChangeSource);
        ApplyDependentParams(inChangeSource, inParamId, inValue);
        if (descriptor.mMappable && inValue.IsFloat())
            mMappingMgr.ApplyMappedInfo(static_cast<int32_t>(inParamId), inValue.GetFloat(), inChangeSource);
    }
    if (!HandleProgramChange(inParamId, inValue))
        return false;
    if (inChangeSource == kSourceMidiShown)
        return false;
    if (inChangeSource != kSourceBulk && descriptor.mStorageFlags.test(Flag::kSavedInPreferences) && mInitialized)
        StoreParametersInPreferences(inParamId);
    if (inChangeSource == kSourceHost && inValue.IsFloat())
        SendHostValueToProcessor(inParamId, inValue.GetFloat());
    if (!SendsOn(inChangeSource) || !mInitialized)
    {
        // A MIDI controller's value is the plug-in's own change: the host is not told
        // of it otherwise. The host's automation it already knows.
        if (inChangeSource != kSourceHost && IsAutomatedByHost(inParamId))
            RefreshHostView();
        return true;
    }
    // What the change caused may have corrected the value itself (an editor keeping its
    // points in order): what is sent last must be what the parameter holds.
    const ParamValue& held = param->GetValue() != nullptr ? *param->GetValue() : inValue;
    return SendParamOn(inChangeSource, inParamId, slotFound, slot, descriptor, held, isConsequence);
}

// A slot-0 VST parameter other than a MIDI controller's helper, whose value the host
// keeps and shows.
bool BaseController::IsHostParam(uint32_t inParamId) const
{
    return mInitialized && !ParamIds::IsInternalParam(inParamId) && ParamIds::GetSlot(inParamId) == 0 &&
           !ParamIds::IsMidiCCHelperParam(mParamDescProxy.GetFirstMIDICCHelperVstIndexOfSlot0(), inParamId);
}

// One the host may automate: what only shows the engine's state (a meter, a step
// light) changes all the time and need not make the host read every value again.
bool BaseController::IsAutomatedByHost(uint32_t inParamId)
{
    if (!IsHostParam(inParamId))
        return false;
    const auto* param = dynamic_cast<VstParam*>(FindVstParam(inParamId));
    return param != nullptr && (param->getInfo().flags & ParameterInfo::kCanAutomate) != 0;
}

void BaseController::DisplayModifiedPreset(bool inSlotFound, uint32_t inSlot, const ParamDescriptor& inDescriptor)
{
    const JuceBrevoniLib::PresetData& current = mPresetManager->GetCurrentPreset();
    const int32_t part = inDescriptor.mSingleId;
    const uint32_t slot = inSlotFound ? inSlot : 0;
    if (slot == 0)
    {
        if (current.mId.mMode == 1 && part >= 0 && static_cast<size_t>(part) < current.mParts.size())
            mPresetManager->SetPresetToDisplay(current.mParts[static_cast<size_t>(part)], 0, part);
        else
            mPresetManager->SetPresetToDisplay(current.mId, 0, -1);
        return;
    }
    if (slot >= current.mParts.size())
        return;
    const JuceBrevoniLib::PresetDataId& slotPart = current.mParts[slot];
    if (slotPart.mMode == 1 && part >= 0 && slot < current.mPartGroups.size() &&
        static_cast<size_t>(part) < current.mPartGroups[slot].size())
        mPresetManager->SetPresetToDisplay(current.mPartGroups[slot][static_cast<size_t>(part)], static_cast<int>(slot), part);
    else
        mPresetManager->SetPresetToDisplay(slotPart, static_cast<int>(slot), -1);
}

// Slot 0's controller parameters drive the same controllers of the other slots;
// while a controller tab is selected, the change picks the parts it reaches instead.
void BaseController::ApplyDependentParams(int32_t inChangeSource, uint32_t inParamId, const ParamValue& inValue)
{
    if (IsControllerTabUp(0) || IsControllerTabUp(1) || IsControllerTabUp(2))
    {
        ApplyPartSwitches(static_cast<int32_t>(inParamId));
        return;
    }
    std::vector<int32_t> targets;
    GetSlotTransferTargets(static_cast<int32_t>(inParamId), targets);
    for (int32_t target : targets)
        SetParamFromX(inChangeSource, static_cast<uint32_t>(target), inValue);
}

bool BaseController::HandleProgramChange(uint32_t inParamId, const ParamValue& inValue)
{
    if (!mParamDescProxy.HasInstrument(0))
        return true;
    const uint32_t firstHelper = mParamDescProxy.GetFirstMIDICCHelperVstIndexOfSlot0();
    if (firstHelper == ParamIds::kInvalidId || firstHelper < kProgramChangeOffset ||
        inParamId != firstHelper - kProgramChangeOffset || !inValue.IsFloat())
        return true;
    const int32_t program = DenormalizeToInt(inValue.GetFloat(), 0, 127);
    // While the user picks what to learn, the sound they are learning on stays.
    if (IsMidiAssignModeOn())
    {
        BREVONI_LOG_PLAIN("midi", CLog::kNotice, " Program Change " << program << " ignored while MIDI learn is on");
        return true;
    }
    BREVONI_LOG_PLAIN("midi", CLog::kNotice, " Program Change message catch to select a preset " << program);
    if (mPresetManager == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    return mPresetManager->GetPresetBrowserController().SelectPresetFromProgramChange(program);
}

bool BaseController::SendParamOn(int32_t inChangeSource, uint32_t inParamId, bool inSlotFound, uint32_t inSlot,
                                 const ParamDescriptor& inDescriptor, const ParamValue& inValue, bool inIsConsequence)
{
    if (inSlotFound && inSlot == 0 && !ParamIds::IsInternalParam(inParamId))
        return SendParamToHost(inChangeSource, inParamId, inDescriptor, inValue, inIsConsequence);
    if (!inDescriptor.mStorageFlags.test(Flag::kTransmittedToProcessor))
        return true;
    return SendInternalParam(inChangeSource, inParamId, inSlot, inDescriptor, inValue);
}

bool BaseController::SendParamToHost(int32_t inChangeSource, uint32_t inParamId, const ParamDescriptor& inDescriptor,
                                     const ParamValue& inValue, bool inIsConsequence)
{
    if (mHostName == kAaxWrapperHostName && mStateSyncPending)
    {
        BREVONI_LOG("message", CLog::kNotice, "do not process any vst parameter during the state loading");
        return true;
    }
    if (mPresetManager != nullptr && mPresetManager->IsPreloadPending())
    {
        BREVONI_LOG("message", CLog::kNotice, "no need to inform the host on the preload step");
        return true;
    }
    if (mPresetManager != nullptr && mPresetManager->IsLoading() && inDescriptor.mMappable &&
        mPresetManager->IsApplyingPreset())
    {
        BREVONI_LOG("message", CLog::kNotice,
                    "no need to inform the host for the mappable parameter - we will call LoadCurrentSlot at the end");
        return true;
    }
    const float value = inValue.GetFloat();
    // A restored state is the host's own: it is told to read the values once they are
    // all in. What a change causes outside the user's action (a macro's target under
    // automation, a knob following a MIDI controller) is no edit the host should record.
    // What the user's action writes outside a gesture the host records in one.
    if (inChangeSource == kSourceState)
        return true;
    if (!HasOpenGesture(inParamId) && mInUserChange && componentHandler != nullptr)
        OpenActionGesture(inParamId);
    else if (inIsConsequence && !HasOpenGesture(inParamId))
        return ShowOnHost(inParamId, inDescriptor, value);
    BREVONI_LOG("parameters", CLog::kInfo,
                "send vst " << inParamId << " (" << inDescriptor.mName << ") to host " << value);
    if (componentHandler == nullptr || PerformHostEdit(inParamId, value) != kResultOk)
    {
        BREVONI_LOG("message", CLog::kWarning,
                    "could not send vst param perform edit : id " << inParamId << " name " << inDescriptor.mName);
        return false;
    }
    if (inChangeSource != kSourceBulk)
        SendHostValueToProcessor(inParamId, value);
    if (inChangeSource == kSourceBulk && sBulkSendCount.fetch_add(1) > kBulkSendsBeforePause)
    {
        std::this_thread::sleep_for(kBulkSendPause);
        sBulkSendCount = 0;
    }
    return true;
}

// The host takes the value when it reads the values again, without a gesture; the
// processor, which the host then does not tell, gets it from the controller.
bool BaseController::ShowOnHost(uint32_t inParamId, const ParamDescriptor& inDescriptor, float inValue)
{
    BREVONI_LOG("parameters", CLog::kInfo,
                "show vst " << inParamId << " (" << inDescriptor.mName << ") to host " << inValue);
    RefreshHostView();
    if (mStateSyncPending || !inDescriptor.mStorageFlags.test(Flag::kTransmittedToProcessor))
        return true;
    return SendParamToProcessor(&inValue, sizeof(inValue), inParamId);
}

void BaseController::RefreshHostView()
{
    if (!mInitialized || componentHandler == nullptr || mHostViewRefreshPending.exchange(true))
        return;
    PostCall([](BaseController& ioController) {
        ioController.mHostViewRefreshPending = false;
        ioController.TellHostValuesChanged();
    });
}

// The host hears one gesture per parameter, however many parts of the plug-in take
// part in it (a control, the action it starts, a macro over the parameter).
tresult PLUGIN_API BaseController::beginEdit(ParamID inId)
{
    if (++mOpenGestures[inId] > 1)
        return kResultOk;
    return EditControllerEx1::beginEdit(inId);
}

tresult PLUGIN_API BaseController::endEdit(ParamID inId)
{
    const auto open = mOpenGestures.find(inId);
    if (open != mOpenGestures.end())
    {
        if (--open->second > 0)
            return kResultOk;
        mOpenGestures.erase(open);
    }
    const tresult result = EditControllerEx1::endEdit(inId);
    if (mActionGestures.count(inId) == 0)
        EndActionGesturesWhenDone();
    return result;
}

bool BaseController::HasOpenGesture(uint32_t inParamId) const
{
    return mOpenGestures.count(inParamId) != 0;
}

void BaseController::OpenActionGesture(uint32_t inParamId)
{
    beginEdit(inParamId);
    mActionGestures.insert(inParamId);
    EndActionGesturesWhenDone();
}

// An action runs to its end before the message loop takes the next message.
void BaseController::EndActionGesturesWhenDone()
{
    if (mActionGestures.empty() || mActionGesturesEndPending)
        return;
    if (mMessageListener == nullptr)
    {
        EndActionGestures();
        return;
    }
    mActionGesturesEndPending = true;
    // While the user still drags a control, what it moves stays in its gesture until
    // the drag ends.
    PostCall([](BaseController& ioController) {
        ioController.mActionGesturesEndPending = false;
        if (!ioController.IsUserGestureOpen())
            ioController.EndActionGestures();
    });
}

void BaseController::EndActionGestures()
{
    for (uint32_t id : std::exchange(mActionGestures, {}))
        endEdit(id);
}

bool BaseController::IsUserGestureOpen() const
{
    return std::any_of(mOpenGestures.begin(), mOpenGestures.end(),
                       [this](const auto& inGesture) { return mActionGestures.count(inGesture.first) == 0; });
}

tresult BaseController::PerformHostEdit(uint32_t inParamId, float inValue)
{
    const HostEditInFlight outer = tHostEdit;
    tHostEdit = {this, inParamId, inValue};
    const tresult result = performEdit(inParamId, inValue);
    tHostEdit = outer;
    return result;
}

bool BaseController::IsEchoOfOwnHostEdit(uint32_t inParamId, double inValue) const
{
    return tHostEdit.mController == this && tHostEdit.mParamId == inParamId &&
           static_cast<float>(inValue) == tHostEdit.mValue;
}

bool BaseController::SendInternalParam(int32_t inChangeSource, uint32_t inParamId, uint32_t inSlot,
                                       const ParamDescriptor&, const ParamValue& inValue)
{
    if (mStateSyncPending)
    {
        const int32_t sync = mTemplateParamIds[0][kStateSynchronisation];
        if (inSlot != 0 || (sync != kNoParamId && static_cast<uint32_t>(sync) != inParamId))
            return true;
    }
    std::vector<std::pair<int32_t, int32_t>> mappables;
    mMappingMgr.GetAllMappablesAndAmountsForMapped(static_cast<int32_t>(inParamId), mappables);
    if (inSlot != 0 && (mPresetManager == nullptr || !mPresetManager->IsLoading()) && !IsPanelSource(inChangeSource) &&
        !mappables.empty())
        return true;
    const void* data = nullptr;
    int32_t size = 0;
    std::string text = "Data";
    float number = 0.0f;
    if (inValue.IsFloat())
    {
        number = inValue.GetFloat();
        data = &number;
        size = sizeof(number);
        char buffer[32];
        std::snprintf(buffer, sizeof(buffer), "%f", static_cast<double>(number));
        text = buffer;
    }
    else if (inValue.IsData())
    {
        inValue.GetData(data, size);
    }
    else
    {
        BREVONI_LOG("internal", CLog::kError, "type is wrong");
    }
    BREVONI_LOG("parameters", CLog::kInfo, "send internal " << inParamId << " to processor - val = " << text);
    return SendParamToProcessor(data, static_cast<uint32_t>(size), inParamId);
}

void BaseController::SendHostValueToProcessor(uint32_t inParamId, float inValue)
{
    if (!IsHostParam(inParamId) || mStateSyncPending || IsPresetLoading())
        return;
    if (!mParamDescProxy.GetDescriptorFromParamId(inParamId).mStorageFlags.test(Flag::kTransmittedToProcessor))
        return;
    SendParamToProcessor(&inValue, sizeof(inValue), inParamId, true);
}

bool BaseController::SendParamToProcessor(const void* inData, uint32_t inSize, uint32_t inParamId, bool inHostValue)
{
    const uint32_t index = ParamIds::WithoutInternalFlag(inParamId);
    const ParamDescriptor& descriptor = mParamDescProxy.GetDescriptorFromParamId(inParamId);
    auto fail = [&](const char* inChannel, const char* inText)
    {
        BREVONI_LOG(inChannel, CLog::kError, inText << index << " name : " << descriptor.mName);
        return false;
    };
    if (descriptor.mName.empty())
        return fail("description", "BC::paramid descriptor not found - idx = ");
    if (inData == nullptr || inSize > descriptor.mDefaultValue.GetDataSize())
        if (!descriptor.mStorageFlags.test(Flag::kVariableSizeData) || inData == nullptr)
            return fail("description", "BC::incoherent datasizeof no data - idx = ");
    if (!descriptor.mStorageFlags.test(Flag::kTransmittedToProcessor))
        return fail("message", "BC::this message should not be send to the processor - idx = ");
    IPtr<WrapperMessage> message = owned(new WrapperMessage());
    if (!Messages::SendInternalParamMessage(static_cast<int32_t>(inParamId), inData, inSize, message, mMessageAttributes))
        return fail("message", "BC::could not convert data to steinberg msg - idx = ");
    if (inHostValue && !Messages::MarkHostValue(message))
        return fail("message", "BC::could not mark the host's value - idx = ");
    IPtr<IConnectionPoint> peer = peerConnection;
    if (!peer || peer->notify(message) != kResultOk)
        return fail("message", "BC::could not send steinberg msg - idx = ");
    return true;
}

// ---------------------------------------------------------------- edit gestures

void BaseController::ForEachMappedHostTarget(uint32_t inParamId, const std::function<void(uint32_t)>& inAction)
{
    if (!mParamDescProxy.GetDescriptorFromParamId(inParamId).mMappable)
        return;
    std::vector<int32_t> targets;
    if (!mMappingMgr.GetAllMappedTargets(static_cast<int32_t>(inParamId), targets))
        return;
    for (int32_t target : targets)
        if (!ParamIds::IsInternalParam(static_cast<uint32_t>(target)) && ParamIds::GetSlot(static_cast<uint32_t>(target)) == 0)
            inAction(static_cast<uint32_t>(target));
}

// A knob that follows the parameter the user edits must be heard by the host in a
// gesture, or the host would push its stale value back later: one the user's action
// holds (the host path opens it), or, following another edit, one of its own.
// Following anything else (automation, a MIDI controller, a restored state), it is a
// value the plug-in changed by itself.
void BaseController::SetMirroredParam(int32_t inChangeSource, uint32_t inParamId, const ParamValue& inValue)
{
    const ConsequenceScope consequence(mConsequenceDepth);
    const bool toHost = !mInUserChange && componentHandler != nullptr && IsHostParam(inParamId) &&
                        FollowsAnEditedTarget(inParamId);
    if (toHost)
        beginEdit(inParamId);
    SetParamFromX(inChangeSource, inParamId, inValue);
    if (toHost)
        endEdit(inParamId);
}

bool BaseController::FollowsAnEditedTarget(uint32_t inParamId)
{
    std::vector<int32_t> targets;
    if (mOpenGestures.empty() || !mMappingMgr.GetAllMappedTargets(static_cast<int32_t>(inParamId), targets))
        return false;
    return std::any_of(targets.begin(), targets.end(),
                       [this](int32_t inTarget) { return HasOpenGesture(static_cast<uint32_t>(inTarget)); });
}

void BaseController::BeginEdit(int32_t inChangeSource, uint32_t inParamId)
{
    beginEdit(inParamId);
    ForEachMappedHostTarget(inParamId, [&](uint32_t inTarget) { BeginEdit(inChangeSource, inTarget); });
}

void BaseController::EndEdit(int32_t inChangeSource, uint32_t inParamId)
{
    endEdit(inParamId);
    ForEachMappedHostTarget(inParamId, [&](uint32_t inTarget) { EndEdit(inChangeSource, inTarget); });
}

// ---------------------------------------------------------------- messages

void BaseController::PostParamMessage(int32_t inKind, int32_t inChangeSource, uint32_t inParamId, const ParamValue& inValue)
{
    if (mMessageListener == nullptr)
        return;
    if (IsOnMessageThread())
    {
        HandleParamMessage(inKind, inChangeSource, inParamId, inValue);
        return;
    }
    mMessageListener->postMessage(
        new BaseControllerMessageListener::PostParamMessage(inKind, inChangeSource, inParamId, inValue));
}

void BaseController::PostCall(std::function<void(BaseController&)> inCall)
{
    if (mMessageListener != nullptr)
        mMessageListener->postMessage(new BaseControllerMessageListener::CallMessage(std::move(inCall)));
}

void BaseController::PostParamMessage(int inKind, int32_t inSource, int32_t inId, float inValue)
{
    PostParamMessage(static_cast<int32_t>(inKind), inSource, static_cast<uint32_t>(inId), ParamValue(inValue));
}

void BaseController::HandleParamMessage(int32_t inKind, int32_t inSource, uint32_t inParamId, const ParamValue& inValue)
{
    switch (inKind)
    {
    case kMessageSetFromSource:
        SetParamFromX(inSource, inParamId, inValue);
        break;
    case kMessageSetMirror:
        SetMirroredParam(inSource, inParamId, inValue);
        break;
    case kMessageSetAndNotify:
        if (BaseParameter* param = FindParam(inParamId))
        {
            const bool changed = param->GetValue() == nullptr || !param->GetValue()->IsEqual(inValue);
            const ConsequenceScope consequences(mConsequenceDepth);
            param->SetValue(inValue, inSource);
            // What the processor reports (a line's values after its type changed) the
            // host sees too.
            if (changed && inSource != kSourceHost && IsAutomatedByHost(inParamId))
                RefreshHostView();
        }
        break;
    case kMessageApplyPresetState:
        ApplyHeldPresetState(inValue.IsFloat() ? inValue.GetFloat() : 0.0f);
        break;
    default:
        break;
    }
}

// The held preset is applied like a restored state: sent on, not marked modified.
void BaseController::ApplyHeldPresetState(float inValue)
{
    if (mPresetManager == nullptr)
        return;
    PresetParamWrapper& wrapper = mPresetManager->GetPresetParamWrapper();
    wrapper.mChangeSource = kSourceState;
    wrapper.mFlagMask = PresetParamWrapper::kHostStateMask;
    mPresetManager->SetLoading(true, 0);
    wrapper.SetPresetData(mHeldPresetState, 0);
    {
        const ConsequenceScope consequences(mConsequenceDepth);
        mMappingMgr.RebaseTargets();
    }
    if (inValue == 1.0f && !mHeldPresetState.mId.mName.empty() && !mHeldPresetState.mId.mPack.empty())
    {
        mPresetManager->SetCurrentPreset(mHeldPresetState, 0);
        mPresetManager->SetCurrentPresetModified(false);
    }
    mPresetManager->SetLoading(false, 0);
}

void BaseControllerMessageListener::handleMessage(const juce::Message& inMessage)
{
    BaseController* controller = mController;
    if (controller == nullptr)
        return;
    if (const auto* call = dynamic_cast<const CallMessage*>(&inMessage))
    {
        try
        {
            call->mCall(*controller);
        }
        catch (const std::exception& inError)
        {
            BREVONI_LOG("message", CLog::kError, "posted call failed: " << inError.what());
        }
        catch (...)
        {
            BREVONI_LOG("message", CLog::kError, "posted call failed");
        }
        return;
    }
    const auto* message = dynamic_cast<const PostParamMessage*>(&inMessage);
    if (message == nullptr)
        return;
    // Nothing may leave a message handler: JUCE's loop and the host would get it.
    try
    {
        controller->HandleParamMessage(message->mKind, message->mSource, message->mParamId, message->mValue);
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG("message", CLog::kError, "parameter message " << message->mParamId << " failed: " << inError.what());
    }
    catch (...)
    {
        BREVONI_LOG("message", CLog::kError, "parameter message " << message->mParamId << " failed");
    }
}

void BaseController::SetIndexParamFromPosition(bool inSkip, float inPosition)
{
    int32_t id = kNoParamId;
    if (inSkip || !GetHardwareParamId(kHardwareFilterDisplayRow, &id, 0) || id == kNoParamId)
        return;
    const size_t count = mParamDescProxy.GetDescriptorFromParamId(static_cast<uint32_t>(id)).mItemNames.size();
    const float value = count > 1 ? std::trunc(inPosition) / static_cast<float>(count - 1) : 0.0f;
    PostParamMessage(kMessageSetAndNotify, kSourceInternal, static_cast<uint32_t>(id), ParamValue(value));
}

bool BaseController::IsPresetLoading() const
{
    return mPresetManager != nullptr && (mPresetManager->IsLoading() || mPresetManager->IsPreloadPending());
}
} // namespace Brevoni::WrapperLib
