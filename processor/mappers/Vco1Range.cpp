#include "processor/mappers/Vco1Range.h"

#include <cstdio>
#include <utility>

namespace Brevoni::Processor
{
namespace
{
constexpr std::int32_t kOscillatorPosition = 2;
constexpr std::int32_t kFootageParameter = 7;
constexpr std::int32_t kOctaves[] = {-1, 0, 1, 2};
constexpr const char* kTexts[] = {"16'", "8'", "4'", "2'"};
} // namespace

Vco1Range::Vco1Range(std::string inKey, std::string inDisplayName, tarsine::OrvelleKernelProgram& inProgram,
                     std::int32_t inProgramNumber)
    : ParameterMapperDiscrete(std::move(inKey), std::move(inDisplayName), inProgram, inProgramNumber,
                              kOscillatorPosition, kFootageParameter, 4, 0)
{
    for (std::int32_t step = 0; step < 4; ++step)
        SetTableValue(step, kOctaves[step]);
}

void Vco1Range::ValueToText(std::int32_t, float inValue, std::span<char> outText)
{
    if (!outText.empty())
        std::snprintf(outText.data(), outText.size(), "%s", kTexts[StepOf(4, inValue)]);
}
} // namespace Brevoni::Processor
