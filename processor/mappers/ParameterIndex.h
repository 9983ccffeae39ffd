#pragma once

#include <cstdint>

namespace Brevoni::Processor
{
// How the parameter indices of the two parts, the two effect lines of a part
// and the two stereo effect units are laid out: each is numbered for the
// first part, line or unit and shifted for the second. Indices outside a
// function's ranges come back unchanged.
class ParameterIndex
{
public:
    static std::int32_t ProgramParameterIndex(std::int32_t inIndex, std::int32_t inPart);
    static std::int32_t EffectLineIndex(std::int32_t inIndex, std::int32_t inLine);
    static std::int32_t FxUnitIndex(std::int32_t inIndex, std::int32_t inUnit);

    // Back to the numbering of part 0, line 0: what a mapper shared by both
    // parts and lines dispatches on.
    static std::int32_t CanonicalEffectLineIndex(std::int32_t inIndex);
    // Back to the numbering of unit 0.
    static std::int32_t CanonicalFxUnitIndex(std::int32_t inIndex);
};
} // namespace Brevoni::Processor
