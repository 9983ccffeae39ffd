#include "InvPolynomialPotardMapping.h"

#include "basictools/CException.h"

#include <cmath>

namespace Brevoni::MappingTools
{
InvPolynomialPotardMapping::InvPolynomialPotardMapping(float inPower)
    : mPower(inPower)
{
    // A power of 0 or below sends position 0 (or the inverse) to infinity.
    if (!(inPower > 0.0f) || !std::isfinite(inPower))
        BREVONI_THROW("Power Mapping order should be above 0 instead of " + std::to_string(inPower));
}

float InvPolynomialPotardMapping::Map(float inPosition) const
{
    return 1.0f - std::pow(1.0f - inPosition, mPower);
}

float InvPolynomialPotardMapping::Unmap(float inValue) const
{
    return 1.0f - std::pow(1.0f - inValue, 1.0f / mPower);
}

void InvPolynomialPotardMapping::MapBlock(float* ioValues, int inCount) const
{
    for (int i = 0; i < inCount; ++i)
        ioValues[i] = Map(ioValues[i]);
}
} // namespace Brevoni::MappingTools
