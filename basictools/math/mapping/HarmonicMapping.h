#pragma once

#include "IPotardMapping.h"

namespace Brevoni::MappingTools
{
// A frequency ratio around 1 at the centre of the travel: from 1/c at the bottom
// (a reciprocal law) up to c at the top (a linear law). The value is the plain
// ratio itself.
class HarmonicMapping final : public IPotardMapping
{
public:
    // Throws CException unless the ratio is above 0 and not 1.
    explicit HarmonicMapping(float inRatio);

    float Map(float inPosition) const override;
    float Unmap(float inValue) const override;
    void MapBlock(float* ioValues, int inCount) const override;
    bool IsAbsolute() const override { return true; }

private:
    float mRatio;
};
} // namespace Brevoni::MappingTools
