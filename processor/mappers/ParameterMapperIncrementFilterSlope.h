#pragma once

#include "processor/mappers/ParameterMapper.h"

namespace tarsine
{
class OrvelleKernelProgram;
}

namespace Brevoni::Processor
{
class ParameterMapping;

// A filter's slope, 12 or 24 dB per octave, written as the filter's mode
// word. The resonance scales with the slope, so it is posted again.
class ParameterMapperIncrementFilterSlope : public ParameterMapper
{
public:
    // inPosition is 4 (high-pass) or 5 (low-pass).
    ParameterMapperIncrementFilterSlope(std::string inKey, std::string inDisplayName, ParameterMapping& inParameters,
                                        tarsine::OrvelleKernelProgram& inProgram, std::int32_t inProgramNumber,
                                        std::int32_t inPosition, std::int32_t inParameter,
                                        std::int32_t inResonanceIndex);

    void SetValue(std::int32_t inIndex, float inValue) override;
    float GetValue(std::int32_t inIndex) override;
    void ValueToText(std::int32_t inIndex, float inValue, std::span<char> outText) override;

private:
    // The mode words of 12 and 24 dB for this filter.
    const std::int32_t* Words() const;

    std::int32_t mPosition;
    std::int32_t mParameter;
    std::int32_t mProgramNumber;
    std::int32_t mResonanceIndex;
    ParameterMapping& mParameters;
    tarsine::OrvelleKernelProgram& mProgram;
};
} // namespace Brevoni::Processor
