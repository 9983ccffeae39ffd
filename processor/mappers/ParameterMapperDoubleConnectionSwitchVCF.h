#pragma once

#include "processor/mappers/ParameterMapperDoubleConnectionSwitch.h"

namespace Brevoni::Processor
{
// A modulation source switched onto the low-pass filter's cutoff input 5.1.
class ParameterMapperDoubleConnectionSwitchVCF : public ParameterMapperDoubleConnectionSwitch
{
public:
    ParameterMapperDoubleConnectionSwitchVCF(std::string inKey, std::string inDisplayName,
                                             ParameterMapping& inParameters, tarsine::OrvelleKernelProgram& inProgram,
                                             std::int32_t inSourcePosition, std::int32_t inSourceOutput,
                                             std::uint16_t inShape, std::int32_t inAmountIndex);
};
} // namespace Brevoni::Processor
