#include "processor/mappers/ParameterMapperPortamentoIncrement.h"

#include "processor/kernel/OrvelleKernelProgram.h"
#include "processor/mappers/ParameterMapperPortamentoAmount.h"
#include "processor/mappers/ParameterMapping.h"

#include <cstdio>
#include <utility>

namespace Brevoni::Processor
{
namespace
{
constexpr std::int32_t kControllerPosition = 1;
constexpr std::int32_t kGlideParameter = 20;

void PostNoGlide(tarsine::OrvelleKernelProgram& ioProgram, std::int32_t inProgramNumber)
{
    ioProgram.PostModuleParameter(inProgramNumber, kControllerPosition, kGlideParameter, 0, -1, -1);
}
} // namespace

ParameterMapperPortamentoIncrement::ParameterMapperPortamentoIncrement(std::string inKey, std::string inDisplayName,
                                                                       ParameterMapping& inParameters,
                                                                       tarsine::OrvelleKernelProgram& inProgram,
                                                                       std::int32_t inAmountIndex)
    : ParameterMapper(std::move(inKey), std::move(inDisplayName)),
      mParameters(inParameters),
      mProgram(inProgram),
      mAmountIndex(inAmountIndex)
{
}

ParameterMapperPortamentoAmount* ParameterMapperPortamentoIncrement::AmountMapper() const
{
    // "Port" is built after the switch, so it is found when needed.
    return dynamic_cast<ParameterMapperPortamentoAmount*>(mParameters.GetMapper(mAmountIndex));
}

float ParameterMapperPortamentoIncrement::CurrentTime(ParameterMapperPortamentoAmount& ioAmount)
{
    const float value = ioAmount.GetValue(mAmountIndex);
    if (value >= 0.0f)
    {
        mParameters.SetStoredValue(mAmountIndex, value);
        return value;
    }
    return mParameters.GetStoredValue(mAmountIndex);
}

void ParameterMapperPortamentoIncrement::SetValue(std::int32_t, float inValue)
{
    ParameterMapperPortamentoAmount* amount = AmountMapper();
    if (amount == nullptr)
        return;
    const std::int32_t mode = StepOf(3, inValue);
    amount->SetMode(mode);
    switch (mode)
    {
        case ParameterMapperPortamentoAmount::kUp:
            ParameterMapperPortamentoAmount::PostGlide(mProgram, 1, CurrentTime(*amount), -1);
            PostNoGlide(mProgram, 2);
            break;
        case ParameterMapperPortamentoAmount::kOff:
            for (std::int32_t program = 1; program <= tarsine::OrvelleKernelProgram::kProgramCount; ++program)
                PostNoGlide(mProgram, program);
            break;
        default:
            for (std::int32_t program = 1; program <= tarsine::OrvelleKernelProgram::kProgramCount; ++program)
                ParameterMapperPortamentoAmount::PostGlide(mProgram, program, CurrentTime(*amount), -1);
            break;
    }
}

float ParameterMapperPortamentoIncrement::GetValue(std::int32_t)
{
    return kUnknownValue;
}

void ParameterMapperPortamentoIncrement::ValueToText(std::int32_t, float inValue, std::span<char> outText)
{
    if (outText.empty())
        return;
    const char* text = inValue < 0.25f ? "On" : inValue < 0.75f ? "Off" : "Up";
    std::snprintf(outText.data(), outText.size(), "%s", text);
}
} // namespace Brevoni::Processor
