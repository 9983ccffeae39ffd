#include "processor/mappers/LfoSyncMapper.h"

#include "processor/mappers/ParameterMapping.h"

#include <utility>

namespace Brevoni::Processor
{
LfoSyncMapper::LfoSyncMapper(std::string inKey, std::string inDisplayName, ParameterMapping& inParameters,
                             tarsine::OrvelleKernelProgram& inProgram, std::int32_t inProgramNumber,
                             std::int32_t inPosition, std::int32_t inParameter, std::int32_t inRateIndex)
    : ParameterMapperDiscrete(std::move(inKey), std::move(inDisplayName), inProgram, inProgramNumber, inPosition,
                              inParameter, 2, 0),
      mParameters(inParameters),
      mRateIndex(inRateIndex)
{
}

void LfoSyncMapper::SetValue(std::int32_t inIndex, float inValue)
{
    ParameterMapperDiscrete::SetValue(inIndex, inValue);
    mParameters.ReapplyValue(mRateIndex);
}
} // namespace Brevoni::Processor
