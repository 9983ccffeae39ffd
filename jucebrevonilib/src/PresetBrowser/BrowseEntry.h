#pragma once

#include "Preset/BrowseInfo.h"

#include <cstdint>

namespace Brevoni::JuceBrevoniLib
{
class SmartFilledController;
struct QuickFilter;

// One item a hardware controller can browse among the filters: a quick category
// filter or one value of a filter list. The list of them is rebuilt on every use,
// so an entry never outlives the filters it points at.
struct BrowseEntry
{
    static constexpr int32_t kAllSoundsGroup = 0;
    static constexpr int32_t kCategoryGroup = 1;

    QuickFilter* mQuickFilter = nullptr;
    SmartFilledController* mList = nullptr;
    // The value's index in its list; -1 for a quick filter.
    int32_t mIndex = -1;
    // 0 "All Sounds", 1 the other quick filters, then the lists' own group numbers.
    int32_t mGroup = kAllSoundsGroup;

    void Highlight() const;
    void Unhighlight() const;
    // A list value is switched in or out of the selection; "All Sounds" is switched
    // off and on again, which its button answers by clearing the filters.
    void Toggle() const;
    BrowseInfo GetBrowseInfo() const;
    bool IsAllSounds() const { return mQuickFilter != nullptr && mGroup == kAllSoundsGroup; }
};
} // namespace Brevoni::JuceBrevoniLib
