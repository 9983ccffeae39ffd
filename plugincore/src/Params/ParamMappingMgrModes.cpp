#include "Params/ParamMappingMgr.h"

#include "Params/IHardwareTextDisplay.h"
#include "Params/IParamManager.h"
#include "Params/InstrumentParamDescProxy.h"
#include "Params/ParamIds.h"
#include "Params/IParametersModifier.h"
#include "basictools/CLog.h"
#include "basictools/StringTools.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace Brevoni::WrapperLib
{
namespace
{
constexpr const char* kChannel = "parameters";
constexpr const char* kGuiChannel = "gui";
constexpr float kMacroEditedStep = 0.125f;

uint32_t SlotFromTab(float inValue)
{
    return static_cast<uint32_t>(std::clamp(static_cast<int>(inValue * 3.0f), 0, 2));
}

std::string TextOf(const ParamValue* inValue)
{
    if (inValue == nullptr)
        return {};
    if (inValue->IsFloat())
    {
        const float value = inValue->GetFloat();
        std::string bytes(sizeof(value), '\0');
        std::memcpy(bytes.data(), &value, sizeof(value));
        return bytes.substr(0, bytes.find('\0'));
    }
    const void* data = nullptr;
    int32_t size = 0;
    inValue->GetData(data, size);
    if (data == nullptr || size <= 0)
        return {};
    const std::string text(static_cast<const char*>(data), static_cast<size_t>(size));
    // Fixed-size name blocks are padded with zeros.
    return text.substr(0, text.find('\0'));
}
} // namespace

// ---------------------------------------------------------------- notifications

void ParamMappingMgr::ParamChangedNotification(uint32_t inParamId, const ParamValue* inValue, int32_t inChangeSource)
{
    const auto id = static_cast<int32_t>(inParamId);
    const bool isFloat = inValue != nullptr && inValue->IsFloat();
    const float value = isFloat ? inValue->GetFloat() : 0.0f;
    if (isFloat)
        NoteValue(id, value);
    if (inChangeSource == kSourceMidiShown)
        return;
    if (id == HardwareParam(kRowMidiControllerName))
    {
        PresetChanged();
        return;
    }
    if (id == TemplateParam(kRowMapAssignModeOn))
    {
        if (value > 0.0f)
        {
            SetParam(static_cast<int32_t>(kMidiAssignId), 0.0f, kSourceInternal);
            ClearTemplateParam(kRowMacroAssignIndex);
            ClearTemplateParam(kRowMacroEdited);
            SetParam(static_cast<int32_t>(kMidiLearnTargetId), -1.0f, kSourceInternal);
            SetSelectedMappingParam(kNoParam, true);
        }
        mMapAssignMode = value > 0.0f;
        return;
    }
    if (id == TemplateParam(kRowMacroAssignIndex))
    {
        if (value > 0.0f)
        {
            SetParam(static_cast<int32_t>(kMidiAssignId), 0.0f, kSourceInternal);
            ClearTemplateParam(kRowMapAssignModeOn);
            if (const int32_t edited = TemplateParam(kRowMacroEdited); edited != kNoParam && ValueOf(edited) > 0.0f)
                SelectEditedMacro();
        }
        mMacroAssignMode = value > 0.0f;
        return;
    }
    if (id == TemplateParam(kRowMacroEdited))
    {
        if (const int32_t assign = TemplateParam(kRowMacroAssignIndex); assign != kNoParam && ValueOf(assign) > 0.0f)
            SelectEditedMacro();
    }
    else if (id == static_cast<int32_t>(kMidiAssignId) && value > 0.0f)
    {
        ClearTemplateParam(kRowMapAssignModeOn);
        ClearTemplateParam(kRowMacroAssignIndex);
        return;
    }
    else if (id == TemplateParam(kRowMapControllerTab))
    {
        OnMapControllerTab(value);
        return;
    }
    else if (const int32_t first = TemplateParam(kRowControllerTabSelect1);
             first != kNoParam && id >= first && id < first + static_cast<int32_t>(kNbSlots))
    {
        OnSlotButton(id - first, inValue);
        return;
    }

    const ParamDescriptor& descriptor = DescriptorOf(id);
    if (descriptor.mIsMappingAmountParam)
    {
        if (!IsStoredValuesSource(inChangeSource))
            OnAmountChanged(inParamId, inChangeSource);
    }
    else if (descriptor.mIsMacroNameParam)
    {
        OnMacroNameChanged(inParamId, inValue);
    }
    else if (inChangeSource != kSourceMapping && !IsStoredValuesSource(inChangeSource) && isFloat)
    {
        UpdateBaseValue(id, value);
    }
}

void ParamMappingMgr::SetTemplateParam(unsigned inRow, float inValue)
{
    if (const int32_t id = TemplateParam(inRow); id != kNoParam)
        SetParam(id, inValue, kSourceInternal);
}

void ParamMappingMgr::ClearTemplateParam(unsigned inRow)
{
    SetTemplateParam(inRow, 0.0f);
}

void ParamMappingMgr::OnMapControllerTab(float inValue)
{
    const uint32_t slot = SlotFromTab(inValue);
    const uint32_t previous = mControllerSlot;
    const bool loading = mPresetManager != nullptr ? mPresetManager->IsLoading() : mParams.IsPresetLoading();
    if (!loading)
    {
        mControllerSlot = mCurrentSlot = slot;
        LoadCurrentSlot(false);
    }
    if (slot == previous)
        return;
    ClearTemplateParam(kRowMacroAssignIndex);
    if (mControllerSlot != 0)
        ClearTemplateParam(kRowMacroEdited);
}

void ParamMappingMgr::OnSlotButton(int32_t inButton, const ParamValue* inValue)
{
    const int32_t tab = TemplateParam(kRowMapControllerTab);
    if (tab == kNoParam || inValue == nullptr || !inValue->IsFloat())
        return;
    const float value = inValue->GetFloat();
    SlotMappingState& button = mSlots[static_cast<size_t>(inButton)];
    if (mMapAssignMode || mMacroAssignMode)
    {
        BREVONI_LOG(kGuiChannel, CLog::kNotice, "Cannot process hw event to select slot : mapping in progress");
    }
    else if (value == 1.0f)
    {
        button.mButtonHeld = true;
        mAudio->SetSlotSelect(inButton, true);
        if (mSlots[1].mButtonHeld && mSlots[2].mButtonHeld)
            mSlotButtonChord = true;
    }
    else if (value == 0.0f)
    {
        if (!button.mButtonHeld)
            return;
        button.mButtonHeld = false;
        mAudio->SetSlotSelect(inButton, false);
        if (mSlotButtonChord)
        {
            mSlotButtonChord = std::any_of(mSlots.begin(), mSlots.end(),
                                           [](const SlotMappingState& inSlot) { return inSlot.mButtonHeld; });
        }
        else
        {
            std::string text;
            mHardwareSelection = true;
            bool accepted = false;
            try
            {
                accepted = mPresetManager != nullptr &&
                           mPresetManager->GetPresetBrowserController().SelectSlotFromHardware(inButton, text);
            }
            catch (const std::exception& inError)
            {
                BREVONI_LOG(kGuiChannel, CLog::kError, inError.what());
            }
            mHardwareSelection = false;
            if (accepted)
            {
                BREVONI_LOG(kGuiChannel, CLog::kInfo, "Process hw event to select slot - idx = " << inButton);
                SetParam(tab, static_cast<float>(inButton) * kControllerTabStep, kSourceInternal);
                if (IHardwareTextDisplay* display = mHardwareDisplay; display != nullptr && !text.empty())
                    display->DisplayText(text);
                return;
            }
        }
    }
    // The panel and the hardware show the slot really selected.
    SetParam(tab, ValueOf(tab), kSourceInternal);
}

void ParamMappingMgr::OnAmountChanged(uint32_t inParamId, int32_t inChangeSource)
{
    const ParamDescriptor& descriptor = DescriptorOf(static_cast<int32_t>(inParamId));
    int32_t mappable = kNoParam;
    if (!FindMappableOfAmountParam(descriptor.mName, ParamIds::GetSlot(inParamId), mappable))
        return;
    const std::string digits = descriptor.mName.substr(StripTrailingDigits(descriptor.mName).size());
    if (digits.empty() || digits.size() > 9)
        return;
    int32_t target = kNoParam;
    if (GetMappedTargetOf(mappable, target, std::stoi(digits) - 1))
        ApplyMappedInfoToTarget(mappable, ValueOf(mappable), target, inChangeSource, false, true);
}

void ParamMappingMgr::OnMacroNameChanged(uint32_t inParamId, const ParamValue* inValue)
{
    const auto found = std::find(mMacroNameParams.begin(), mMacroNameParams.end(), static_cast<int32_t>(inParamId));
    if (found == mMacroNameParams.end())
        return;
    const auto position = static_cast<size_t>(found - mMacroNameParams.begin());
    mMacroNames[position] = TextOf(inValue);
    const int32_t macro = mMacros[position];
    RefreshMappedComponents(macro, kNoParam, -1);
    RefreshMappedTitles(macro);
    std::vector<std::pair<int32_t, int32_t>> pairs;
    GetAllMappablesAndAmountsForMapped(macro, pairs);
    for (const auto& [mappable, amount] : pairs)
        RefreshMappedComponents(mappable, macro, -1);
}

void ParamMappingMgr::SelectEditedMacro()
{
    const int32_t edited = TemplateParam(kRowMacroEdited);
    const int32_t last = static_cast<int32_t>(DescriptorOf(edited).mItemNames.size()) - 1;
    const auto nbMacros = static_cast<int32_t>(mMacros.size());
    if (last != nbMacros)
        BREVONI_LOG(kChannel, CLog::kError,
                    "The parameter Macro Edited has " << last << " macros, but there are actually " << nbMacros
                                                      << " macro parameters defined in the XML.\n[LOG] ## (A macro is a "
                                                         "param with mappable=\"1\" and nb_mapping=\"X\", X > 1)");
    const int32_t item =
        std::clamp(static_cast<int32_t>(static_cast<float>(last + 1) * ValueOf(edited)), 0, std::max(last, 0));
    if (item >= 1 && item <= nbMacros)
        SetSelectedMappingParam(mMacros[static_cast<size_t>(item - 1)], true);
}

int32_t ParamMappingMgr::MacroAssignItem() const
{
    const int32_t assign = TemplateParam(kRowMacroAssignIndex);
    if (assign == kNoParam)
        return 0;
    const ParamDescriptor& descriptor = DescriptorOf(assign);
    return NormalizedToDiscreteIndex(ValueOf(assign), static_cast<int>(descriptor.mItemNames.size()));
}

// ---------------------------------------------------------------- selection and assignment

int32_t ParamMappingMgr::SetSelectedMappingParam(int32_t inParamId, bool inPublish)
{
    int32_t candidate = inParamId;
    for (int depth = 0; depth < MappingAudioSnapshot::kMaxChainDepth; ++depth)
    {
        const MappedParamInfo* info = FindMappable(candidate);
        if (info == nullptr || !IsMappable(candidate))
        {
            mSelectedMappingParam = kNoParam;
            break;
        }
        if (DescriptorOf(candidate).mMapAssignable)
        {
            mSelectedMappingParam = candidate;
            break;
        }
        if (info->mNbMapping != 1)
        {
            mSelectedMappingParam = kNoParam;
            break;
        }
        // A single knob passes the selection on to the knob it drives.
        int32_t target = kNoParam;
        if (!GetMappedTarget(candidate, *info, target, 0))
            break;
        candidate = target;
    }
    if (!inPublish)
        return mSelectedMappingParam;
    const int32_t published = TemplateParam(kRowCurrentMapAssignTarget);
    if (published == kNoParam)
        return mSelectedMappingParam;
    int32_t target = kNoParam;
    if (mSelectedMappingParam != kNoParam)
    {
        int32_t index = 0;
        if (NbMappingOf(mSelectedMappingParam) >= 2)
        {
            index = MacroAssignItem() - 1;
            if (index < 0)
                mSelectedMappingParam = kNoParam;
        }
        if (mSelectedMappingParam != kNoParam)
            GetMappedTargetOf(mSelectedMappingParam, target, index);
    }
    SetParam(published, static_cast<float>(target), kSourceInternal);
    return mSelectedMappingParam;
}

int32_t ParamMappingMgr::SelectMappedParam(int32_t inParamId, int32_t inFallback)
{
    if (IsMappedToMacro(inParamId))
    {
        mSelectedMappingParam = kNoParam;
        return kNoParam;
    }
    int32_t target = kNoParam;
    if (FindMappable(inParamId) != nullptr && IsMappedToNonMappable(inParamId) &&
        GetMappedTargetOf(inParamId, target, 0))
    {
        mSelectedMappingParam = inParamId;
        SetTemplateParam(kRowCurrentMapAssignTarget, static_cast<float>(target));
        return target;
    }
    return inFallback;
}

void ParamMappingMgr::AssignSelectedParam(int32_t inTarget)
{
    const MappedParamInfo* info = FindMappable(mSelectedMappingParam);
    if (info == nullptr)
        return;
    int32_t destSlot = mFamilies[info->mFamily].mDestSlot;
    if (destSlot == MappingFamily::kDestSlotCurrent)
        destSlot = OwnerSlotOf(*info);
    const bool known = ParamExists(inTarget);
    const auto targetSlot = static_cast<int32_t>(ParamIds::GetSlot(static_cast<uint32_t>(inTarget)));
    if (!known || (destSlot != MappingFamily::kDestSlotAny && targetSlot != destSlot))
    {
        BREVONI_LOG(kGuiChannel, CLog::kWarning,
                    "Cannot assign parameter " << mSelectedMappingParam << " to parameter " << inTarget << " on slot "
                                               << (destSlot == MappingFamily::kDestSlotAny ? targetSlot : destSlot));
    }
    else
    {
        int32_t index = 0;
        if (info->mNbMapping >= 2)
        {
            index = MacroAssignItem() - 1;
            if (index < 0)
                return;
        }
        SetMapping(mSelectedMappingParam, inTarget, index);
    }
    SetTemplateParam(kRowCurrentMapAssignTarget, static_cast<float>(inTarget));
}

void ParamMappingMgr::SetMapping(int32_t inMappable, int32_t inTarget, int32_t inIndex)
{
    const MappedParamInfo* info = FindMappable(inMappable);
    if (info == nullptr || inIndex >= info->mNbMapping || (inIndex < 0 && !(inIndex == -1 && info->mNbMapping == 1)))
        return;
    const int32_t index = std::max(inIndex, 0);
    if (inTarget != kNoParam && WouldMakeCycle(inMappable, inTarget))
    {
        BREVONI_LOG(kChannel, CLog::kWarning,
                    "Refused mapping of parameter " << inMappable << " to " << inTarget << ": it would drive itself");
        return;
    }
    int32_t mappingParam = kNoParam;
    int32_t amountParam = kNoParam;
    if (!GetMappingEntry(inMappable, index, mappingParam, amountParam))
        return;
    const MappingFamily& family = mFamilies[info->mFamily];
    const int32_t destSlot =
        family.mDestSlot == MappingFamily::kDestSlotCurrent ? OwnerSlotOf(*info) : family.mDestSlot;
    const bool isMacro = info->mNbMapping > 1;
    const int32_t previous = GetMappingParamTarget(mappingParam, destSlot);
    if (isMacro && previous != kNoParam)
        ApplyMappedInfoToTarget(inMappable, ValueOf(inMappable), previous, kSourceInternal, true, false);
    SetMappingParamTarget(mappingParam, destSlot, inTarget);
    if (inTarget != kNoParam)
    {
        ListenToParameter(inTarget);
        if (isMacro)
            ApplyMappedInfoToTarget(inMappable, ValueOf(inMappable), inTarget, kSourceInternal, false, false);
        else
            UpdateBaseValue(inTarget, BaseValueOf(inTarget));
    }
    RefreshMappedComponents(inMappable, inTarget, index);
    RefreshMappedTitles(inMappable);
    for (const HardwareChain& chain : GetHardwareMappingChains())
    {
        if (chain.mFirstTarget == inMappable)
        {
            RefreshMappedComponents(chain.mKnob, inMappable, index);
            break;
        }
    }
    PublishAudioState();
}

bool ParamMappingMgr::GetMappingEntry(int32_t inMappable, int32_t inIndex, int32_t& outMappingParam,
                                      int32_t& outAmountParam)
{
    const MappedParamInfo* info = FindMappable(inMappable);
    if (mCurrentSlot >= kNbSlots || info == nullptr || inIndex < 0 || inIndex >= info->mNbMapping)
        return false;
    const auto& families = mSlots[mCurrentSlot].mFamilies;
    const auto family = families.find(mFamilies[info->mFamily].mName);
    if (family == families.end())
        return false;
    int32_t seen = 0;
    for (size_t position = 0; position < family->second.mOwners.size(); ++position)
    {
        if (family->second.mOwners[position] != inMappable || seen++ != inIndex)
            continue;
        outMappingParam = family->second.mMappingParams[position];
        outAmountParam =
            position < family->second.mAmountParams.size() ? family->second.mAmountParams[position] : kNoParam;
        return true;
    }
    return false;
}

bool ParamMappingMgr::HandleAssignByName(const std::string& inSource, const std::string& inDest, int32_t inIndex,
                                         int32_t inDepth)
{
    ClearTemplateParam(kRowMapAssignModeOn);
    const int32_t source = FindParam(0, inSource);
    const MappedParamInfo* info = FindMappable(source);
    if (info == nullptr)
        return false;
    int32_t destSlot = mFamilies[info->mFamily].mDestSlot;
    if (destSlot < 0)
        destSlot = OwnerSlotOf(*info);
    int32_t target = FindParam(static_cast<uint32_t>(destSlot), inDest);
    const bool found = target != kNoParam;
    for (; inDepth > 0 && IsMappable(target); --inDepth)
    {
        int32_t next = kNoParam;
        if (NbMappingOf(target) != 1 || !GetMappedTargetOf(target, next, 0))
        {
            SetMapping(source, kNoParam, inIndex);
            return found;
        }
        target = next;
    }
    SetMapping(source, target, inIndex);
    return found;
}

std::vector<ParamMappingMgr::MappingChoice> ParamMappingMgr::GetMappingChoices(int32_t inMappable, bool inWithPrefix)
{
    std::vector<MappingChoice> choices;
    const MappedParamInfo* info = FindMappable(inMappable);
    if (mCurrentSlot >= kNbSlots || info == nullptr)
        return choices;
    const MappingFamily& family = mFamilies[info->mFamily];
    const int32_t page = GetCurrentMappingPage(family.mKind);
    if (page < 0 || static_cast<size_t>(page) >= family.mPages.size())
        return choices;
    MappingPage entries = family.mPages[static_cast<size_t>(page)];
    for (const std::string& extra : mSlots[mCurrentSlot].mFamilies[family.mName].mExtraDestNames)
        entries.push_back(MappingDest{extra});
    if (family.mAllowEmpty &&
        std::none_of(entries.begin(), entries.end(), [](const MappingDest& inDest) { return inDest.mName == "-"; }))
        entries.push_back(MappingDest{"-"});

    const int32_t destSlot = family.mDestSlot >= 0 ? family.mDestSlot : OwnerSlotOf(*info);
    const std::string prefix =
        inWithPrefix && destSlot >= 0 && destSlot < static_cast<int32_t>(kNbSlots) ? family.mSlotPrefixes[destSlot] : "";
    for (const MappingDest& entry : entries)
    {
        if (!entry.mSelectable)
            continue;
        if (entry.mName == "-")
        {
            choices.push_back({"-", "-"});
            continue;
        }
        const int32_t param = FindParam(static_cast<uint32_t>(destSlot), entry.mName);
        if (param == kNoParam)
            continue;
        const std::string text = GetMappedDisplayName(param, inWithPrefix);
        if (!text.empty())
            choices.push_back({entry.mName, prefix + text});
    }
    return choices;
}

void ParamMappingMgr::SetMappingPageParam(int32_t inMacroPosition)
{
    const int32_t edited = TemplateParam(kRowMacroEdited);
    if (edited == kNoParam)
        return;
    const float value = static_cast<float>(inMacroPosition) * kMacroEditedStep;
    SetParam(edited, value, kSourceInternal);
    if (value > 0.0f && mPresetManager != nullptr && mPresetManager->GetCurrentPreset().mId.mIsConvertedMulti)
        mMacrosEdited = true;
}

// ---------------------------------------------------------------- preset changes

void ParamMappingMgr::PresetChanged()
{
    if (mPresetManager == nullptr)
        return;
    const JuceBrevoniLib::PresetDataId& preset = mPresetManager->GetCurrentPreset().mId;
    if (preset.mMode != 0)
    {
        const int32_t hotswap = mPresetManager->GetPresetBrowserController().GetHotswapSlot();
        if (hotswap == 2)
            mControllerSlot = 2;
        else if (hotswap == 1 || preset.mIsConvertedMulti)
            mControllerSlot = 1;
    }
    else if (Descriptors().HasInstrument(1))
    {
        mControllerSlot = 1;
    }
    if (!preset.mIsConvertedMulti)
        mMacrosEdited = false;

    const int32_t loadedPart = static_cast<int32_t>(preset.mCurrentSlot);
    if (loadedPart > 0 && preset.mIsConvertedMulti && !mMacrosEdited)
        InitDefaultMacros(loadedPart, true);

    const bool restored = preset.mBrowserFlag;
    const bool playlistKept = preset.mPlaylistPreset > 0 && preset.mPlaylistPresetMappingInitialized;
    for (uint32_t slot = 0; slot < kNbSlots; ++slot)
    {
        if (slot == mControllerSlot)
            continue;
        mCurrentSlot = slot;
        const bool keep = restored || playlistKept || !preset.mIsFactory || (slot == 0 && preset.mMode == 1);
        LoadCurrentSlot(!keep);
    }
    const int32_t tab = TemplateParam(kRowMapControllerTab);
    if (tab != kNoParam && restored)
        mControllerSlot = SlotFromTab(ValueOf(tab));
    mCurrentSlot = mControllerSlot;
    LoadCurrentSlot(false);
    if (tab != kNoParam && !mHardwareSelection)
        SetParam(tab, static_cast<float>(mControllerSlot) * kControllerTabStep, kSourceInternal);
    if (const int32_t edited = TemplateParam(kRowMacroEdited);
        edited != kNoParam && ValueOf(edited) > 0.0f && mControllerSlot != 0)
        SetParam(edited, 0.0f, kSourceInternal);
}
} // namespace Brevoni::WrapperLib
