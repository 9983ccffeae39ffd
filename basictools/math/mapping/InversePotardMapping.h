#pragma once

#include "IPotardMapping.h"

namespace Brevoni::MappingTools
{
// A reciprocal law between a lowest value a and a highest value b: the plain value
// 1 / ((1/a - 1/b) x + 1/b) runs from b down to a, and the curve value is its
// place in a … b (1 at position 0, 0 at position 1).
class InversePotardMapping final : public IPotardMapping
{
public:
    // Throws CException when the range touches or crosses 0 or is not increasing.
    InversePotardMapping(float inLowest, float inHighest);

    float Map(float inPosition) const override;
    float Unmap(float inValue) const override;
    void MapBlock(float* ioValues, int inCount) const override;

private:
    float mLowest;
    float mHighest;
    float mInvLowest;
    float mInvHighest;
};
} // namespace Brevoni::MappingTools
