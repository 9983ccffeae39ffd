#pragma once

#include "processor/mappers/ParameterMapper.h"

namespace tarsine
{
class OrvelleKernelProgram;
}

namespace Brevoni::Processor
{
// The manual trigger button of a part's step sequencer: its value drives the
// part's manual trigger gate directly. A button has no state to read back.
class ParameterMapperSeqManualButton : public ParameterMapper
{
public:
    ParameterMapperSeqManualButton(std::string inKey, std::string inDisplayName,
                                   tarsine::OrvelleKernelProgram& inProgram, std::int32_t inProgramNumber);

    void SetValue(std::int32_t inIndex, float inValue) override;
    float GetValue(std::int32_t inIndex) override;

private:
    tarsine::OrvelleKernelProgram& mProgram;
    std::int32_t mProgramNumber;
};
} // namespace Brevoni::Processor
