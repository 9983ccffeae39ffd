#pragma once

#include "processor/mappers/ParameterMapperDiscrete.h"

namespace Brevoni::Processor
{
class ParameterMapping;

// Oscillator 1's waveform. Only the rectangle takes pulse-width modulation,
// so changing the waveform also hands oscillator 1 to the pulse-width
// mapper again or strips its modulation.
class Vco1WaveMapper : public ParameterMapperDiscrete
{
public:
    Vco1WaveMapper(std::string inKey, std::string inDisplayName, ParameterMapping& inParameters,
                   tarsine::OrvelleKernelProgram& inProgram, std::int32_t inProgramNumber);

    void SetValue(std::int32_t inIndex, float inValue) override;
    // Rectangle and square share an output code, so either reads back as
    // unknown and the stored value tells them apart.
    float GetValue(std::int32_t inIndex) override;
    void ValueToText(std::int32_t inIndex, float inValue, std::span<char> outText) override;

    // Takes connections 7.0 -> 2.2 and 29.0 -> 2.2 away and zeroes the pulse
    // width: what a waveform without pulse-width modulation needs.
    static void ClearModulation(tarsine::OrvelleKernelProgram& ioProgram, std::int32_t inProgramNumber);

private:
    ParameterMapping& mParameters;
    tarsine::OrvelleKernelProgram& mKernelProgram;
    std::int32_t mProgramNumber;
};
} // namespace Brevoni::Processor
