#include "HarmonicMapping.h"

#include "basictools/CException.h"

#include <cmath>

namespace Brevoni::MappingTools
{
HarmonicMapping::HarmonicMapping(float inRatio)
    : mRatio(inRatio)
{
    // A ratio of 1 makes the inverse divide by zero; one of 0 or below puts a
    // pole inside the lower half of the travel.
    if (!(inRatio > 0.0f) || inRatio == 1.0f || !std::isfinite(inRatio))
        BREVONI_THROW("Harmonic Mapping ratio should be above 0 and different from 1 instead of "
                      + std::to_string(inRatio));
}

float HarmonicMapping::Map(float inPosition) const
{
    const float c = mRatio;
    if (inPosition < 0.5f)
        return 1.0f / (2.0f * inPosition * (1.0f - c) + c);
    if (inPosition == 0.5f)
        return 1.0f;
    return 1.0f + (2.0f * inPosition - 1.0f) * (c - 1.0f);
}

float HarmonicMapping::Unmap(float inValue) const
{
    const float c = mRatio;
    if (inValue == 1.0f)
        return 0.5f;
    // The lower half holds the values between 1/c and 1: below 1 for a ratio above
    // 1, above 1 for a ratio below 1.
    const bool lowerHalf = (inValue < 1.0f) == (c > 1.0f);
    if (lowerHalf)
        return 0.5f * (1.0f / inValue - c) / (1.0f - c);
    return 0.5f + 0.5f * (inValue - 1.0f) / (c - 1.0f);
}

void HarmonicMapping::MapBlock(float* ioValues, int inCount) const
{
    for (int i = 0; i < inCount; ++i)
        ioValues[i] = Map(ioValues[i]);
}
} // namespace Brevoni::MappingTools
