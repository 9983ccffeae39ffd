#include "PotAMapping.h"

namespace Brevoni::MappingTools
{
namespace
{
// Enough halvings to narrow the travel below a float's resolution near 1.
constexpr int kBisectionSteps = 32;
}

float PotAMapping::Map(float inPosition) const
{
    const float x = inPosition;
    return ((((1.92725f * x - 2.4292266f) * x + 1.5810138f) * x - 0.1339677f) * x + 0.054930616f) * x;
}

float PotAMapping::Unmap(float inValue) const
{
    // The polynomial rises over the whole travel, so bisection finds the one
    // position that gives the value.
    if (!(inValue > 0.0f))
        return 0.0f;
    if (inValue >= Map(1.0f))
        return 1.0f;
    float low = 0.0f;
    float high = 1.0f;
    for (int step = 0; step < kBisectionSteps; ++step)
    {
        const float middle = 0.5f * (low + high);
        if (Map(middle) < inValue)
            low = middle;
        else
            high = middle;
    }
    return 0.5f * (low + high);
}

void PotAMapping::MapBlock(float* ioValues, int inCount) const
{
    for (int i = 0; i < inCount; ++i)
        ioValues[i] = Map(ioValues[i]);
}
} // namespace Brevoni::MappingTools
