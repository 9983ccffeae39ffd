#pragma once

#include <span>

namespace Brevoni::MappingTools
{
// Points equally spaced over the travel 0 … 1, joined by straight lines. The
// points must rise strictly so that a value has exactly one position.
class InterpolationTable
{
public:
    explicit InterpolationTable(std::span<const float> inPoints);

    // Outside 0 … 1 (and for NaN) the value of the nearer end.
    float ValueAt(float inPosition) const;
    // The inverse of ValueAt, clamped to 0 … 1.
    float PositionOf(float inValue) const;

private:
    std::span<const float> mPoints;
    int mSegments;
};
} // namespace Brevoni::MappingTools
