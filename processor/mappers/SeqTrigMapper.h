#pragma once

#include "processor/mappers/ParameterMapperRouter.h"

namespace Brevoni::Processor
{
// The clock source of one part's step sequencer: the manual trigger gate,
// the part's own gate or the global gate, routed to the sequencer's gate
// input. Leaving the manual gate releases it, so that a button held at the
// moment of the switch does not keep the sequencer's gate open.
class SeqTrigMapper : public ParameterMapperRouter
{
public:
    SeqTrigMapper(std::string inKey, const ParameterMapping& inParameters, tarsine::OrvelleKernelProgram& inProgram,
                  std::int32_t inProgramNumber, std::int32_t inSourceSelector);

    void SetValue(std::int32_t inIndex, float inValue) override;

private:
    tarsine::OrvelleKernelProgram& mProgram;
    std::int32_t mProgramNumber;
    std::int32_t mPreviousStep = 0;
};
} // namespace Brevoni::Processor
