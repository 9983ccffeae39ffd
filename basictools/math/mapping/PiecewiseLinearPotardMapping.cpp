#include "PiecewiseLinearPotardMapping.h"

#include "basictools/CException.h"

#include <algorithm>
#include <cmath>

namespace Brevoni::MappingTools
{
namespace
{
constexpr float kKneePosition = 0.75f;
constexpr float kLowerSlope = 1.3333334f; // 1 / kKneePosition in float
} // namespace

PiecewiseLinearPotardMapping::PiecewiseLinearPotardMapping(float inKneeValue)
    : mKneeValue(inKneeValue)
{
    if (inKneeValue == 1.0f || !std::isfinite(inKneeValue))
        BREVONI_THROW("PiecewiseLinear Mapping knee value should be different from 1 instead of "
                      + std::to_string(inKneeValue));
}

float PiecewiseLinearPotardMapping::Map(float inPosition) const
{
    const float c = mKneeValue;
    if (inPosition < kKneePosition)
        return inPosition * kLowerSlope * c;
    return c + 4.0f * (inPosition - kKneePosition) * (1.0f - c);
}

float PiecewiseLinearPotardMapping::Unmap(float inValue) const
{
    const float c = mKneeValue;
    const float position = inValue < c ? kKneePosition * inValue / c
                                       : kKneePosition + 0.25f * (inValue - c) / (1.0f - c);
    if (std::isnan(position))
        return 0.0f;
    return std::clamp(position, 0.0f, 1.0f);
}

void PiecewiseLinearPotardMapping::MapBlock(float* ioValues, int inCount) const
{
    for (int i = 0; i < inCount; ++i)
        ioValues[i] = Map(ioValues[i]);
}
} // namespace Brevoni::MappingTools
