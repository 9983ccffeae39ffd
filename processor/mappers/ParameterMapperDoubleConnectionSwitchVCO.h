#pragma once

#include "processor/mappers/ParameterMapperDoubleConnectionSwitch.h"

namespace Brevoni::Processor
{
// Pitch bend switched onto one oscillator's pitch input; its depth is the
// bend amount parameter "VCOBndAm".
class ParameterMapperDoubleConnectionSwitchVCO : public ParameterMapperDoubleConnectionSwitch
{
public:
    ParameterMapperDoubleConnectionSwitchVCO(std::string inKey, std::string inDisplayName,
                                             ParameterMapping& inParameters, tarsine::OrvelleKernelProgram& inProgram,
                                             std::int32_t inDestinationPosition);
};
} // namespace Brevoni::Processor
