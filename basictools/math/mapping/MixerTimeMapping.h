#pragma once

#include "IPotardMapping.h"
#include "InterpolationTable.h"

namespace Brevoni::MappingTools
{
// Mixer fade times in milliseconds, 0 to about 40 s, read from a hand-tuned table.
class MixerTimeMapping final : public IPotardMapping
{
public:
    MixerTimeMapping();

    float Map(float inPosition) const override;
    float Unmap(float inValue) const override;
    void MapBlock(float* ioValues, int inCount) const override;

private:
    InterpolationTable mTable;
};
} // namespace Brevoni::MappingTools
