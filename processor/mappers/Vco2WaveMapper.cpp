#include "processor/mappers/Vco2WaveMapper.h"

#include <cstdio>
#include <utility>

namespace Brevoni::Processor
{
namespace
{
constexpr std::int32_t kOscillatorPosition = 3;
constexpr std::int32_t kOutputCodeParameter = 12;
constexpr std::int32_t kOutputCodes[] = {2, 0, 1, 5};
constexpr const char* kTexts[] = {"Sine", "Saw", "Rectangle", "Noise"};
} // namespace

Vco2WaveMapper::Vco2WaveMapper(std::string inKey, std::string inDisplayName, tarsine::OrvelleKernelProgram& inProgram,
                               std::int32_t inProgramNumber)
    : ParameterMapperDiscrete(std::move(inKey), std::move(inDisplayName), inProgram, inProgramNumber,
                              kOscillatorPosition, kOutputCodeParameter, 4, 0)
{
    for (std::int32_t step = 0; step < 4; ++step)
        SetTableValue(step, kOutputCodes[step]);
}

void Vco2WaveMapper::ValueToText(std::int32_t, float inValue, std::span<char> outText)
{
    if (!outText.empty())
        std::snprintf(outText.data(), outText.size(), "%s", kTexts[StepOf(4, inValue)]);
}
} // namespace Brevoni::Processor
