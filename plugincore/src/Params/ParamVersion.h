#pragma once

#include <cstdint>
#include <string>

namespace Brevoni::WrapperLib
{
// A "major.minor.patch" version as written in description files and presets.
struct ParamVersion
{
    int32_t mMajor = 0;
    int32_t mMinor = 0;
    int32_t mPatch = 0;

    bool operator==(const ParamVersion&) const = default;
    auto operator<=>(const ParamVersion&) const = default;
};

// Reads each number the way atoi does (leading blanks and a sign allowed, stops at the
// first non-digit); a missing part is 0 and parts after the third are ignored.
ParamVersion ParseVersion(const std::string& inText);
} // namespace Brevoni::WrapperLib
