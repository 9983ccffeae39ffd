#pragma once

#include <cstdint>

namespace tarsine
{
// Where a patch is saved to: 16-bit little-endian words and raw bytes.
class PresetOutputStream
{
public:
    virtual ~PresetOutputStream() = default;
    // 0 on success.
    virtual int WriteWord(std::uint16_t inWord) = 0;
    // 0, or -1 when the bytes were refused.
    virtual int WriteBytes(const void* inBytes, int inCount) = 0;
};
} // namespace tarsine
