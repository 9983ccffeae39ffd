#pragma once

#include "InvPolynomialPotardMapping.h"

namespace Brevoni::MappingTools
{
// A power taper on each side of a movable centre c: below c it rises as
// c (x / c)^p, above c it is the mirrored power law over the rest of the travel.
class BipolarVariableCenterInvPowPotardMapping final : public InvPolynomialPotardMapping
{
public:
    // Throws CException unless the power is above 0 and the centre lies in ]0, 1].
    BipolarVariableCenterInvPowPotardMapping(float inPower, float inCenter);

    float Map(float inPosition) const override;
    float Unmap(float inValue) const override;
    void MapBlock(float* ioValues, int inCount) const override;

private:
    float Shape(float inValue, float inPower) const;

    float mCenter;
};
} // namespace Brevoni::MappingTools
