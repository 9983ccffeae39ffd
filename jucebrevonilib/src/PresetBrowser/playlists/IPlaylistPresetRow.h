#pragma once

#include "Preset/SPlaylists.h"

#include <cstdint>

namespace Brevoni::JuceBrevoniLib
{
// A preset row of the playlist editor as a drop target reads it when the row is
// dragged out of its playlist: which preset, and from which playlist.
class IPlaylistPresetRow
{
public:
    virtual ~IPlaylistPresetRow() = default;
    virtual SPresetInfo GetPresetInfo() const = 0;
    virtual int32_t GetPlaylistIndex() const = 0;
};
} // namespace Brevoni::JuceBrevoniLib
