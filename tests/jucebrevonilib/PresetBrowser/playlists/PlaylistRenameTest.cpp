// Renaming a playlist's copy of a preset on a real preset database and real folders:
// the file, the playlist file's element and the row change together or not at all,
// and the old file goes afterwards.
#include "PlaylistControllerTestSupport.h"

#include <chrono>
#include <functional>
#include <map>
#include <regex>
#include <stdexcept>
#include <thread>

using namespace Brevoni::JuceBrevoniLib;
using namespace PlaylistTestSupport;
using testing::ElementsAre;
namespace fs = std::filesystem;

namespace
{
constexpr const char* kRemovalWarning = "Failed to rename preset artefacts of the renamed preset:";

bool GoneWithin(const fs::path& inPath, std::chrono::seconds inTime)
{
    const auto end = std::chrono::steady_clock::now() + inTime;
    while (fs::exists(inPath) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return !fs::exists(inPath);
}

class PlaylistRenameTest : public PlaylistCopiesTest
{
protected:
    // Every file below the playlists folder with its bytes, the playlist file included.
    std::map<std::string, std::string> PlaylistFiles() const
    {
        std::map<std::string, std::string> files;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(mPlaylistsFolder))
            if (entry.is_regular_file())
                files[entry.path().lexically_relative(mPlaylistsFolder).generic_string()] = ReadText(entry.path());
        return files;
    }
};

TEST_F(PlaylistRenameTest, RenamingTheSecondPresetRenamesItsFileElementAndRowAndReloadsIt)
{
    MakePlaylists({{"Gig", {"Lead", "Pad"}}});
    const std::string oldPath = SlotPaths(0)[1];
    ASSERT_TRUE(mPlaylists->SelectItem(2, false));
    mManager.mLoaded.clear();

    ASSERT_TRUE(mPlaylists->RenamePresetInPlaylist(0, 1, "B"));

    const std::string newPath = (fs::path(oldPath).parent_path() / "B").generic_string();
    const std::string copyFolder = fs::path(oldPath).parent_path().parent_path().parent_path().filename().string();
    EXPECT_THAT(ReadText(mConfFile),
                testing::ContainsRegex("<preset name=\"B\" path=\"" + copyFolder + "/User/Mine/B\" index=\"1\"/>"));
    EXPECT_THAT(ReadText(mConfFile), testing::HasSubstr("<preset name=\"Lead\""));
    PresetData written;
    ASSERT_TRUE(PresetData::ReadPresetFile(newPath, written, false, false));
    EXPECT_EQ(written.mId.mName, "B");
    EXPECT_EQ(written.mId.mPlaylistPreset, 1);
    EXPECT_EQ(written.mParams.at("Cutoff"), 0.25f);
    EXPECT_THAT(Query("SELECT name, file_path, hide_in_browser FROM Preset_Id WHERE file_path IN (?, ?)",
                      {oldPath, newPath}),
                ElementsAre("B|" + newPath + "|1"));
    EXPECT_THAT(Slots(0), ElementsAre("0|Lead", "1|B"));
    EXPECT_EQ(mPlaylists->GetCurrentItem(), 2);
    EXPECT_THAT(mManager.mLoaded, ElementsAre("B"));
    EXPECT_TRUE(GoneWithin(oldPath, std::chrono::seconds(5)));
    EXPECT_TRUE(fs::exists(newPath));
}

// The slot number names the preset: with a gap before it, counting items would rename
// another playlist preset.
TEST_F(PlaylistRenameTest, TheSlotNumberNamesThePresetEvenAfterAGap)
{
    MakeStageLists();
    ASSERT_TRUE(mPlaylists->SaveToFile(false));

    ASSERT_TRUE(mPlaylists->RenamePresetInPlaylist(0, 5, "X"));

    EXPECT_THAT(Query("SELECT name FROM Preset_Id ORDER BY name"), ElementsAre("X", "a1", "b1"));
    EXPECT_THAT(ReadText(mConfFile), testing::HasSubstr("<preset name=\"X\" path=\"X\" index=\"5\"/>"));
    EXPECT_TRUE(fs::exists(mPlaylistsFolder / "A" / "a1"));
    EXPECT_TRUE(GoneWithin(mPlaylistsFolder / "A" / "a2", std::chrono::seconds(5)));
    EXPECT_THROW(mPlaylists->RenamePresetInPlaylist(0, 1, "Y"), std::out_of_range);
}

TEST_F(PlaylistRenameTest, RefusedRenamesChangeNothing)
{
    struct Case
    {
        const char* mWhat;
        int32_t mSlot;
        std::string mName;
        std::function<void(const fs::path&)> mPrepare;
        bool mThrows;
        const char* mMessage;
    };
    const auto dropFirstIndex = [](const fs::path& inConf)
    {
        std::string text = ReadText(inConf);
        text = std::regex_replace(text, std::regex(" index=\"0\"/>"), "/>", std::regex_constants::format_first_only);
        WriteText(inConf, text);
    };
    const auto damage = [](const fs::path& inConf) { WriteText(inConf, ReadText(inConf) + "<rootnode><playlist"); };
    const std::vector<Case> cases{
        {"a name that is no file name", 1, "a/b", nullptr, false, "Action canceled / This preset name is not allowed"},
        {"the name the copy already has", 1, "Pad", nullptr, false, nullptr},
        {"an empty name", 1, "", nullptr, false, nullptr},
        {"a slot the playlist does not fill", 7, "B", nullptr, true, nullptr},
        {"an element without index before the copy", 1, "B", dropFirstIndex, false, nullptr},
        {"a damaged playlist file", 1, "B", damage, false, nullptr},
        {"no playlist file", 1, "B", [](const fs::path& inConf) { fs::remove(inConf); }, false, nullptr},
    };
    MakePlaylists({{"Gig", {"Lead", "Pad"}}});
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mWhat);
        mMessages.clear();
        ASSERT_TRUE(mPlaylists->SaveToFile(false));
        if (test.mPrepare)
            test.mPrepare(mConfFile);
        const auto files = PlaylistFiles();
        const auto rows = Query("SELECT name, file_path FROM Preset_Id ORDER BY key_id");

        if (test.mThrows)
            EXPECT_THROW(mPlaylists->RenamePresetInPlaylist(0, test.mSlot, test.mName), std::out_of_range);
        else
            EXPECT_FALSE(mPlaylists->RenamePresetInPlaylist(0, test.mSlot, test.mName));

        EXPECT_EQ(PlaylistFiles(), files);
        EXPECT_EQ(Query("SELECT name, file_path FROM Preset_Id ORDER BY key_id"), rows);
        EXPECT_EQ(mMessages, test.mMessage != nullptr ? std::vector<std::string>{test.mMessage}
                                                      : std::vector<std::string>{});
    }
}

// As root nothing is write-protected: a folder with contents stands for a file the
// system will not let go.
TEST_F(PlaylistRenameTest, AnOldFileThatCannotBeRemovedIsRetriedTenTimesAndStays)
{
    const fs::path stuck = mPlaylistsFolder / "Gig" / "Pad";
    WriteText(stuck / "inside", "x");

    const auto start = std::chrono::steady_clock::now();
    PlaylistController::DeleteRenamedPresetFile({1, stuck.string(), "Pad"});

    EXPECT_EQ(CountLines(kRemovalWarning), 10u);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(9 * 250));
    EXPECT_TRUE(fs::exists(stuck / "inside"));
}
} // namespace
