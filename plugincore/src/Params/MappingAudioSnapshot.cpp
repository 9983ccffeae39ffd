#include "Params/MappingAudioSnapshot.h"

#include <algorithm>

namespace Brevoni::WrapperLib
{
namespace
{
MappingIdValue* FindEntry(std::vector<MappingIdValue>& ioEntries, int32_t inId) noexcept
{
    for (MappingIdValue& entry : ioEntries)
    {
        if (entry.mId == inId)
            return &entry;
    }
    return nullptr;
}

void AppendWithinCapacity(std::vector<MappingIdValue>& ioEntries, int32_t inId, float inValue) noexcept
{
    if (ioEntries.size() < ioEntries.capacity())
        ioEntries.push_back({inId, inValue});
}
} // namespace

void MappingAudioSnapshot::AddSource(int32_t inSourceId, const std::vector<int32_t>& inTargets)
{
    mSources.push_back({inSourceId, static_cast<uint32_t>(mSourceTargets.size()), static_cast<uint32_t>(inTargets.size())});
    mSourceTargets.insert(mSourceTargets.end(), inTargets.begin(), inTargets.end());
}

void MappingAudioSnapshot::AddTarget(int32_t inTargetId, const std::vector<TargetPair>& inPairs)
{
    mTargets.push_back({inTargetId, static_cast<uint32_t>(mTargetPairs.size()), static_cast<uint32_t>(inPairs.size())});
    mTargetPairs.insert(mTargetPairs.end(), inPairs.begin(), inPairs.end());
}

void MappingAudioSnapshot::Finish()
{
    const auto byId = [](const Range& inLeft, const Range& inRight) { return inLeft.mId < inRight.mId; };
    std::sort(mSources.begin(), mSources.end(), byId);
    std::sort(mTargets.begin(), mTargets.end(), byId);
    for (const Range& source : mSources)
        mValueIds.push_back(source.mId);
    for (const Range& target : mTargets)
        mValueIds.push_back(target.mId);
    for (const TargetPair& pair : mTargetPairs)
    {
        for (int32_t id : {pair.mMappable, pair.mAmount})
        {
            if (id != -1)
                mValueIds.push_back(id);
        }
    }
    std::sort(mValueIds.begin(), mValueIds.end());
    mValueIds.erase(std::unique(mValueIds.begin(), mValueIds.end()), mValueIds.end());
    mValues = std::make_unique<std::atomic<float>[]>(mValueIds.size());
}

bool MappingAudioSnapshot::HasValueCell(int32_t inParamId) const
{
    return std::binary_search(mValueIds.begin(), mValueIds.end(), inParamId);
}

void MappingAudioSnapshot::StoreValue(int32_t inParamId, float inValue) const noexcept
{
    const auto found = std::lower_bound(mValueIds.begin(), mValueIds.end(), inParamId);
    if (found != mValueIds.end() && *found == inParamId)
        mValues[static_cast<size_t>(found - mValueIds.begin())].store(inValue, std::memory_order_relaxed);
}

float MappingAudioSnapshot::LoadValue(int32_t inParamId) const noexcept
{
    const auto found = std::lower_bound(mValueIds.begin(), mValueIds.end(), inParamId);
    if (found == mValueIds.end() || *found != inParamId)
        return 0.0f;
    return mValues[static_cast<size_t>(found - mValueIds.begin())].load(std::memory_order_relaxed);
}

const MappingAudioSnapshot::Range* MappingAudioSnapshot::FindRange(const std::vector<Range>& inRanges,
                                                                   int32_t inId) noexcept
{
    const auto found = std::lower_bound(inRanges.begin(), inRanges.end(), inId,
                                        [](const Range& inRange, int32_t inValue) { return inRange.mId < inValue; });
    return found != inRanges.end() && found->mId == inId ? &*found : nullptr;
}

float MappingAudioSnapshot::ModulationOf(const Range& inTarget, int32_t inSourceId, float inSourceValue) const noexcept
{
    float modulation = 0.0f;
    for (uint32_t index = inTarget.mFirst; index < inTarget.mFirst + inTarget.mCount; ++index)
    {
        const TargetPair& pair = mTargetPairs[index];
        if (pair.mMappable == -1 || pair.mAmount == -1)
            continue;
        const float mappable = pair.mMappable == inSourceId ? inSourceValue : LoadValue(pair.mMappable);
        modulation += (LoadValue(pair.mAmount) - 0.5f) * 2.0f * mappable;
    }
    return modulation;
}

void MappingAudioSnapshot::ApplyOne(int32_t inSourceId, float inValue, std::vector<MappingIdValue>& outTargets,
                                    std::vector<MappingIdValue>& ioBases,
                                    std::vector<MappingIdValue>& ioPending) const noexcept
{
    const Range* source = FindRange(mSources, inSourceId);
    if (source == nullptr)
        return;
    for (uint32_t index = source->mFirst; index < source->mFirst + source->mCount; ++index)
    {
        const int32_t targetId = mSourceTargets[index];
        const Range* target = targetId != -1 ? FindRange(mTargets, targetId) : nullptr;
        if (target == nullptr)
            continue;
        const auto pairs = [this, target](uint32_t inOffset) { return mTargetPairs[target->mFirst + inOffset]; };
        bool direct = false;
        for (uint32_t offset = 0; offset < target->mCount; ++offset)
            direct = direct || (pairs(offset).mMappable == inSourceId && pairs(offset).mAmount == -1);

        MappingIdValue* base = FindEntry(ioBases, targetId);
        if (base == nullptr)
        {
            AppendWithinCapacity(ioBases, targetId, LoadValue(targetId));
            base = FindEntry(ioBases, targetId);
        }
        float baseValue = base != nullptr ? base->mValue : LoadValue(targetId);
        if (direct)
        {
            baseValue = inValue;
            if (base != nullptr)
                base->mValue = inValue;
        }
        const float newValue = std::clamp(baseValue + ModulationOf(*target, inSourceId, inValue), 0.0f, 1.0f);
        AppendWithinCapacity(outTargets, targetId, newValue);
        for (uint32_t offset = 0; offset < target->mCount; ++offset)
        {
            if (pairs(offset).mMappable != -1 && pairs(offset).mAmount == -1)
                AppendWithinCapacity(outTargets, pairs(offset).mMappable, baseValue);
        }
        if (FindRange(mSources, targetId) != nullptr)
            AppendWithinCapacity(ioPending, targetId, newValue);
    }
}

void MappingAudioSnapshot::Apply(int32_t inSourceId, float inValue, std::vector<MappingIdValue>& outTargets,
                                 std::vector<MappingIdValue>& ioBases,
                                 std::vector<MappingIdValue>& ioPending) const noexcept
{
    ioPending.clear();
    ApplyOne(inSourceId, inValue, outTargets, ioBases, ioPending);
    // Chains of mappable targets are followed level by level, so a cycle that slipped
    // into stored mappings ends at the depth limit instead of running forever.
    size_t levelBegin = 0;
    for (int depth = 1; depth < kMaxChainDepth && levelBegin < ioPending.size(); ++depth)
    {
        const size_t levelEnd = ioPending.size();
        for (size_t index = levelBegin; index < levelEnd; ++index)
            ApplyOne(ioPending[index].mId, ioPending[index].mValue, outTargets, ioBases, ioPending);
        levelBegin = levelEnd;
    }
}
} // namespace Brevoni::WrapperLib
