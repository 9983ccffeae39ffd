#pragma once

#include "processor/mappers/EffectLineMapper.h"

namespace Brevoni::Processor
{
// The "Ring Mod" kind of an effect line (module type 13 at positions 10 and
// 11). The module hears the line on its input 1, behind an enabling
// connection on input 0 that the kind makes while it is wired in.
class EffectRingModMapper : public EffectLineMapper
{
public:
    EffectRingModMapper(ParameterMapping& inParameters, tarsine::OrvelleKernelProgram& inProgram, std::int32_t inPart,
                        std::int32_t inLine);

    void OnSelected() override;
    void OnDeselected() override;
};
} // namespace Brevoni::Processor
