#include "processor/mappers/ParameterIndex.h"

namespace Brevoni::Processor
{
namespace
{
bool InRange(std::int32_t inIndex, std::int32_t inFirst, std::int32_t inLast)
{
    return inIndex >= inFirst && inIndex <= inLast;
}
} // namespace

std::int32_t ParameterIndex::ProgramParameterIndex(std::int32_t inIndex, std::int32_t inPart)
{
    if (InRange(inIndex, 0, 91))
        return inIndex + 92 * inPart;
    if (InRange(inIndex, 211, 221))
        return inIndex + 11 * inPart;
    if (InRange(inIndex, 249, 587))
        return inIndex + 339 * inPart;
    return inIndex;
}

std::int32_t ParameterIndex::EffectLineIndex(std::int32_t inIndex, std::int32_t inLine)
{
    if (InRange(inIndex, 48, 91))
        return inIndex + 22 * inLine;
    if (InRange(inIndex, 249, 416))
        return inIndex + 84 * inLine;
    return inIndex;
}

std::int32_t ParameterIndex::FxUnitIndex(std::int32_t inIndex, std::int32_t inUnit)
{
    if (InRange(inIndex, 189, 210))
        return inIndex + 11 * inUnit;
    if (InRange(inIndex, 936, 965))
        return inIndex + 15 * inUnit;
    return inIndex;
}

std::int32_t ParameterIndex::CanonicalEffectLineIndex(std::int32_t inIndex)
{
    std::int32_t index = inIndex;
    if (InRange(index - 92, 0, 91))
        index -= 92;
    else if (InRange(index, 222, 232))
        index -= 11;
    else if (InRange(index, 588, 926))
        index -= 339;
    if (InRange(index, 70, 91))
        return index - 22;
    if (InRange(index, 333, 416))
        return index - 84;
    return index;
}

std::int32_t ParameterIndex::CanonicalFxUnitIndex(std::int32_t inIndex)
{
    if (InRange(inIndex, 200, 210))
        return inIndex - 11;
    if (InRange(inIndex, 951, 965))
        return inIndex - 15;
    return inIndex;
}
} // namespace Brevoni::Processor
