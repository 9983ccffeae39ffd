#include "processor/mappers/ParameterMapper2DoubleConnectionSwitch.h"

#include "processor/kernel/OrvelleKernelProgram.h"
#include "processor/mappers/ParameterMapperDoubleConnectionSwitch.h"
#include "processor/mappers/ParameterMapping.h"

namespace Brevoni::Processor
{
namespace
{
constexpr std::int32_t kGlobalLfoFade = 30;
constexpr std::int32_t kOscillator1 = 2;
constexpr std::int32_t kOscillator2 = 3;
constexpr std::uint16_t kShape = 0x72;
constexpr std::int32_t kAmountIndex = 242;
} // namespace

ParameterMapper2DoubleConnectionSwitch::ParameterMapper2DoubleConnectionSwitch(ParameterMapping& inParameters,
                                                                               tarsine::OrvelleKernelProgram& inProgram)
    : ParameterMapper("VCOLFOSw", "VCOLFOSw"),
      mFirst{kGlobalLfoFade, 0, 0, kOscillator2, 0},
      mSecond{kGlobalLfoFade, 0, 0, kOscillator1, 0},
      mParameters(inParameters),
      mProgram(inProgram)
{
}

void ParameterMapper2DoubleConnectionSwitch::SetValue(std::int32_t, float inValue)
{
    const std::int32_t lastProgram = mProgram.GetProgramMode().mKeyboardMode != 0 ? 2 : 1;
    const bool on = StepOf(2, inValue) != 0;
    for (std::int32_t program = 1; program <= lastProgram; ++program)
    {
        for (const MapperConnection* connection : {&mSecond, &mFirst})
        {
            if (on)
                connection->PostAdd(mProgram, program, 0, kShape);
            else
                connection->PostRemove(mProgram, program);
        }
    }
    if (on)
        mParameters.ReapplyValue(kAmountIndex);
}

float ParameterMapper2DoubleConnectionSwitch::GetValue(std::int32_t)
{
    return mSecond.Exists(mProgram, 1) ? 1.0f : 0.0f;
}

void ParameterMapper2DoubleConnectionSwitch::ValueToText(std::int32_t, float inValue, std::span<char> outText)
{
    ParameterMapperDoubleConnectionSwitch::OnOffText(inValue, outText);
}
} // namespace Brevoni::Processor
