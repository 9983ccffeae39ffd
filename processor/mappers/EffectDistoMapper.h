#pragma once

#include "processor/mappers/EffectLineMapper.h"

namespace Brevoni::Processor
{
// The "Distortion" kind of an effect line (module type 32 at positions 14 and 15).
class EffectDistoMapper : public EffectLineMapper
{
public:
    EffectDistoMapper(ParameterMapping& inParameters, tarsine::OrvelleKernelProgram& inProgram, std::int32_t inPart,
                      std::int32_t inLine);
};
} // namespace Brevoni::Processor
