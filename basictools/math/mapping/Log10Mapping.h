#pragma once

#include "Mapping.h"

namespace Brevoni::MappingTools
{
// A mapping whose normalised position is spread evenly over the decades of its
// range, as frequency axes are drawn. The shared linear curve stays attached so
// that code reading the curve of any mapping finds one.
class Log10Mapping : public Mapping
{
public:
    // Throws CException unless 0 < inMin < inMax: a logarithm of zero or a range of
    // no decade leaves nothing to map.
    Log10Mapping(float inMin, float inMax);
    ~Log10Mapping() override = default;
    Log10Mapping(const Log10Mapping&) = default;
    Log10Mapping& operator=(const Log10Mapping&) = default;

    // Both clamp what they are given and what they return to their ranges; NaN
    // gives the low end.
    float PlainToNormalized(float inPlain) const override;
    float NormalizedToPlain(float inNormalized) const override;

    float GetLog10Min() const { return mLog10Min; }
    float GetDecades() const { return mDecades; }

private:
    float mLog10Min;
    float mDecades;
};
} // namespace Brevoni::MappingTools
