#include "widgets/envelopes/CurvedSegment.h"

#include <cmath>

namespace Brevoni::JuceBrevoniLib
{
float GetCurvedSegmentValue(float inX0, float inY0, float inX1, float inY1, float inX, float inCurve)
{
    if (inX1 == inX0)
        return (inY0 + inY1) / 2.0f;
    const float position = (inX - inX0) / (inX1 - inX0);
    if (inCurve == 0.0f)
        return inY0 + (inY1 - inY0) * position;
    const float value = inY0 + (inY1 - inY0) * std::expm1(inCurve * position) / std::expm1(inCurve);
    if (std::isnan(value))
        return inCurve > 0.0f ? inY0 : inY1;
    return value;
}
} // namespace Brevoni::JuceBrevoniLib
