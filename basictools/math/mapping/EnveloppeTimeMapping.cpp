#include "EnveloppeTimeMapping.h"

namespace Brevoni::MappingTools
{
namespace
{
constexpr float kTimes[] = {11,   22,   53,   98,   153,  231,   334,   488,   713,   1038,  1524,
                            1992, 3129, 3700, 6017, 7900, 11931, 15200, 21340, 27435, 40000};
}

EnveloppeTimeMapping::EnveloppeTimeMapping()
    : mTable(kTimes)
{
}

float EnveloppeTimeMapping::Map(float inPosition) const
{
    return mTable.ValueAt(inPosition);
}

float EnveloppeTimeMapping::Unmap(float inValue) const
{
    return mTable.PositionOf(inValue);
}

void EnveloppeTimeMapping::MapBlock(float* ioValues, int inCount) const
{
    for (int i = 0; i < inCount; ++i)
        ioValues[i] = Map(ioValues[i]);
}
} // namespace Brevoni::MappingTools
