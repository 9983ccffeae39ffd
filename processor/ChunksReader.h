#pragma once

#include "processor/BTPresetInputStream.h"

#include <cstdint>
#include <span>

namespace Brevoni::Processor
{
// Reads the chunks of one section of the engine state stream. Each payload is
// handed out as its own view, so a payload reader can never run past its
// chunk, and bytes it leaves unread are skipped with the chunk.
class ChunksReader
{
public:
    enum class Result
    {
        kChunk,
        // The source is exhausted or the payload is shorter than its length.
        kEnded,
        // The next field is not a chunk.
        kNotAChunk
    };

    explicit ChunksReader(BTPresetInputStream& ioSource) : mSource(ioSource) {}

    Result ReadChunk();
    std::uint32_t GetIdentifier() const { return mIdentifier; }
    std::span<const std::uint8_t> GetPayload() const { return mPayload; }
    // The word read where a chunk's magic was expected.
    std::uint32_t GetMagicRead() const { return mMagicRead; }

private:
    BTPresetInputStream& mSource;
    std::uint32_t mIdentifier = 0;
    std::uint32_t mMagicRead = 0;
    std::span<const std::uint8_t> mPayload;
};
} // namespace Brevoni::Processor
