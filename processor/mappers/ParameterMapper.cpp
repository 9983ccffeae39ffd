#include "processor/mappers/ParameterMapper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace Brevoni::Processor
{
ParameterMapper::ParameterMapper(std::string inKey, std::string inDisplayName)
    : mKey(std::move(inKey)), mDisplayName(std::move(inDisplayName))
{
}

std::string ParameterMapper::GetName(std::int32_t)
{
    return mKey;
}

std::string ParameterMapper::GetDisplayName(std::int32_t)
{
    return mDisplayName;
}

bool ParameterMapper::GetFlag(std::int32_t)
{
    return mFlag;
}

void ParameterMapper::ValueToText(std::int32_t, float inValue, std::span<char> outText)
{
    if (!outText.empty())
        std::snprintf(outText.data(), outText.size(), "%.3f", static_cast<double>(inValue));
}

std::string ParameterMapper::ValueText(std::int32_t inIndex, float inValue)
{
    char text[kTextCapacity] = {};
    ValueToText(inIndex, inValue, text);
    return text;
}

float ParameterMapper::Sanitise(float inValue, float inLow, float inHigh)
{
    if (std::isnan(inValue))
        return 0.0f;
    return std::clamp(inValue, inLow, inHigh);
}

std::int32_t ParameterMapper::StepOf(std::int32_t inSteps, float inValue)
{
    if (inSteps <= 1)
        return 0;
    // The product is formed in single precision, then rounded in double.
    const float product = static_cast<float>(inSteps - 1) * Sanitise(inValue);
    const double widened = static_cast<double>(product);
    const double rounded = std::trunc(widened >= 0.0 ? widened + 0.5 : widened - 0.5);
    return std::clamp(static_cast<std::int32_t>(rounded), std::int32_t{0}, inSteps - 1);
}
} // namespace Brevoni::Processor
