#pragma once

#include "processor/mappers/ParameterMapperDiscrete.h"

namespace Brevoni::Processor
{
// Oscillator 2's waveform: the output code of its first port (sine, saw,
// pulse, or the noise arriving at input 4 passed through).
class Vco2WaveMapper : public ParameterMapperDiscrete
{
public:
    Vco2WaveMapper(std::string inKey, std::string inDisplayName, tarsine::OrvelleKernelProgram& inProgram,
                   std::int32_t inProgramNumber);

    void ValueToText(std::int32_t inIndex, float inValue, std::span<char> outText) override;
};
} // namespace Brevoni::Processor
