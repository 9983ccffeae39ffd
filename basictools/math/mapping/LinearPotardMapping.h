#pragma once

#include "IPotardMapping.h"

namespace Brevoni::MappingTools
{
class LinearPotardMapping final : public IPotardMapping
{
public:
    float Map(float inPosition) const override;
    float Unmap(float inValue) const override;
    void MapBlock(float* ioValues, int inCount) const override;
};
} // namespace Brevoni::MappingTools
