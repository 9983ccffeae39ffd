#pragma once

#include "processor/mappers/ParameterMapperDiscrete.h"

namespace Brevoni::Processor
{
class ParameterMapping;

// The LFO's tempo sync switch. The rate means something else in each
// state (hertz or a note division), so it is posted again after the switch.
class LfoSyncMapper : public ParameterMapperDiscrete
{
public:
    LfoSyncMapper(std::string inKey, std::string inDisplayName, ParameterMapping& inParameters,
                  tarsine::OrvelleKernelProgram& inProgram, std::int32_t inProgramNumber, std::int32_t inPosition,
                  std::int32_t inParameter, std::int32_t inRateIndex);

    void SetValue(std::int32_t inIndex, float inValue) override;

private:
    ParameterMapping& mParameters;
    std::int32_t mRateIndex;
};
} // namespace Brevoni::Processor
