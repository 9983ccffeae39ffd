#pragma once

#include "Params/IAudioMappingAccess.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Brevoni::WrapperLib
{
// The mapping tables of the current page, frozen for the audio thread: the targets of
// every mappable source and the (mappable, amount) pairs of every target. Built and
// published on the message thread and never changed afterwards, except for the value
// cells, which the message thread keeps up to date with single atomic stores.
class MappingAudioSnapshot
{
public:
    // How far a chain of mappable parameters is followed.
    static constexpr int kMaxChainDepth = 8;

    struct TargetPair
    {
        int32_t mMappable = -1;
        int32_t mAmount = -1;
    };

    // Building, message thread only.
    void AddSource(int32_t inSourceId, const std::vector<int32_t>& inTargets);
    void AddTarget(int32_t inTargetId, const std::vector<TargetPair>& inPairs);
    // Sorts the tables and makes a value cell for every parameter they name.
    void Finish();

    bool HasValueCell(int32_t inParamId) const;
    const std::vector<int32_t>& GetValueIds() const { return mValueIds; }
    void StoreValue(int32_t inParamId, float inValue) const noexcept;

    // The audio path's computation on the caller's copy of the base values; appends
    // within the capacity of the caller's vectors only.
    void Apply(int32_t inSourceId, float inValue, std::vector<MappingIdValue>& outTargets,
               std::vector<MappingIdValue>& ioBases, std::vector<MappingIdValue>& ioPending) const noexcept;

private:
    struct Range
    {
        int32_t mId = 0;
        uint32_t mFirst = 0;
        uint32_t mCount = 0;
    };

    static const Range* FindRange(const std::vector<Range>& inRanges, int32_t inId) noexcept;
    float LoadValue(int32_t inParamId) const noexcept;
    void ApplyOne(int32_t inSourceId, float inValue, std::vector<MappingIdValue>& outTargets,
                  std::vector<MappingIdValue>& ioBases, std::vector<MappingIdValue>& ioPending) const noexcept;
    float ModulationOf(const Range& inTarget, int32_t inSourceId, float inSourceValue) const noexcept;

    std::vector<Range> mSources;
    std::vector<int32_t> mSourceTargets;
    std::vector<Range> mTargets;
    std::vector<TargetPair> mTargetPairs;
    std::vector<int32_t> mValueIds;
    std::unique_ptr<std::atomic<float>[]> mValues;
};
} // namespace Brevoni::WrapperLib
