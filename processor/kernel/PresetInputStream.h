#pragma once

#include <cstddef>
#include <cstdint>

namespace tarsine
{
// Where a patch is loaded from; a reader never runs past its end.
class PresetInputStream
{
public:
    virtual ~PresetInputStream() = default;
    // 0 on success, -1 at the end (outWord untouched).
    virtual int ReadWord(std::uint16_t& outWord) = 0;
    virtual bool AtEnd() const = 0;
    // 0, or -1 when fewer than inCount bytes were left (those are consumed).
    virtual int ReadBytes(void* outBytes, int inCount) = 0;
    // Skips at most what is left.
    virtual void SkipBytes(int inCount) = 0;
    virtual std::size_t GetRemaining() const = 0;
};
} // namespace tarsine
