#include "EditController/BaseController.h"

#include "EditController/IVst2Effect.h"
#include "GUI/VozedBaseView.h"

#include "MidiAssignment/MidiAssignmentChangeRecord.h"
#include "MidiAssignment/MidiConfigMerge.h"
#include "MidiAssignment/MidiConfigNames.h"
#include "ParamActions/PresetManager.h"
#include "Params/ParamDescriptor.h"
#include "basictools/CLog.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Brevoni::WrapperLib
{
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
constexpr int32_t kBankSelectController = 0;
constexpr int32_t kBankSelectLowController = 32;
// Browse Preset and Browse Filter step from the centre: their helper goes back there.
constexpr unsigned kBrowsePresetRow = 3;
constexpr unsigned kBrowseFilterRow = 5;
constexpr unsigned kMapAssignModeOnRow = 14;
constexpr unsigned kSlot1MidiChannelRow = 32;
constexpr unsigned kSlot2MidiChannelRow = 37;
constexpr float kRelativeCentre = 0.503937f;
constexpr int32_t kPresetPlayerInstrument = 1;

bool IsOnMessageThread()
{
    const juce::MessageManager* manager = juce::MessageManager::getInstanceWithoutCreating();
    return manager != nullptr && manager->currentThreadHasLockedMessageManager();
}

float CurrentFloat(BaseParameter& inParam, bool& outIsFloat)
{
    const ParamValue* value = inParam.GetValue();
    outIsFloat = value != nullptr && value->IsFloat();
    return outIsFloat ? value->GetFloat() : 0.0f;
}
} // namespace

// ---------------------------------------------------------------- interfaces

tresult PLUGIN_API BaseController::queryInterface(const TUID inIid, void** outObject)
{
    QUERY_INTERFACE(inIid, outObject, IMidiMapping::iid, IMidiMapping)
    QUERY_INTERFACE(inIid, outObject, IUnitInfo::iid, IUnitInfo)
    return IBaseController::queryInterface(inIid, outObject);
}

// ---------------------------------------------------------------- host values

tresult PLUGIN_API BaseController::setParamNormalized(ParamID inId, Vst::ParamValue inValue)
{
    if (mPresetManager != nullptr && mPresetManager->IsPreloadPending())
    {
        BREVONI_LOG("parameters", CLog::kWarning,
                    "Engine is loading : do not process host event. [State status:" << (mStateSyncPending ? 1 : 0) << "]");
        return kResultFalse;
    }
    BREVONI_LOG("parameters", CLog::kInfo,
                CLog::SourcePrefix(__FILE__, __LINE__, __PRETTY_FUNCTION__)
                    << "receive id : " << inId << " - value : " << inValue);
    if (!(inValue >= 0.0 && inValue <= 1.0))
        return inValue == -1.0 ? kResultOk : kResultFalse;
    if (IsEchoOfOwnHostEdit(inId, inValue))
        return kResultOk;
    try
    {
        const uint32_t firstHelper = mParamDescProxy.GetFirstMIDICCHelperVstIndexOfSlot0();
        if (ParamIds::IsMidiCCHelperParam(firstHelper, inId))
            return HandleMidiCCHelper(inId, inValue, firstHelper);
        return ApplyHostAutomation(inId, inValue);
    }
    catch (...)
    {
        CLog::GetInstance()->LogAssert("internal", "false", CLog::FileName(__FILE__), __LINE__);
        return kResultFalse;
    }
}

Vst::ParamValue PLUGIN_API BaseController::getParamNormalized(ParamID inId)
{
    if (ParamIds::IsInternalParam(inId))
        return 0.0;
    BaseParameter* param = FindVstParam(inId);
    const ParamValue* value = param != nullptr ? param->GetValue() : nullptr;
    return value != nullptr && value->IsFloat() ? value->GetFloat() : 0.0;
}

