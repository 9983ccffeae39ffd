#include "LinearPotardMapping.h"

namespace Brevoni::MappingTools
{
float LinearPotardMapping::Map(float inPosition) const
{
    return inPosition;
}

float LinearPotardMapping::Unmap(float inValue) const
{
    return inValue;
}

void LinearPotardMapping::MapBlock(float*, int) const
{
}
} // namespace Brevoni::MappingTools
