#pragma once

#include "processor/kernel/PresetInputStream.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace Brevoni::Processor
{
// Reads a state stream or one chunk's payload from memory it does not own.
// Every read is bounded by the bytes left, so a damaged length can neither run
// past the end nor make anything allocate more than the stream holds.
class BTPresetInputStream : public tarsine::PresetInputStream
{
public:
    explicit BTPresetInputStream(std::span<const std::uint8_t> inBytes) : mBytes(inBytes) {}

    int ReadWord(std::uint16_t& outWord) override;
    bool AtEnd() const override { return mOffset >= mBytes.size(); }
    int ReadBytes(void* outBytes, int inCount) override;
    void SkipBytes(int inCount) override;

    // False (and the stream at its end) when fewer than 4 bytes are left.
    bool ReadInt32(std::int32_t& outValue);
    bool ReadFloat(float& outValue);
    // Up to the next zero byte; false when none is left before the end.
    bool ReadString(std::string& outText);
    // The next inCount bytes as a view; false (stream at its end) when fewer
    // are left.
    bool ReadSpan(std::size_t inCount, std::span<const std::uint8_t>& outBytes);
    std::size_t GetRemaining() const override { return mBytes.size() - mOffset; }

private:
    std::span<const std::uint8_t> mBytes;
    std::size_t mOffset = 0;
};
} // namespace Brevoni::Processor
