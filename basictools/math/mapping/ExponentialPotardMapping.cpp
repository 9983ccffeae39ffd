#include "ExponentialPotardMapping.h"

#include "basictools/CException.h"
#include "basictools/math/BlockMath.h"

#include <cmath>

namespace Brevoni::MappingTools
{
ExponentialPotardMapping::ExponentialPotardMapping(float inOrder)
    : mOrder(inOrder)
    , mScale(1.0f / (std::exp(inOrder) - 1.0f))
{
    // With k = 0 the scale is infinite, with a huge k it is 0: either way every
    // position would map to NaN.
    if (!std::isfinite(mScale) || mScale == 0.0f)
        BREVONI_THROW("Exponential Mapping order should be a non-zero number below 88 instead of "
                      + std::to_string(inOrder));
}

float ExponentialPotardMapping::Map(float inPosition) const
{
    return mScale * (std::exp(mOrder * inPosition) - 1.0f);
}

float ExponentialPotardMapping::Unmap(float inValue) const
{
    return std::log(inValue / mScale + 1.0f) / mOrder;
}

void ExponentialPotardMapping::MapBlock(float* ioValues, int inCount) const
{
    BlockMath::ForEachBlock(ioValues, inCount,
                            [this](BlockMath::Float4 x) { return mScale * (BlockMath::Exp(mOrder * x) - 1.0f); });
}
} // namespace Brevoni::MappingTools
