#pragma once

#include "processor/mappers/ParameterMapper.h"

namespace tarsine
{
class OrvelleKernelProgram;
}

namespace Brevoni::Processor
{
// Oscillator 2's low-frequency mode. The noise source's parameter 13 follows
// it, so the two always switch together.
class Vco2LowFreq : public ParameterMapper
{
public:
    Vco2LowFreq(std::string inKey, std::string inDisplayName, tarsine::OrvelleKernelProgram& inProgram,
                std::int32_t inProgramNumber);

    void SetValue(std::int32_t inIndex, float inValue) override;
    // The stored mode as it is, 0 or 1.
    float GetValue(std::int32_t inIndex) override;
    void ValueToText(std::int32_t inIndex, float inValue, std::span<char> outText) override;

private:
    tarsine::OrvelleKernelProgram& mProgram;
    std::int32_t mProgramNumber;
};
} // namespace Brevoni::Processor
