#include "widgets/curves/NoteCurveData.h"

#include <bit>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
std::uint32_t ReadWord(const std::uint8_t* inData, std::size_t inOffset)
{
    std::uint32_t word = 0;
    for (std::size_t byte = 0; byte < 4; ++byte)
        word |= std::uint32_t(inData[inOffset + byte]) << (8 * byte);
    return word;
}

void WriteWord(NoteCurveData::Bytes& outBytes, std::size_t inOffset, std::uint32_t inWord)
{
    for (std::size_t byte = 0; byte < 4; ++byte)
        outBytes[inOffset + byte] = std::uint8_t(inWord >> (8 * byte));
}

template <std::size_t Count>
void ReadFloats(const std::uint8_t* inData, std::size_t inOffset, std::array<float, Count>& outValues)
{
    for (std::size_t index = 0; index < Count; ++index)
        outValues[index] = std::bit_cast<float>(ReadWord(inData, inOffset + 4 * index));
}

template <std::size_t Count>
void WriteFloats(NoteCurveData::Bytes& outBytes, std::size_t inOffset, const std::array<float, Count>& inValues)
{
    for (std::size_t index = 0; index < Count; ++index)
        WriteWord(outBytes, inOffset + 4 * index, std::bit_cast<std::uint32_t>(inValues[index]));
}
} // namespace

std::optional<NoteCurveData> NoteCurveData::Read(const std::uint8_t* inData, std::size_t inSize)
{
    if (inData == nullptr || inSize < kSize)
        return std::nullopt;
    NoteCurveData curve;
    curve.mCount = std::bit_cast<std::int32_t>(ReadWord(inData, 0));
    ReadFloats(inData, kXOffset, curve.mX);
    ReadFloats(inData, kYOffset, curve.mY);
    ReadFloats(inData, kBendOffset, curve.mBend);
    return curve;
}

NoteCurveData::Bytes NoteCurveData::Write() const
{
    Bytes bytes{};
    WriteWord(bytes, 0, std::bit_cast<std::uint32_t>(mCount));
    WriteFloats(bytes, kXOffset, mX);
    WriteFloats(bytes, kYOffset, mY);
    WriteFloats(bytes, kBendOffset, mBend);
    return bytes;
}
} // namespace Brevoni::JuceBrevoniLib
