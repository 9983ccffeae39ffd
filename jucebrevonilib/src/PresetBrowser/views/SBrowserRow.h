#pragma once

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// One row of the preset list. The default row is empty and clickable.
struct SBrowserRow
{
    // The preset name.
    std::string mFirstColumnText;
    // The value the second column's selected option names (type, designer, ...).
    std::string mSecondColumnText;
    // A multi of the preset player.
    uint8_t mPlayerMulti = 0;
    uint8_t mFavourite = 0;
    uint8_t mAllowed = 1;
    uint8_t mFeatured = 0;

    bool operator==(const SBrowserRow&) const = default;
};
} // namespace Brevoni::JuceBrevoniLib