// The host moved the parameter itself: a widget showing where a MIDI controller
// stands for it must stop doing so.
tresult BaseController::ApplyHostAutomation(uint32_t inId, double inValue)
{
    int32_t controller = -1;
    int32_t channel = -1;
    // The host's thread may be any: the table the message thread publishes is read.
    GetPublishedUserCCOfParam(static_cast<int32_t>(inId), controller, channel);
    if (controller != -1)
    {
        BREVONI_LOG("midi", CLog::kInfo,
                    CLog::SourcePrefix(__FILE__, __LINE__, __PRETTY_FUNCTION__)
                        << "Unassigned param id " << inId << " cc " << controller << " chan " << channel);
        const uint32_t helper = ParamIds::GetMidiCCHelperIndex(mParamDescProxy.GetFirstMIDICCHelperVstIndexOfSlot0(),
                                                               static_cast<uint32_t>(channel),
                                                               static_cast<uint32_t>(controller));
        // Stored as the host's own value: any other source would clamp -1 into range.
        PostParamMessage(kMessageSetAndNotify, kSourceHost, helper, ParamValue(-1.0f));
    }
    VstParam* param = ParamIds::IsInternalParam(inId) ? nullptr : dynamic_cast<VstParam*>(FindVstParam(inId));
    if (param == nullptr)
        return kResultFalse;
    param->setNormalized(inValue);
    PostParamMessage(kMessageSetFromSource, kSourceHost, inId, ParamValue(static_cast<float>(inValue)));
    return kResultOk;
}

tresult BaseController::HandleMidiCCHelper(uint32_t inId, double inValue, uint32_t inFirstHelper)
{
    if (auto* helper = dynamic_cast<VstParam*>(FindVstParam(inId)))
        helper->setNormalized(inValue);
    const auto channel = static_cast<int32_t>((inId - inFirstHelper) / ParamIds::kNbMidiControllers);
    const auto controller = static_cast<int32_t>((inId - inFirstHelper) % ParamIds::kNbMidiControllers);
    BREVONI_LOG("midi", CLog::kInfo,
                CLog::SourcePrefix(__FILE__, __LINE__, __PRETTY_FUNCTION__) << "MidiAssignment Parameter: midi cc "
                                                                            << controller << " chan " << channel
                                                                            << " val " << inValue);
    if (controller == kBankSelectController)
        return SelectBank(channel, inValue);
    if (controller == kBankSelectLowController)
        return kResultOk;
    if (IsOnMessageThread())
        return LearnAndApplyMidiCC(controller, channel, inId, static_cast<float>(inValue));
    // The assignment tables, the takeover states, the target's value and the component
    // handler belong to the message thread, which may be busy for a long while: the
    // host's thread must not wait for it, so the value follows the ones before it
    // there. An assignment to a parameter that is gone is refused at once, from the
    // table the message thread publishes.
    const MidiAssignmentInfo info = GetAssignmentInfo(controller, channel, true);
    if (info.IsAssigned())
        GetParamInterface(static_cast<uint32_t>(info.mParamId));
    PostCall([controller, channel, inId, value = static_cast<float>(inValue)](BaseController& inController)
             { inController.LearnAndApplyMidiCC(controller, channel, inId, value); });
    return kResultOk;
}

tresult BaseController::LearnAndApplyMidiCC(int32_t inMidiCC, int32_t inChannel, uint32_t inHelperId, float inValue)
{
    LearnMidiCC(inMidiCC, inChannel);
    return ApplyMidiCCValue(inMidiCC, inChannel, inHelperId, inValue);
}

