#include "processor/mappers/SeqTrigMapper.h"

#include "processor/kernel/OrvelleKernelProgram.h"

namespace Brevoni::Processor
{
namespace
{
constexpr std::int32_t kManualGateStep = 0;
constexpr int kManualGatePosition = 22;
constexpr int kGateLevelParameter = 5;
constexpr std::int32_t kStepCount = 3;
} // namespace

SeqTrigMapper::SeqTrigMapper(std::string inKey, const ParameterMapping& inParameters,
                             tarsine::OrvelleKernelProgram& inProgram, std::int32_t inProgramNumber,
                             std::int32_t inSourceSelector)
    : ParameterMapperRouter(inKey, inKey, inParameters, inProgram, inProgramNumber, inSourceSelector, -1, -1, 0),
      mProgram(inProgram),
      mProgramNumber(inProgramNumber)
{
}

void SeqTrigMapper::SetValue(std::int32_t inIndex, float inValue)
{
    const std::int32_t step = StepOf(kStepCount, inValue);
    if (step != kManualGateStep && mPreviousStep == kManualGateStep)
        mProgram.PostModuleParameter(mProgramNumber, kManualGatePosition, kGateLevelParameter, 0, -1, -1);
    ParameterMapperRouter::SetValue(inIndex, inValue);
    mPreviousStep = step;
}
} // namespace Brevoni::Processor
