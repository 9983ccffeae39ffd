#include "Preset/archives/PortableArchiveReader.h"

#include <cstring>
#include <string_view>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr std::string_view kSignature = "serialization::archive";
constexpr int kMaxIntegerBytes = 8;
} // namespace

PortableArchiveReader::PortableArchiveReader(const std::string& inData) : mData(inData)
{
    const int64_t length = ReadInteger(0, static_cast<int64_t>(kSignature.size()));
    std::string signature(static_cast<size_t>(length), '\0');
    ReadBytes(signature.data(), signature.size());
    if (signature != kSignature)
        throw PortableArchiveError("invalid signature");
    mLibraryVersion = ReadInteger(0, 0xFFFF);
    char flags = 0;
    ReadBytes(&flags, 1);
    if (flags != 0)
        throw PortableArchiveError("unsupported archive flags");
}

int64_t PortableArchiveReader::ReadInteger()
{
    char countByte = 0;
    ReadBytes(&countByte, 1);
    const auto count = static_cast<int8_t>(countByte);
    const int size = count < 0 ? -count : count;
    if (size > kMaxIntegerBytes)
        throw PortableArchiveError("integer too wide");
    unsigned char bytes[kMaxIntegerBytes] = {};
    ReadBytes(reinterpret_cast<char*>(bytes), static_cast<size_t>(size));
    uint64_t magnitude = 0;
    for (int i = size - 1; i >= 0; --i)
        magnitude = (magnitude << 8) | bytes[i];
    return count < 0 ? static_cast<int64_t>(static_cast<uint64_t>(0) - magnitude) : static_cast<int64_t>(magnitude);
}

int64_t PortableArchiveReader::ReadInteger(int64_t inMin, int64_t inMax)
{
    const int64_t value = ReadInteger();
    if (value < inMin || value > inMax)
        throw PortableArchiveError("integer out of range: " + std::to_string(value));
    return value;
}

void PortableArchiveReader::ReadBytes(char* outBytes, size_t inCount)
{
    if (inCount > GetRemaining())
        throw PortableArchiveError("input stream error");
    std::memcpy(outBytes, mData.data() + mPosition, inCount);
    mPosition += inCount;
}

void PortableArchiveReader::SkipPreamble()
{
    ReadInteger();
    ReadInteger();
}
} // namespace Brevoni::JuceBrevoniLib
