#pragma once

#include "ParamActions/IProjectModule.h"

namespace Brevoni::JuceBrevoniLib
{
class IPlaylistController;
}

namespace Brevoni::WrapperLib
{
// The playlists folder in a concert: the playlist file and the folders of preset
// copies beside it.
class PlaylistProjectModule : public IProjectModule
{
public:
    PlaylistProjectModule(std::filesystem::path inResourcesFolder, JuceBrevoniLib::IPlaylistController& inPlaylists);

    // The database follows the restored playlist file.
    void OnProjectLoaded() override;
    // A modified playlist preset goes into the archive with its changes.
    void PrepareForSave(const std::filesystem::path& inWorkFolder) override;
    // The folder of the playlist file; empty while that file is unknown.
    std::filesystem::path GetModulePath() const override;
    std::string GetArchiveName() const override { return {}; }

private:
    JuceBrevoniLib::IPlaylistController& mPlaylists;
};
} // namespace Brevoni::WrapperLib
