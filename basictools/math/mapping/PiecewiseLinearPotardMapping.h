#pragma once

#include "IPotardMapping.h"

namespace Brevoni::MappingTools
{
// Two straight segments meeting at the knee (0.75, c): three quarters of the
// travel for the values up to c, the last quarter for the rest.
class PiecewiseLinearPotardMapping final : public IPotardMapping
{
public:
    // Throws CException for a knee value of 1, which leaves the last quarter flat.
    explicit PiecewiseLinearPotardMapping(float inKneeValue);

    float Map(float inPosition) const override;
    float Unmap(float inValue) const override;
    void MapBlock(float* ioValues, int inCount) const override;

private:
    float mKneeValue;
};
} // namespace Brevoni::MappingTools
