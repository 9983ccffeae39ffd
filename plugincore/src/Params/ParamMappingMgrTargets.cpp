#include "Params/ParamMappingMgr.h"

#include "Params/IControllerAssignments.h"
#include "Params/InstrumentParamDescProxy.h"
#include "Params/ParamIds.h"
#include "Preset/ProductIdentity.h"
#include "Params/IParametersModifier.h"
#include "basictools/CLog.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iostream>

namespace Brevoni::WrapperLib
{
namespace
{
constexpr const char* kChannel = "parameters";
constexpr const char* kSwappingModel = "Tactal Series 2";
// Pages whose destinations that controller model takes in file order.
constexpr std::array<int32_t, 4> kUnswappedPages = {22, 25, 36, 37};
// Macros 1 to 4 follow the 2nd, 4th, 6th and 8th hardware knob of slot 1, macros 5
// to 8 those of slot 2.
constexpr std::array<size_t, 8> kDefaultMacroChains = {1, 3, 5, 7, 1, 3, 5, 7};
constexpr int kNbDefaultMacros = 8;

bool Holds(float inLimit)
{
    return inLimit != MappingCondition::kNotGiven;
}
} // namespace

// ---------------------------------------------------------------- mapping parameters

int32_t ParamMappingMgr::GetMappingParamTarget(int32_t inMappingParam, int32_t inDestSlot)
{
    if (!ParamExists(inMappingParam))
        return kNoParam;
    int32_t size = 0;
    const void* data = nullptr;
    Modifier().GetInternalValue(inMappingParam, &size, &data);
    int32_t value = kNoParam;
    if (size != static_cast<int32_t>(sizeof(value)) || data == nullptr)
        return kNoParam;
    std::memcpy(&value, data, sizeof(value));
    if (value == kNoParam || inDestSlot == MappingFamily::kDestSlotAny)
        return value;
    if (inDestSlot < 0 || inDestSlot >= static_cast<int32_t>(kNbSlots) || value < 0 ||
        static_cast<size_t>(value) >= Descriptors().GetNbVstParams(static_cast<uint32_t>(inDestSlot)))
        return kNoParam;
    return inDestSlot * static_cast<int32_t>(ParamIds::kSlotStride) + value;
}

void ParamMappingMgr::SetMappingParamTarget(int32_t inMappingParam, int32_t inDestSlot, int32_t inTarget)
{
    int32_t stored = inTarget;
    if (inTarget != kNoParam && inDestSlot != MappingFamily::kDestSlotAny)
    {
        if (inDestSlot < 0 || !ParamExists(inTarget) ||
            ParamIds::GetSlot(static_cast<uint32_t>(inTarget)) != static_cast<uint32_t>(inDestSlot))
        {
            BREVONI_LOG(kChannel, CLog::kError,
                        "Can't set mapping: paramid " << inTarget << " doesn't belong to slot " << inDestSlot);
            return;
        }
        stored = inTarget - inDestSlot * static_cast<int32_t>(ParamIds::kSlotStride);
    }
    SetParamData(inMappingParam, &stored, sizeof(stored), kSourceInternal);
    PublishAudioState();
}

bool ParamMappingMgr::GetMappedTarget(int32_t inMappable, const MappedParamInfo& inInfo, int32_t& outTarget,
                                      int32_t inIndex)
{
    if (inIndex < 0 || inIndex >= inInfo.mNbMapping)
        return false;
    const int32_t slot = OwnerSlotOf(inInfo);
    if (slot < 0 || slot >= static_cast<int32_t>(kNbSlots))
        return false;
    const MappingFamily& definition = mFamilies[inInfo.mFamily];
    const auto& families = mSlots[static_cast<size_t>(slot)].mFamilies;
    const auto family = families.find(definition.mName);
    if (family == families.end())
        return false;
    int32_t seen = 0;
    for (size_t position = 0; position < family->second.mOwners.size(); ++position)
    {
        if (family->second.mOwners[position] != inMappable || seen++ != inIndex)
            continue;
        outTarget = GetMappingParamTarget(family->second.mMappingParams[position], DestSlotFor(definition, slot));
        return outTarget != kNoParam;
    }
    return false;
}

bool ParamMappingMgr::GetMappedTargetOf(int32_t inMappable, int32_t& outTarget, int32_t inIndex)
{
    const MappedParamInfo* info = FindMappable(inMappable);
    if (info == nullptr || mCurrentSlot >= kNbSlots)
        return false;
    return GetMappedTarget(inMappable, *info, outTarget, inIndex);
}

bool ParamMappingMgr::GetAllMappedTargets(int32_t inMappable, std::vector<int32_t>& outTargets)
{
    outTargets.clear();
    const MappedParamInfo* info = FindMappable(inMappable);
    if (info == nullptr || mCurrentSlot >= kNbSlots)
        return false;
    for (int32_t index = 0; index < info->mNbMapping; ++index)
    {
        int32_t target = kNoParam;
        if (GetMappedTarget(inMappable, *info, target, index))
            outTargets.push_back(target);
    }
    return true;
}

void ParamMappingMgr::GetAllMappablesAndAmountsForMapped(int32_t inTarget,
                                                         std::vector<std::pair<int32_t, int32_t>>& outPairs)
{
    outPairs.clear();
    if (inTarget == kNoParam)
        return;
    for (uint32_t slot = 0; slot < kNbSlots; ++slot)
    {
        for (const auto& [name, family] : mSlots[slot].mFamilies)
        {
            const MappingFamily* definition = FindFamily(name);
            if (definition == nullptr)
            {
                BREVONI_LOG(kChannel, CLog::kError, "Can't find mapping family " << name);
                continue;
            }
            for (size_t position = 0; position < family.mMappingParams.size(); ++position)
            {
                const int32_t destSlot = DestSlotFor(*definition, static_cast<int32_t>(slot));
                if (GetMappingParamTarget(family.mMappingParams[position], destSlot) != inTarget)
                    continue;
                const int32_t owner = family.mOwners[position];
                if (definition->mKind == MappingFamily::kBySlot)
                {
                    // A position without a known owner cannot be on the controller slot.
                    const MappedParamInfo* info = FindMappable(owner);
                    const int32_t ownerSlot =
                        info != nullptr && info->mMappedSlot >= 0 ? info->mMappedSlot : static_cast<int32_t>(slot);
                    if (info == nullptr || ownerSlot != static_cast<int32_t>(mControllerSlot))
                        continue;
                }
                outPairs.emplace_back(owner, family.mAmountParams[position]);
            }
        }
    }
}

// ---------------------------------------------------------------- resolution of a slot

bool ParamMappingMgr::IsSingleUsePreset() const
{
    // Only a product that hosts instruments in slots 1 and 2 moves a single preset
    // there; an instrument on its own keeps its mappings on slot 0.
    return mPresetManager != nullptr && mPresetManager->GetCurrentPreset().mId.mMode == 0 &&
           Descriptors().HasInstrument(1);
}

const MappingDest* ParamMappingMgr::PageEntry(const MappingFamily& inFamily, int32_t inPage, size_t inPosition) const
{
    if (inPage < 0 || static_cast<size_t>(inPage) >= inFamily.mPages.size())
        return nullptr;
    const MappingPage& page = inFamily.mPages[static_cast<size_t>(inPage)];
    return inPosition < page.size() ? &page[inPosition] : nullptr;
}

void ParamMappingMgr::LoadCurrentSlot(bool inReset)
{
    for (auto& [mappable, components] : mComponents)
    {
        for (IMappedComponent* component : components)
            component->SetMappingText("");
    }
    if (IsSingleUsePreset())
        mCurrentSlot = mControllerSlot = 1;
    if (mCurrentSlot >= kNbSlots)
        return;
    const uint32_t slot = mCurrentSlot;

    std::vector<TargetRecord> records;
    std::vector<int32_t> targets;
    for (const auto& [name, family] : mSlots[slot].mFamilies)
    {
        const MappingFamily* definition = FindFamily(name);
        if (definition == nullptr)
        {
            BREVONI_LOG(kChannel, CLog::kError, "Can't find mapping family " << name);
            continue;
        }
        if (definition->mKind == MappingFamily::kBySlot && slot != mControllerSlot)
            continue;
        const int32_t page = GetCurrentMappingPage(definition->mKind);
        if (page < 0 || static_cast<size_t>(page) >= definition->mPages.size())
        {
            std::string context;
            if (definition->mKind == MappingFamily::kByInstrument)
                context = " in instrument " + JuceBrevoniLib::GetInstrumentFullName(static_cast<unsigned>(page));
            else if (definition->mKind == MappingFamily::kBySlot)
                context = " in slot " + std::to_string(page);
            BREVONI_LOG(kChannel, CLog::kError, "No mapping for param " << name << context);
            continue;
        }
        int32_t ordinal = 0;
        for (size_t position = 0; position < family.mMappingParams.size(); ++position)
        {
            const int32_t owner = family.mOwners[position];
            ordinal = owner != kNoParam && position > 0 && family.mOwners[position - 1] == owner ? ordinal + 1 : 0;
            ResolvePosition(slot, name, *definition, page, {position, ordinal}, records, targets, inReset);
        }
    }

    if (mPresetManager != nullptr && mPresetManager->GetCurrentPreset().mId.mIsConvertedMulti && !mMacrosEdited)
        InitDefaultMacros(static_cast<int32_t>(mPresetManager->GetCurrentPreset().mId.mCurrentSlot), false);
    std::sort(targets.begin(), targets.end());
    targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
    for (int32_t target : targets)
        RebaseTarget(target);
    for (const TargetRecord& record : records)
    {
        RefreshMappedComponents(record.mOwner, record.mTarget, record.mOrdinal);
        RefreshMappedTitles(record.mOwner);
    }
    RefreshHardwareIndicators();
    PublishAudioState();
}

void ParamMappingMgr::ResolvePosition(uint32_t inSlot, const std::string& inFamilyName, const MappingFamily& inFamily,
                                      int32_t inPage, std::pair<size_t, int32_t> inPositionAndOrdinal,
                                      std::vector<TargetRecord>& ioRecords, std::vector<int32_t>& ioTargets,
                                      bool inReset)
{
    const auto [position, ordinal] = inPositionAndOrdinal;
    SlotMappingFamily& family = mSlots[inSlot].mFamilies.at(inFamilyName);
    const int32_t mappingParam = family.mMappingParams[position];
    const int32_t owner = family.mOwners[position];
    int32_t destSlot = DestSlotFor(inFamily, static_cast<int32_t>(inSlot));
    const int32_t current = GetMappingParamTarget(mappingParam, destSlot);
    int32_t target = current;
    const MappingDest* entry = PageEntry(inFamily, inPage, position);

    if (inFamilyName == kHardwareFamily)
    {
        // Hardware knobs always drive what their page names for the connected model.
        const std::string name = entry != nullptr ? HardwareDestName(*entry) : std::string();
        if (!name.empty())
        {
            const int32_t found = SetNamedTarget(mappingParam, destSlot, name, inSlot);
            target = found != kNoParam ? found : current;
        }
    }
    else if (current == kNoParam || inReset)
    {
        if (!inFamily.mDefaultMapping || entry == nullptr)
        {
            ShowNoMapping(owner);
            return;
        }
        if (destSlot == MappingFamily::kDestSlotAny)
        {
            const MappedParamInfo* info = FindMappable(owner);
            destSlot = info != nullptr && info->mMappedSlot >= 0 ? info->mMappedSlot : static_cast<int32_t>(inSlot);
        }
        entry = &SwappedEntry(inFamily.mPages[static_cast<size_t>(inPage)], inPage, position);
        const std::string name = DefaultDestName(inSlot, *entry, destSlot);
        target = kNoParam;
        if (name.empty())
            SetMappingParamTarget(mappingParam, destSlot, kNoParam);
        else
            target = SetNamedTarget(mappingParam, destSlot, name, inSlot);
    }
    else if (const MappingPage& page = inFamily.mPages[static_cast<size_t>(inPage)];
             std::none_of(page.begin(), page.end(), [this, current](const MappingDest& inDest) {
                 return inDest.mName == DescriptorOf(current).mName;
             }))
    {
        family.mExtraDestNames.insert(DescriptorOf(current).mName);
    }

    if (target != kNoParam)
    {
        ListenToParameter(target);
        ioTargets.push_back(target);
    }
    ioRecords.push_back({ordinal, target, owner});
}

std::string ParamMappingMgr::HardwareDestName(const MappingDest& inEntry)
{
    const std::string model = GetControllerModelName();
    for (const auto& [layout, param] : inEntry.mLayouts)
    {
        if (layout == model)
            return param;
    }
    return inEntry.mName;
}

// That controller model has its 6th and 8th knobs the other way round, except on a
// few pages written for it.
const MappingDest& ParamMappingMgr::SwappedEntry(const MappingPage& inPage, int32_t inPageIndex, size_t inPosition)
{
    const bool swapped = GetControllerModelName() == kSwappingModel &&
                         std::find(kUnswappedPages.begin(), kUnswappedPages.end(), inPageIndex) == kUnswappedPages.end();
    if (swapped && inPosition == 5 && inPage.size() > 7)
        return inPage[7];
    if (swapped && inPosition == 7 && inPage.size() > 5)
        return inPage[5];
    return inPage[inPosition];
}

int32_t ParamMappingMgr::SetNamedTarget(int32_t inMappingParam, int32_t inDestSlot, const std::string& inName,
                                        uint32_t inSlot)
{
    const int32_t found = FindParam(static_cast<uint32_t>(inDestSlot), inName);
    if (found != kNoParam)
        SetMappingParamTarget(inMappingParam, inDestSlot, found);
    else
        BREVONI_LOG(kChannel, CLog::kError, "ParamMappingMgr: Can't find parameter '" << inName << "' in slot " << inSlot);
    return found;
}

void ParamMappingMgr::ShowNoMapping(int32_t inMappable)
{
    if (const auto components = mComponents.find(inMappable); components != mComponents.end())
    {
        for (IMappedComponent* component : components->second)
            component->SetMappingText("-");
    }
}

std::string ParamMappingMgr::DefaultDestName(uint32_t inSlot, const MappingDest& inDest, int32_t inDestSlot)
{
    std::string name = inDest.mName;
    for (const MappingCondition& condition : inDest.mConditions)
    {
        bool missing = false;
        const bool holds = ConditionHolds(condition, inDestSlot, inSlot, missing);
        if (missing)
            return name;
        if (holds)
            return condition.mParam;
        if (!condition.mElseParam.empty())
            return condition.mElseParam;
    }
    return name;
}

bool ParamMappingMgr::ConditionHolds(const MappingCondition& inCondition, int32_t inDestSlot, uint32_t inSlot,
                                     bool& outMissing)
{
    const auto lookUp = [this, inDestSlot, inSlot](const std::string& inName) {
        const int32_t id = FindParam(static_cast<uint32_t>(std::max(inDestSlot, 0)), inName);
        if (id == kNoParam)
            BREVONI_LOG(kChannel, CLog::kError,
                        "ParamMappingMgr: Can't find parameter '" << inName << "' in slot " << inSlot);
        return id;
    };
    const int32_t tested = lookUp(inCondition.mIf);
    outMissing = tested == kNoParam;
    if (outMissing)
        return false;

    bool holds = true;
    if (DescriptorOf(tested).mStorageFlags.test(ParamDescriptor::kAudioSampleObject))
    {
        int32_t size = 0;
        const void* data = nullptr;
        Modifier().GetInternalValue(tested, &size, &data);
        holds = inCondition.mSampleActive && size > 0;
    }
    else if (Holds(inCondition.mDiscreteValue))
        holds = static_cast<float>(DiscreteIndexOf(tested)) == inCondition.mDiscreteValue;
    else if (Holds(inCondition.mNotDiscreteValue))
        holds = static_cast<float>(DiscreteIndexOf(tested)) != inCondition.mNotDiscreteValue;
    else if (Holds(inCondition.mValue))
        holds = ValueOf(tested) == inCondition.mValue;
    else if (Holds(inCondition.mGreaterThan))
        holds = ValueOf(tested) >= inCondition.mGreaterThan;

    if (inCondition.mAndIf.empty())
        return holds;
    const int32_t second = lookUp(inCondition.mAndIf);
    if (second == kNoParam)
        return holds;
    const float value = ValueOf(second);
    if (Holds(inCondition.mAndGreaterThan))
        holds = holds && value >= inCondition.mAndGreaterThan;
    else if (Holds(inCondition.mAndLessThan))
        holds = holds && value <= inCondition.mAndLessThan;
    else if (Holds(inCondition.mAndDiscreteValue))
        holds = holds && static_cast<float>(DiscreteIndexOf(second)) == inCondition.mAndDiscreteValue;
    else if (Holds(inCondition.mAndValue))
        holds = holds && value == inCondition.mAndValue;
    else if (Holds(inCondition.mAndNotValue))
        holds = holds && value != inCondition.mAndNotValue;
    if (!inCondition.mAnd2If.empty())
    {
        if (const int32_t third = lookUp(inCondition.mAnd2If); third != kNoParam)
            holds = holds && static_cast<float>(DiscreteIndexOf(third)) == inCondition.mAnd2DiscreteValue;
    }
    return holds;
}

// ---------------------------------------------------------------- hardware knobs and default macros

std::vector<ParamMappingMgr::HardwareChain> ParamMappingMgr::GetHardwareMappingChains()
{
    std::vector<HardwareChain> chains;
    if (mCurrentSlot >= kNbSlots)
        return chains;
    const auto& families = mSlots[mCurrentSlot].mFamilies;
    const auto family = families.find(kHardwareFamily);
    if (family == families.end())
        return chains;
    for (int32_t knob : family->second.mOwners)
    {
        if (knob == kNoParam)
            continue;
        int32_t first = 0;
        int32_t second = 0;
        if (NbMappingOf(knob) <= 1)
        {
            if (!GetMappedTargetOf(knob, first, 0))
            {
                chains.push_back({kNoParam, kNoParam, knob});
                continue;
            }
            if (IsMappable(first) && NbMappingOf(first) <= 1 && !GetMappedTargetOf(first, second, 0))
            {
                chains.push_back({kNoParam, first, knob});
                continue;
            }
        }
        chains.push_back({second, first, knob});
    }
    return chains;
}

void ParamMappingMgr::RefreshHardwareIndicators()
{
    const size_t instrument =
        mCurrentSlot < kNbSlots ? static_cast<size_t>(std::max(mSlots[mCurrentSlot].mInstrumentIndex, 0)) : 0;
    for (const HardwareChain& chain : GetHardwareMappingChains())
    {
        const auto components = mComponents.find(chain.mKnob);
        if (components == mComponents.end())
            continue;
        int32_t first = 0;
        int32_t second = 0;
        int32_t controller = -1;
        int32_t channel = -1;
        if (mMidiAssignments != nullptr)
            mMidiAssignments->GetCCAssignedToParam(chain.mKnob, controller, channel, true);
        if (controller != -1 && chain.mSecondTarget != kNoParam)
        {
            const ParamDescriptor& descriptor = DescriptorOf(chain.mSecondTarget);
            if (instrument < mInstrumentData.size())
            {
                const auto& names = mInstrumentData[instrument].mNames;
                if (std::any_of(names.begin(), names.end(),
                                [&descriptor](const auto& inName) { return inName.first == descriptor.mName; }))
                    second = 1;
            }
            if (descriptor.mIsDiscrete && descriptor.mItemNames.size() == 2)
                first = 2;
        }
        for (IMappedComponent* component : components->second)
        {
            component->SetIndicatorState(IMappedComponent::kFirstHardwareIndicator, first);
            component->SetIndicatorState(IMappedComponent::kSecondHardwareIndicator, second);
        }
    }
}

void ParamMappingMgr::InitDefaultMacros(int32_t inPartSelector, bool inReset)
{
    const uint32_t savedSlot = mCurrentSlot;
    for (int macro = 1; macro <= kNbDefaultMacros; ++macro)
    {
        if ((inPartSelector == 1 && macro > 4) || (inPartSelector == 2 && macro < 5))
            continue;
        const std::string base = "Macro" + std::to_string(macro);
        const int32_t nameParam = FindParam(0, base + "_Name");
        const int32_t macroParam = FindParam(0, base);
        const int32_t amountParam = FindParam(0, base + "_Amount1");
        if (nameParam == kNoParam || macroParam == kNoParam || amountParam == kNoParam)
            continue;
        const uint32_t partSlot = macro <= 4 ? 1 : 2;
        mCurrentSlot = partSlot;
        const std::vector<HardwareChain> chains = GetHardwareMappingChains();
        const size_t chainIndex = kDefaultMacroChains[static_cast<size_t>(macro - 1)];
        if (chainIndex >= chains.size())
        {
            mCurrentSlot = savedSlot;
            continue;
        }
        const HardwareChain chain = chains[chainIndex];
        mCurrentSlot = 0;
        SetMapping(macroParam, inReset ? kNoParam : chain.mSecondTarget, 0);
        if (inReset)
            SetParam(macroParam, 0.0f, kSourceInternal);
        SetParam(amountParam, inReset ? 0.5f : 1.0f, kSourceInternal);

        mCurrentSlot = partSlot;
        const std::string knobName = GetMappedDisplayName(chain.mKnob, false);
        const std::string macroName = inReset || knobName.empty()
                                          ? "Macro " + std::to_string(macro)
                                          : (macro <= 4 ? "P1 " : "P2 ") + knobName;
        SetParamData(nameParam, macroName.data(), macroName.size(), kSourceInternal);
        mCurrentSlot = savedSlot;
    }
}

// ---------------------------------------------------------------- queries

bool ParamMappingMgr::IsMappedToMacro(int32_t inParamId)
{
    int32_t target = kNoParam;
    return FindMappable(inParamId) != nullptr && GetMappedTargetOf(inParamId, target, 0) && NbMappingOf(target) > 1;
}

bool ParamMappingMgr::IsMappedToNonMappable(int32_t inParamId)
{
    if (FindMappable(inParamId) == nullptr)
        return false;
    int32_t target = kNoParam;
    if (!GetMappedTargetOf(inParamId, target, 0))
        return mControllerSlot == 0;
    return !IsMappable(target);
}

bool ParamMappingMgr::GetMacroIndex(int32_t inParamId, int32_t& outPosition)
{
    int32_t current = inParamId;
    for (int depth = 0; depth < MappingAudioSnapshot::kMaxChainDepth; ++depth)
    {
        const auto found = std::find(mMacros.begin(), mMacros.end(), current);
        if (found != mMacros.end())
        {
            outPosition = static_cast<int32_t>(found - mMacros.begin()) + 1;
            return true;
        }
        int32_t target = kNoParam;
        if (NbMappingOf(current) > 1 || !GetMappedTargetOf(current, target, 0))
            return false;
        current = target;
    }
    return false;
}

void ParamMappingMgr::DumpMappingInfo(int32_t inParamId)
{
    const ParamDescriptor& descriptor = DescriptorOf(inParamId);
    std::cout << "ParamName: " << descriptor.mName << " mappable : " << (descriptor.mMappable ? 1 : 0) << "\n";
    int32_t target = kNoParam;
    if (NbMappingOf(inParamId) != 1 || !GetMappedTargetOf(inParamId, target, 0))
        return;
    const ParamDescriptor& mapped = DescriptorOf(target);
    std::cout << "Mapped: " << mapped.mName << "\n"
              << "Mapped - NbMapping: " << mapped.mNbMapping << "\n"
              << "Mapped - Mappable:" << (mapped.mMappable ? 1 : 0) << "\n";
    int32_t second = kNoParam;
    if (mapped.mMappable && GetMappedTargetOf(target, second, 0))
        std::cout << "MappedMapped: " << DescriptorOf(second).mName << "\n";
}

std::string ParamMappingMgr::GetControllerModelName()
{
    const int32_t controller = HardwareParam(kRowMidiController);
    if (controller == kNoParam)
        return {};
    const std::vector<std::string>& items = DescriptorOf(controller).mItemNames;
    if (items.empty())
        return {};
    return items[static_cast<size_t>(DiscreteIndexOf(controller))];
}
} // namespace Brevoni::WrapperLib
