#pragma once

#include <cstdint>
#include <string_view>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
// The number the component and action factories select an element's creator by.
// It is computed over the name's bytes exactly as written in the description, each
// byte read as a signed char (as the description files were always hashed), so that
// the values stored in the factories' tables stay valid. constexpr so that a factory
// can switch on HashElementName("knob") directly.
constexpr std::uint64_t HashElementName(std::string_view inName)
{
    std::uint64_t hash = 5381;
    for (const char byte : inName)
        hash = hash * 33 + static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<signed char>(byte)));
    return hash;
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
