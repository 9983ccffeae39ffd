#include "BipolarVariableCenterInvPowPotardMapping.h"

#include "basictools/CException.h"

#include <cmath>

namespace Brevoni::MappingTools
{
BipolarVariableCenterInvPowPotardMapping::BipolarVariableCenterInvPowPotardMapping(float inPower, float inCenter)
    : InvPolynomialPotardMapping(inPower)
    , mCenter(inCenter)
{
    // A centre at 0 divides 0 by 0 at the bottom of the travel; one outside the
    // travel moves the ends away from 0 and 1.
    if (!(inCenter > 0.0f && inCenter <= 1.0f))
        BREVONI_THROW("Bipolar Mapping center should lie in ]0, 1] instead of " + std::to_string(inCenter));
}

float BipolarVariableCenterInvPowPotardMapping::Map(float inPosition) const
{
    return Shape(inPosition, GetPower());
}

float BipolarVariableCenterInvPowPotardMapping::Unmap(float inValue) const
{
    return Shape(inValue, 1.0f / GetPower());
}

void BipolarVariableCenterInvPowPotardMapping::MapBlock(float* ioValues, int inCount) const
{
    for (int i = 0; i < inCount; ++i)
        ioValues[i] = Map(ioValues[i]);
}

float BipolarVariableCenterInvPowPotardMapping::Shape(float inValue, float inPower) const
{
    const float c = mCenter;
    if (inValue <= c)
        return c * std::pow(inValue / c, inPower);
    return c + (1.0f - c) * (1.0f - std::pow(1.0f - (inValue - c) / (1.0f - c), inPower));
}
} // namespace Brevoni::MappingTools
