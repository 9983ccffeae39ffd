#include "processor/mappers/Vco1WaveMapper.h"

#include "processor/kernel/OrvelleKernelProgram.h"
#include "processor/mappers/MapperConnection.h"
#include "processor/mappers/ParameterIndex.h"
#include "processor/mappers/ParameterMapping.h"

#include <cstdio>
#include <utility>

namespace Brevoni::Processor
{
namespace
{
constexpr std::int32_t kOscillatorPosition = 2;
constexpr std::int32_t kOutputCodeParameter = 12;
constexpr std::int32_t kPulseWidthParameter = 8;
constexpr std::int32_t kPulseWidthInput = 2;
constexpr std::int32_t kEnvelopeSource = 7;
constexpr std::int32_t kLfoSource = 29;
constexpr std::int32_t kTriangleCode = 3;
constexpr std::int32_t kSawCode = 0;
constexpr std::int32_t kOutputCodes[] = {kTriangleCode, kSawCode, 1, 1};
constexpr const char* kTexts[] = {"Triangle", "Saw", "Rectangle", "Square"};
// Part 0's pulse-width mode and amount.
constexpr std::int32_t kPulseWidthModeIndex = 217;
constexpr std::int32_t kPulseWidthAmountIndex = 8;
} // namespace

Vco1WaveMapper::Vco1WaveMapper(std::string inKey, std::string inDisplayName, ParameterMapping& inParameters,
                               tarsine::OrvelleKernelProgram& inProgram, std::int32_t inProgramNumber)
    : ParameterMapperDiscrete(std::move(inKey), std::move(inDisplayName), inProgram, inProgramNumber,
                              kOscillatorPosition, kOutputCodeParameter, 4, 0),
      mParameters(inParameters),
      mKernelProgram(inProgram),
      mProgramNumber(inProgramNumber)
{
    for (std::int32_t step = 0; step < 4; ++step)
        SetTableValue(step, kOutputCodes[step]);
}

void Vco1WaveMapper::SetValue(std::int32_t inIndex, float inValue)
{
    ParameterMapperDiscrete::SetValue(inIndex, inValue);
    if (StepOf(4, inValue) > 1)
    {
        const std::int32_t part = mProgramNumber - 1;
        mParameters.ReapplyValue(ParameterIndex::ProgramParameterIndex(kPulseWidthModeIndex, part));
        mParameters.ReapplyValue(ParameterIndex::ProgramParameterIndex(kPulseWidthAmountIndex, part));
        return;
    }
    ClearModulation(mKernelProgram, mProgramNumber);
}

float Vco1WaveMapper::GetValue(std::int32_t)
{
    int length = 0;
    const std::uint16_t* block = mKernelProgram.GetModulePatchData(mProgramNumber, kOscillatorPosition, length);
    if (block == nullptr || kOutputCodeParameter >= length)
        return kUnknownValue;
    switch (static_cast<std::int16_t>(block[kOutputCodeParameter]))
    {
        case kTriangleCode: return 0.0f;
        case kSawCode: return 0.33333334f;
        default: return kUnknownValue;
    }
}

void Vco1WaveMapper::ValueToText(std::int32_t, float inValue, std::span<char> outText)
{
    if (!outText.empty())
        std::snprintf(outText.data(), outText.size(), "%s", kTexts[StepOf(4, inValue)]);
}

void Vco1WaveMapper::ClearModulation(tarsine::OrvelleKernelProgram& ioProgram, std::int32_t inProgramNumber)
{
    const MapperConnection envelope{kEnvelopeSource, 0, 0, kOscillatorPosition, kPulseWidthInput};
    envelope.PostRemove(ioProgram, inProgramNumber);
    envelope.WithSource(kLfoSource, 0).PostRemove(ioProgram, inProgramNumber);
    ioProgram.PostModuleParameterFloat(inProgramNumber, kOscillatorPosition, kPulseWidthParameter, 0.0f, -1);
}
} // namespace Brevoni::Processor
