#include "processor/mappers/Vco2LowFreq.h"

#include "processor/kernel/OrvelleKernelProgram.h"

#include <cstdio>
#include <utility>

namespace Brevoni::Processor
{
namespace
{
constexpr std::int32_t kOscillatorPosition = 3;
constexpr std::int32_t kLowFrequencyParameter = 17;
constexpr std::int32_t kNoisePosition = 26;
constexpr std::int32_t kNoiseParameter = 13;
} // namespace

Vco2LowFreq::Vco2LowFreq(std::string inKey, std::string inDisplayName, tarsine::OrvelleKernelProgram& inProgram,
                         std::int32_t inProgramNumber)
    : ParameterMapper(std::move(inKey), std::move(inDisplayName)), mProgram(inProgram), mProgramNumber(inProgramNumber)
{
}

void Vco2LowFreq::SetValue(std::int32_t inIndex, float inValue)
{
    const auto on = static_cast<std::int16_t>(StepOf(2, inValue));
    mProgram.PostModuleParameter(mProgramNumber, kOscillatorPosition, kLowFrequencyParameter, on, -1, inIndex);
    mProgram.PostModuleParameter(mProgramNumber, kNoisePosition, kNoiseParameter, on, -1, -1);
}

float Vco2LowFreq::GetValue(std::int32_t)
{
    int length = 0;
    const std::uint16_t* block = mProgram.GetModulePatchData(mProgramNumber, kOscillatorPosition, length);
    if (block == nullptr || kLowFrequencyParameter >= length)
        return kUnknownValue;
    return static_cast<float>(static_cast<std::int16_t>(block[kLowFrequencyParameter]));
}

void Vco2LowFreq::ValueToText(std::int32_t, float inValue, std::span<char> outText)
{
    if (!outText.empty())
        std::snprintf(outText.data(), outText.size(), "%s", StepOf(2, inValue) == 1 ? "On" : "Off");
}
} // namespace Brevoni::Processor