tresult BaseController::SelectBank(int32_t inChannel, double inValue)
{
    BREVONI_LOG_PLAIN("midi", CLog::kNotice,
                      " Midi message catch to select a bank " << 0 << " chan " << inChannel << " val " << inValue);
    const auto bank = static_cast<int32_t>(std::round(inValue * 127.0));
    if (mPresetManager == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    JuceBrevoniLib::IPresetBrowserController& browser = mPresetManager->GetPresetBrowserController();
    if (bank < 0 || bank >= browser.GetNbPlaylists())
        return kResultFalse;
    // The browser belongs to the message thread; the host may call from any other.
    PostCall([bank](BaseController& inController)
             {
                 if (inController.mPresetManager != nullptr)
                     inController.mPresetManager->GetPresetBrowserController().SetCurrentPlaylistIndex(bank);
             });
    return kResultOk;
}

tresult BaseController::ApplyMidiCCValue(int32_t inMidiCC, int32_t inChannel, uint32_t inHelperId, float inValue)
{
    const MidiAssignmentInfo info = GetAssignmentInfo(inMidiCC, inChannel, true);
    if (!info.IsAssigned())
    {
        BREVONI_LOG_PLAIN("midi", CLog::kInfo, " Param midi " << inHelperId << " not assigned");
        return kResultOk;
    }
    const auto target = static_cast<uint32_t>(info.mParamId);
    if (info.mParamId == mBrowsingParamIds[0][kBrowsePresetRow] || info.mParamId == mBrowsingParamIds[0][kBrowseFilterRow])
        if (auto* helper = dynamic_cast<VstParam*>(FindVstParam(inHelperId)))
            helper->setNormalized(0.5);
    float value = info.mMin + inValue * (info.mMax - info.mMin);
    if (info.mTakeover == kMidiTakeoverLegacyRelative)
        ComputeValueFromCC(inMidiCC, inChannel, kMidiTakeoverLegacyRelative, value, value);
    if (info.mRelative || info.mTakeover != kMidiTakeoverLegacyRelative)
    {
        bool isFloat = false;
        float current = CurrentFloat(GetParamInterface(target), isFloat);
        if (!isFloat)
            return kResultFalse;
        if (info.mRelative)
        {
            value = std::clamp(current + (inValue - kRelativeCentre) * (info.mMax - info.mMin),
                               std::min(info.mMin, info.mMax), std::max(info.mMin, info.mMax));
        }
        else
        {
            const bool apply = ComputeValueFromCC(inMidiCC, inChannel, info.mTakeover, value, current);
            // Widgets show where the controller stands even before it takes over.
            PostParamMessage(kMessageSetFromSource, kSourceMidiShown, target, ParamValue(value));
            if (!apply)
                return kResultOk;
            value = current;
        }
    }
    PostParamMessage(kMessageSetFromSource, kSourceMidiApplied, target, ParamValue(value));
    if (mOutputMidi.FindController(mOutputMidi.GetCurrentControllerName()).ShowsDisplayValues())
        PostCall([target, value](BaseController& inController)
                 { inController.ShowOnHardwareDisplay(static_cast<int32_t>(target), value); });
    return kResultOk;
}

// The panel's message area mirrors the display once the editor exists.
void BaseController::ShowOnHardwareDisplay(int32_t inParamId, float inValue)
{
    mHardwareDisplay.DisplayParameterValue(inParamId, inValue);
}

// ---------------------------------------------------------------- host MIDI mapping

tresult PLUGIN_API BaseController::getMidiControllerAssignment(int32 inBusIndex, int16 inChannel,
                                                               CtrlNumber inController, ParamID& outId)
{
    BREVONI_LOG_PLAIN("midi", CLog::kInfo, "BaseController::getMidiControllerAssignment : Move a midi controller");
    try
    {
        int32_t item = 0;
        if (!ChannelFilterAccepts(static_cast<int32_t>(kMidiChannelId), inChannel, &item))
        {
            BREVONI_LOG("midi", CLog::kWarning,
                        CLog::SourcePrefix(__FILE__, __LINE__, __PRETTY_FUNCTION__)
                            << "MidiChannel not enabled : received = " << inChannel
                            << " midichannel activated : " << item);
            return kResultFalse;
        }
        uint32_t linked = 0;
        if (inBusIndex == 0 &&
            mParamDescProxy.GetIndexFromSteinbergId(inController, linked) == InstrumentParamDesc::kResultOk)
            return RouteLinkedController(linked, inChannel, outId) ? kResultOk : kResultFalse;
        if (static_cast<uint16_t>(inController) >= ParamIds::kNbMidiControllers ||
            static_cast<uint16_t>(inChannel) >= ParamIds::kNbMidiChannels)
            return kResultFalse;
        outId = ParamIds::GetMidiCCHelperIndex(mParamDescProxy.GetFirstMIDICCHelperVstIndexOfSlot0(),
                                               static_cast<uint32_t>(inChannel), static_cast<uint32_t>(inController));
        return RefusedForPresetPlayer(inController, inChannel) ? kResultFalse : kResultOk;
    }
    catch (...)
    {
        CLog::GetInstance()->LogAssert("internal", "false", CLog::FileName(__FILE__), __LINE__);
        return kResultFalse;
    }
}

// Item 0 is "All"; item k listens to channel k - 1 only.
bool BaseController::ChannelFilterAccepts(int32_t inFilterParamId, int32_t inChannel, int32_t* outItem)
{
    *outItem = 0;
    BaseParameter* filter = FindParam(static_cast<uint32_t>(inFilterParamId));
    if (filter == nullptr)
        return true;
    const auto count = static_cast<int32_t>(filter->GetNbItems());
    bool isFloat = false;
    const float value = CurrentFloat(*filter, isFloat);
    if (count <= 0 || !isFloat)
        return true;
    *outItem = std::clamp(static_cast<int32_t>(std::trunc(static_cast<float>(count) * value)), 0, count - 1);
    return *outItem == 0 || *outItem - 1 == inChannel;
}

// A controller the instrument has a parameter for goes to it, or to its variant for
// the one slot that listens on the channel.
bool BaseController::RouteLinkedController(uint32_t inLinkedIndex, int16_t inChannel, uint32_t& outId)
{
    outId = inLinkedIndex;
    const int32_t slot1 = mTemplateParamIds[0][kSlot1MidiChannelRow];
    const int32_t slot2 = mTemplateParamIds[0][kSlot2MidiChannelRow];
    if (slot1 == kNoParamId || slot2 == kNoParamId)
        return true;
    int32_t item = 0;
    const bool first = ChannelFilterAccepts(slot1, inChannel, &item);
    const bool second = ChannelFilterAccepts(slot2, inChannel, &item);
    if (first && second)
        return true;
    if (!first && !second)
        return false;
    const std::string name = mParamDescProxy.GetDescriptorFromParamId(inLinkedIndex).mName;
    outId = static_cast<uint32_t>(ResolveSlot0Name((first ? "OnlySlot1_" : "OnlySlot2_") + name));
    return true;
}

bool BaseController::ShapesMidiMapping(uint32_t inParamId) const
{
    const auto id = static_cast<int32_t>(inParamId);
    return inParamId == kMidiChannelId || id == TemplateId(kSlot1MidiChannelRow) || id == TemplateId(kSlot2MidiChannelRow);
}

void BaseController::TellMidiMappingChanged()
{
    if (componentHandler != nullptr)
        componentHandler->restartComponent(kMidiCCAssignmentChanged);
    if (mVst2Effect != nullptr)
        mVst2Effect->MidiMappingChanged();
}

// The preset player leaves the controllers of its presets' own parameters to the
// presets, unless the user is assigning.
bool BaseController::RefusedForPresetPlayer(int32_t inMidiCC, int32_t inChannel)
{
    if (mPresetManager == nullptr)
        return false;
    const JuceBrevoniLib::PresetDataId& current = mPresetManager->GetCurrentPreset().mId;
    if (current.mInstrumentId != kPresetPlayerInstrument || current.mMode == 1)
        return false;
    const MidiAssignmentInfo info = GetAssignmentInfo(inMidiCC, inChannel, true);
    if (!info.IsAssigned() || ParamIds::GetSlot(static_cast<uint32_t>(info.mParamId)) != 0)
        return false;
    const ParamDescriptor& descriptor = mParamDescProxy.GetDescriptorFromParamId(static_cast<uint32_t>(info.mParamId));
    return !descriptor.mMappable && descriptor.mStorageFlags.test(ParamDescriptor::kSavedInPreset) &&
           !IsMidiAssignModeOn();
}

// ---------------------------------------------------------------- MIDI learn

void BaseController::SetLastSelectedParameterId(int32_t inParamId, bool inRemove, bool inSwitchMode,
                                                juce::Component* inOwner)
{
    auto id = static_cast<uint32_t>(inParamId);
    const ParamDescriptor* descriptor = &mParamDescProxy.GetDescriptorFromParamId(id);
    if (mMappingMgr.IsMapAssignModeOn() || mMappingMgr.IsMacroAssignModeOn())
    {
        BaseParameter* mapMode = GetInternalMandatoryParam(kMapAssignModeOnRow);
        if (mapMode != nullptr && mapMode->GetId() == id)
            return;
        if (descriptor->mMappable && !mMappingMgr.IsMacroAssignModeOn())
        {
            mMappingMgr.DumpMappingInfo(inParamId);
            const int32_t selected = mMappingMgr.SetSelectedMappingParam(inParamId, true);
            const int32_t target = mMappingMgr.SelectMappedParam(inParamId, selected);
            if (target != -1)
                PostParamMessage(kMessageSetAndNotify, kSourceInternal, kLearnTargetId,
                                 ParamValue(static_cast<float>(target)));
        }
        else if (!ParamIds::IsInternalParam(id) && descriptor->IsAutomatable())
        {
            mMappingMgr.AssignSelectedParam(inParamId);
        }
    }
    if (descriptor->mMappable)
    {
        std::vector<int32_t> targets;
        if (!mMappingMgr.GetAllMappedTargets(inParamId, targets) || targets.size() != 1)
            return;
        id = static_cast<uint32_t>(targets.front());
        descriptor = &mParamDescProxy.GetDescriptorFromParamId(id);
    }
    // Internal parameters are never MIDI-assignable: asked first, so that the refusal
    // is said.
    if (ParamIds::IsInternalParam(id))
    {
        BREVONI_LOG_PLAIN("midi", CLog::kError,
                          "SetLastSelectedParameterId::Framework does not allow to perform MIDI assignement on a "
                          "internal parameter "
                              << descriptor->mName);
        return;
    }
    if (!descriptor->mMidiAssignable)
        return;
    if (inSwitchMode && inRemove && IsMidiAssignModeOn())
        PostParamMessage(kMessageSetAndNotify, kSourceInternal, kMidiAssignModeId, ParamValue(0.0f));
    else if (inSwitchMode && !inRemove && !IsMidiAssignModeOn())
        PostParamMessage(kMessageSetAndNotify, kSourceInternal, kMidiAssignModeId, ParamValue(1.0f));
    if (!IsMidiAssignModeOn())
        return;
    FollowUserMIDIConfigs();
    if (inRemove)
    {
        SetMIDICCAssigned(static_cast<int32_t>(id), -1, -1, false);
        return;
    }
    PostParamMessage(kMessageSetAndNotify, kSourceInternal, kLearnTargetId, ParamValue(static_cast<float>(id)));
    if (!inSwitchMode)
        ShowMidiAssignDialog(static_cast<int32_t>(id), inOwner);
}

int32_t BaseController::MIDICCAssignmentParamChanged()
{
    BaseParameter* target = FindParam(kLearnTargetId);
    const ParamValue* value = target != nullptr ? target->GetValue() : nullptr;
    if (value == nullptr)
        return -1;
    if (value->IsFloat())
        return static_cast<int32_t>(value->GetFloat());
    const void* data = nullptr;
    int32_t size = 0;
    value->GetData(data, size);
    if (size == static_cast<int32_t>(sizeof(float)) && data != nullptr)
    {
        float number = 0.0f;
        std::memcpy(&number, data, sizeof(number));
        return static_cast<int32_t>(number);
    }
    if (size > 8)
        BREVONI_LOG_PLAIN("internal", CLog::kError, "type is wrong");
    BREVONI_LOG_PLAIN("midi", CLog::kDebug,
                      "MIDICCAssignmentParamChanged - current id selected has a size which is different of 4");
    return -1;
}

int32_t BaseController::GetAssignedParamId(int32_t inMidiCC, int32_t inChannel, bool inControllerSet)
{
    if (inMidiCC < 0 || inChannel < 0 || inMidiCC >= static_cast<int32_t>(ParamIds::kNbMidiControllers) ||
        inChannel >= static_cast<int32_t>(ParamIds::kNbMidiChannels))
        return -1;
    const MidiAssignmentConfig& config = GetCurrentMIDIConfig(inControllerSet);
    const MidiCCAssignment& cell =
        config.GetCell(inChannel * static_cast<int32_t>(ParamIds::kNbMidiControllers) + inMidiCC);
    return cell.HoldsParam() ? cell.mParamId : -1;
}

bool BaseController::AcceptsMidiLearn(int32_t, int32_t)
{
    return true;
}

// The moved controller goes to the learn target: whoever held it loses it, and the
// target gives up the controller it had.
void BaseController::LearnMidiCC(int32_t inMidiCC, int32_t inChannel)
{
    const int32_t target = MIDICCAssignmentParamChanged();
    if (target == -1 || !IsMidiAssignModeOn() || !AcceptsMidiLearn(inMidiCC, inChannel))
        return;
    int32_t heldController = -1;
    int32_t heldChannel = -1;
    GetCCAssignedToParam(target, heldController, heldChannel, false);
    if (heldController == inMidiCC && heldChannel == inChannel)
        return;
    const int32_t previous = GetAssignedParamId(inMidiCC, inChannel, false);
    if (previous != -1 && previous != target)
        SetMIDICCAssigned(previous, -1, -1, false);
    SetMIDICCAssigned(target, -1, -1, false);
    SetMIDICCAssigned(target, inMidiCC, inChannel, false);
}

// ---------------------------------------------------------------- assignment edits

void BaseController::SetMIDICCRelative(bool inRelative, int32_t inMidiCC, int32_t inChannel, bool inControllerSet)
{
    SwitchToCurrentlyUsedConfig(inControllerSet);
    MidiConfigManager::SetMIDICCRelative(inRelative, inMidiCC, inChannel, inControllerSet);
    NotifyMidiAssignmentChanged(inMidiCC, inChannel, inControllerSet);
    WriteUserMIDIConfigs();
}

void BaseController::SetMIDICCRange(float inMin, float inMax, int32_t inMidiCC, int32_t inChannel, bool inControllerSet)
{
    SwitchToCurrentlyUsedConfig(inControllerSet);
    MidiConfigManager::SetMIDICCRange(inMin, inMax, inMidiCC, inChannel, inControllerSet);
    NotifyMidiAssignmentChanged(inMidiCC, inChannel, inControllerSet);
    WriteUserMIDIConfigs();
}

bool BaseController::SetMIDICCAssigned(int32_t inParamId, int32_t inMidiCC, int32_t inChannel, bool inControllerSet)
{
    SwitchToCurrentlyUsedConfig(inControllerSet);
    if (!MidiConfigManager::SetMIDICCAssigned(inParamId, inMidiCC, inChannel, inControllerSet))
        return false;
    if (inMidiCC == -1)
        PostAssignmentRecord(MidiAssignmentChangeRecord::ForUnassignment(inParamId, inControllerSet));
    else
        NotifyMidiAssignmentChanged(inMidiCC, inChannel, inControllerSet);
    TellMidiMappingChanged();
    if (inMidiCC != -1)
        RefreshMidiAssignDialog(inParamId);
    WriteUserMIDIConfigs();
    return true;
}

void BaseController::WriteUserMIDIConfigs()
{
    const auto before = std::make_unique<MidiAssignmentConfig>(GetCurrentMIDIConfig(false));
    SyncUserMIDIConfigs();
    PostFollowedCells(*before);
}

void BaseController::FollowUserMIDIConfigs()
{
    if (HasUserMIDIConfigsFileChanged())
        WriteUserMIDIConfigs();
}

// What the file brought: a cell another instance freed loses its parameter here too,
// then the cells it bound are bound.
void BaseController::PostFollowedCells(const MidiAssignmentConfig& inBefore)
{
    const MidiAssignmentConfig& after = GetCurrentMIDIConfig(false);
    const auto controllers = static_cast<int32_t>(ParamIds::kNbMidiControllers);
    std::vector<int32_t> bound;
    for (int32_t index = 0; index < MidiAssignmentConfig::kNbAssignableControllers; ++index)
    {
        const MidiCCAssignment& was = inBefore.GetCell(index);
        const MidiCCAssignment& is = after.GetCell(index);
        if (MidiConfigMerge::SameCell(was, is))
            continue;
        if (was.HoldsParam() && !is.HoldsParam(was.mParamId))
            PostAssignmentRecord(MidiAssignmentChangeRecord::ForUnassignment(was.mParamId, false));
        if (is.HoldsParam())
            bound.push_back(index);
    }
    for (const int32_t index : bound)
        NotifyMidiAssignmentChanged(index % controllers, index / controllers, false);
    if (!bound.empty() && componentHandler != nullptr)
        componentHandler->restartComponent(kMidiCCAssignmentChanged);
}

void BaseController::ShowMidiAssignDialog(int32_t inParamId, juce::Component* inTarget)
{
    if (mPlugView != nullptr)
        mPlugView->ShowMidiAssignDialog(inParamId, inTarget);
}

void BaseController::RefreshMidiAssignDialog(int32_t inParamId)
{
    if (mPlugView != nullptr)
        mPlugView->RefreshMidiAssignDialog(inParamId);
}

void BaseController::NotifyMidiAssignmentChanged(int32_t inMidiCC, int32_t inChannel, bool inControllerSet)
{
    MidiAssignmentChangeRecord record;
    record.mController = inMidiCC;
    record.mChannel = inChannel;
    record.mControllerSet = inControllerSet ? 1 : 0;
    if (inMidiCC >= 0 && inChannel >= 0 && inMidiCC < static_cast<int32_t>(ParamIds::kNbMidiControllers) &&
        inChannel < static_cast<int32_t>(ParamIds::kNbMidiChannels))
    {
        const MidiCCAssignment& cell = GetCurrentMIDIConfig(inControllerSet)
                                           .GetCell(inChannel * static_cast<int32_t>(ParamIds::kNbMidiControllers) + inMidiCC);
        if (cell.mAssigned)
            record = MidiAssignmentChangeRecord::ForCell(inMidiCC, inChannel, cell, inControllerSet);
    }
    PostAssignmentRecord(record);
}

void BaseController::PostAssignmentRecord(const MidiAssignmentChangeRecord& inRecord)
{
    ParamValue value;
    value.SetData(&inRecord, sizeof(inRecord));
    PostParamMessage(kMessageSetFromSource, kSourceInternal, kMidiAssignmentChangedId, value);
}
} // namespace Brevoni::WrapperLib
