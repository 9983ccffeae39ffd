#pragma once

#include "Preset/BrowseInfo.h"

#include <cstdint>

namespace juce
{
class Component;
}

namespace Brevoni::JuceBrevoniLib
{
class PlaylistController;
class SmartFilledController;
struct QuickFilter;

// One item a hardware controller can browse among the filters: a quick category
// filter, one value of a filter list or, on stage, one item of the live list. The
// list of them is rebuilt on every use, so an entry never outlives what it points at.
struct BrowseEntry
{
    static constexpr int32_t kAllSoundsGroup = 0;
    static constexpr int32_t kCategoryGroup = 1;
    static constexpr int32_t kPlaylistGroup = 8;

    QuickFilter* mQuickFilter = nullptr;
    SmartFilledController* mList = nullptr;
    // The value's index in its list, the live item's position; -1 for a quick filter.
    int32_t mIndex = -1;
    // 0 "All Sounds", 1 the other quick filters, then the lists' own group numbers;
    // kPlaylistGroup for live items.
    int32_t mGroup = kAllSoundsGroup;
    PlaylistController* mPlaylists = nullptr;

    // A live item becomes the playlists' highlight, which the editor and the live
    // panel show and scroll to.
    void Highlight() const;
    void Unhighlight() const;
    // A list value is switched in or out of the selection; "All Sounds" is switched
    // off and on again, which its button answers by clearing the filters; a live item
    // is selected and loaded.
    void Toggle() const;
    // Top of the entry's row or button inside GetComponent(); 0 when there is none.
    int GetY() const;
    // The entry's row or button height; 0 when there is none.
    int GetHeight() const;
    // The component GetY() counts in; null when there is none.
    const juce::Component* GetComponent() const;
    BrowseInfo GetBrowseInfo() const;
    bool IsAllSounds() const { return mQuickFilter != nullptr && mGroup == kAllSoundsGroup; }
};
} // namespace Brevoni::JuceBrevoniLib
