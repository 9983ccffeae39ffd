#include "MixerTimeMapping.h"

namespace Brevoni::MappingTools
{
namespace
{
constexpr float kTimes[] = {0, 57, 170, 348, 779, 1557, 3720, 11584, 22395, 40525};
}

MixerTimeMapping::MixerTimeMapping()
    : mTable(kTimes)
{
}

float MixerTimeMapping::Map(float inPosition) const
{
    return mTable.ValueAt(inPosition);
}

float MixerTimeMapping::Unmap(float inValue) const
{
    return mTable.PositionOf(inValue);
}

void MixerTimeMapping::MapBlock(float* ioValues, int inCount) const
{
    for (int i = 0; i < inCount; ++i)
        ioValues[i] = Map(ioValues[i]);
}
} // namespace Brevoni::MappingTools
