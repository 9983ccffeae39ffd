#include "BipolarPolynomialPotardMapping.h"

#include "basictools/CException.h"

#include <cmath>

namespace Brevoni::MappingTools
{
BipolarPolynomialPotardMapping::BipolarPolynomialPotardMapping(float inPower)
    : mPower(inPower)
{
    // A power of 0 or below sends position 0 (or the inverse) to infinity.
    if (!(inPower > 0.0f) || !std::isfinite(inPower))
        BREVONI_THROW("Power Mapping order should be above 0 instead of " + std::to_string(inPower));
}

float BipolarPolynomialPotardMapping::Map(float inPosition) const
{
    return 0.5f + 0.5f * SignedPower(2.0f * inPosition - 1.0f, mPower);
}

float BipolarPolynomialPotardMapping::Unmap(float inValue) const
{
    return 0.5f + 0.5f * SignedPower(2.0f * inValue - 1.0f, 1.0f / mPower);
}

void BipolarPolynomialPotardMapping::MapBlock(float* ioValues, int inCount) const
{
    for (int i = 0; i < inCount; ++i)
        ioValues[i] = Map(ioValues[i]);
}

float BipolarPolynomialPotardMapping::SignedPower(float inBase, float inPower)
{
    const float magnitude = std::pow(std::fabs(inBase), inPower);
    return inBase < 0.0f ? -magnitude : magnitude;
}
} // namespace Brevoni::MappingTools
