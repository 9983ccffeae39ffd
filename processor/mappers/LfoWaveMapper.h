#pragma once

#include "processor/mappers/ParameterMapperDiscrete.h"

namespace Brevoni::Processor
{
// The wave of a part's LFO: four named steps, each a wave number of the LFO
// module.
class LfoWaveMapper : public ParameterMapperDiscrete
{
public:
    LfoWaveMapper(std::string inKey, std::string inDisplayName, tarsine::OrvelleKernelProgram& inProgram,
                  std::int32_t inProgramNumber);

    void ValueToText(std::int32_t inIndex, float inValue, std::span<char> outText) override;
};
} // namespace Brevoni::Processor
