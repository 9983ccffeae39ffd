#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// MD5 of a byte stream fed in pieces: tells identical sample files apart from
// different ones without holding both in memory. Not for anything secret.
class Md5Digest
{
public:
    Md5Digest();

    void Update(const char* inBytes, size_t inCount);
    // Lower-case hexadecimal; the digest cannot be fed afterwards.
    std::string Finish();

private:
    void Transform(const uint8_t* inBlock);

    std::array<uint32_t, 4> mState;
    std::array<uint8_t, 64> mBuffer{};
    uint64_t mLength = 0;
};
} // namespace Brevoni::JuceBrevoniLib
