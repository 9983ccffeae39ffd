#include "processor/BTPresetInputStream.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace Brevoni::Processor
{
int BTPresetInputStream::ReadWord(std::uint16_t& outWord)
{
    if (GetRemaining() < 2)
    {
        mOffset = mBytes.size();
        return -1;
    }
    outWord = static_cast<std::uint16_t>(mBytes[mOffset] | (mBytes[mOffset + 1] << 8));
    mOffset += 2;
    return 0;
}

int BTPresetInputStream::ReadBytes(void* outBytes, int inCount)
{
    if (inCount <= 0)
        return inCount == 0 ? 0 : -1;
    const std::size_t count = std::min(static_cast<std::size_t>(inCount), GetRemaining());
    std::memcpy(outBytes, mBytes.data() + mOffset, count);
    mOffset += count;
    return count == static_cast<std::size_t>(inCount) ? 0 : -1;
}

void BTPresetInputStream::SkipBytes(int inCount)
{
    if (inCount > 0)
        mOffset += std::min(static_cast<std::size_t>(inCount), GetRemaining());
}

bool BTPresetInputStream::ReadInt32(std::int32_t& outValue)
{
    if (GetRemaining() < 4)
    {
        mOffset = mBytes.size();
        return false;
    }
    std::uint32_t value = 0;
    for (int byte = 3; byte >= 0; --byte)
        value = (value << 8) | mBytes[mOffset + static_cast<std::size_t>(byte)];
    mOffset += 4;
    outValue = static_cast<std::int32_t>(value);
    return true;
}

bool BTPresetInputStream::ReadFloat(float& outValue)
{
    std::int32_t bits = 0;
    if (!ReadInt32(bits))
        return false;
    outValue = std::bit_cast<float>(bits);
    return true;
}

bool BTPresetInputStream::ReadString(std::string& outText)
{
    const auto begin = mBytes.begin() + static_cast<std::ptrdiff_t>(mOffset);
    const auto zero = std::find(begin, mBytes.end(), std::uint8_t{0});
    if (zero == mBytes.end())
    {
        mOffset = mBytes.size();
        return false;
    }
    outText.assign(begin, zero);
    mOffset += static_cast<std::size_t>(zero - begin) + 1;
    return true;
}

bool BTPresetInputStream::ReadSpan(std::size_t inCount, std::span<const std::uint8_t>& outBytes)
{
    if (GetRemaining() < inCount)
    {
        mOffset = mBytes.size();
        return false;
    }
    outBytes = mBytes.subspan(mOffset, inCount);
    mOffset += inCount;
    return true;
}
} // namespace Brevoni::Processor
