#pragma once

#include "processor/mappers/EffectLineMapper.h"

namespace Brevoni::Processor
{
// The "Chorus/Flanger" kind of an effect line (module type 24 at positions 12 and 13).
class EffectChorusFlangerMapper : public EffectLineMapper
{
public:
    EffectChorusFlangerMapper(ParameterMapping& inParameters, tarsine::OrvelleKernelProgram& inProgram,
                              std::int32_t inPart, std::int32_t inLine);
};
} // namespace Brevoni::Processor
