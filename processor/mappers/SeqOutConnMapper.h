#pragma once

#include "processor/mappers/ParameterMapperRouter.h"

namespace Brevoni::Processor
{
class ParameterMapping;

// One of the three modulation outputs of a part's step sequencer: a router
// from the sequencer's first or second output to a chosen destination. The
// second output always runs at full amount, so the amount parameter moves
// only a route from the first.
class SeqOutConnMapper : public ParameterMapperRouter
{
public:
    // inOutput is the output number less one (0 .. 2), which is also the
    // kind of the connections it makes.
    SeqOutConnMapper(ParameterMapping& inParameters, tarsine::OrvelleKernelProgram& inProgram,
                     std::int32_t inProgramNumber, std::int32_t inSourceSelector,
                     std::int32_t inDestinationSelector, std::int32_t inAmount, std::int32_t inOutput);

    void SetValue(std::int32_t inIndex, float inValue) override;
    std::string GetName(std::int32_t inIndex) override;
    std::string GetDisplayName(std::int32_t inIndex) override;

private:
    void SetAmount(float inValue);

    ParameterMapping& mParameters;
    std::int32_t mProgramNumber;
    std::int32_t mOutput;
};
} // namespace Brevoni::Processor
