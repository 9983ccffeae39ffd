#pragma once

#include "processor/mappers/EffectLineMapper.h"

namespace Brevoni::Processor
{
// The "Ring Mod" kind of an effect line (module type 13 at positions 10 and 11). The module
// only runs while its input 0 is connected, so the kind connects it while
// it is wired into the line.
class EffectRingModMapper : public EffectLineMapper
{
public:
    EffectRingModMapper(ParameterMapping& inParameters, tarsine::OrvelleKernelProgram& inProgram, std::int32_t inPart,
                          std::int32_t inLine);

    void OnSelected() override;
    void OnDeselected() override;
};
} // namespace Brevoni::Processor
