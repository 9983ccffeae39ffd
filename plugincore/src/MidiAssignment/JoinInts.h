#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Brevoni::WrapperLib
{
// The decimal texts of the numbers with inSeparator between them; empty for none.
std::string JoinInts(std::string_view inSeparator, std::span<const int32_t> inValues);
} // namespace Brevoni::WrapperLib
