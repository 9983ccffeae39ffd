#include "ReversePotardMapping.h"

#include "basictools/math/BlockMath.h"

namespace Brevoni::MappingTools
{
float ReversePotardMapping::Map(float inPosition) const
{
    return 1.0f - inPosition;
}

float ReversePotardMapping::Unmap(float inValue) const
{
    return 1.0f - inValue;
}

void ReversePotardMapping::MapBlock(float* ioValues, int inCount) const
{
    BlockMath::ForEachBlock(ioValues, inCount, [](BlockMath::Float4 x) { return 1.0f - x; });
}
} // namespace Brevoni::MappingTools
