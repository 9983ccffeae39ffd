#include "processor/mappers/OvVCFBendAmount.h"

#include <cstdio>

namespace Brevoni::Processor
{
namespace
{
constexpr std::int32_t kBendRange = 24;
constexpr float kSemitone = 0.041666668f;
constexpr std::int32_t kControllerPosition = 1;
constexpr std::int32_t kBendOutput = 5;
} // namespace

OvVCFBendAmount::OvVCFBendAmount(tarsine::OrvelleKernelProgram& inProgram)
    : ParameterMapperDoubleConnectionAmount("VCFBndAm", "VCFBendAmt", inProgram, kControllerPosition, kBendOutput)
{
}

void OvVCFBendAmount::SetValue(std::int32_t inIndex, float inValue)
{
    ParameterMapperDoubleConnectionAmount::SetValue(inIndex, Quantise(inValue));
}

void OvVCFBendAmount::ValueToText(std::int32_t, float inValue, std::span<char> outText)
{
    SemitoneText(inValue, outText);
}

float OvVCFBendAmount::Quantise(float inValue)
{
    return static_cast<float>(StepOf(kBendRange + 1, inValue)) * kSemitone;
}

void OvVCFBendAmount::SemitoneText(float inValue, std::span<char> outText)
{
    if (!outText.empty())
        std::snprintf(outText.data(), outText.size(), "+/- %d semi-tones", StepOf(kBendRange + 1, inValue));
}
} // namespace Brevoni::Processor
