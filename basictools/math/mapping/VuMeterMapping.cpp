#include "VuMeterMapping.h"

#include <cmath>

namespace Brevoni::MappingTools
{
float VuMeterMapping::Map(float inPosition) const
{
    return inPosition == 1.0f ? 1.0f : 0.0f;
}

float VuMeterMapping::Unmap(float inValue) const
{
    const float v = std::pow(10.0f, -3.0f * inValue);
    const float l = std::log10(v);
    float needle = 0.0f;
    if (v > 0.1f)
        needle = 0.5f * l + 1.0f;
    else if (v > 0.031622775f)
        needle = 0.4f * l + 0.9f;
    else if (v > 0.01f)
        needle = 0.3f * l + 0.75f;
    else if (v > 0.0031622776f)
        needle = 0.15f * l + 0.45f;
    else if (v > 0.001f)
        needle = 0.05f * l + 0.2f;
    else if (v > 0.00031622776f)
        needle = 0.1f * l + 0.35f;
    return 1.0f - needle;
}

void VuMeterMapping::MapBlock(float* ioValues, int inCount) const
{
    for (int i = 0; i < inCount; ++i)
        ioValues[i] = Map(ioValues[i]);
}
} // namespace Brevoni::MappingTools
