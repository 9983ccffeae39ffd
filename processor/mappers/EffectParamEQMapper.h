#pragma once

#include "processor/mappers/EffectLineMapper.h"

namespace Brevoni::Processor
{
// The "Param EQ" kind of an effect line (module type 34 at positions 16 and 17).
class EffectParamEQMapper : public EffectLineMapper
{
public:
    EffectParamEQMapper(ParameterMapping& inParameters, tarsine::OrvelleKernelProgram& inProgram, std::int32_t inPart,
                        std::int32_t inLine);
};
} // namespace Brevoni::Processor
