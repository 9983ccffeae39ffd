#include "Params/IParametersModifier.h"

#include "Params/InstrumentParamDescArray.h"
#include "basictools/CLog.h"

#include <cstring>
#include <string_view>

namespace Brevoni::WrapperLib
{
namespace
{
constexpr uint32_t kSlot0 = 0;
constexpr int32_t kFloatByteSize = static_cast<int32_t>(sizeof(float));

// nullptr marks a reserved row: no name is looked up and the row stays empty.
constexpr std::array<const char*, IParametersModifier::kNbTemplateParams> kTemplateNames = {
    "KeyboardNote1",
    "NoteColor1",
    "SlotChoice1",
    "ControllerTabSelect1",
    "PresetLoading",
    "BuildNumber",
    "PresetMode",
    "EngineLoading",
    "StateSynchronisation",
    nullptr,
    "GUI Size",
    "Anti-aliasing",
    "FrameLimiter",
    "Mono",
    "MapAssignModeOn",
    "MapControllerTab",
    "MapFilterMode",
    "Macro Edited",
    "MacroAssignIndex",
    "CurrentMapAssignTargetParamId",
    "FirstPlayableNote",
    "MIDITakeOverMode",
    "MIDIAccelerationMode",
    "Split Mode",
    "Split Point",
    "Bass On/Off",
    "Grey Keys",
    "Lower Split",
    "Upper Split",
    "MIDI Mode",
    "Slot1_LowNote",
    "Slot1_HighNote",
    "Slot1_MidiChannel",
    "Slot1_Transpose",
    "Slot1_TransposeOctave",
    "Slot2_LowNote",
    "Slot2_HighNote",
    "Slot2_MidiChannel",
    "Slot2_Transpose",
    "Slot2_TransposeOctave",
};

constexpr std::array<const char*, IParametersModifier::kNbBrowsingParams> kBrowsingNames = {
    "VST_ProgramChange",
    "VST_PresetLoading",
    "Select Preset Timeout",
    "Browse Preset",
    "Validate Preset",
    "Browse Filter",
    "Validate Filter",
    "Select Multi Filter",
    "Clear Filters",
    "Active Filter Preset",
    "Active Filter Category",
    "SendValuesToMIDIController",
    "Previous Preset",
    "Next Preset",
    "Oct Minus",
    "Oct Plus",
    "Select TactalSeries2 Filter",
};

constexpr std::array<const char*, IParametersModifier::kNbHardwareParams> kHardwareNames = {
    "__Mapped__0",
    "__HW_Mapped__0",
    "MIDI Controller",
    "MidiControllerName",
    "Hardware Display",
    nullptr,
    "Hardware TactalSeries2 Filter Display",
    "ShowLegacy",
    "GUI Visible",
};

constexpr std::array<const char*, IParametersModifier::kNbMidiControllerParams> kMidiControllerNames = {
    "VST3_PitchBend",
    "VST3_AfterTouch",
    "VST3_CtrlSustainOnOff",
    "VST3_CtrlSustenutoOnOff",
    "VST3_CtrlSoftPedalOnOff",
    "VST3_CtrlExpression",
    "VST3_CtrlModWheel",
    "VST3_CtrlBreath",
    "VST3_CtrlAllNotesOff",
    "VST3_CtrlAllSoundsOff",
    "VST3_CtrlOmniModeOff",
    "VST3_CtrlOmniModeOn",
    "VST3_CtrlPolyModeOnOff",
    "VST3_CtrlPolyModeOn",
};

constexpr std::string_view kOnlySlotPrefixes[] = {"OnlySlot1_", "OnlySlot2_"};
constexpr const char* kPanicName = "Panic";

template <size_t Size>
void FillRows(std::array<std::array<int32_t, Size>, IParametersModifier::kNbSlots>& outRows)
{
    for (auto& row : outRows)
        row.fill(IParametersModifier::kNoParamId);
}

// The row of inName in the controller table, or -1.
int FindMidiControllerRow(std::string_view inName)
{
    for (size_t row = 0; row < kMidiControllerNames.size(); ++row)
    {
        if (inName == kMidiControllerNames[row])
            return static_cast<int>(row);
    }
    return -1;
}

int32_t MakeId(unsigned inSlot, uint32_t inIndex)
{
    return static_cast<int32_t>(ParamIds::MakeParamId(inSlot, ParamIds::WithoutInternalFlag(inIndex),
                                                      ParamIds::IsInternalParam(inIndex)));
}

template <size_t Size>
bool ReadRow(const std::array<std::array<int32_t, Size>, IParametersModifier::kNbSlots>& inRows, unsigned inRow,
             int32_t* outId, unsigned inSlot)
{
    if (inSlot >= IParametersModifier::kNbSlots || inRow >= Size || outId == nullptr)
        return false;
    *outId = inRows[inSlot][inRow];
    return *outId != IParametersModifier::kNoParamId;
}
} // namespace

IParametersModifier::IParametersModifier()
{
    FillRows(mTemplateParamIds);
    FillRows(mBrowsingParamIds);
    FillRows(mHardwareParamIds);
    FillRows(mMidiControllerParamIds);
    FillRows(mSlotTransferSwitchIds);
    mPanicParamIds.fill(kNoParamId);
    InstrumentParamDescArray::GetInstance()->EnsureInstrumentCount(1);
    mParamDescProxy.SetInstrumentIndexForSlot(kSlot0, 0);
}

IParametersModifier::~IParametersModifier() = default;

void IParametersModifier::SetFloatValue(int32_t inId, float inValue)
{
    if (ParamIds::IsInternalParam(static_cast<uint32_t>(inId)))
        SetInternalValue(inId, kFloatByteSize, &inValue, kSourceInternal);
    else
        SetVstValue(inId, inValue, kSourceInternal);
}

float IParametersModifier::GetFloatValue(int32_t inId)
{
    if (!ParamIds::IsInternalParam(static_cast<uint32_t>(inId)))
        return GetVstValue(inId);
    int32_t size = 0;
    const void* data = nullptr;
    GetInternalValue(inId, &size, &data);
    if (size != kFloatByteSize || data == nullptr)
        return -1.0f;
    float value = 0.0f;
    std::memcpy(&value, data, sizeof(value));
    return value;
}

int32_t IParametersModifier::FindParamId(unsigned inSlot, const std::string& inName) const
{
    uint32_t index = 0;
    if (!mParamDescProxy.GetDescriptorIndexFromName(inSlot, inName, index))
        return kNoParamId;
    const int32_t id = MakeId(inSlot, index);
    uint32_t slot = 0;
    if (!mParamDescProxy.GetSlotIdFromParamId(static_cast<uint32_t>(id), slot) || slot != inSlot)
        return kNoParamId;
    return id;
}

template <size_t Size>
void IParametersModifier::LookUpNames(unsigned inSlot, const std::array<const char*, Size>& inNames,
                                      std::array<int32_t, Size>& outIds) const
{
    for (size_t row = 0; row < Size; ++row)
        outIds[row] = inNames[row] != nullptr ? FindParamId(inSlot, inNames[row]) : kNoParamId;
}

void IParametersModifier::InitKnownParamIds(unsigned inSlot)
{
    if (inSlot >= kNbSlots)
        return;
    mTemplateParamIds[inSlot].fill(kNoParamId);
    mBrowsingParamIds[inSlot].fill(kNoParamId);
    mHardwareParamIds[inSlot].fill(kNoParamId);
    mPanicParamIds[inSlot] = kNoParamId;
    if (inSlot == kSlot0)
    {
        for (auto& row : mSlotTransferSwitchIds)
            row.fill(kNoParamId);
    }
    if (!mParamDescProxy.HasInstrument(inSlot))
        return;

    LookUpNames(inSlot, kTemplateNames, mTemplateParamIds[inSlot]);
    LookUpNames(inSlot, kBrowsingNames, mBrowsingParamIds[inSlot]);
    LookUpNames(inSlot, kHardwareNames, mHardwareParamIds[inSlot]);
    mPanicParamIds[inSlot] = FindParamId(inSlot, kPanicName);
    if (inSlot != kSlot0)
        return;
    for (unsigned target = 1; target < kNbSlots; ++target)
    {
        for (size_t row = 0; row < kNbMidiControllerParams; ++row)
        {
            const std::string name =
                "SlotTransfer" + std::to_string(target) + "_" + std::string(kMidiControllerNames[row]);
            mSlotTransferSwitchIds[target][row] = FindParamId(kSlot0, name);
        }
    }
}

bool IParametersModifier::GetTemplateParamId(unsigned inRow, int32_t* outId, unsigned inSlot) const
{
    return ReadRow(mTemplateParamIds, inRow, outId, inSlot);
}

bool IParametersModifier::GetBrowsingParamId(unsigned inRow, int32_t* outId, unsigned inSlot) const
{
    return ReadRow(mBrowsingParamIds, inRow, outId, inSlot);
}

bool IParametersModifier::GetHardwareParamId(unsigned inRow, int32_t* outId, unsigned inSlot) const
{
    return ReadRow(mHardwareParamIds, inRow, outId, inSlot);
}

int32_t IParametersModifier::GetMidiControllerParamId(unsigned inRow, unsigned inSlot) const
{
    if (inSlot >= kNbSlots || inRow >= kNbMidiControllerParams)
        return kNoParamId;
    return mMidiControllerParamIds[inSlot][inRow];
}

void IParametersModifier::InitMidiControllerParamIds(unsigned inSlot, const AssignedParamOfCell& inAssignedParam,
                                                     int32_t inNbCells)
{
    if (inSlot == kSlot0 || inSlot >= kNbSlots)
        return;
    for (unsigned row = 0; row < kNbMidiControllerParams; ++row)
    {
        mMidiControllerParamIds[inSlot][row] = kNoParamId;
        const int32_t ownId = FindParamId(inSlot, kMidiControllerNames[row]);
        mMidiControllerParamIds[inSlot][row] =
            ownId != kNoParamId ? ownId : FindAssignedParamId(inSlot, row, inAssignedParam, inNbCells);
    }
}

int32_t IParametersModifier::FindAssignedParamId(unsigned inSlot, unsigned inRow,
                                                 const AssignedParamOfCell& inAssignedParam, int32_t inNbCells) const
{
    uint32_t slot0Index = 0;
    if (!mParamDescProxy.GetDescriptorIndexFromName(kSlot0, kMidiControllerNames[inRow], slot0Index))
        return kNoParamId;
    // The controller parameters' VST3 ids are their assignment cells
    // (channel * 130 + controller).
    int32_t cell = -1;
    if (mParamDescProxy.GetInstrumentParamDesc(kSlot0).GetSteinbergIdFromIndex(slot0Index, cell) !=
            InstrumentParamDesc::kResultOk ||
        cell < 0 || cell >= inNbCells)
        return kNoParamId;
    const int32_t param = inAssignedParam(cell);
    if (param < 0 || static_cast<size_t>(param) >= mParamDescProxy.GetNbVstParams(inSlot))
        return kNoParamId;
    return MakeId(inSlot, static_cast<uint32_t>(param));
}

namespace
{
template <size_t Size>
std::string RowName(const std::array<const char*, Size>& inNames, unsigned inRow)
{
    return inRow < Size && inNames[inRow] != nullptr ? std::string(inNames[inRow]) : std::string();
}
} // namespace

std::string IParametersModifier::GetBrowsingParamName(unsigned inRow)
{
    return RowName(kBrowsingNames, inRow);
}

std::string IParametersModifier::GetHardwareParamName(unsigned inRow)
{
    return RowName(kHardwareNames, inRow);
}

void IParametersModifier::GetSlotTransferTargets(int32_t inId, std::vector<int32_t>& outTargets)
{
    outTargets.clear();
    uint32_t slot = 0;
    if (!mParamDescProxy.GetSlotIdFromParamId(static_cast<uint32_t>(inId), slot) || slot != kSlot0)
        return;
    const std::string& name = mParamDescProxy.GetDescriptorFromParamId(static_cast<uint32_t>(inId)).mName;

    const bool isPanic = name == kPanicName;
    unsigned onlyTarget = 0;
    int row = FindMidiControllerRow(name);
    for (unsigned prefix = 0; row < 0 && !isPanic && prefix < std::size(kOnlySlotPrefixes); ++prefix)
    {
        const std::string_view prefixText = kOnlySlotPrefixes[prefix];
        if (std::string_view(name).substr(0, prefixText.size()) != prefixText)
            continue;
        row = FindMidiControllerRow(std::string_view(name).substr(prefixText.size()));
        onlyTarget = prefix + 1;
    }
    if (row < 0 && !isPanic)
        return;

    for (unsigned target = 1; target < kNbSlots; ++target)
    {
        if ((onlyTarget != 0 && target != onlyTarget) || !mParamDescProxy.HasInstrument(target))
            continue;
        if (isPanic)
        {
            if (mPanicParamIds[target] != kNoParamId)
                outTargets.push_back(mPanicParamIds[target]);
            continue;
        }
        const int32_t switchId = mSlotTransferSwitchIds[target][static_cast<size_t>(row)];
        if (switchId != kNoParamId && GetFloatValue(switchId) == 0.0f)
            continue;
        const int32_t targetId = mMidiControllerParamIds[target][static_cast<size_t>(row)];
        if (targetId != kNoParamId)
            outTargets.push_back(targetId);
    }
}

bool IParametersModifier::GetDataValueAsString(int32_t inId, std::string& outText)
{
    int32_t size = 0;
    const void* data = nullptr;
    GetInternalValue(inId, &size, &data);
    if (data == nullptr || size < 0)
        return false;
    outText.assign(static_cast<const char*>(data), static_cast<size_t>(size));
    return true;
}

float StateSyncStepValue(int inStep)
{
    switch (inStep)
    {
    case 1:
        return 0.1f;
    case 2:
        return 0.2f;
    case 3:
        return 0.3f;
    case 4:
        return 0.4f;
    case 5:
        return 1.0f;
    default:
        return 0.0f;
    }
}
} // namespace Brevoni::WrapperLib
