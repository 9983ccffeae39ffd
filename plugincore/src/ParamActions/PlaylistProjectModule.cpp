#include "ParamActions/PlaylistProjectModule.h"

#include "Preset/IPlaylistController.h"

namespace Brevoni::WrapperLib
{
PlaylistProjectModule::PlaylistProjectModule(std::filesystem::path inResourcesFolder,
                                             JuceBrevoniLib::IPlaylistController& inPlaylists)
    : IProjectModule(std::move(inResourcesFolder)), mPlaylists(inPlaylists)
{
}

void PlaylistProjectModule::OnProjectLoaded()
{
    mPlaylists.Clear();
    mPlaylists.LoadFromFile();
}

void PlaylistProjectModule::PrepareForSave(const std::filesystem::path&)
{
    mPlaylists.SaveCurrentPlaylistPreset();
    mPlaylists.SaveToFile(true);
}

std::filesystem::path PlaylistProjectModule::GetModulePath() const
{
    return std::filesystem::path(mPlaylists.GetPlaylistConfFile()).parent_path();
}
} // namespace Brevoni::WrapperLib
