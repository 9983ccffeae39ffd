#pragma once

#include <cstdint>
#include <istream>
#include <string>

namespace Brevoni::zip
{
// Bounded little-endian reads over an archive stream: every read or skip that would
// pass the end of the stream throws a CException, so a truncated or lying header can
// neither loop nor allocate more than the stream holds.
class ZipStreamReader
{
public:
    explicit ZipStreamReader(std::istream& inStream);

    uint64_t GetLength() const { return mLength; }
    uint64_t GetPosition() const { return mPosition; }
    void Seek(uint64_t inPosition);
    void Skip(uint64_t inCount);
    uint16_t ReadU16();
    uint32_t ReadU32();
    std::string ReadBytes(uint64_t inCount);

private:
    void Require(uint64_t inCount) const;

    std::istream& mStream;
    uint64_t mLength = 0;
    uint64_t mPosition = 0;
};
} // namespace Brevoni::zip
