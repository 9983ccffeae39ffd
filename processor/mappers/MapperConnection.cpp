#include "processor/mappers/MapperConnection.h"

#include "processor/kernel/OrvelleKernelProgram.h"

#include <algorithm>
#include <cmath>

namespace Brevoni::Processor
{
bool MapperConnection::Exists(const tarsine::OrvelleKernelProgram& inProgram, std::int32_t inProgramNumber) const
{
    return inProgram.FindConnection(inProgramNumber, mSourcePosition, mSourceOutput, mKind, mDestinationPosition,
                                    mDestinationInput) >= 0;
}

std::int16_t MapperConnection::GetAmount(const tarsine::OrvelleKernelProgram& inProgram,
                                         std::int32_t inProgramNumber) const
{
    return inProgram.GetConnectionAmount(inProgramNumber, mSourcePosition, mSourceOutput, mKind,
                                         mDestinationPosition, mDestinationInput);
}

void MapperConnection::PostAmount(tarsine::OrvelleKernelProgram& ioProgram, std::int32_t inProgramNumber,
                                  std::int16_t inAmount) const
{
    ioProgram.PostConnectionAmount(inProgramNumber, mSourcePosition, mSourceOutput, mKind, mDestinationPosition,
                                   mDestinationInput, inAmount);
}

void MapperConnection::PostAdd(tarsine::OrvelleKernelProgram& ioProgram, std::int32_t inProgramNumber,
                               std::int16_t inAmount, std::uint16_t inShape) const
{
    ioProgram.PostAddConnection(inProgramNumber, mSourcePosition, mSourceOutput, mKind, mDestinationPosition,
                                mDestinationInput, inAmount, inShape);
}

void MapperConnection::PostReplace(tarsine::OrvelleKernelProgram& ioProgram, std::int32_t inProgramNumber,
                                   std::int32_t inOldSourcePosition, std::int16_t inAmount,
                                   std::uint16_t inShape) const
{
    ioProgram.PostReplaceConnection(inProgramNumber, inOldSourcePosition, mSourcePosition, mSourceOutput, mKind,
                                    mDestinationPosition, mDestinationInput, inAmount, inShape);
}

bool MapperConnection::PostRemove(tarsine::OrvelleKernelProgram& ioProgram, std::int32_t inProgramNumber) const
{
    return ioProgram.PostRemoveConnection(inProgramNumber, mSourcePosition, mSourceOutput, mKind,
                                          mDestinationPosition, mDestinationInput) >= 0;
}

MapperConnection MapperConnection::WithSource(std::int32_t inSourcePosition, std::int32_t inSourceOutput) const
{
    MapperConnection other = *this;
    other.mSourcePosition = inSourcePosition;
    other.mSourceOutput = inSourceOutput;
    return other;
}

std::int16_t MapperConnection::ToWord(float inValue)
{
    const double scaled = std::trunc(static_cast<double>(inValue) * 16384.0);
    if (std::isnan(scaled))
        return 0;
    return static_cast<std::int16_t>(std::clamp(scaled, -32768.0, 32767.0));
}

float MapperConnection::ToValue(std::int16_t inWord)
{
    return static_cast<float>(inWord) * (1.0f / 16384.0f);
}
} // namespace Brevoni::Processor
