#pragma once

#include "Preset/IPlaylistController.h"

namespace Brevoni::JuceBrevoniLib
{
// The playlists of a browser that keeps none: no playlist file, nothing to load,
// clear or save.
class NoPlaylistController : public IPlaylistController
{
public:
    std::string GetPlaylistConfFile() const override { return {}; }
    void Clear() override {}
    void LoadFromFile() override {}
    bool SaveToFile(bool) override { return false; }
    void SaveCurrentPlaylistPreset() override {}
    void DeleteAllPlaylistsFromDatabase() override {}
    void RebuildLiveList() override {}
    // There is no older file to move either.
    bool ImportLegacyPlaylists() override { return true; }
};
} // namespace Brevoni::JuceBrevoniLib
