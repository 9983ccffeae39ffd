#pragma once

#include "processor/mappers/FxMapper.h"

namespace Brevoni::Processor
{
// The stereo chorus/flanger of a unit (module type 24).
class FxChorusMapper : public FxMapper
{
public:
    FxChorusMapper(tarsine::OrvelleKernelProgram& inProgram, std::int32_t inUnit);
};
} // namespace Brevoni::Processor
