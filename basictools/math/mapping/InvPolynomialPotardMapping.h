#pragma once

#include "IPotardMapping.h"

namespace Brevoni::MappingTools
{
// 1 - (1 - x)^p: the power taper mirrored, finer at the top of the travel.
class InvPolynomialPotardMapping : public IPotardMapping
{
public:
    // Throws CException unless the power is above 0.
    explicit InvPolynomialPotardMapping(float inPower);

    float Map(float inPosition) const override;
    float Unmap(float inValue) const override;
    void MapBlock(float* ioValues, int inCount) const override;

protected:
    float GetPower() const { return mPower; }

private:
    float mPower;
};
} // namespace Brevoni::MappingTools
