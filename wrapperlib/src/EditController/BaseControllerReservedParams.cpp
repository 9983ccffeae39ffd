#include "EditController/BaseController.h"

#include "GUI/VozedBaseView.h"
#include "GUI/VozedUIBuilder.h"
#include "GUI/VozedViewComp.h"
#include "MidiAssignment/MidiNoteNames.h"
#include "Params/DenormalizeToInt.h"
#include "Params/ParamDescriptor.h"
#include "Preset/ProductIdentity.h"
#include "EditController/NKSHostNotifier.h"
#include "ParamActions/PresetManager.h"
#include "basictools/CLog.h"
#include "basictools/StringTools.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace Brevoni::WrapperLib
{
namespace
{
// Rows of the mandatory internal table.
constexpr unsigned kNoteColor1Row = 1;
constexpr unsigned kGuiSizeRow = 10;
constexpr unsigned kAntiAliasingRow = 11;
constexpr unsigned kFrameLimiterRow = 12;
constexpr unsigned kFirstPlayableNoteRow = 20;
constexpr unsigned kSplitModeRow = 23;
constexpr unsigned kSplitPointRow = 24;
constexpr unsigned kBassOnOffRow = 25;
constexpr unsigned kGreyKeysRow = 26;
constexpr unsigned kLowerSplitRow = 27;
constexpr unsigned kUpperSplitRow = 28;
constexpr unsigned kMidiModeRow = 29;
constexpr unsigned kSlot1LowNoteRow = 30;
constexpr unsigned kSlot1HighNoteRow = 31;
constexpr unsigned kSlot1TransposeOctaveRow = 34;
constexpr unsigned kSlot2LowNoteRow = 35;
constexpr unsigned kSlot2HighNoteRow = 36;
constexpr unsigned kSlot2TransposeOctaveRow = 39;
// Rows of the reserved tables.
constexpr unsigned kPresetLoadingRow = 1;
constexpr unsigned kSelectPresetTimeoutRow = 2;
constexpr unsigned kBrowsePresetRow = 3;
constexpr unsigned kValidatePresetRow = 4;
constexpr unsigned kBrowseFilterRow = 5;
constexpr unsigned kValidateFilterRow = 6;
constexpr unsigned kSelectMultiFilterRow = 7;
constexpr unsigned kClearFiltersRow = 8;
constexpr unsigned kActiveFilterPresetRow = 9;
constexpr unsigned kActiveFilterCategoryRow = 10;
constexpr unsigned kSendValuesRow = 11;
constexpr unsigned kPreviousPresetRow = 12;
constexpr unsigned kNextPresetRow = 13;
constexpr unsigned kOctMinusRow = 14;
constexpr unsigned kOctPlusRow = 15;
constexpr unsigned kHardwareFilterRow = 16;
constexpr unsigned kMidiControllerRow = 2;

constexpr int kNbKeys = 128;
constexpr float kOneStep = 0.007874016f;
constexpr float kKeyboardVelocity = 0.787401557f;
// The NKS key colour codes; their rendering is the host's.
constexpr uint8_t kColourLower = 1;
constexpr uint8_t kColourUpper = 6;
constexpr uint8_t kColourDrums = 10;
constexpr uint8_t kColourPlayable = 16;
constexpr uint8_t kColourUnplayable = 17;
// Products whose keys outside the piano range are greyed rather than coloured.
constexpr std::array<int32_t, 3> kPianoRangeProducts = {17, 9, 23};

int NoteOfRun(int32_t inFirst, int32_t inId)
{
    if (inFirst == IParametersModifier::kNoParamId || inId < inFirst || inId >= inFirst + kNbKeys)
        return -1;
    return inId - inFirst;
}
} // namespace

// ---------------------------------------------------------------- notification

void BaseController::ParamChangedNotification(uint32_t inParamId, const ParamValue* inValue, int32_t inChangeSource)
{
    if (inChangeSource == kSourceMidiShown)
        return;
    if (ShapesMidiMapping(inParamId))
        TellMidiMappingChanged();
    if (IsMidiAssignModeOn())
        return;
    const float value = inValue != nullptr && inValue->IsFloat() ? inValue->GetFloat() : 0.0f;
    // Whoever changed the parameter is not to be disturbed by what the controller
    // makes of it: a missing browser or a malformed description only loses the
    // reaction.
    try
    {
        ReactToReservedParam(static_cast<int32_t>(inParamId), value, inChangeSource);
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG("parameters", CLog::kError,
                    "reaction to parameter " << inParamId << " failed: " << inError.what());
    }
}

void BaseController::ReactToReservedParam(int32_t inParamId, float inValue, int32_t inChangeSource)
{
    if (HandleKeyboardNote(inParamId, inValue))
        return;
    int32_t id = inParamId;
    if ((id == BrowsingId(kBrowseFilterRow) || id == BrowsingId(kBrowsePresetRow) ||
         id == BrowsingId(kValidateFilterRow) || id == BrowsingId(kValidatePresetRow)) &&
        IsSecondGenerationController(*this))
        RedirectBrowseId(id);
    ApplyReservedRow(id, inValue, inChangeSource);
    SendKeyColours(inParamId, inValue);
}

// ---------------------------------------------------------------- keyboard notes and split

bool BaseController::HandleKeyboardNote(int32_t inParamId, float inValue)
{
    const int note = NoteOfRun(TemplateId(kKeyboardNote1), inParamId);
    if (note < 0)
        return false;
    if (mNKSNotifier != nullptr)
        mNKSNotifier->SendNote(static_cast<uint8_t>(note), inValue > 0.0f ? 1 : 0);
    const bool rangesExist = TemplateId(kSlot1LowNoteRow) != kNoParamId && TemplateId(kSlot1HighNoteRow) != kNoParamId &&
                             TemplateId(kSlot2LowNoteRow) != kNoParamId && TemplateId(kSlot2HighNoteRow) != kNoParamId;
    if (IsControllerTabUp(0) && inValue > 0.0f && rangesExist)
        LearnSplitPoint(note, inValue);
    return true;
}

void BaseController::LearnSplitPoint(int32_t inNote, float inValue)
{
    SplitLearning& record = mSplitLearning;
    if (inNote == record.mNote && inValue == record.mValue)
        return;
    const std::string title = std::string("Split Point") + ":\n";
    if (record.mSplitSet && inNote == record.mNote)
    {
        record = {false, static_cast<uint8_t>(inNote), inValue};
        PostSplitRange(1.0f, 0.0f);
        ShowOnDisplay(title + "Off");
        return;
    }
    record = {true, static_cast<uint8_t>(inNote), inValue};
    PostSplitRange(static_cast<float>(inNote - 1) * kOneStep, static_cast<float>(inNote) * kOneStep);
    ShowOnDisplay(title + MidiNoteNames::GetNoteName(inNote));
}

// A split learnt at the lowest key would give part 1 the key below it: values stay in
// range, whatever the key.
void BaseController::PostSplitRange(float inLowHigh, float inHighLow)
{
    const std::array<std::pair<unsigned, float>, 4> ranges = {{{kSlot1LowNoteRow, 0.0f},
                                                               {kSlot1HighNoteRow, std::clamp(inLowHigh, 0.0f, 1.0f)},
                                                               {kSlot2LowNoteRow, std::clamp(inHighLow, 0.0f, 1.0f)},
                                                               {kSlot2HighNoteRow, 1.0f}}};
    for (const auto& [row, value] : ranges)
        PostParamMessage(kMessageSetFromSource, kSourceInternal, static_cast<uint32_t>(TemplateId(row)),
                         ParamValue(value));
}

void BaseController::SetKeyboardNote(int32_t inNote, bool inOn)
{
    const int32_t first = TemplateId(kKeyboardNote1);
    if (first == kNoParamId || inNote < 0 || inNote >= kNbKeys)
        return;
    const auto id = static_cast<uint32_t>(first + inNote);
    BeginEdit(kSourceInternal, id);
    SetParamFromX(kSourceInternal, id, ParamValue(inOn ? kKeyboardVelocity : 0.0f));
    EndEdit(kSourceInternal, id);
}

// ---------------------------------------------------------------- the reserved rows

// The first row whose parameter this is decides; rows marked for MIDI controllers
// ignore every other source.
void BaseController::ApplyReservedRow(int32_t inParamId, float inValue, int32_t inChangeSource)
{
    enum Table
    {
        kTemplate,
        kBrowsing,
        kHardware
    };
    struct Row
    {
        Table mTable;
        unsigned mRow;
        int32_t mLength;
        bool mMidiOnly;
        void (BaseController::*mReaction)(const ReservedChange&);
    };
    static constexpr Row kRows[] = {
        {kHardware, kMidiControllerRow, 1, false, &BaseController::SelectHardwareController},
        {kTemplate, kGuiSizeRow, 1, false, &BaseController::ApplyGuiSize},
        {kTemplate, kAntiAliasingRow, 1, false, &BaseController::ApplyAntiAliasingChange},
        {kTemplate, kFrameLimiterRow, 1, false, &BaseController::ApplyFrameLimit},
        {kBrowsing, kSelectPresetTimeoutRow, 1, false, &BaseController::SelectPresetAfterTimeout},
        {kBrowsing, kBrowsePresetRow, 1, false, &BaseController::BrowsePresets},
        {kBrowsing, kValidatePresetRow, 1, false, &BaseController::ValidatePreset},
        {kBrowsing, kBrowseFilterRow, 1, false, &BaseController::BrowseFilters},
        {kBrowsing, kValidateFilterRow, 1, false, &BaseController::ValidateFilter},
        {kBrowsing, kSelectMultiFilterRow, 1, true, &BaseController::SelectMultiFilter},
        {kBrowsing, kHardwareFilterRow, 1, true, &BaseController::SelectHardwareFilter},
        {kBrowsing, kPreviousPresetRow, 1, true, &BaseController::SelectPreviousPreset},
        {kBrowsing, kNextPresetRow, 1, true, &BaseController::SelectNextPreset},
        {kBrowsing, kOctMinusRow, 1, true, &BaseController::ShiftOctavesDown},
        {kBrowsing, kOctPlusRow, 1, true, &BaseController::ShiftOctavesUp},
        {kTemplate, kControllerTabSelect1, 3, true, &BaseController::SelectHardwareTab},
        {kBrowsing, kClearFiltersRow, 1, true, &BaseController::ClearFilters},
        {kBrowsing, kActiveFilterPresetRow, 1, true, &BaseController::ActivateFilterPreset},
        {kBrowsing, kActiveFilterCategoryRow, 1, true, &BaseController::ActivateFilterCategory},
        {kBrowsing, kPresetLoadingRow, 1, false, &BaseController::ShowPresetLoadingText},
        {kBrowsing, kSendValuesRow, 1, false, &BaseController::SendValuesToController},
        {kTemplate, kMIDITakeOverMode, 1, false, &BaseController::SetTakeoverMode},
        {kTemplate, kMIDIAccelerationMode, 1, false, &BaseController::SetAccelerationMode},
    };
    for (const Row& row : kRows)
    {
        const int32_t first = row.mTable == kTemplate   ? TemplateId(row.mRow)
                              : row.mTable == kBrowsing ? BrowsingId(row.mRow)
                                                        : HardwareId(row.mRow);
        if (first == kNoParamId || inParamId < first || inParamId >= first + row.mLength)
            continue;
        if (!row.mMidiOnly || inChangeSource == kSourceMidiApplied)
            (this->*row.mReaction)(ReservedChange{inParamId, inParamId - first, inValue, inChangeSource});
        return;
    }
}

// Only a panel that sizes itself by this parameter follows it, and only to an item it
// does not show yet: the re-announcement of a stored size that the display could not
// fit leaves the fitted size. Any other panel keeps the size that fits its display.
void BaseController::ApplyGuiSize(const ReservedChange& /*inChange*/)
{
    if (mUIBuilders[0] == nullptr || !mUIBuilders[0]->ApplySizeParameter())
        return;
    if (mPlugView != nullptr)
        mPlugView->UpdateChildrenAfterResolution();
}

// Once switched on, anti-aliasing stays on: its pixel format holds until the view
// is built again.
void BaseController::ApplyAntiAliasingChange(const ReservedChange& inChange)
{
    if (inChange.mValue < 0.5f || mViewComp == nullptr)
        return;
    mViewComp->SetMultisampling(true);
    mViewComp->ApplyAntiAliasing();
}

void BaseController::ApplyFrameLimit(const ReservedChange& inChange)
{
    const int frames = NormalizedToDiscreteIndex(inChange.mValue, ItemCount(inChange.mId));
    if (mViewComp != nullptr)
        mViewComp->SetFrameLimit(std::max(frames, 1));
}

void BaseController::ShiftOctavesDown(const ReservedChange& inChange)
{
    if (inChange.mValue <= 0.0f)
        return;
    if (IsControllerTabUp(1))
        ShiftPartOctave(1, -1);
    if (IsControllerTabUp(2))
        ShiftPartOctave(2, -1);
}

void BaseController::ShiftOctavesUp(const ReservedChange& inChange)
{
    if (inChange.mValue <= 0.0f)
        return;
    if (IsControllerTabUp(1))
        ShiftPartOctave(1, 1);
    if (IsControllerTabUp(2))
        ShiftPartOctave(2, 1);
}

void BaseController::SetTakeoverMode(const ReservedChange& inChange)
{
    const int mode = NormalizedToDiscreteIndex(inChange.mValue, ItemCount(inChange.mId));
    if (mode < 3)
        SetGlobalTakeoverMode(mode);
}

void BaseController::SetAccelerationMode(const ReservedChange& inChange)
{
    const int mode = NormalizedToDiscreteIndex(inChange.mValue, ItemCount(inChange.mId));
    if (mode < 3)
        SetKnobSpeed(mode);
}

// ---------------------------------------------------------------- parts and octaves

void BaseController::ApplyPartSwitches(int32_t inParamId)
{
    const ParamDescriptor& descriptor = mParamDescProxy.GetDescriptorFromParamId(static_cast<uint32_t>(inParamId));
    bool found = false;
    for (int part = 1; part <= 2; ++part)
    {
        const int32_t id = ResolveSlot0Name("SlotTransfer" + std::to_string(part) + "_" + descriptor.mName);
        if (id == kNoParamId)
            continue;
        found = true;
        SetParamFromX(kSourceInternal, static_cast<uint32_t>(id), ParamValue(IsControllerTabUp(part) ? 1.0f : 0.0f));
    }
    if (!found)
        return;
    const bool first = IsControllerTabUp(1);
    const bool second = IsControllerTabUp(2);
    const char* mode = first && second ? "Part 1 + 2 : On"
                       : first         ? "Part1 On (2 Off)"
                       : second        ? "Part2 On (1 Off)"
                                       : "Disabled";
    ShowOnDisplay(descriptor.mDisplayName + ":\n" + mode);
}

void BaseController::ShiftPartOctave(int32_t inPart, int32_t inDelta)
{
    const int32_t id = TemplateId(inPart == 1 ? kSlot1TransposeOctaveRow : kSlot2TransposeOctaveRow);
    if (id == kNoParamId)
        return;
    const std::vector<std::string>& items = mParamDescProxy.GetDescriptorFromParamId(static_cast<uint32_t>(id)).mItemNames;
    const int count = static_cast<int>(items.size());
    const int item = std::clamp(NormalizedToDiscreteIndex(GetFloatValue(id), count) + inDelta, 0, std::max(count - 1, 0));
    const float value = count > 1 ? static_cast<float>(item) / static_cast<float>(count - 1) : 0.0f;
    SetParamFromX(kSourceInternal, static_cast<uint32_t>(id), ParamValue(value));
    const std::string name = item < count ? items[static_cast<size_t>(item)] : std::string();
    ShowOnDisplay("Part " + std::to_string(inPart) + " Oct" + ":\n" + name);
}

// ---------------------------------------------------------------- key colours

void BaseController::SendKeyColours(int32_t inParamId, float inValue)
{
    if (const int32_t first = TemplateId(kFirstPlayableNoteRow); first != kNoParamId)
        ColourKeys(0, NormalizedToDiscreteIndex(CurrentValue(first), ItemCount(first)) - 1, kColourUnplayable);
    if (const int note = NoteOfRun(TemplateId(kNoteColor1Row), inParamId); note >= 0 && mNKSNotifier != nullptr)
    {
        const auto product = static_cast<int32_t>(JuceBrevoniLib::GetCurrentInstrumentIndex());
        uint8_t colour = static_cast<uint8_t>(std::trunc(inValue));
        if (std::find(kPianoRangeProducts.begin(), kPianoRangeProducts.end(), product) != kPianoRangeProducts.end())
            colour = note >= 21 && note < 109 ? kColourPlayable : kColourUnplayable;
        mNKSNotifier->SetKeyColor(static_cast<uint8_t>(note), colour);
    }
    SendSplitColours(inParamId);
    SendBassColours(inParamId);
    SendMidiModeColours(inParamId);
}

void BaseController::SendSplitColours(int32_t inParamId)
{
    const int32_t point = TemplateId(kSplitPointRow);
    const int32_t mode = TemplateId(kSplitModeRow);
    if (point == kNoParamId || (inParamId != point && inParamId != mode))
        return;
    if (mode != kNoParamId && CurrentValue(mode) == 0.0f)
    {
        ColourKeys(0, kNbKeys - 1, kColourPlayable);
        return;
    }
    const auto border = static_cast<int>(std::trunc(CurrentValue(point) * 128.0f));
    ColourKeys(0, border - 1, kColourLower);
    ColourKeys(border, kNbKeys - 1, kColourUpper);
}

void BaseController::SendBassColours(int32_t inParamId)
{
    const int32_t bass = TemplateId(kBassOnOffRow);
    const int32_t grey = TemplateId(kGreyKeysRow);
    if (bass == kNoParamId || grey == kNoParamId || (inParamId != bass && inParamId != grey))
        return;
    ColourKeys(0, 20, kColourUnplayable);
    if (CurrentValue(bass) != 0.0f)
    {
        const int border = CurrentValue(grey) != 0.0f ? 60 : 48;
        ColourKeys(21, border - 1, kColourLower);
        ColourKeys(border, 108, kColourUpper);
    }
    else
    {
        ColourKeys(21, 108, kColourPlayable);
    }
    ColourKeys(109, kNbKeys - 1, kColourUnplayable);
}

void BaseController::SendMidiModeColours(int32_t inParamId)
{
    const int32_t midiMode = TemplateId(kMidiModeRow);
    if (midiMode == kNoParamId)
        return;
    const int32_t lower = TemplateId(kLowerSplitRow);
    const int32_t upper = TemplateId(kUpperSplitRow);
    const int mode = DenormalizeToInt(CurrentValue(midiMode), 0, 4);
    if (mode == 1)
    {
        if (lower == kNoParamId || upper == kNoParamId ||
            (inParamId != midiMode && inParamId != lower && inParamId != upper))
            return;
        ColourKeys(0, kNbKeys - 1, kColourUnplayable);
        const auto low = static_cast<uint8_t>(DenormalizeToInt(CurrentValue(lower), 0, 129) - 1);
        const auto high = static_cast<uint8_t>(DenormalizeToInt(CurrentValue(upper), 0, 129) - 1);
        const int start = std::max<int>(low, 36);
        ColourKeys(36, std::min(start, 49) - 1, kColourDrums);
        const int border = high < 36 ? 36 : std::min<int>(high, 85);
        ColourKeys(start, border - 1, kColourLower);
        ColourKeys(border, 84, kColourUpper);
        return;
    }
    if (inParamId != midiMode)
        return;
    ColourKeys(0, kNbKeys - 1, kColourUnplayable);
    switch (mode)
    {
    case 0:
    case 4:
        ColourKeys(36, 84, kColourUpper);
        break;
    case 2:
        ColourKeys(36, 48, kColourDrums);
        break;
    case 3:
        ColourKeys(36, 84, kColourLower);
        break;
    default:
        ColourKeys(0, kNbKeys - 1, kColourPlayable);
        break;
    }
}

void BaseController::ColourKeys(int inFirst, int inLast, uint8_t inColour)
{
    if (mNKSNotifier == nullptr)
        return;
    for (int key = std::max(inFirst, 0); key <= std::min(inLast, kNbKeys - 1); ++key)
        mNKSNotifier->SetKeyColor(static_cast<uint8_t>(key), inColour);
}

// ---------------------------------------------------------------- lookups

float BaseController::CurrentValue(int32_t inParamId)
{
    BaseParameter* param = inParamId == kNoParamId ? nullptr : FindParam(static_cast<uint32_t>(inParamId));
    const ParamValue* value = param != nullptr ? param->GetValue() : nullptr;
    return value != nullptr && value->IsFloat() ? value->GetFloat() : 0.0f;
}

int BaseController::ItemCount(int32_t inParamId) const
{
    return static_cast<int>(mParamDescProxy.GetDescriptorFromParamId(static_cast<uint32_t>(inParamId)).mItemNames.size());
}

// Tab k is selected while "ControllerTabSelect1" + k stands at 1.
bool BaseController::IsControllerTabUp(int inTab)
{
    const int32_t first = TemplateId(kControllerTabSelect1);
    return first != kNoParamId && CurrentValue(first + inTab) == 1.0f;
}

JuceBrevoniLib::IPresetBrowserController& BaseController::GetBrowser()
{
    if (mPresetManager == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    return mPresetManager->GetPresetBrowserController();
}
} // namespace Brevoni::WrapperLib
