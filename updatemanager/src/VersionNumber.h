#pragma once

#include <cstdint>
#include <string>

namespace Brevoni::UpdateManager
{
// Reads a dotted version ("1.7.0.855") as four 16-bit parts, the first in the
// highest bits; parts after the fourth are ignored and missing ones count as 0.
// Anything unusable (fewer than two parts, a part that is not a 16-bit number)
// gives 0, which means "no usable version". Never throws.
std::uint64_t ParseVersionNumber(const std::string& inText);
} // namespace Brevoni::UpdateManager
