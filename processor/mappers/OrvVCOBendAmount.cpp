#include "processor/mappers/OrvVCOBendAmount.h"

#include "processor/mappers/OvVCFBendAmount.h"

namespace Brevoni::Processor
{
namespace
{
constexpr std::int32_t kControllerPosition = 1;
constexpr std::int32_t kBendOutput = 5;
} // namespace

OrvVCOBendAmount::OrvVCOBendAmount(tarsine::OrvelleKernelProgram& inProgram)
    : ParameterMapper2DoubleConnectionAmount("VCOBndAm", "VCOBendAmt", inProgram, kControllerPosition, kBendOutput,
                                             kControllerPosition, kBendOutput)
{
}

void OrvVCOBendAmount::SetValue(std::int32_t inIndex, float inValue)
{
    ParameterMapper2DoubleConnectionAmount::SetValue(inIndex, OvVCFBendAmount::Quantise(inValue));
}

void OrvVCOBendAmount::ValueToText(std::int32_t, float inValue, std::span<char> outText)
{
    OvVCFBendAmount::SemitoneText(inValue, outText);
}
} // namespace Brevoni::Processor
