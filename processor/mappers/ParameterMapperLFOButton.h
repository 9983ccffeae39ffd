#pragma once

#include "processor/mappers/ParameterMapper.h"

namespace tarsine
{
class OrvelleKernelProgram;
}

namespace Brevoni::Processor
{
// The LFO trigger button: parameter 5 of the program-level module at
// position 21 in both parts. It is an event, not a setting, so it cannot be
// read back.
class ParameterMapperLFOButton : public ParameterMapper
{
public:
    ParameterMapperLFOButton(std::string inKey, std::string inDisplayName, tarsine::OrvelleKernelProgram& inProgram);

    void SetValue(std::int32_t inIndex, float inValue) override;
    float GetValue(std::int32_t inIndex) override;

private:
    tarsine::OrvelleKernelProgram& mProgram;
};
} // namespace Brevoni::Processor
