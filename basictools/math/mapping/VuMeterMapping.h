#pragma once

#include "IPotardMapping.h"

namespace Brevoni::MappingTools
{
// The scale of a level meter: Unmap turns a level into the needle's position,
// in segments that give the upper decades more room than the lower ones. Map
// only tells whether the needle is at its stop.
class VuMeterMapping final : public IPotardMapping
{
public:
    float Map(float inPosition) const override;
    float Unmap(float inValue) const override;
    void MapBlock(float* ioValues, int inCount) const override;
};
} // namespace Brevoni::MappingTools
