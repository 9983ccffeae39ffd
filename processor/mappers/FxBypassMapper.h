#pragma once

#include "processor/mappers/FxMapper.h"

namespace Brevoni::Processor
{
// A unit holding no effect: its parameters drive nothing and read as their stored values.
class FxBypassMapper : public FxMapper
{
public:
    FxBypassMapper(tarsine::OrvelleKernelProgram& inProgram, std::int32_t inUnit);
};
} // namespace Brevoni::Processor
