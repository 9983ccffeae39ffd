#pragma once

#include "processor/mappers/ParameterMapperDiscrete.h"

namespace Brevoni::Processor
{
// Oscillator 1's footage: four steps written as octave offsets -1 .. 2 and
// shown in organ feet.
class Vco1Range : public ParameterMapperDiscrete
{
public:
    Vco1Range(std::string inKey, std::string inDisplayName, tarsine::OrvelleKernelProgram& inProgram,
              std::int32_t inProgramNumber);

    void ValueToText(std::int32_t inIndex, float inValue, std::span<char> outText) override;
};
} // namespace Brevoni::Processor
