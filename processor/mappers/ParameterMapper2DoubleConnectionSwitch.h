#pragma once

#include "processor/mappers/MapperConnection.h"
#include "processor/mappers/ParameterMapper.h"

namespace tarsine
{
class OrvelleKernelProgram;
}

namespace Brevoni::Processor
{
class ParameterMapping;

// Switches the global LFO's pitch modulation ("VCOLFOSw") onto both
// oscillators, 30.0 -> 3.0 and 30.0 -> 2.0, in the first part and, while the
// keyboard is layered or split, the second; "VCOLFOAm" then sets the depth.
class ParameterMapper2DoubleConnectionSwitch : public ParameterMapper
{
public:
    ParameterMapper2DoubleConnectionSwitch(ParameterMapping& inParameters, tarsine::OrvelleKernelProgram& inProgram);

    void SetValue(std::int32_t inIndex, float inValue) override;
    float GetValue(std::int32_t inIndex) override;
    void ValueToText(std::int32_t inIndex, float inValue, std::span<char> outText) override;

private:
    MapperConnection mFirst;
    MapperConnection mSecond;
    ParameterMapping& mParameters;
    tarsine::OrvelleKernelProgram& mProgram;
};
} // namespace Brevoni::Processor
