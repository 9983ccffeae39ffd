#include "InterpolationTable.h"

#include <algorithm>
#include <cmath>

namespace Brevoni::MappingTools
{
InterpolationTable::InterpolationTable(std::span<const float> inPoints)
    : mPoints(inPoints)
    , mSegments(static_cast<int>(inPoints.size()) - 1)
{
}

float InterpolationTable::ValueAt(float inPosition) const
{
    if (inPosition >= 1.0f)
        return mPoints.back();
    if (!(inPosition >= 0.0f))
        return mPoints.front();
    const float scaled = static_cast<float>(mSegments) * inPosition;
    const int index = std::min(static_cast<int>(scaled), mSegments - 1);
    const float fraction = scaled - static_cast<float>(index);
    return (1.0f - fraction) * mPoints[index] + fraction * mPoints[index + 1];
}

float InterpolationTable::PositionOf(float inValue) const
{
    if (!(inValue > mPoints.front()))
        return 0.0f;
    if (inValue >= mPoints.back())
        return 1.0f;
    // First point above the value; the segment ends there.
    const auto above = std::upper_bound(mPoints.begin(), mPoints.end(), inValue);
    const int index = static_cast<int>(above - mPoints.begin()) - 1;
    const float fraction = (inValue - mPoints[index]) / (mPoints[index + 1] - mPoints[index]);
    return (static_cast<float>(index) + fraction) / static_cast<float>(mSegments);
}
} // namespace Brevoni::MappingTools
