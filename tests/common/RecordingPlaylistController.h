#pragma once

// A playlist controller whose "database" is an SPlaylists in memory and whose
// playlist file holds that record as a playlist text archive; it records its calls.

#include "Preset/IPlaylistController.h"
#include "Preset/archives/PlaylistArchive.h"
#include "Preset/SPlaylists.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace TestSupport
{
class RecordingPlaylistController : public Brevoni::JuceBrevoniLib::IPlaylistController
{
public:
    std::string GetPlaylistConfFile() const override { return mConfFile; }
    void Clear() override
    {
        mCalls.push_back("Clear");
        mLive = {};
    }
    void LoadFromFile() override
    {
        mCalls.push_back("LoadFromFile");
        std::ifstream stream(mConfFile);
        Brevoni::JuceBrevoniLib::SPlaylists read;
        try
        {
            Brevoni::JuceBrevoniLib::ReadPlaylistsFromStream(read, stream);
        }
        catch (const std::exception&)
        {
            // A playlist file of the real format (the shipped demo) is left to the reader
            // of the playlists.
            mCalls.push_back("unreadable");
            return;
        }
        mDatabase = read;
        mLive = read;
    }
    bool SaveToFile(bool inSaveCurrentItem) override
    {
        mCalls.push_back(inSaveCurrentItem ? "SaveToFile current" : "SaveToFile");
        if (mConfFile.empty())
            return false;
        std::filesystem::create_directories(std::filesystem::path(mConfFile).parent_path());
        std::ofstream stream(mConfFile, std::ios::trunc);
        Brevoni::JuceBrevoniLib::WritePlaylistsToStream(stream, mDatabase);
        return static_cast<bool>(stream);
    }
    void SaveCurrentPlaylistPreset() override { mCalls.push_back("SaveCurrentPlaylistPreset"); }
    void DeleteAllPlaylistsFromDatabase() override
    {
        mCalls.push_back("DeleteAllPlaylistsFromDatabase");
        mDatabase = {};
    }
    void RebuildLiveList() override
    {
        mCalls.push_back("RebuildLiveList");
        mLive = mDatabase;
    }
    bool ImportLegacyPlaylists() override
    {
        mCalls.push_back("ImportLegacyPlaylists");
        return mLegacyImportResult;
    }

    std::string mConfFile;
    bool mLegacyImportResult = true;
    Brevoni::JuceBrevoniLib::SPlaylists mDatabase;
    Brevoni::JuceBrevoniLib::SPlaylists mLive;
    std::vector<std::string> mCalls;
};
} // namespace TestSupport
