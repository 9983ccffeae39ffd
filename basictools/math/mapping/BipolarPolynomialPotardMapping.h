#pragma once

#include "IPotardMapping.h"

namespace Brevoni::MappingTools
{
// The power taper applied outwards from the centre: 0.5 + 0.5 sign(t) |t|^p with
// t = 2x - 1.
class BipolarPolynomialPotardMapping final : public IPotardMapping
{
public:
    // Throws CException unless the power is above 0.
    explicit BipolarPolynomialPotardMapping(float inPower);

    float Map(float inPosition) const override;
    float Unmap(float inValue) const override;
    void MapBlock(float* ioValues, int inCount) const override;

private:
    static float SignedPower(float inBase, float inPower);

    float mPower;
};
} // namespace Brevoni::MappingTools
