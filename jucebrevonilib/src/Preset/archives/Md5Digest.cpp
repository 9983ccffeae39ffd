#include "Preset/archives/Md5Digest.h"

#include <cstring>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr uint32_t kSines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
constexpr int kShifts[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 5, 9,  14, 20, 5, 9,
                             14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                             4, 11, 16, 23, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

uint32_t RotateLeft(uint32_t inValue, int inBits)
{
    return (inValue << inBits) | (inValue >> (32 - inBits));
}
} // namespace

Md5Digest::Md5Digest() : mState{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476} {}

void Md5Digest::Update(const char* inBytes, size_t inCount)
{
    for (size_t i = 0; i < inCount; ++i)
    {
        mBuffer[mLength % 64] = static_cast<uint8_t>(inBytes[i]);
        ++mLength;
        if (mLength % 64 == 0)
            Transform(mBuffer.data());
    }
}

std::string Md5Digest::Finish()
{
    const uint64_t bits = mLength * 8;
    const char one = static_cast<char>(0x80);
    Update(&one, 1);
    const char zero = 0;
    while (mLength % 64 != 56)
        Update(&zero, 1);
    for (int i = 0; i < 8; ++i)
    {
        const char byte = static_cast<char>((bits >> (8 * i)) & 0xFF);
        Update(&byte, 1);
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (uint32_t word : mState)
        for (int i = 0; i < 4; ++i)
        {
            const auto byte = static_cast<uint8_t>(word >> (8 * i));
            text += kHex[byte >> 4];
            text += kHex[byte & 0x0F];
        }
    return text;
}

void Md5Digest::Transform(const uint8_t* inBlock)
{
    uint32_t words[16];
    for (int i = 0; i < 16; ++i)
        words[i] = static_cast<uint32_t>(inBlock[i * 4]) | (static_cast<uint32_t>(inBlock[i * 4 + 1]) << 8) |
                   (static_cast<uint32_t>(inBlock[i * 4 + 2]) << 16) | (static_cast<uint32_t>(inBlock[i * 4 + 3]) << 24);
    uint32_t a = mState[0];
    uint32_t b = mState[1];
    uint32_t c = mState[2];
    uint32_t d = mState[3];
    for (int i = 0; i < 64; ++i)
    {
        uint32_t f = 0;
        int g = 0;
        if (i < 16)
        {
            f = (b & c) | (~b & d);
            g = i;
        }
        else if (i < 32)
        {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) % 16;
        }
        else if (i < 48)
        {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        }
        else
        {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        const uint32_t next = d;
        d = c;
        c = b;
        b = b + RotateLeft(a + f + kSines[i] + words[g], kShifts[i]);
        a = next;
    }
    mState[0] += a;
    mState[1] += b;
    mState[2] += c;
    mState[3] += d;
}
} // namespace Brevoni::JuceBrevoniLib
