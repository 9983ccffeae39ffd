#pragma once

#include "processor/mappers/FxMapper.h"

namespace Brevoni::Processor
{
// The stereo delay of a unit (module type 28).
class FxDelayMapper : public FxMapper
{
public:
    FxDelayMapper(tarsine::OrvelleKernelProgram& inProgram, std::int32_t inUnit);

    // Both delay times in milliseconds, the dry/wet share in percent.
    void ValueToText(std::int32_t inIndex, float inValue, std::span<char> outText) override;
};
} // namespace Brevoni::Processor
