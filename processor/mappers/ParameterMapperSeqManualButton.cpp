#include "processor/mappers/ParameterMapperSeqManualButton.h"

#include "processor/kernel/OrvelleKernelProgram.h"

#include <utility>

namespace Brevoni::Processor
{
namespace
{
constexpr int kManualGatePosition = 22;
constexpr int kGateLevelParameter = 5;
} // namespace

ParameterMapperSeqManualButton::ParameterMapperSeqManualButton(std::string inKey, std::string inDisplayName,
                                                               tarsine::OrvelleKernelProgram& inProgram,
                                                               std::int32_t inProgramNumber)
    : ParameterMapper(std::move(inKey), std::move(inDisplayName)), mProgram(inProgram), mProgramNumber(inProgramNumber)
{
}

void ParameterMapperSeqManualButton::SetValue(std::int32_t inIndex, float inValue)
{
    mProgram.PostModuleParameterFloat(mProgramNumber, kManualGatePosition, kGateLevelParameter, Sanitise(inValue),
                                      inIndex);
}

float ParameterMapperSeqManualButton::GetValue(std::int32_t)
{
    return kUnknownValue;
}
} // namespace Brevoni::Processor
