#include "PolynomialPotardMapping.h"

#include "basictools/CException.h"
#include "basictools/math/BlockMath.h"

#include <cmath>

namespace Brevoni::MappingTools
{
PolynomialPotardMapping::PolynomialPotardMapping(float inPower)
    : mPower(inPower)
{
    // A power of 0 or below sends position 0 (or the inverse) to infinity.
    if (!(inPower > 0.0f) || !std::isfinite(inPower))
        BREVONI_THROW("Power Mapping order should be above 0 instead of " + std::to_string(inPower));
}

float PolynomialPotardMapping::Map(float inPosition) const
{
    return std::pow(inPosition, mPower);
}

float PolynomialPotardMapping::Unmap(float inValue) const
{
    return std::pow(inValue, 1.0f / mPower);
}

void PolynomialPotardMapping::MapBlock(float* ioValues, int inCount) const
{
    BlockMath::ForEachBlock(ioValues, inCount, [this](BlockMath::Float4 x) { return BlockMath::Pow(x, mPower); });
}
} // namespace Brevoni::MappingTools
