#include "SemiToneToFreqMapping.h"

#include "basictools/CException.h"

#include <cmath>

namespace Brevoni::MappingTools
{
namespace
{
constexpr float kOneTwelfth = 1.0f / 12.0f;
}

SemiToneToFreqMapping::SemiToneToFreqMapping(float inBaseFrequency, float inSteps)
    : mBaseFrequency(inBaseFrequency)
    , mSpan(inSteps - 1.0f)
    , mInvBaseFrequency(1.0f / inBaseFrequency)
{
    if (!(inBaseFrequency > 0.0f) || !std::isfinite(inBaseFrequency))
        BREVONI_THROW("StToFreq Mapping base frequency should be above 0 instead of "
                      + std::to_string(inBaseFrequency));
    if (mSpan == 0.0f || !std::isfinite(mSpan))
        BREVONI_THROW("StToFreq Mapping step count should be different from 1 instead of "
                      + std::to_string(inSteps));
}

float SemiToneToFreqMapping::Map(float inPosition) const
{
    return mBaseFrequency * std::exp2(inPosition * mSpan * kOneTwelfth);
}

float SemiToneToFreqMapping::Unmap(float inValue) const
{
    return 12.0f * std::log2(inValue * mInvBaseFrequency) / mSpan;
}

void SemiToneToFreqMapping::MapBlock(float* ioValues, int inCount) const
{
    for (int i = 0; i < inCount; ++i)
        ioValues[i] = Map(ioValues[i]);
}
} // namespace Brevoni::MappingTools
