#pragma once

#include "Preset/SPlaylists.h"

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// One playlist of this instrument as the database lists it.
struct PlaylistRow
{
    std::string mName;
    // The number stored with the playlist; program changes and the file use it.
    int32_t mIdx = 0;
    // Slots whose preset row exists and names a file.
    int32_t mPresetCount = 0;
    bool operator==(const PlaylistRow&) const = default;
};

// One entry of the live list: a header per playlist, followed by one item per filled
// slot. A header carries its playlist (position, name, presets); an item its preset.
struct PlaylistItem
{
    bool mIsHeader = false;
    SPlaylistInfo mPlaylist;
    SPresetInfo mPreset;
};
} // namespace Brevoni::JuceBrevoniLib
