#include "processor/BTPresetOutputStream.h"

#include <bit>

namespace Brevoni::Processor
{
int BTPresetOutputStream::WriteWord(std::uint16_t inWord)
{
    mBytes.push_back(static_cast<std::uint8_t>(inWord));
    mBytes.push_back(static_cast<std::uint8_t>(inWord >> 8));
    return 0;
}

int BTPresetOutputStream::WriteBytes(const void* inBytes, int inCount)
{
    if (inCount < 0 || (inBytes == nullptr && inCount > 0))
        return -1;
    const auto* bytes = static_cast<const std::uint8_t*>(inBytes);
    mBytes.insert(mBytes.end(), bytes, bytes + inCount);
    return 0;
}

void BTPresetOutputStream::WriteInt32(std::int32_t inValue)
{
    const auto value = static_cast<std::uint32_t>(inValue);
    for (int shift = 0; shift < 32; shift += 8)
        mBytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

void BTPresetOutputStream::WriteFloat(float inValue)
{
    WriteInt32(std::bit_cast<std::int32_t>(inValue));
}

void BTPresetOutputStream::WriteString(const std::string& inText)
{
    mBytes.insert(mBytes.end(), inText.begin(), inText.end());
    mBytes.push_back(0);
}
} // namespace Brevoni::Processor
