#pragma once

#include "IPotardMapping.h"

namespace Brevoni::MappingTools
{
// The taper of an audio ("A") potentiometer: a fifth-degree polynomial through
// 0, 0.1 at the middle and 1.
class PotAMapping final : public IPotardMapping
{
public:
    float Map(float inPosition) const override;
    float Unmap(float inValue) const override;
    void MapBlock(float* ioValues, int inCount) const override;
};
} // namespace Brevoni::MappingTools
