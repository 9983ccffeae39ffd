#pragma once

#include "basictools/CException.h"
#include "basictools/description/UIBuilderUtils.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace Brevoni::JuceBrevoniLib
{
// Plain integer text and 0/1 switches, as the older equaliser descriptions wrote them:
// no constants or expressions, and anything but "1" is off.
inline int ReadPlainInt(const char* inKey, const XMLNode& inElement, const XMLNode* inStyle, int inDefault)
{
    const XMLAttribute* attribute = GetAttributeNode(inKey, &inElement, inStyle);
    return attribute != nullptr ? std::atoi(attribute->value()) : inDefault;
}

inline bool ReadOneFlag(const char* inKey, const XMLNode& inElement, const XMLNode* inStyle, bool inDefault)
{
    return ReadPlainInt(inKey, inElement, inStyle, inDefault ? 1 : 0) == 1;
}

// A plain number read whole (spaces around it aside); none when the attribute is
// absent. Text that is not a finite number of the type throws, naming the attribute,
// so that a typo stops the build instead of reading as 0.
template <typename Number>
std::optional<Number> ReadCheckedPlainNumber(const char* inKey, const XMLNode& inElement, const XMLNode* inStyle,
                                             const std::string& inOwner)
{
    const XMLAttribute* attribute = GetAttributeNode(inKey, &inElement, inStyle);
    if (attribute == nullptr)
        return std::nullopt;
    std::string_view text(attribute->value(), attribute->value_size());
    const std::size_t first = text.find_first_not_of(" \t");
    text = first == std::string_view::npos ? std::string_view() : text.substr(first);
    text = text.substr(0, text.find_last_not_of(" \t") + 1);
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    bool finite = true;
    if constexpr (std::is_floating_point_v<Number>)
        finite = std::isfinite(value);
    if (error != std::errc() || end != text.data() + text.size() || !finite)
        BREVONI_THROW(inOwner + ": attribute " + inKey + " is not a number: \"" + attribute->value() + "\"");
    return value;
}
} // namespace Brevoni::JuceBrevoniLib
