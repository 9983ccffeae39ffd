#include "processor/ChunksReader.h"

#include "processor/ChunksWriter.h"

namespace Brevoni::Processor
{
ChunksReader::Result ChunksReader::ReadChunk()
{
    std::int32_t magic = 0;
    if (mSource.AtEnd() || !mSource.ReadInt32(magic))
        return Result::kEnded;
    mMagicRead = static_cast<std::uint32_t>(magic);
    if (mMagicRead != ChunksWriter::kChunkMagic)
        return Result::kNotAChunk;
    std::int32_t identifier = 0;
    std::int32_t length = 0;
    if (!mSource.ReadInt32(identifier) || !mSource.ReadInt32(length) || length < 0 ||
        !mSource.ReadSpan(static_cast<std::size_t>(length), mPayload))
        return Result::kEnded;
    mIdentifier = static_cast<std::uint32_t>(identifier);
    return Result::kChunk;
}
} // namespace Brevoni::Processor
