#include "Preset/archives/PortableArchiveWriter.h"

#include <string_view>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr std::string_view kSignature = "serialization::archive";
}

PortableArchiveWriter::PortableArchiveWriter()
{
    WriteInteger(static_cast<int64_t>(kSignature.size()));
    mData += kSignature;
    WriteInteger(kLibraryVersion);
    mData += '\0'; // no endian flags
}

void PortableArchiveWriter::WriteInteger(int64_t inValue)
{
    uint64_t magnitude =
        inValue < 0 ? static_cast<uint64_t>(0) - static_cast<uint64_t>(inValue) : static_cast<uint64_t>(inValue);
    std::string bytes;
    for (; magnitude != 0; magnitude >>= 8)
        bytes += static_cast<char>(magnitude & 0xFF);
    const auto count = static_cast<int8_t>(bytes.size());
    mData += static_cast<char>(inValue < 0 ? -count : count);
    mData += bytes;
}

void PortableArchiveWriter::WriteBytes(const char* inBytes, size_t inCount)
{
    mData.append(inBytes, inCount);
}

void PortableArchiveWriter::WritePreamble()
{
    WriteInteger(0);
    WriteInteger(0);
}
} // namespace Brevoni::JuceBrevoniLib
