#pragma once

#include <iterator>
#include <stdexcept>
#include <string>

namespace stlutils
{
// The elements with inSeparator between each two; characteristics, tags and SQL
// lists are built with it.
template <typename Iterator>
std::string join(std::string inSeparator, Iterator inBegin, Iterator inEnd)
{
    if (inBegin == inEnd)
        return {};
    const auto count = std::distance(inBegin, inEnd);
    if (count < 0)
        throw std::invalid_argument("stlutils::join : end must be reachable from begin");
    size_t length = inSeparator.size() * static_cast<size_t>(count - 1);
    for (Iterator element = inBegin; element != inEnd; ++element)
        length += element->size();
    std::string result;
    result.reserve(length);
    result += *inBegin;
    for (Iterator element = std::next(inBegin); element != inEnd; ++element)
        result.append(inSeparator).append(*element);
    return result;
}
} // namespace stlutils
