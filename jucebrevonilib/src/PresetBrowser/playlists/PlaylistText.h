#pragma once

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// How the playlist file and the database columns spell numbers: an optional sign and
// the leading digits; reading stops at the first other character and no digit reads
// 0. Values beyond 32 bits are clamped.
int32_t ParseLeadingInt(const std::string& inText);
// The part of a stored preset path after its last '/', the whole path without one.
std::string LastPathPart(const std::string& inPath);
// Stored paths may come from a system that separates with '\\'.
std::string ForwardSlashes(std::string inPath);
} // namespace Brevoni::JuceBrevoniLib
