#pragma once

#include "processor/mappers/ParameterMapperNormal.h"

#include <memory>

namespace Brevoni::Processor
{
// The LFO rise time of the whole instrument: one parameter that drives the
// fade envelope of both parts. It reads back from the first part.
class LfoRiseTimeMapper : public ParameterMapperNormal
{
public:
    explicit LfoRiseTimeMapper(tarsine::OrvelleKernelProgram& inProgram);

    void SetValue(std::int32_t inIndex, float inValue) override;

private:
    // The second part's copy; never registered in the parameter set.
    std::unique_ptr<ParameterMapperNormal> mSecondPart;
};
} // namespace Brevoni::Processor
