#include "BipolarExpPotardMapping.h"

#include "basictools/math/BlockMath.h"

#include <cmath>

namespace Brevoni::MappingTools
{
BipolarExpPotardMapping::BipolarExpPotardMapping(float inOrder)
    : ExponentialPotardMapping(inOrder)
{
}

float BipolarExpPotardMapping::Map(float inPosition) const
{
    const float k = GetOrder();
    const float a = GetScale();
    if (inPosition > 0.5f)
        return 0.5f * (1.0f + a * (std::exp(k * (2.0f * inPosition - 1.0f)) - 1.0f));
    return 0.5f * (1.0f - a * (std::exp(k * (1.0f - 2.0f * inPosition)) - 1.0f));
}

float BipolarExpPotardMapping::Unmap(float inValue) const
{
    const float k = GetOrder();
    const float a = GetScale();
    if (inValue > 0.5f)
        return 0.5f * (1.0f + std::log((2.0f * inValue - 1.0f) / a + 1.0f) / k);
    return 0.5f * (1.0f - std::log((1.0f - 2.0f * inValue) / a + 1.0f) / k);
}

void BipolarExpPotardMapping::MapBlock(float* ioValues, int inCount) const
{
    const float k = GetOrder();
    const float a = GetScale();
    BlockMath::ForEachBlock(ioValues, inCount, [k, a](BlockMath::Float4 x) {
        // Both halves share one exponential of the distance from the centre; only
        // the side decides the sign.
        const BlockMath::Int4 upper = x > 0.5f;
        const BlockMath::Float4 distance = BlockMath::Select(upper, 2.0f * x - 1.0f, 1.0f - 2.0f * x);
        const BlockMath::Float4 side = BlockMath::Select(upper, BlockMath::Splat(1.0f), BlockMath::Splat(-1.0f));
        return 0.5f * (1.0f + side * a * (BlockMath::Exp(k * distance) - 1.0f));
    });
}
} // namespace Brevoni::MappingTools
