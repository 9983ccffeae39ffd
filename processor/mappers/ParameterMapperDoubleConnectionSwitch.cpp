#include "processor/mappers/ParameterMapperDoubleConnectionSwitch.h"

#include "processor/kernel/OrvelleKernelProgram.h"
#include "processor/mappers/ParameterMapping.h"

#include <cstdio>
#include <utility>

namespace Brevoni::Processor
{
ParameterMapperDoubleConnectionSwitch::ParameterMapperDoubleConnectionSwitch(
    std::string inKey, std::string inDisplayName, ParameterMapping& inParameters,
    tarsine::OrvelleKernelProgram& inProgram, const MapperConnection& inConnection, std::uint16_t inShape,
    std::int32_t inAmountIndex)
    : ParameterMapper(std::move(inKey), std::move(inDisplayName)),
      mConnection(inConnection),
      mShape(inShape),
      mAmountIndex(inAmountIndex),
      mParameters(inParameters),
      mProgram(inProgram)
{
}

void ParameterMapperDoubleConnectionSwitch::SetValue(std::int32_t, float inValue)
{
    const std::int32_t lastProgram = mProgram.GetProgramMode().mKeyboardMode != 0 ? 2 : 1;
    const bool on = StepOf(2, inValue) != 0;
    for (std::int32_t program = 1; program <= lastProgram; ++program)
    {
        if (on)
            mConnection.PostAdd(mProgram, program, 0, mShape);
        else
            mConnection.PostRemove(mProgram, program);
    }
    if (on)
        mParameters.ReapplyValue(mAmountIndex);
}

float ParameterMapperDoubleConnectionSwitch::GetValue(std::int32_t)
{
    return mConnection.Exists(mProgram, 1) ? 1.0f : 0.0f;
}

void ParameterMapperDoubleConnectionSwitch::ValueToText(std::int32_t, float inValue, std::span<char> outText)
{
    OnOffText(inValue, outText);
}

void ParameterMapperDoubleConnectionSwitch::OnOffText(float inValue, std::span<char> outText)
{
    if (!outText.empty())
        std::snprintf(outText.data(), outText.size(), "%s", inValue > 0.5f ? "On" : "Off");
}
} // namespace Brevoni::Processor
