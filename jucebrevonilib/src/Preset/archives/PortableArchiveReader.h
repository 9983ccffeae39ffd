#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// Thrown for data that is not a well-formed portable binary archive.
class PortableArchiveError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Reads what PortableArchiveWriter writes. Every read checks the bytes left, so data
// cut short or forged ends in PortableArchiveError, never in a read past the end.
class PortableArchiveReader
{
public:
    // Reads and checks the header.
    explicit PortableArchiveReader(const std::string& inData);

    int64_t ReadInteger();
    // An integer that must lie within [inMin, inMax].
    int64_t ReadInteger(int64_t inMin, int64_t inMax);
    void ReadBytes(char* outBytes, size_t inCount);
    void SkipPreamble();

    int64_t GetLibraryVersion() const { return mLibraryVersion; }
    size_t GetRemaining() const { return mData.size() - mPosition; }

private:
    const std::string& mData;
    size_t mPosition = 0;
    int64_t mLibraryVersion = 0;
};
} // namespace Brevoni::JuceBrevoniLib
