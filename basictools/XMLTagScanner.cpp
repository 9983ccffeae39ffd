#include "XMLTagScanner.h"

#include <algorithm>
#include <cstring>

namespace Brevoni
{
namespace
{
struct Skippable
{
    const char* mOpening;
    const char* mClosing;
};

// Comments, sections and declarations hold no element.
constexpr Skippable kSkippables[] = {{"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}, {"<!", ">"}};
} // namespace

XMLTagScanner::XMLTagScanner(const std::string& inText, std::size_t inLimit)
    : mText(inText), mLimit(std::min(inLimit, inText.size()))
{
}

bool XMLTagScanner::Next(Tag& outTag)
{
    while (true)
    {
        const std::size_t start = mText.find('<', mPosition);
        if (start == std::string::npos || start >= mLimit)
            return false;
        const Skippable* skippable = std::find_if(std::begin(kSkippables), std::end(kSkippables),
                                                  [&](const Skippable& inSkippable) {
                                                      return mText.compare(start, std::strlen(inSkippable.mOpening),
                                                                           inSkippable.mOpening) == 0;
                                                  });
        if (skippable != std::end(kSkippables))
        {
            const std::size_t closing = mText.find(skippable->mClosing, start + std::strlen(skippable->mOpening));
            if (closing == std::string::npos || closing + std::strlen(skippable->mClosing) > mLimit)
                return false;
            mPosition = closing + std::strlen(skippable->mClosing);
            continue;
        }
        const std::size_t end = TagEnd(start);
        if (end == std::string::npos)
            return false;
        mPosition = end;
        outTag.mStart = start;
        outTag.mEnd = end;
        outTag.mClosing = mText[start + 1] == '/';
        outTag.mSelfClosing = !outTag.mClosing && mText[end - 2] == '/';
        return true;
    }
}

std::string XMLTagScanner::Name(const Tag& inTag) const
{
    const std::size_t nameStart = inTag.mStart + (inTag.mClosing ? 2 : 1);
    std::size_t end = nameStart;
    while (end < inTag.mEnd && std::strchr(" \t\r\n/>", mText[end]) == nullptr)
        ++end;
    return mText.substr(nameStart, end - nameStart);
}

// After the ">" of the tag opening at inStart, quotes respected; npos when it does not
// end before the limit.
std::size_t XMLTagScanner::TagEnd(std::size_t inStart) const
{
    char quote = 0;
    for (std::size_t index = inStart + 1; index < mLimit; ++index)
    {
        const char character = mText[index];
        if (quote != 0)
        {
            if (character == quote)
                quote = 0;
        }
        else if (character == '"' || character == '\'')
            quote = character;
        else if (character == '>')
            return index + 1;
    }
    return std::string::npos;
}
} // namespace Brevoni
