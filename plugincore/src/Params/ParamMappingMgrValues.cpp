#include "Params/ParamMappingMgr.h"

#include "Params/InstrumentParamDescProxy.h"
#include "Params/ParamIds.h"
#include "Params/IParametersModifier.h"
#include "Params/IParamManager.h"
#include "basictools/CLog.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace Brevoni::WrapperLib
{
namespace
{
constexpr const char* kChannel = "parameters";
// Within the engine's resolution of a stored value.
constexpr float kSameBase = 1e-4f;

bool IsIgnoredSource(int32_t inChangeSource)
{
    return inChangeSource == kSourceMidiShown || inChangeSource == kSourceMapping ||
           inChangeSource == kSourceSynchronised || IsStoredValuesSource(inChangeSource);
}
} // namespace

// ---------------------------------------------------------------- base values

bool ParamMappingMgr::GetBaseValue(int32_t inTarget, float& outValue) const
{
    const auto found = std::find_if(mBaseValues.begin(), mBaseValues.end(),
                                    [inTarget](const auto& inPair) { return inPair.first == inTarget; });
    if (found == mBaseValues.end())
        return false;
    outValue = found->second;
    return true;
}

float ParamMappingMgr::BaseValueOf(int32_t inTarget)
{
    float value = 0.0f;
    if (GetBaseValue(inTarget, value))
        return value;
    value = ValueOf(inTarget);
    StoreBaseValue(inTarget, value);
    return value;
}

void ParamMappingMgr::StoreBaseValue(int32_t inTarget, float inValue)
{
    const auto found = std::find_if(mBaseValues.begin(), mBaseValues.end(),
                                    [inTarget](const auto& inPair) { return inPair.first == inTarget; });
    if (found != mBaseValues.end())
        found->second = inValue;
    else
        mBaseValues.emplace_back(inTarget, inValue);
    PublishBaseValues();
}

void ParamMappingMgr::RemoveBaseValue(int32_t inTarget)
{
    const auto found = std::find_if(mBaseValues.begin(), mBaseValues.end(),
                                    [inTarget](const auto& inPair) { return inPair.first == inTarget; });
    if (found == mBaseValues.end())
        return;
    mBaseValues.erase(found);
    PublishBaseValues();
}

float ParamMappingMgr::ModulationOf(const std::vector<std::pair<int32_t, int32_t>>& inPairs, int32_t inExcluded) const
{
    float modulation = 0.0f;
    for (const auto& [mappable, amount] : inPairs)
    {
        if (mappable != kNoParam && amount != kNoParam && mappable != inExcluded)
            modulation += (ValueOf(amount) - 0.5f) * 2.0f * ValueOf(mappable);
    }
    return modulation;
}

void ParamMappingMgr::RebaseTargets()
{
    std::vector<int32_t> targets;
    targets.reserve(mBaseValues.size());
    for (const auto& [target, base] : mBaseValues)
        targets.push_back(target);
    for (int32_t target : targets)
        RebaseTarget(target);
}

void ParamMappingMgr::RebaseTarget(int32_t inTarget)
{
    std::vector<std::pair<int32_t, int32_t>> pairs;
    GetAllMappablesAndAmountsForMapped(inTarget, pairs);
    const float value = ValueOf(inTarget);
    const float modulation = ModulationOf(pairs, kNoParam);
    // A knob standing for the target holds its base even where the target is held at
    // a limit, which the target's value no longer tells; a knob that does not give the
    // target's value was not stored with it.
    const auto knob = std::find_if(pairs.begin(), pairs.end(), [&](const auto& inPair) {
        return inPair.first != kNoParam && inPair.second == kNoParam &&
               std::fabs(std::clamp(ValueOf(inPair.first) + modulation, 0.0f, 1.0f) - value) <= kSameBase;
    });
    if (knob == pairs.end())
    {
        UpdateBaseValue(inTarget, value);
        return;
    }
    const float base = ValueOf(knob->first);
    StoreBaseValue(inTarget, base);
    SyncDirectMappables(pairs, base, inTarget);
}

void ParamMappingMgr::UpdateBaseValue(int32_t inTarget, float inValue)
{
    std::vector<std::pair<int32_t, int32_t>> pairs;
    GetAllMappablesAndAmountsForMapped(inTarget, pairs);
    const float base = std::clamp(inValue - ModulationOf(pairs, kNoParam), 0.0f, 1.0f);
    StoreBaseValue(inTarget, base);
    SyncDirectMappables(pairs, base, inTarget);
}

// ---------------------------------------------------------------- forwarding

void ParamMappingMgr::ApplyMappedInfo(int32_t inSource, float inValue, int32_t inChangeSource)
{
    NoteValue(inSource, inValue);
    if (!IsIgnoredSource(inChangeSource))
        ApplyMappedInfoAtDepth(inSource, inValue, inChangeSource, 0);
}

void ParamMappingMgr::ApplyMappedInfoAtDepth(int32_t inSource, float inValue, int32_t inChangeSource, int inDepth)
{
    const MappedParamInfo* info = FindMappable(inSource);
    if (info == nullptr || mCurrentSlot >= kNbSlots)
        return;
    if (inDepth >= MappingAudioSnapshot::kMaxChainDepth)
    {
        BREVONI_LOG(kChannel, CLog::kError, "mapping chain too deep at parameter " << inSource);
        return;
    }
    for (int32_t index = 0; index < info->mNbMapping; ++index)
    {
        int32_t target = kNoParam;
        if (GetMappedTarget(inSource, *info, target, index))
            ApplyMappedInfoToTarget(inSource, inValue, target, inChangeSource, false, false, inDepth);
    }
}

void ParamMappingMgr::ApplyMappedInfoToTarget(int32_t inSource, float inValue, int32_t inTarget,
                                              int32_t inChangeSource, bool inExclude, bool inSourceFlag, int inDepth)
{
    std::vector<std::pair<int32_t, int32_t>> pairs;
    GetAllMappablesAndAmountsForMapped(inTarget, pairs);
    const bool direct = std::find(pairs.begin(), pairs.end(), std::make_pair(inSource, kNoParam)) != pairs.end();
    float base = inValue;
    if (direct)
        StoreBaseValue(inTarget, inValue);
    else
        base = BaseValueOf(inTarget);
    const float value = std::clamp(base + ModulationOf(pairs, inExclude ? inSource : kNoParam), 0.0f, 1.0f);
    // Re-applied in step with an amount, a target that already holds its value is left
    // alone: the panel showing the amounts again (an editor opening) changes nothing.
    if (!inSourceFlag || ValueOf(inTarget) != value)
        SetParam(inTarget, value, inSourceFlag ? kSourceSynchronised : kSourceMapping);
    NoteValue(inTarget, value);
    ApplyLinkedValues(inChangeSource, inTarget);
    SyncDirectMappables(pairs, base, inTarget);
    if (IsMappable(inTarget))
        ApplyMappedInfoAtDepth(inTarget, value, inChangeSource, inDepth + 1);
}

void ParamMappingMgr::SyncDirectMappables(const std::vector<std::pair<int32_t, int32_t>>& inPairs, float inValue,
                                          int32_t inTarget)
{
    for (const auto& [mappable, amount] : inPairs)
    {
        if (mappable == kNoParam || amount != kNoParam)
            continue;
        if (ValueOf(mappable) != inValue)
            MirrorParam(mappable, inValue);
        RefreshMappedComponents(mappable, inTarget, 0);
    }
}

void ParamMappingMgr::MirrorParam(int32_t inMappable, float inValue)
{
    if (!ParamExists(inMappable) || !DescriptorOf(inMappable).mDefaultValue.IsFloat())
        SetParam(inMappable, inValue, kSourceSynchronised);
    else
        mParams.PostParamMessage(IParamManager::kMessageSetMirror, kSourceSynchronised,
                                 static_cast<uint32_t>(inMappable), ParamValue(inValue));
}

void ParamMappingMgr::ApplyLinkedValues(int32_t inChangeSource, int32_t inTarget)
{
    if (inChangeSource == kSourceHost || IsStoredValuesSource(inChangeSource) || mCurrentSlot >= kNbSlots)
        return;
    const int32_t instrument = mSlots[mCurrentSlot].mInstrumentIndex;
    if (instrument < 0 || static_cast<size_t>(instrument) >= mInstrumentData.size())
        return;
    const auto setLinked = [this](const std::string& inName, float inIfValue, float inValue) {
        const int32_t linked = FindParam(mCurrentSlot, inName);
        if (linked == kNoParam)
            return false;
        if (inIfValue == -1.0f || inIfValue == ValueOf(linked))
        {
            SetParam(linked, inValue, kSourceMapping);
            return true;
        }
        return false;
    };
    for (const MappingLink& link : mInstrumentData[static_cast<size_t>(instrument)].mLinks)
    {
        if (link.mLinkedParam.empty() || FindParam(mCurrentSlot, link.mName) != inTarget)
            continue;
        if (setLinked(link.mLinkedParam, link.mLinkedIfValue, link.mLinkedValue) && !link.mLinkedParam2.empty())
            setLinked(link.mLinkedParam2, link.mLinkedIfValue2, link.mLinkedValue2);
    }
}

bool ParamMappingMgr::WouldMakeCycle(int32_t inMappable, int32_t inTarget)
{
    std::set<int32_t> visited;
    std::vector<int32_t> pending{inTarget};
    std::vector<int32_t> targets;
    while (!pending.empty())
    {
        const int32_t current = pending.back();
        pending.pop_back();
        if (current == inMappable)
            return true;
        if (!visited.insert(current).second || !GetAllMappedTargets(current, targets))
            continue;
        pending.insert(pending.end(), targets.begin(), targets.end());
    }
    return false;
}

// ---------------------------------------------------------------- names

int32_t ParamMappingMgr::DiscretizationStepsOf(int32_t inTarget) const
{
    // An on/off target makes the control that drives it a two-position switch.
    const ParamDescriptor& descriptor = DescriptorOf(inTarget);
    return inTarget != kNoParam && descriptor.mIsDiscrete && descriptor.mItemNames.size() == 2 ? 2 : 0;
}

bool ParamMappingMgr::IsBipolarTarget(const MappedParamInfo& inInfo, int32_t inTarget) const
{
    if (inTarget == kNoParam)
        return false;
    const int32_t page = GetCurrentMappingPage(mFamilies[inInfo.mFamily].mKind);
    if (page < 0 || static_cast<size_t>(page) >= mInstrumentData.size())
        return false;
    const std::vector<std::string>& bipolar = mInstrumentData[static_cast<size_t>(page)].mBipolarParams;
    return std::find(bipolar.begin(), bipolar.end(), DescriptorOf(inTarget).mName) != bipolar.end();
}

std::string ParamMappingMgr::SlotPrefixOf(int32_t inMappable, int32_t inTarget) const
{
    const MappedParamInfo* info = FindMappable(inMappable);
    if (info == nullptr || inTarget == kNoParam)
        return {};
    const uint32_t slot = ParamIds::GetSlot(static_cast<uint32_t>(inTarget));
    return slot < kNbSlots ? mFamilies[info->mFamily].mSlotPrefixes[slot] : std::string();
}

void ParamMappingMgr::ResolveDisplayName(int32_t inParamId, std::string& outName, std::string& ioPrefix, int inDepth)
{
    const ParamDescriptor& descriptor = DescriptorOf(inParamId);
    outName = descriptor.mDisplayName.empty() ? descriptor.mName : descriptor.mDisplayName;
    const int32_t instrument = mCurrentSlot < kNbSlots ? mSlots[mCurrentSlot].mInstrumentIndex : -1;
    if (instrument >= 0 && static_cast<size_t>(instrument) < mInstrumentData.size())
    {
        const ParamMappingInstrumentData& data = mInstrumentData[static_cast<size_t>(instrument)];
        const auto display = std::find_if(data.mDisplays.begin(), data.mDisplays.end(), [&](const MappingDisplay& inDisplay) {
            if (FindParam(mCurrentSlot, inDisplay.mParam) != inParamId)
                return false;
            if (inDisplay.mCondParam.empty())
                return true;
            const int32_t condition = FindParam(mCurrentSlot, inDisplay.mCondParam);
            return condition != kNoParam && DescriptorOf(condition).mIsDiscrete &&
                   DiscreteIndexOf(condition) == inDisplay.mCondDiscreteValue;
        });
        const auto named = std::find_if(data.mNames.begin(), data.mNames.end(), [&](const auto& inName) {
            return FindParam(mCurrentSlot, inName.first) == inParamId;
        });
        if (named != data.mNames.end())
        {
            if (const int32_t textParam = FindParam(mCurrentSlot, named->second); textParam != kNoParam)
            {
                int32_t size = 0;
                const void* data = nullptr;
                Modifier().GetInternalValue(textParam, &size, &data);
                outName = data != nullptr ? std::string(static_cast<const char*>(data), static_cast<size_t>(size)) : "";
                outName = outName.substr(0, outName.find('\0'));
            }
        }
        else if (display != data.mDisplays.end())
        {
            outName = display->mDisplayName;
        }
    }
    if (!descriptor.mMappable)
        return;
    if (descriptor.mNbMapping == 1)
    {
        int32_t target = kNoParam;
        if (inDepth >= MappingAudioSnapshot::kMaxChainDepth || !GetMappedTargetOf(inParamId, target, 0))
        {
            outName.clear();
            return;
        }
        ioPrefix += SlotPrefixOf(inParamId, target);
        ResolveDisplayName(target, outName, ioPrefix, inDepth + 1);
        return;
    }
    const auto macro = std::find(mMacros.begin(), mMacros.end(), inParamId);
    if (macro != mMacros.end() && !mMacroNames[static_cast<size_t>(macro - mMacros.begin())].empty())
        outName = mMacroNames[static_cast<size_t>(macro - mMacros.begin())];
    else
        outName = descriptor.mDisplayName.empty() ? descriptor.mName : descriptor.mDisplayName;
}

std::string ParamMappingMgr::GetMappedDisplayName(int32_t inParamId, bool inWithPrefix)
{
    std::string name;
    std::string prefix;
    ResolveDisplayName(inParamId, name, prefix);
    if (!inWithPrefix)
        return name;
    return name.empty() ? std::string() : prefix + name;
}

void ParamMappingMgr::RefreshMappedTitles(int32_t inMappable)
{
    if (inMappable == kNoParam)
        return;
    mParams.SetParamTitle(static_cast<uint32_t>(inMappable), GetMappedDisplayName(inMappable, true));
    std::vector<std::pair<int32_t, int32_t>> pairs;
    GetAllMappablesAndAmountsForMapped(inMappable, pairs);
    for (const auto& [mappable, amount] : pairs)
    {
        if (mappable != kNoParam && amount == kNoParam)
            mParams.SetParamTitle(static_cast<uint32_t>(mappable), GetMappedDisplayName(mappable, true));
    }
}

void ParamMappingMgr::RefreshMappedComponents(int32_t inMappable, int32_t inTarget, int32_t inIndex)
{
    const MappedParamInfo* info = FindMappable(inMappable);
    const auto components = mComponents.find(inMappable);
    if (info == nullptr || components == mComponents.end())
        return;
    std::string name;
    std::string prefix;
    if (inTarget != kNoParam)
    {
        prefix = SlotPrefixOf(inMappable, inTarget);
        ResolveDisplayName(inTarget, name, prefix);
    }
    const auto macro = std::find(mMacros.begin(), mMacros.end(), inMappable);
    std::string macroName;
    if (macro != mMacros.end())
        macroName = mMacroNames[static_cast<size_t>(macro - mMacros.begin())];
    if (macroName.empty())
        macroName = DescriptorOf(inMappable).mDisplayName;

    int32_t mappedState = -1;
    if (inTarget != kNoParam && NbMappingOf(inTarget) < 2)
    {
        mappedState = name.empty() ? 0 : 1;
    }
    else if (inTarget != kNoParam)
    {
        // A macro shows as mapped while any of its mapping parameters holds a target.
        mappedState = 0;
        const MappedParamInfo* targetInfo = FindMappable(inTarget);
        const int32_t first = targetInfo != nullptr ? FindParam(0, targetInfo->mMappingParamName) : kNoParam;
        for (int32_t offset = 0; first != kNoParam && offset < NbMappingOf(inTarget); ++offset)
        {
            if (ParamExists(first + offset) && GetMappingParamTarget(first + offset, MappingFamily::kDestSlotAny) != kNoParam)
                mappedState = 1;
        }
    }
    for (IMappedComponent* component : components->second)
    {
        // A component showing a macro itself shows the macro's name, whatever mapping changed.
        const int32_t shown = component->GetMappingIndex();
        if (shown == -1 && info->mNbMapping > 1)
            component->SetMappingText(macroName);
        else if (shown == inIndex || (shown == -1 && info->mNbMapping == 1))
        {
            component->SetMappingText(component->ShowsSlotPrefix() && !name.empty() ? prefix + name : name);
            component->SetTargetTraits(inTarget != kNoParam, DiscretizationStepsOf(inTarget),
                                       IsBipolarTarget(*info, inTarget));
        }
        if (mappedState != -1)
            component->SetIndicatorState(IMappedComponent::kMappedIndicator, mappedState);
    }
}
} // namespace Brevoni::WrapperLib
