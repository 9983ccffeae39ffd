#pragma once

#include "processor/mappers/ParameterMapper.h"

namespace tarsine
{
class OrvelleKernelProgram;
}

namespace Brevoni::Processor
{
// The oscillator mix of a part as a crossfade of the voice mixer's two
// levels: both full at the centre, oscillator 2's level falling to 0 towards
// 0 and oscillator 1's towards 1.
class ParameterMapperPanAmount : public ParameterMapper
{
public:
    ParameterMapperPanAmount(std::string inKey, std::string inDisplayName, tarsine::OrvelleKernelProgram& inProgram,
                             std::int32_t inProgramNumber);

    void SetValue(std::int32_t inIndex, float inValue) override;
    float GetValue(std::int32_t inIndex) override;

private:
    tarsine::OrvelleKernelProgram& mProgram;
    std::int32_t mProgramNumber;
};
} // namespace Brevoni::Processor
