#pragma once

#include "processor/mappers/FxMapper.h"

namespace Brevoni::Processor
{
// The stereo phaser of a unit (module type 40).
class FxPhaserMapper : public FxMapper
{
public:
    FxPhaserMapper(tarsine::OrvelleKernelProgram& inProgram, std::int32_t inUnit);
};
} // namespace Brevoni::Processor
