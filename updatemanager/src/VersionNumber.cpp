#include "updatemanager/src/VersionNumber.h"

#include <cctype>
#include <optional>
#include <vector>

namespace Brevoni::UpdateManager
{
namespace
{
std::vector<std::string> SplitAtDots(const std::string& inText)
{
    std::vector<std::string> parts;
    std::size_t begin = 0;
    for (std::size_t dot = inText.find('.'); dot != std::string::npos; dot = inText.find('.', begin))
    {
        parts.push_back(inText.substr(begin, dot - begin));
        begin = dot + 1;
    }
    parts.push_back(inText.substr(begin));
    return parts;
}

// Decimal digits with at most one leading sign; "-" negates modulo 2^16.
std::optional<std::uint16_t> ReadPart(const std::string& inPart)
{
    std::size_t i = 0;
    const bool negative = !inPart.empty() && inPart[0] == '-';
    if (!inPart.empty() && (inPart[0] == '-' || inPart[0] == '+'))
        i = 1;
    if (i == inPart.size())
        return std::nullopt;
    std::uint32_t value = 0;
    for (; i < inPart.size(); ++i)
    {
        if (std::isdigit(static_cast<unsigned char>(inPart[i])) == 0)
            return std::nullopt;
        value = value * 10 + static_cast<std::uint32_t>(inPart[i] - '0');
        if (value > 0xFFFF)
            return std::nullopt;
    }
    return static_cast<std::uint16_t>(negative ? 0x10000 - value : value);
}
} // namespace

std::uint64_t ParseVersionNumber(const std::string& inText)
{
    const std::vector<std::string> parts = SplitAtDots(inText);
    if (parts.size() < 2)
        return 0;
    std::uint64_t version = 0;
    for (std::size_t index = 0; index < 4; ++index)
    {
        std::uint16_t value = 0;
        if (index < parts.size())
        {
            const std::optional<std::uint16_t> part = ReadPart(parts[index]);
            if (!part)
                return 0;
            value = *part;
        }
        version |= static_cast<std::uint64_t>(value) << (48 - 16 * index);
    }
    return version;
}
} // namespace Brevoni::UpdateManager
