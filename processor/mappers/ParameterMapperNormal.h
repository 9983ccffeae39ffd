#pragma once

#include "processor/mappers/ParameterMapper.h"

namespace tarsine
{
class OrvelleKernelProgram;
}

namespace Brevoni::Processor
{
// A continuous module parameter: the value goes to the module as a 16-bit
// fixed-point word (16384 is 1.0) and is read back from the patch.
class ParameterMapperNormal : public ParameterMapper
{
public:
    ParameterMapperNormal(std::string inKey, std::string inDisplayName, tarsine::OrvelleKernelProgram& inProgram,
                          std::int32_t inProgramNumber, std::int32_t inPosition, std::int32_t inParameter);

    void SetValue(std::int32_t inIndex, float inValue) override;
    float GetValue(std::int32_t inIndex) override;

private:
    tarsine::OrvelleKernelProgram& mProgram;
    std::int32_t mPosition;
    std::int32_t mParameter;
    std::int32_t mProgramNumber;
};
} // namespace Brevoni::Processor
