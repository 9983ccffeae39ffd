#pragma once

#include "ExponentialPotardMapping.h"

namespace Brevoni::MappingTools
{
// The exponential taper applied outwards from the centre in both directions:
// fine around 0.5, coarse towards the ends.
class BipolarExpPotardMapping final : public ExponentialPotardMapping
{
public:
    explicit BipolarExpPotardMapping(float inOrder);

    float Map(float inPosition) const override;
    float Unmap(float inValue) const override;
    void MapBlock(float* ioValues, int inCount) const override;
};
} // namespace Brevoni::MappingTools
