#include "GUI/VozedGuiParamController.h"

#include "DeclarativeUI/smart/BoundValueWatch.h"
#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/smart/MidiAssignable.h"
#include "MidiAssignment/IMidiAssignmentManager.h"
#include "Params/BaseParameter.h"
#include "Params/IParamManager.h"
#include "Params/ParamDescriptor.h"
#include "Params/ParamIds.h"
#include "Params/ParamMappingMgr.h"
#include "Params/IParametersModifier.h"

#include "basictools/CLog.h"
#include "basictools/StringTools.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <cstring>
#include <iomanip>
#include <sstream>
#include <stdexcept>

namespace Brevoni::WrapperLib
{
namespace
{
constexpr const char* kChannel = "gui";
// The three leading fields of an assignment change: parameter, controller, channel.
constexpr int32_t kAssignmentFieldsSize = 3 * static_cast<int32_t>(sizeof(int32_t));
constexpr int32_t kAssignmentRecordSize = 24;

// Learn targets travel as floats, or as the four bytes of one.
float FloatOf(const ParamValue* inValue)
{
    if (inValue == nullptr)
        return 0.0f;
    if (inValue->IsFloat())
        return inValue->GetFloat();
    const void* data = nullptr;
    int32_t size = 0;
    inValue->GetData(data, size);
    float value = 0.0f;
    if (data != nullptr && size == static_cast<int32_t>(sizeof(float)))
        std::memcpy(&value, data, sizeof(float));
    return value;
}

std::string WithUnit(const std::string& inText, const std::string& inUnit)
{
    return inUnit.empty() ? inText : inText + " " + inUnit;
}

std::string Fixed(float inValue, int inPrecision, const char* inUnitWord)
{
    std::ostringstream text;
    text << std::fixed << std::setprecision(inPrecision) << inValue << ' ' << inUnitWord;
    return text.str();
}

bool StartsWith(const std::string& inText, const char* inPrefix)
{
    return inText.rfind(inPrefix, 0) == 0;
}
} // namespace

VozedGuiParamController::VozedGuiParamController(IParamManager& ioManager, uint32_t inParamId,
                                                 juce::Component* inOwner,
                                                 JuceBrevoniLib::DeclarativeUI::IViewControlled* inView,
                                                 const ParamDescriptor& inDescriptor, ParamMappingMgr* inMappingMgr)
    : GuiParamController(ioManager, inParamId, inOwner), mView(inView), mDescriptor(&inDescriptor),
      mMappingMgr(inMappingMgr)
{
    try
    {
        ListenToLearnParams();
    }
    catch (...)
    {
        // The destructor does not run for a controller that was never made.
        StopListeningToLearnParams();
        throw;
    }
}

VozedGuiParamController::~VozedGuiParamController()
{
    StopListeningToLearnParams();
}

void VozedGuiParamController::ListenToLearnParams()
{
    const bool midiAssignable = mDescriptor->mMidiAssignable;
    const bool mapAssignable = mDescriptor->mMappable || mDescriptor->IsAutomatable();
    if (midiAssignable || mapAssignable)
        ListenTo(mManager->GetParamInterface(kLearnTargetId));
    if (midiAssignable)
    {
        ListenTo(mManager->GetParamInterface(kAssignmentChangedId));
        ListenTo(mManager->GetParamInterface(kMidiAssignModeId));
    }
    if (!mapAssignable)
        return;
    for (const uint32_t row : {kMapAssignModeOnRow, kMacroAssignIndexRow, kCurrentMapAssignTargetRow})
        if (BaseParameter* param = mManager->GetInternalMandatoryParam(row))
            ListenTo(*param);
}

void VozedGuiParamController::ListenTo(BaseParameter& ioParam)
{
    ioParam.AddListener(this);
    mLearnParamIds.push_back(ioParam.GetId());
}

void VozedGuiParamController::StopListeningToLearnParams()
{
    for (const uint32_t id : mLearnParamIds)
        mManager->RemoveParamListener(id, this);
    mLearnParamIds.clear();
}

void VozedGuiParamController::Rebind(uint32_t inNewParamId, const ParamDescriptor& inDescriptor)
{
    mDescriptor = &inDescriptor;
    MoveRegistration(inNewParamId);
}

// Notifications

VozedGuiParamController::MappedTarget VozedGuiParamController::FindMappedTarget() const
{
    MappedTarget target;
    if (mMappingMgr == nullptr || !mDescriptor->mMappable)
        return target;
    const auto& mappables = mMappingMgr->GetMappables();
    const auto found = mappables.find(static_cast<int32_t>(mParamId));
    if (found == mappables.end() || found->second.mNbMapping > 1)
        return target;
    target.mMapped = mMappingMgr->GetMappedTargetOf(static_cast<int32_t>(mParamId), target.mId, 0);
    return target;
}

JuceBrevoniLib::MidiAssignable* VozedGuiParamController::FindOverlay() const
{
    if (mView == nullptr || mView->GetEntryCount() == 0)
        return nullptr;
    const int32_t count = static_cast<int32_t>(mView->GetEntryCount());
    for (int32_t index = 0; index < count; ++index)
        if (mView->GetParamIdFromIdx(index) == mParamId)
            return &mView->GetOverlay(static_cast<size_t>(index));
    return &mView->GetOverlay(0);
}

int32_t VozedGuiParamController::GetSelectedParamId() const
{
    const JuceBrevoniLib::DeclarativeUI::IParameterController* selected
        = mView != nullptr ? mView->GetMacroController() : nullptr;
    return selected != nullptr ? static_cast<int32_t>(selected->GetParamId()) : -1;
}

float VozedGuiParamController::MandatoryValue(BaseParameter* inParam)
{
    return inParam != nullptr ? FloatOf(inParam->GetValue()) : 0.0f;
}

void VozedGuiParamController::ParamChangedNotification(uint32_t inParamId, const ParamValue* inValue,
                                                       int32_t inChangeSource)
{
    JuceBrevoniLib::MidiAssignable* overlay = FindOverlay();
    if (inChangeSource != kSourceMidiShown && overlay != nullptr)
        HandleLearnParams(inParamId, inValue, *overlay);
    if (inChangeSource == kSourceMidiApplied && static_cast<int32_t>(inParamId) == GetSelectedParamId())
        CopyToActiveEntries(inValue);
    GuiParamController::ParamChangedNotification(inParamId, inValue, inChangeSource);
}

void VozedGuiParamController::HandleLearnParams(uint32_t inParamId, const ParamValue* inValue,
                                                JuceBrevoniLib::MidiAssignable& ioOverlay)
{
    BaseParameter* mapMode = mManager->GetInternalMandatoryParam(kMapAssignModeOnRow);
    BaseParameter* macroIndex = mManager->GetInternalMandatoryParam(kMacroAssignIndexRow);
    BaseParameter* mapTarget = mManager->GetInternalMandatoryParam(kCurrentMapAssignTargetRow);
    const auto isParam = [inParamId](const BaseParameter* inParam) {
        return inParam != nullptr && inParam->GetId() == inParamId;
    };
    const float value = FloatOf(inValue);
    if (inParamId == kMidiAssignModeId)
    {
        if (ioOverlay.IsMidiAssignable())
        {
            ioOverlay.SetLearnVisible(value > 0.0f);
            ioOverlay.RepaintComponent();
        }
    }
    else if (inParamId == kLearnTargetId)
        OnLearnTargetChanged(value, ioOverlay);
    else if (inParamId == kAssignmentChangedId)
        OnAssignmentChanged(inValue, ioOverlay);
    else if (isParam(mapTarget))
    {
        if (ioOverlay.IsAutomatable())
            ioOverlay.SetMapTarget(static_cast<int32_t>(value) == static_cast<int32_t>(mParamId));
        ioOverlay.RepaintComponent();
    }
    else if (isParam(mapMode))
    {
        const MappedTarget mapped = FindMappedTarget();
        if (ioOverlay.IsMappable() || ioOverlay.IsAutomatable())
            ioOverlay.SetMapAssignMode(
                value > 0.0f && !(mapped.mMapped && mMappingMgr->IsMappedToMacro(static_cast<int32_t>(mParamId))));
        ioOverlay.RepaintComponent();
    }
    else if (isParam(macroIndex))
    {
        if (ioOverlay.IsAutomatable())
        {
            ioOverlay.SetMacroAssign(value > 0.0f);
            ioOverlay.SetMapHighlight(value > 0.0f);
        }
        ioOverlay.RepaintComponent();
    }
}

void VozedGuiParamController::OnLearnTargetChanged(float inValue, JuceBrevoniLib::MidiAssignable& ioOverlay)
{
    const auto target = static_cast<int32_t>(inValue);
    const auto self = static_cast<int32_t>(mParamId);
    const bool mapAssigning = MandatoryValue(mManager->GetInternalMandatoryParam(kMapAssignModeOnRow)) > 0.0f
                              || MandatoryValue(mManager->GetInternalMandatoryParam(kMacroAssignIndexRow)) > 0.0f;
    if (!mapAssigning)
    {
        ioOverlay.SetSelected(target == self);
        return;
    }
    const MappedTarget mapped = FindMappedTarget();
    // A parameter that drives a non-mappable target stays unselected while the
    // assignment works on another parameter.
    const bool lockedOut = mapped.mMapped && mMappingMgr->IsMappedToNonMappable(self)
                           && mMappingMgr->GetSelectedMappingParam() != self;
    ioOverlay.SetSelected(mapped.mMapped && target == mapped.mId && !lockedOut);
    if (ioOverlay.IsAutomatable())
    {
        ioOverlay.SetMapHighlight(target != -1);
        ioOverlay.RepaintComponent();
    }
}

void VozedGuiParamController::OnAssignmentChanged(const ParamValue* inValue, JuceBrevoniLib::MidiAssignable& ioOverlay)
{
    const void* data = nullptr;
    int32_t size = 0;
    if (inValue != nullptr && inValue->IsData())
        inValue->GetData(data, size);
    if (size != kAssignmentRecordSize)
        BREVONI_LOG(kChannel, CLog::kError,
                    "ParamIdMidiAssignmentChanged data value size is wrong for param :"
                        << kAssignmentChangedId << ", is " << size << " should be :" << kAssignmentRecordSize);
    // Only the three leading fields are read; a shorter block does not have them.
    if (data == nullptr || size < kAssignmentFieldsSize)
        return;
    int32_t fields[3] = {0, 0, 0};
    std::memcpy(fields, data, sizeof(fields));
    const auto self = static_cast<int32_t>(mParamId);
    const int32_t changed = fields[0] == -1 ? self : fields[0];
    const MappedTarget mapped = FindMappedTarget();
    if (changed != self && changed != GetSelectedParamId() && !(mapped.mMapped && changed == mapped.mId))
        return;
    ioOverlay.UpdateCCLabel(fields[1], fields[2]);
    // The ghost position belonged to the controller that was assigned before.
    mView->ParamChangedWithValue(mParamId, -1.0f);
}

void VozedGuiParamController::CopyToActiveEntries(const ParamValue* inValue)
{
    if (inValue == nullptr)
        return;
    const ParamValue copy(*inValue);
    const int32_t count = static_cast<int32_t>(mView->GetEntryCount());
    for (int32_t index = 0; index < count; ++index)
        if (mView->IsParameterActive(index))
            mManager->SetParamFromX(kSourceInternal, mView->GetParamIdFromIdx(index), copy);
}

void VozedGuiParamController::OnParamChanged(const ParamValue*)
{
    ShowValueInView();
}

// The widget shows the parameter's value again, and a help that follows the widget
// hears of it.
void VozedGuiParamController::ShowValueInView()
{
    if (mView == nullptr)
        return;
    mView->ParamChanged(mParamId);
    JuceBrevoniLib::DeclarativeUI::BoundValueWatch::Changed(*mView);
}

void VozedGuiParamController::OnParamValue(const ParamValue* inValue)
{
    if (mView == nullptr || inValue == nullptr || !inValue->IsFloat())
        return;
    mView->ParamChangedWithValue(mParamId, inValue->GetFloat());
    JuceBrevoniLib::DeclarativeUI::BoundValueWatch::Changed(*mView);
}

// Questions

BaseParameter& VozedGuiParamController::Param() const
{
    return mManager->GetParamInterface(mParamId);
}

float VozedGuiParamController::GetValue() const
{
    return Param().GetValue()->GetFloat();
}

JuceBrevoniLib::DeclarativeUI::ParamDataRef VozedGuiParamController::GetDataValue() const
{
    const void* data = nullptr;
    int32_t size = 0;
    Param().GetValue()->GetData(data, size);
    return {static_cast<const uint8_t*>(data), size};
}

std::string VozedGuiParamController::GetDataValueAsString() const
{
    const JuceBrevoniLib::DeclarativeUI::ParamDataRef bytes = GetDataValue();
    if (bytes.mData == nullptr || bytes.mSize <= 0)
        return {};
    const auto* begin = reinterpret_cast<const char*>(bytes.mData);
    return std::string(begin, strnlen(begin, static_cast<size_t>(bytes.mSize)));
}

bool VozedGuiParamController::HasName() const
{
    return !mDescriptor->mName.empty();
}

bool VozedGuiParamController::IsDiscrete() const
{
    return mDescriptor->mIsDiscrete;
}

int32_t VozedGuiParamController::GetItemCount() const
{
    return static_cast<int32_t>(mDescriptor->mItemNames.size());
}

int32_t VozedGuiParamController::GetDiscreteIndex() const
{
    return NormalizedToDiscreteIndex(GetValue(), GetItemCount());
}

bool VozedGuiParamController::IsResetable() const
{
    return mDescriptor->mResetable;
}

float VozedGuiParamController::GetDefaultNormalizedValue() const
{
    return Param().GetNormalizedValue();
}

float VozedGuiParamController::GetResetValue() const
{
    return mDescriptor->mHasResetValue ? mDescriptor->mResetValueNorm : GetDefaultNormalizedValue();
}

int32_t VozedGuiParamController::GetEngineParamIndex() const
{
    return mDescriptor->mEngineParamIndex;
}

int32_t VozedGuiParamController::GetSteinbergId() const
{
    const InstrumentParamDescProxy& descriptors = mManager->GetParametersModifier().mParamDescProxy;
    const uint32_t slot = ParamIds::GetSlot(mParamId);
    int32_t steinbergId = -1;
    if (ParamIds::IsInternalParam(mParamId) || !descriptors.HasInstrument(slot)
        || descriptors.GetInstrumentParamDesc(slot).GetSteinbergIdFromIndex(ParamIds::GetIndex(mParamId), steinbergId)
               != 0)
        return -1;
    return steinbergId;
}

std::string VozedGuiParamController::GetDescriptorName() const
{
    return mDescriptor->mName;
}

std::string VozedGuiParamController::GetParamName() const
{
    return Param().GetName();
}

std::string VozedGuiParamController::GetDescriptionText() const
{
    return mDescriptor->mTextDesc;
}

std::string VozedGuiParamController::GetUnit() const
{
    return mDescriptor->mUnit;
}

std::vector<std::string> VozedGuiParamController::GetItemNames() const
{
    return mDescriptor->mItemNames;
}

const MappingTools::Mapping& VozedGuiParamController::GetMapping() const
{
    return mDescriptor->mMapping;
}

bool VozedGuiParamController::IsMidiAssignable() const
{
    return mDescriptor->mMidiAssignable;
}

bool VozedGuiParamController::IsMappable() const
{
    return mDescriptor->mMappable;
}

bool VozedGuiParamController::IsAutomatable() const
{
    return mDescriptor->IsAutomatable();
}

bool VozedGuiParamController::IsPersistent() const
{
    const auto& flags = mDescriptor->mStorageFlags;
    return !flags.test(ParamDescriptor::kDoesNotModifyPreset) || flags.test(ParamDescriptor::kSavedInHostState)
           || flags.test(ParamDescriptor::kSavedInPreset);
}

bool VozedGuiParamController::IsBypass() const
{
    return (mDescriptor->mVstFlags & ParamDescriptor::kVstBypass) != 0;
}

bool VozedGuiParamController::IsDataParam() const
{
    return mDescriptor->mDefaultValue.IsData();
}

bool VozedGuiParamController::IsSelectedForMidiLearn() const
{
    const IMidiAssignmentManager* assignments = mManager->GetMidiAssignmentManager();
    return assignments != nullptr && assignments->IsMidiAssignModeOn()
           && mManager->MIDICCAssignmentParamChanged() == static_cast<int32_t>(mParamId);
}

std::string VozedGuiParamController::GetValueText() const
{
    const int32_t count = GetItemCount();
    const int32_t index = GetDiscreteIndex();
    const std::string& unit = mDescriptor->mUnit;
    if (index < count)
        return WithUnit(mDescriptor->mItemNames[static_cast<size_t>(index)], unit);
    const std::string engine = Param().GetEngineText(GetValue());
    if (!engine.empty())
        return engine;
    if (mView == nullptr)
        return {};
    if (StartsWith(unit, "s-ms") || StartsWith(unit, "ms-s"))
    {
        try
        {
            return FormatTimeText(unit);
        }
        catch (const std::logic_error& inError)
        {
            // Painting goes on with the text as the widget gives it.
            BREVONI_LOG(kChannel, CLog::kError,
                        "GetValueText of " << mDescriptor->mName << " with unit " << unit << ": " << inError.what());
            return mView->GetValueString(mParamId);
        }
    }
    return WithUnit(mView->GetValueString(mParamId), unit);
}

void VozedGuiParamController::KeepEngineText(const std::string& inText)
{
    Param().KeepEngineText(GetValue(), inText);
}

// Throws std::invalid_argument or std::out_of_range for a value text that is no
// number and a precision that is no digit.
std::string VozedGuiParamController::FormatTimeText(const std::string& inUnit) const
{
    int precision = 3;
    if (inUnit.size() >= 11 && inUnit.compare(5, 5, "prec-") == 0)
        precision = std::stoi(inUnit.substr(10, 1));
    const float value = std::stof(mView->GetValueString(mParamId));
    if (StartsWith(inUnit, "s-ms"))
        return value >= 1.0f ? Fixed(value, precision, "s") : Fixed(value * 1000.0f, 0, "ms");
    return value >= 1000.0f ? Fixed(value * 0.001f, precision, "s") : Fixed(value, 0, "ms");
}

// Writes

void VozedGuiParamController::BeginGesture()
{
    mManager->BeginEdit(mSourceId, mParamId);
    mManager->NotifyEditorGestureBegin(mParamId, mOwner);
}

void VozedGuiParamController::EndGesture()
{
    mManager->EndEdit(mSourceId, mParamId);
    mManager->NotifyEditorGestureEnd(mParamId, mOwner);
}

bool VozedGuiParamController::SelectForMidiLearn(bool inUnassign, bool inSwitchMode)
{
    const int32_t selected = GetSelectedParamId();
    mManager->SetLastSelectedParameterId(selected != -1 ? selected : static_cast<int32_t>(mParamId), inUnassign,
                                         inSwitchMode, mOwner);
    // A widget of a parameter that no controller can drive (the learn switch itself)
    // keeps working while learning.
    const IMidiAssignmentManager* assignments = mManager->GetMidiAssignmentManager();
    if (assignments != nullptr && assignments->IsMidiAssignModeOn() && mDescriptor->mMidiAssignable)
        return true;
    return mDescriptor->mMappable
           && (MandatoryValue(mManager->GetInternalMandatoryParam(kMapAssignModeOnRow)) > 0.0f
               || MandatoryValue(mManager->GetInternalMandatoryParam(kMacroAssignIndexRow)) > 0.0f);
}

void VozedGuiParamController::SetNormalizedValue(float inValue, bool inNotify)
{
    BREVONI_LOG(kChannel, CLog::kInfo,
                "Gui change to " << inValue << " - update value for parameter " << GetDescriptorName()
                                 << " id:" << mParamId);
    mManager->SetParamFromX(mSourceId, mParamId, ParamValue(inValue));
    if (!inNotify)
        return;
    mManager->NotifyEditorValueSet(mParamId, mOwner);
    ShowValueInView();
}

void VozedGuiParamController::SetDataValue(const void* inData, std::size_t inSize, bool inNotify)
{
    ParamValue value;
    value.SetData(inData, inSize);
    mManager->SetParamFromX(mSourceId, mParamId, value);
    if (!inNotify)
        return;
    mManager->NotifyEditorValueSet(mParamId, mOwner);
    ShowValueInView();
}
} // namespace Brevoni::WrapperLib
