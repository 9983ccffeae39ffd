#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// One preset of a playlist, as playlists travel outside the preset database.
struct SPresetInfo
{
    int32_t mIndex = 0;
    std::string mPath;
    std::string mName;

    bool operator==(const SPresetInfo&) const = default;
};

struct SPlaylistInfo
{
    int32_t mIndex = 0;
    std::string mName;
    std::vector<SPresetInfo> mPresets;

    bool operator==(const SPlaylistInfo&) const = default;
};

struct SPlaylists
{
    std::vector<SPlaylistInfo> mPlaylists;

    bool operator==(const SPlaylists&) const = default;
};
} // namespace Brevoni::JuceBrevoniLib
