#include "processor/mappers/ParameterMapperOscMod3Switch.h"

#include "processor/mappers/ParameterMapperOscModAmount.h"
#include "processor/mappers/ParameterMapping.h"

#include <cstdio>
#include <utility>

namespace Brevoni::Processor
{
ParameterMapperOscMod3Switch::ParameterMapperOscMod3Switch(std::string inKey, std::string inDisplayName,
                                                           ParameterMapping& inParameters,
                                                           std::int32_t inFirstAmountIndex,
                                                           std::int32_t inSecondAmountIndex)
    : ParameterMapper(std::move(inKey), std::move(inDisplayName)),
      mParameters(inParameters),
      mFirstAmountIndex(inFirstAmountIndex),
      mSecondAmountIndex(inSecondAmountIndex)
{
}

ParameterMapperOscModAmount* ParameterMapperOscMod3Switch::Partner(std::int32_t inIndex) const
{
    return dynamic_cast<ParameterMapperOscModAmount*>(mParameters.GetMapper(inIndex));
}

void ParameterMapperOscMod3Switch::SetValue(std::int32_t, float inValue)
{
    const std::int32_t mode = StepOf(3, inValue);
    for (const std::int32_t index : {mFirstAmountIndex, mSecondAmountIndex})
    {
        if (ParameterMapperOscModAmount* partner = Partner(index))
        {
            partner->SetMode(mode);
            mParameters.ReapplyValue(index);
        }
    }
}

float ParameterMapperOscMod3Switch::GetValue(std::int32_t)
{
    const ParameterMapperOscModAmount* partner = Partner(mSecondAmountIndex);
    return partner != nullptr ? static_cast<float>(partner->GetMode()) * 0.5f : kUnknownValue;
}

void ParameterMapperOscMod3Switch::ValueToText(std::int32_t, float inValue, std::span<char> outText)
{
    constexpr const char* kTexts[] = {"VCO 2", "VCO 1 & 2", "VCO 1"};
    if (outText.empty())
        return;
    const bool inRange = inValue >= 0.0f && inValue <= 1.0f;
    std::snprintf(outText.data(), outText.size(), "%s", inRange ? kTexts[StepOf(3, inValue)] : "");
}
} // namespace Brevoni::Processor
