// The fixture of the playlist tests: a real preset database ("db.db3"), a data folder
// of the test's own holding the playlists folder, and the browser controller that
// owns the playlists.
#pragma once

#include "PresetDatabaseTestSupport.h"

#include "common/PreferencesPresetManager.h"
#include "common/TempFolder.h"
#include "Preset/PresetData.h"
#include "PresetBrowser/playlists/PlaylistController.h"
#include "PresetBrowser/browser/PresetBrowserController.h"
#include "basictools/Resources.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

namespace PlaylistTestSupport
{
using namespace Brevoni::JuceBrevoniLib;
using namespace PresetDatabaseTestSupport;
namespace fs = std::filesystem;

// Records every preset the loader hands over; a hook runs inside the load.
class LoadingManager : public TestSupport::PreferencesPresetManager
{
public:
    bool Load(PresetData& ioPreset, unsigned) override
    {
        mLoaded.push_back(ioPreset.mId.mName);
        if (mOnLoad)
            mOnLoad();
        return true;
    }
    std::vector<std::string> mLoaded;
    std::function<void()> mOnLoad;
};

inline std::string ReadText(const fs::path& inPath)
{
    std::ifstream stream(inPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

inline void WriteText(const fs::path& inPath, const std::string& inText)
{
    fs::create_directories(inPath.parent_path());
    std::ofstream(inPath, std::ios::binary) << inText;
}

// The names in a folder, sorted.
inline std::vector<std::string> FolderNames(const fs::path& inFolder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(inFolder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

inline std::string PlaylistFileText(const std::string& inBody)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>\n" + inBody + "</rootnode>\n";
}

inline std::string WithoutTrailingLineFeeds(std::string inText)
{
    while (!inText.empty() && inText.back() == '\n')
        inText.pop_back();
    return inText;
}

class PlaylistControllerTest : public PresetDatabaseTest
{
protected:
    void SetUp() override
    {
        PresetDatabaseTest::SetUp();
        const fs::path conf = mFolder / "log.conf";
        std::ofstream(conf) << "gui\tinfo\ninit\tinfo\npreset\tinfo\nplaylist\tinfo\ninternal\tinfo\ndatabase\terror\n";
        Brevoni::CLog::GetInstance()->Configure(conf.string(), "");
        // The user's playlists go to the product's data folder, one of this test's own.
        Brevoni::Resources::DestroyInstance();
        mDataRoot = std::make_unique<TestSupport::ScopedDataRoot>();
        Brevoni::Resources::GetInstance()->SetResourcesFolder((mFolder / "resources").string() + "/");
        fs::create_directories(mFolder / "resources");
        PlaylistController::InitPlaylistConfFile();
        mUserBase = fs::path(Brevoni::Resources::GetInstance()->GetProductFolder()) / "User";
        mPlaylistsFolder = mUserBase / "Playlist";
        mConfFile = mPlaylistsFolder / "plugin.concert.xml";
        mController = std::make_unique<PresetBrowserController>(mPath, &mManager, std::vector<std::string>{"Tarsine"},
                                                                 false, false);
        mPlaylists = dynamic_cast<PlaylistController*>(&mController->GetPlaylistController());
        ASSERT_NE(mPlaylists, nullptr);
        mPlaylists->SetMessageSink([this](const std::string& inTitle, const std::string& inText)
                                   { mMessages.push_back(inTitle + " / " + inText); });
    }

    void TearDown() override
    {
        mController.reset();
        PresetDatabaseTest::TearDown();
    }

    std::vector<std::string> Query(const std::string& inSql, const SqlValues& inValues = {})
    {
        return Rows(*mController->GetDatabase(), inSql, inValues);
    }

    // A preset file, registered in the database.
    void WritePreset(const fs::path& inPath, const std::string& inPreset)
    {
        PresetData preset;
        preset.mId.mName = inPreset;
        preset.mId.mPack = "Mine";
        preset.mId.mInstrumentId = 7;
        preset.mId.mType = "Lead";
        preset.mId.mSoundDesigner = "Ann";
        preset.mParams["Cutoff"] = 0.5f;
        fs::create_directories(inPath.parent_path());
        EXPECT_TRUE(PresetData::SaveToFileFromFullPath(preset, inPath.string()));
        mController->AddOrUpdatePreset(preset.mId, inPath.string(), 0, true);
    }

    // A preset file in the playlist's folder, registered and put into the slot.
    fs::path FillSlot(const std::string& inPlaylist, int32_t inSlot, const std::string& inPreset)
    {
        const fs::path path = mPlaylistsFolder / inPlaylist / inPreset;
        WritePreset(path, inPreset);
        Query("UPDATE Preset_Playlists SET preset_key = (SELECT key_id FROM Preset_Id WHERE file_path = ?) WHERE "
              "idx = ? AND playlist_key = (SELECT key_id FROM Playlists WHERE name = ?)",
              {path.string(), int64_t{inSlot}, inPlaylist});
        return path;
    }

    // A, a1, a2, B, b1, D: a2 sits in slot 5, after empty slots.
    void MakeStageLists()
    {
        mPlaylists->AddOrRenamePlaylist("A", 0, false);
        mPlaylists->AddOrRenamePlaylist("B", 1, false);
        mPlaylists->AddOrRenamePlaylist("D", 2, false);
        FillSlot("A", 0, "a1");
        FillSlot("A", 5, "a2");
        FillSlot("B", 0, "b1");
        mPlaylists->RefreshPlaylists();
        ASSERT_EQ(mPlaylists->GetItems().size(), 6u);
    }

    std::vector<std::string> PlaylistNames() { return Query("SELECT name FROM Playlists ORDER BY idx"); }

    LoadingManager mManager;
    std::unique_ptr<TestSupport::ScopedDataRoot> mDataRoot;
    fs::path mUserBase;
    fs::path mPlaylistsFolder;
    fs::path mConfFile;
    std::unique_ptr<PresetBrowserController> mController;
    PlaylistController* mPlaylists = nullptr;
    std::vector<std::string> mMessages;
};

// Playlists holding copies of browser presets.
class PlaylistCopiesTest : public PlaylistControllerTest
{
protected:
    // A factory preset of the browser, bank "Mine", with the characteristic "Warm" and
    // the tag "Live".
    std::string BrowserPreset(const std::string& inName)
    {
        const fs::path path = mFolder / "Presets" / "Factory" / "Mine" / inName;
        PresetData preset;
        preset.mId.mName = inName;
        preset.mId.mPack = "Mine";
        preset.mId.mIsFactory = true;
        preset.mId.mInstrumentId = 7;
        preset.mId.mType = "Lead";
        preset.mId.mSoundDesigner = "Ann";
        preset.mId.mCharacteristics = {"Warm"};
        preset.mId.mTags = {"Live"};
        preset.mParams["Cutoff"] = 0.25f;
        EXPECT_TRUE(PresetData::WritePresetFile(path.string(), preset));
        Query("INSERT OR IGNORE INTO Tags (name) VALUES ('Live')");
        mController->AddOrUpdatePreset(preset.mId, path.string(), 0, true);
        return path.string();
    }

    // "<slot>|<name>" of the filled slots of the playlist with that index.
    std::vector<std::string> Slots(int32_t inIndex)
    {
        return Query("SELECT pp.idx, pi.name FROM Preset_Playlists pp JOIN Playlists pl ON pl.key_id = "
                     "pp.playlist_key JOIN Preset_Id pi ON pi.key_id = pp.preset_key WHERE pl.idx = ? ORDER BY pp.idx",
                     {int64_t{inIndex}});
    }

    std::vector<std::string> SlotPaths(int32_t inIndex)
    {
        return Query("SELECT pi.file_path FROM Preset_Playlists pp JOIN Playlists pl ON pl.key_id = pp.playlist_key "
                     "JOIN Preset_Id pi ON pi.key_id = pp.preset_key WHERE pl.idx = ? ORDER BY pp.idx",
                     {int64_t{inIndex}});
    }

    // Playlists at indices 0, 1, 2 ... with their presets appended as copies.
    void MakePlaylists(const std::vector<std::pair<std::string, std::vector<std::string>>>& inPlaylists)
    {
        for (size_t index = 0; index < inPlaylists.size(); ++index)
            mPlaylists->AddOrRenamePlaylist(inPlaylists[index].first, static_cast<int32_t>(index), true);
        for (size_t index = 0; index < inPlaylists.size(); ++index)
        {
            std::vector<std::string> paths;
            for (const std::string& name : inPlaylists[index].second)
                paths.push_back(BrowserPreset(name));
            mPlaylists->AppendPresetToPlaylist(paths, static_cast<int32_t>(index), true);
        }
    }
};
} // namespace PlaylistTestSupport
