#pragma once

#include "processor/mappers/EffectLineMapper.h"

namespace Brevoni::Processor
{
// The "Phaser" kind of an effect line (module type 38 at positions 18 and 19).
class EffectPhaserMapper : public EffectLineMapper
{
public:
    EffectPhaserMapper(ParameterMapping& inParameters, tarsine::OrvelleKernelProgram& inProgram, std::int32_t inPart,
                       std::int32_t inLine);
};
} // namespace Brevoni::Processor
