#pragma once

// The edit controller's mapping manager as the audio thread sees it: fixed base values
// and targets, raised flags on demand, and a record of every mapping asked for. Its
// lists are reserved so that a warmed-up block allocates nothing through it.

#include "Params/IAudioMappingAccess.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <vector>

namespace BrevoniTest
{
using Brevoni::WrapperLib::IAudioMappingAccess;
using Brevoni::WrapperLib::MappingIdValue;

class RecordingAudioMapping : public IAudioMappingAccess
{
public:
    RecordingAudioMapping() { mCalls.reserve(1024); }

    bool IsSlotSelectRaised(int inSlot) const noexcept override
    {
        return inSlot >= 0 && inSlot < kNbSlotSelectFlags && mRaised[static_cast<size_t>(inSlot)].load();
    }
    bool CopyBaseValues(std::vector<MappingIdValue>& outBases) const noexcept override
    {
        for (const MappingIdValue& base : mBases)
        {
            if (outBases.size() == outBases.capacity())
                return false;
            outBases.push_back(base);
        }
        return mCopyAnswer;
    }
    // Each target moves by its amount times the source's value.
    void ApplyMappedValue(int32_t inSourceId, const Brevoni::WrapperLib::ParamValue& inValue,
                          std::vector<MappingIdValue>& outTargets, std::vector<MappingIdValue>& ioBases,
                          std::vector<MappingIdValue>&) const noexcept override
    {
        if (mCalls.size() < mCalls.capacity())
            mCalls.push_back({inSourceId, inValue.GetFloat()});
        mBasesSeen = ioBases.size();
        for (const MappingIdValue& target : mTargets)
        {
            if (outTargets.size() < outTargets.capacity())
                outTargets.push_back({target.mId, target.mValue * inValue.GetFloat()});
        }
    }

    std::array<std::atomic<bool>, kNbSlotSelectFlags> mRaised{};
    std::vector<MappingIdValue> mBases;
    std::vector<MappingIdValue> mTargets;
    bool mCopyAnswer = true;
    mutable std::vector<MappingIdValue> mCalls;
    mutable size_t mBasesSeen = 0;
};
} // namespace BrevoniTest
