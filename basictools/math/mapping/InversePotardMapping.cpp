#include "InversePotardMapping.h"

#include "basictools/CException.h"

namespace Brevoni::MappingTools
{
InversePotardMapping::InversePotardMapping(float inLowest, float inHighest)
    : mLowest(inLowest)
    , mHighest(inHighest)
    , mInvLowest(1.0f / inLowest)
    , mInvHighest(1.0f / inHighest)
{
    const bool bothPositive = inLowest > 0.0f && inHighest > 0.0f;
    const bool bothNegative = inLowest < 0.0f && inHighest < 0.0f;
    if (!bothPositive && !bothNegative)
        BREVONI_THROW("Inverse Mapping range should not cross 0 value");
    if (!(inLowest < inHighest))
        BREVONI_THROW("Max value must be bigger than min value");
}

float InversePotardMapping::Map(float inPosition) const
{
    const float plain = 1.0f / ((mInvLowest - mInvHighest) * inPosition + mInvHighest);
    return (plain - mLowest) / (mHighest - mLowest);
}

float InversePotardMapping::Unmap(float inValue) const
{
    const float plain = (mHighest - mLowest) * inValue + mLowest;
    return (1.0f / plain - mInvHighest) / (mInvLowest - mInvHighest);
}

void InversePotardMapping::MapBlock(float* ioValues, int inCount) const
{
    for (int i = 0; i < inCount; ++i)
        ioValues[i] = Map(ioValues[i]);
}
} // namespace Brevoni::MappingTools
