#include "processor/mappers/LfoWaveMapper.h"

#include <array>
#include <cstdio>
#include <utility>

namespace Brevoni::Processor
{
namespace
{
constexpr int kLfoPosition = 23;
constexpr int kWaveParameter = 16;
struct Wave
{
    const char* mName;
    std::int32_t mWord;
};
// In the order the panel offers them; the words are the module's wave numbers.
constexpr std::array<Wave, 4> kWaves = {{{"Sine", 2}, {"Saw", 0}, {"Square", 1}, {"Noise", 5}}};
} // namespace

LfoWaveMapper::LfoWaveMapper(std::string inKey, std::string inDisplayName, tarsine::OrvelleKernelProgram& inProgram,
                             std::int32_t inProgramNumber)
    : ParameterMapperDiscrete(std::move(inKey), std::move(inDisplayName), inProgram, inProgramNumber, kLfoPosition,
                              kWaveParameter, static_cast<std::int32_t>(kWaves.size()), 0)
{
    for (std::size_t step = 0; step < kWaves.size(); ++step)
        SetTableValue(static_cast<std::int32_t>(step), kWaves[step].mWord);
}

void LfoWaveMapper::ValueToText(std::int32_t, float inValue, std::span<char> outText)
{
    if (outText.empty())
        return;
    const auto step = static_cast<std::size_t>(StepOf(static_cast<std::int32_t>(kWaves.size()), inValue));
    std::snprintf(outText.data(), outText.size(), "%s", kWaves[step].mName);
}
} // namespace Brevoni::Processor
