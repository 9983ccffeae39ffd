#pragma once

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// Writes the portable binary archive form that sample tables and sample references
// are stored in: integers as a signed byte count and the magnitude's bytes, least
// significant first; character arrays as raw bytes.
class PortableArchiveWriter
{
public:
    static constexpr int64_t kLibraryVersion = 10;

    PortableArchiveWriter();

    void WriteInteger(int64_t inValue);
    void WriteBytes(const char* inBytes, size_t inCount);
    // Tracking 0 and class version 0, written before the first record of a type.
    void WritePreamble();

    const std::string& GetData() const { return mData; }

private:
    std::string mData;
};
} // namespace Brevoni::JuceBrevoniLib
