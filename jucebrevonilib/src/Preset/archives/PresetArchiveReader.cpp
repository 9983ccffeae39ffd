#include "Preset/archives/PresetArchiveReader.h"

#include <cctype>
#include <charconv>
#include <limits>
#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr std::string_view kSignature = "serialization::archive";
constexpr unsigned kNewestLibraryVersion = 10;
// No number token comes near this; a longer run of characters is not a token of ours.
constexpr size_t kMaxTokenLength = 64;
// Strings are read in pieces so that a forged length costs nothing before the bytes
// are really there.
constexpr size_t kStringChunk = 64 * 1024;
} // namespace

PresetArchiveReader::PresetArchiveReader(std::istream& ioStream)
    : mStream(ioStream)
{
    if (ReadString() != kSignature)
        Fail("invalid signature");
    mLibraryVersion = static_cast<unsigned>(ReadUnsigned(std::numeric_limits<unsigned>::max()));
    if (mLibraryVersion > kNewestLibraryVersion)
        Fail("unsupported library version " + std::to_string(mLibraryVersion));
}

int64_t PresetArchiveReader::ReadSigned(int64_t inMin, int64_t inMax)
{
    const std::string token = ReadToken();
    int64_t value = 0;
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    if (result.ec != std::errc() || result.ptr != token.data() + token.size() || value < inMin || value > inMax)
        Fail("invalid integer '" + token + "'");
    return value;
}

int32_t PresetArchiveReader::ReadInt32()
{
    return static_cast<int32_t>(
        ReadSigned(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

uint64_t PresetArchiveReader::ReadUnsigned(uint64_t inMax)
{
    const std::string token = ReadToken();
    uint64_t value = 0;
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    if (result.ec != std::errc() || result.ptr != token.data() + token.size() || value > inMax)
        Fail("invalid unsigned integer '" + token + "'");
    return value;
}

uint8_t PresetArchiveReader::ReadUInt8()
{
    return static_cast<uint8_t>(ReadUnsigned(std::numeric_limits<uint8_t>::max()));
}

bool PresetArchiveReader::ReadBool()
{
    return ReadUnsigned(1) == 1;
}

float PresetArchiveReader::ReadFloat()
{
    const std::string token = ReadToken();
    float value = 0.0f;
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    if (result.ec != std::errc() || result.ptr != token.data() + token.size())
        Fail("invalid float '" + token + "'");
    return value;
}

std::string PresetArchiveReader::ReadString()
{
    const uint64_t length = ReadUnsigned(std::numeric_limits<uint64_t>::max());
    std::string value;
    if (length == 0)
        return value;
    // The one separator between the length and the bytes.
    if (mStream.get() == std::char_traits<char>::eof())
        Fail("string of " + std::to_string(length) + " bytes is missing");
    while (value.size() < length)
    {
        const size_t piece = static_cast<size_t>(std::min<uint64_t>(length - value.size(), kStringChunk));
        const size_t start = value.size();
        value.resize(start + piece);
        mStream.read(value.data() + start, static_cast<std::streamsize>(piece));
        if (static_cast<size_t>(mStream.gcount()) != piece)
            Fail("string of " + std::to_string(length) + " bytes is longer than the archive");
    }
    return value;
}

unsigned PresetArchiveReader::ReadClassWords(ArchiveType inType)
{
    const auto index = static_cast<size_t>(inType);
    if (!mTypesSeen[index])
    {
        ReadUnsigned(std::numeric_limits<uint8_t>::max()); // tracking level: nothing is tracked
        mTypeVersions[index] = static_cast<unsigned>(ReadUnsigned(std::numeric_limits<unsigned>::max()));
        mTypesSeen[index] = true;
    }
    return mTypeVersions[index];
}

uint64_t PresetArchiveReader::ReadCollectionHeader()
{
    const uint64_t count = ReadUnsigned(std::numeric_limits<uint64_t>::max());
    if (HasItemVersions())
        ReadUnsigned(std::numeric_limits<unsigned>::max());
    return count;
}

std::string PresetArchiveReader::ReadToken()
{
    auto isBlank = [](int inChar) { return std::isspace(inChar) != 0; };
    int next = mStream.peek();
    while (next != std::char_traits<char>::eof() && isBlank(next))
    {
        mStream.get();
        next = mStream.peek();
    }
    std::string token;
    while (next != std::char_traits<char>::eof() && !isBlank(next))
    {
        if (token.size() == kMaxTokenLength)
            Fail("token too long");
        token.push_back(static_cast<char>(mStream.get()));
        next = mStream.peek();
    }
    if (token.empty())
        Fail("unexpected end of archive");
    // peek() at the end sets eofbit; the string reads after a token still need the stream.
    mStream.clear(mStream.rdstate() & ~std::ios::eofbit);
    return token;
}

void PresetArchiveReader::Fail(const std::string& inWhat) const
{
    throw std::runtime_error("preset archive: " + inWhat);
}
} // namespace Brevoni::JuceBrevoniLib
