#pragma once

#include "processor/kernel/PresetOutputStream.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::Processor
{
// Appends to a chunk's payload: the patch words and the fields of the
// parameter records, all little-endian.
class BTPresetOutputStream : public tarsine::PresetOutputStream
{
public:
    explicit BTPresetOutputStream(std::vector<std::uint8_t>& outBytes) : mBytes(outBytes) {}

    int WriteWord(std::uint16_t inWord) override;
    int WriteBytes(const void* inBytes, int inCount) override;
    void WriteInt32(std::int32_t inValue);
    void WriteFloat(float inValue);
    // UTF-8 bytes and one zero byte.
    void WriteString(const std::string& inText);

private:
    std::vector<std::uint8_t>& mBytes;
};
} // namespace Brevoni::Processor
