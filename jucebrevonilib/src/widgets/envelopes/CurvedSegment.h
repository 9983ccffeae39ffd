#pragma once

namespace Brevoni::JuceBrevoniLib
{
// The value at x of the segment from (x0, y0) to (x1, y1) bent by c: a straight line
// for c = 0, an exponential of steepness c otherwise. A segment of no width gives the
// middle of its ends; when the exponential overflows, the end the curve hugs.
float GetCurvedSegmentValue(float inX0, float inY0, float inX1, float inY1, float inX, float inCurve);
} // namespace Brevoni::JuceBrevoniLib
