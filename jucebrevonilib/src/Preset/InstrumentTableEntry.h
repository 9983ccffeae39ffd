#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Brevoni::JuceBrevoniLib
{
// One row of the maker's instrument table. Presets, database rows and slots name
// instruments by their row number, so rows never move.
struct InstrumentTableEntry
{
    std::string_view mBaseName;
    // Major version of the product; numbers 0 and 1 are never shown.
    int32_t mVersion = 0;
    std::string_view mSuffix;
    // The product's path element in web links.
    std::string_view mWebSlug;
    // The kind of instrument (0 to 4) the preset database groups filters by: the
    // instrument family.
    int32_t mCategory = 0;
    // Lower-case identifier of the instrument.
    std::string_view mKey;
    // Whether the computer keyboard plays the instrument in the standalone host.
    bool mComputerKeyboard = false;

    // Base name and suffix, followed by the version when asked for and 2 or more.
    std::string GetFullName(bool inWithVersion) const;
};
} // namespace Brevoni::JuceBrevoniLib
