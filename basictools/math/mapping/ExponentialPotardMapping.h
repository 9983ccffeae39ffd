#pragma once

#include "IPotardMapping.h"

namespace Brevoni::MappingTools
{
// a * (e^(k x) - 1) with a = 1 / (e^k - 1), so that 0 and 1 stay in place.
class ExponentialPotardMapping : public IPotardMapping
{
public:
    // Throws CException when k leaves no usable curve (0, or so large that e^k
    // overflows a float).
    explicit ExponentialPotardMapping(float inOrder);

    float Map(float inPosition) const override;
    float Unmap(float inValue) const override;
    void MapBlock(float* ioValues, int inCount) const override;

protected:
    float GetOrder() const { return mOrder; }
    float GetScale() const { return mScale; }

private:
    float mOrder;
    float mScale;
};
} // namespace Brevoni::MappingTools
