#include "Preset/BrowseInfo.h"

#include <utf8cpp/utf8.h>

namespace Brevoni::JuceBrevoniLib
{
std::string Utf8Prefix(const std::string& inText, size_t inCount)
{
    if (!utf8::is_valid(inText.begin(), inText.end()))
        return inText.substr(0, inCount);
    auto end = inText.begin();
    for (size_t i = 0; i < inCount && end != inText.end(); ++i)
        utf8::next(end, inText.end());
    return std::string(inText.begin(), end);
}

std::string BrowseInfo::ToDisplayText() const
{
    const size_t groupLength = utf8::is_valid(mGroup.begin(), mGroup.end())
                                   ? static_cast<size_t>(utf8::distance(mGroup.begin(), mGroup.end()))
                                   : mGroup.size();
    std::string text = groupLength < kLineLength - 1 ? mGroup + ":" : Utf8Prefix(mGroup, kLineLength);
    text += "\n";
    text += mSelected ? "*" : " ";
    text += Utf8Prefix(mValue, mSelected ? kLineLength - 1 : kLineLength);
    return text;
}
} // namespace Brevoni::JuceBrevoniLib
