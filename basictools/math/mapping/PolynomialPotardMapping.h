#pragma once

#include "IPotardMapping.h"

namespace Brevoni::MappingTools
{
// x^p: a power taper, finer at the bottom of the travel for p > 1.
class PolynomialPotardMapping final : public IPotardMapping
{
public:
    // Throws CException unless the power is above 0.
    explicit PolynomialPotardMapping(float inPower);

    float Map(float inPosition) const override;
    float Unmap(float inValue) const override;
    void MapBlock(float* ioValues, int inCount) const override;

private:
    float mPower;
};
} // namespace Brevoni::MappingTools
