#pragma once

#include <cstdint>

namespace tarsine
{
class OrvelleKernelProgram;
}

namespace Brevoni::Processor
{
// One wire a mapper looks after, from an output of one module position to an
// input of another, addressed in whichever program the mapper posts to. The
// kernel program does nothing for a missing connection or an existing one
// being added, so callers need not check first.
struct MapperConnection
{
    std::int32_t mSourcePosition = 0;
    std::int32_t mSourceOutput = 0;
    std::int32_t mKind = 0;
    std::int32_t mDestinationPosition = 0;
    std::int32_t mDestinationInput = 0;

    bool Exists(const tarsine::OrvelleKernelProgram& inProgram, std::int32_t inProgramNumber) const;
    // 0 when the connection is missing.
    std::int16_t GetAmount(const tarsine::OrvelleKernelProgram& inProgram, std::int32_t inProgramNumber) const;
    void PostAmount(tarsine::OrvelleKernelProgram& ioProgram, std::int32_t inProgramNumber,
                    std::int16_t inAmount) const;
    void PostAdd(tarsine::OrvelleKernelProgram& ioProgram, std::int32_t inProgramNumber, std::int16_t inAmount,
                 std::uint16_t inShape) const;
    // Rewires the connection from inOldSourcePosition into this destination
    // to come from this source; the kernel program keeps its place in the list.
    void PostReplace(tarsine::OrvelleKernelProgram& ioProgram, std::int32_t inProgramNumber,
                     std::int32_t inOldSourcePosition, std::int16_t inAmount, std::uint16_t inShape) const;
    // True when there was a connection to remove.
    bool PostRemove(tarsine::OrvelleKernelProgram& ioProgram, std::int32_t inProgramNumber) const;
    // The same destination fed from another source.
    MapperConnection WithSource(std::int32_t inSourcePosition, std::int32_t inSourceOutput) const;

    // A normalised amount as a connection word: x * 16384 truncated, held to
    // the 16-bit range.
    static std::int16_t ToWord(float inValue);
    static float ToValue(std::int16_t inWord);
};
} // namespace Brevoni::Processor
