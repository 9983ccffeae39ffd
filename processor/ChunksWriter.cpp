#include "processor/ChunksWriter.h"

#include <cstring>

namespace Brevoni::Processor
{
ChunksWriter::ChunksWriter(std::vector<std::uint8_t>& outTarget) : mTarget(outTarget)
{
    mPayload.reserve(256);
}

void ChunksWriter::WriteInt32(std::int32_t inValue)
{
    Append32(mTarget, static_cast<std::uint32_t>(inValue));
}

void ChunksWriter::WriteString(const char* inText)
{
    AppendString(mTarget, inText);
}

void ChunksWriter::AddInt32(std::int32_t inValue)
{
    Append32(mPayload, static_cast<std::uint32_t>(inValue));
}

void ChunksWriter::AddString(const char* inText)
{
    AppendString(mPayload, inText);
}

void ChunksWriter::EndChunk(std::uint32_t inIdentifier)
{
    Append32(mTarget, kChunkMagic);
    Append32(mTarget, inIdentifier);
    Append32(mTarget, static_cast<std::uint32_t>(mPayload.size()));
    mTarget.insert(mTarget.end(), mPayload.begin(), mPayload.end());
    mPayload.clear();
}

void ChunksWriter::Append32(std::vector<std::uint8_t>& ioBytes, std::uint32_t inValue)
{
    for (int shift = 0; shift < 32; shift += 8)
        ioBytes.push_back(static_cast<std::uint8_t>(inValue >> shift));
}

void ChunksWriter::AppendString(std::vector<std::uint8_t>& ioBytes, const char* inText)
{
    ioBytes.insert(ioBytes.end(), inText, inText + std::strlen(inText) + 1);
}
} // namespace Brevoni::Processor
