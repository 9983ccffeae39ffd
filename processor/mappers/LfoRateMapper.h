#pragma once

#include "processor/mappers/ParameterMapperNormal.h"

namespace Brevoni::Processor
{
// The rate of a part's LFO: a continuous parameter at a fixed place of the
// part's LFO module.
class LfoRateMapper : public ParameterMapperNormal
{
public:
    LfoRateMapper(std::string inKey, std::string inDisplayName, tarsine::OrvelleKernelProgram& inProgram,
                  std::int32_t inProgramNumber);
};
} // namespace Brevoni::Processor
