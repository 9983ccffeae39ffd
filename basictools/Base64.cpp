#include "basictools/Base64.h"

#include <array>

namespace Brevoni
{
namespace
{
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kPadding = '=';
constexpr int kNotInAlphabet = -1;

constexpr std::array<int, 256> MakeDecodingTable()
{
    std::array<int, 256> table{};
    for (int& entry : table)
        entry = kNotInAlphabet;
    for (int value = 0; value < 64; ++value)
        table[static_cast<unsigned char>(kAlphabet[value])] = value;
    return table;
}

constexpr std::array<int, 256> kDecodingTable = MakeDecodingTable();
} // namespace

std::string EncodeBase64(const std::uint8_t* inBytes, std::size_t inByteCount)
{
    std::string text;
    text.reserve((inByteCount + 2) / 3 * 4);
    for (std::size_t position = 0; position < inByteCount; position += 3)
    {
        const std::size_t remaining = inByteCount - position;
        std::uint32_t group = static_cast<std::uint32_t>(inBytes[position]) << 16;
        if (remaining > 1)
            group |= static_cast<std::uint32_t>(inBytes[position + 1]) << 8;
        if (remaining > 2)
            group |= inBytes[position + 2];
        text += kAlphabet[(group >> 18) & 0x3F];
        text += kAlphabet[(group >> 12) & 0x3F];
        text += remaining > 1 ? kAlphabet[(group >> 6) & 0x3F] : kPadding;
        text += remaining > 2 ? kAlphabet[group & 0x3F] : kPadding;
    }
    return text;
}

bool DecodeBase64(std::string_view inText, std::vector<std::uint8_t>& outBytes)
{
    outBytes.clear();
    outBytes.reserve(inText.size() / 4 * 3);
    std::uint32_t bits = 0;
    int bitCount = 0;
    bool padded = false;
    for (const char character : inText)
    {
        if (character == kPadding)
        {
            padded = true;
            continue;
        }
        const int value = kDecodingTable[static_cast<unsigned char>(character)];
        if (value == kNotInAlphabet || padded)
            return false;
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        bitCount += 6;
        if (bitCount >= 8)
        {
            bitCount -= 8;
            outBytes.push_back(static_cast<std::uint8_t>((bits >> bitCount) & 0xFF));
        }
    }
    return true;
}
} // namespace Brevoni
