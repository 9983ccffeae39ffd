#pragma once

#include "IPotardMapping.h"
#include "InterpolationTable.h"

namespace Brevoni::MappingTools
{
// Envelope times in milliseconds, 11 ms to 40 s, read from a hand-tuned table.
class EnveloppeTimeMapping final : public IPotardMapping
{
public:
    EnveloppeTimeMapping();

    float Map(float inPosition) const override;
    float Unmap(float inValue) const override;
    void MapBlock(float* ioValues, int inCount) const override;

private:
    InterpolationTable mTable;
};
} // namespace Brevoni::MappingTools
