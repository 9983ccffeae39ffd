#include "processor/mappers/ParameterMapperIncrementFilterSlope.h"

#include "processor/kernel/OrvelleKernelProgram.h"
#include "processor/mappers/ParameterMapping.h"

#include <cstdio>
#include <utility>

namespace Brevoni::Processor
{
namespace
{
constexpr std::int32_t kHighPassPosition = 4;
constexpr std::int32_t kHighPassWords[] = {4, 5};
constexpr std::int32_t kLowPassWords[] = {0, 1};
} // namespace

ParameterMapperIncrementFilterSlope::ParameterMapperIncrementFilterSlope(
    std::string inKey, std::string inDisplayName, ParameterMapping& inParameters,
    tarsine::OrvelleKernelProgram& inProgram, std::int32_t inProgramNumber, std::int32_t inPosition,
    std::int32_t inParameter, std::int32_t inResonanceIndex)
    : ParameterMapper(std::move(inKey), std::move(inDisplayName)),
      mPosition(inPosition),
      mParameter(inParameter),
      mProgramNumber(inProgramNumber),
      mResonanceIndex(inResonanceIndex),
      mParameters(inParameters),
      mProgram(inProgram)
{
}

const std::int32_t* ParameterMapperIncrementFilterSlope::Words() const
{
    return mPosition == kHighPassPosition ? kHighPassWords : kLowPassWords;
}

void ParameterMapperIncrementFilterSlope::SetValue(std::int32_t, float inValue)
{
    const auto word = static_cast<std::int16_t>(Words()[StepOf(2, inValue)]);
    mProgram.PostModuleParameter(mProgramNumber, mPosition, mParameter, word, -1, -1);
    mParameters.ReapplyValue(mResonanceIndex);
}

float ParameterMapperIncrementFilterSlope::GetValue(std::int32_t)
{
    int length = 0;
    const std::uint16_t* block = mProgram.GetModulePatchData(mProgramNumber, mPosition, length);
    if (block == nullptr || mParameter >= length)
        return kUnknownValue;
    return static_cast<std::int16_t>(block[mParameter]) == Words()[0] ? 0.0f : 1.0f;
}

void ParameterMapperIncrementFilterSlope::ValueToText(std::int32_t, float inValue, std::span<char> outText)
{
    if (!outText.empty())
        std::snprintf(outText.data(), outText.size(), "%s", StepOf(2, inValue) == 1 ? "24dB" : "12dB");
}
} // namespace Brevoni::Processor
