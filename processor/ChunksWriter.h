#pragma once

#include <cstdint>
#include <vector>

namespace Brevoni::Processor
{
// Writes the engine state stream: plain little-endian fields, and tagged,
// length-prefixed chunks whose payload is gathered first so that its length
// is known when the chunk header is written. Readers skip chunks they do not
// know, which lets the format grow.
class ChunksWriter
{
public:
    static constexpr std::uint32_t kChunkMagic = 0x6163686B;

    explicit ChunksWriter(std::vector<std::uint8_t>& outTarget);

    // Fields written straight to the target.
    void WriteInt32(std::int32_t inValue);
    void WriteString(const char* inText);

    // Fields of the chunk being gathered.
    void AddInt32(std::int32_t inValue);
    void AddString(const char* inText);

    // Where payload writers other than the Add methods append.
    std::vector<std::uint8_t>& GetPayload() { return mPayload; }

    // Writes the gathered payload as a chunk and starts the next one empty.
    void EndChunk(std::uint32_t inIdentifier);

    // Four characters read as a big-endian number, e.g. 'info'.
    static constexpr std::uint32_t Identifier(const char (&inName)[5])
    {
        return (static_cast<std::uint32_t>(static_cast<unsigned char>(inName[0])) << 24) |
               (static_cast<std::uint32_t>(static_cast<unsigned char>(inName[1])) << 16) |
               (static_cast<std::uint32_t>(static_cast<unsigned char>(inName[2])) << 8) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(inName[3]));
    }

private:
    static void Append32(std::vector<std::uint8_t>& ioBytes, std::uint32_t inValue);
    static void AppendString(std::vector<std::uint8_t>& ioBytes, const char* inText);

    std::vector<std::uint8_t>& mTarget;
    std::vector<std::uint8_t> mPayload;
};
} // namespace Brevoni::Processor
