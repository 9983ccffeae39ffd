#pragma once

#include <cmath>

namespace Brevoni::WrapperLib
{
// The whole number a normalised value stands for between inMin and inMax, halves
// rounded away from zero: a program change or a split key lands on the nearer step.
inline int DenormalizeToInt(float inValue, int inMin, int inMax)
{
    return static_cast<int>(std::lround(static_cast<float>(inMin) + inValue * static_cast<float>(inMax - inMin)));
}
} // namespace Brevoni::WrapperLib
