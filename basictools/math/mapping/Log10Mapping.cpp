#include "Log10Mapping.h"

#include "MappingTools.h"
#include "basictools/CException.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Brevoni::MappingTools
{
namespace
{
float CheckedMin(float inMin, float inMax)
{
    if (!(inMin > 0.0f) || !(inMax > inMin))
        BREVONI_THROW("Log10Mapping needs 0 < min < max, not " + std::to_string(inMin) + " .. "
                      + std::to_string(inMax));
    return inMin;
}
} // namespace

Log10Mapping::Log10Mapping(float inMin, float inMax)
    : Mapping(CheckedMin(inMin, inMax), inMax, -1, -1, GetPotardMapping("linear")),
      mLog10Min(std::log10(inMin)), mDecades(std::log10(inMax) - std::log10(inMin))
{
}

float Log10Mapping::PlainToNormalized(float inPlain) const
{
    if (std::isnan(inPlain))
        return 0.0f;
    const float plain = std::clamp(inPlain, GetMin(), GetMax());
    return std::clamp((std::log10(plain) - mLog10Min) / mDecades, 0.0f, 1.0f);
}

float Log10Mapping::NormalizedToPlain(float inNormalized) const
{
    const float position = std::isnan(inNormalized) ? 0.0f : std::clamp(inNormalized, 0.0f, 1.0f);
    return std::clamp(std::pow(10.0f, position * mDecades + mLog10Min), GetMin(), GetMax());
}
} // namespace Brevoni::MappingTools
