#include "PresetBrowser/playlists/PlaylistText.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace Brevoni::JuceBrevoniLib
{
int32_t ParseLeadingInt(const std::string& inText)
{
    size_t position = 0;
    const bool negative = !inText.empty() && inText[0] == '-';
    if (!inText.empty() && (inText[0] == '-' || inText[0] == '+'))
        position = 1;
    int64_t value = 0;
    constexpr int64_t kLimit = static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1;
    for (; position < inText.size() && std::isdigit(static_cast<unsigned char>(inText[position])) != 0; ++position)
        value = std::min<int64_t>(value * 10 + (inText[position] - '0'), kLimit);
    const int64_t signedValue = negative ? -value : std::min<int64_t>(value, kLimit - 1);
    return static_cast<int32_t>(signedValue);
}

std::string LastPathPart(const std::string& inPath)
{
    const size_t slash = inPath.rfind('/');
    return slash == std::string::npos ? inPath : inPath.substr(slash + 1);
}

std::string ForwardSlashes(std::string inPath)
{
    std::replace(inPath.begin(), inPath.end(), '\\', '/');
    return inPath;
}
} // namespace Brevoni::JuceBrevoniLib
