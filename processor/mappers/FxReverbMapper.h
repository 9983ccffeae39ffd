#pragma once

#include "processor/mappers/FxMapper.h"

namespace Brevoni::Processor
{
// The reverb of a unit (module type 29). Size and high damping each drive two of its parameters.
class FxReverbMapper : public FxMapper
{
public:
    FxReverbMapper(tarsine::OrvelleKernelProgram& inProgram, std::int32_t inUnit);
};
} // namespace Brevoni::Processor
