// Presets in playlists on a real preset database and real folders: the hidden copies,
// putting presets in, taking them out and moving them, the slots that follow the live
// list, the playlists' order, and the playlist file and concerts carrying it all.
#include "PlaylistControllerTestSupport.h"

#include "ParamActions/PlaylistProjectModule.h"
#include "ParamActions/ProjectManager.h"
#include "Preset/archives/DirectoryCopy.h"
#include "PresetBrowser/playlists/PlaylistText.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

using namespace Brevoni::JuceBrevoniLib;
using namespace PlaylistTestSupport;
using namespace PresetDatabaseTestSupport;
using testing::ElementsAre;
using testing::IsEmpty;
namespace fs = std::filesystem;

namespace
{
bool IsCopyFolderName(const std::string& inName)
{
    return inName.size() == 10 &&
           std::all_of(inName.begin(), inName.end(), [](unsigned char inChar) { return std::isxdigit(inChar) != 0; });
}

class PlaylistPresetsTest : public PlaylistCopiesTest
{
protected:
    std::vector<std::string> PlaylistsWithIndices() { return Query("SELECT name, idx FROM Playlists ORDER BY idx"); }

    std::vector<std::string> LivePaths() const
    {
        std::vector<std::string> paths;
        for (const PlaylistItem& item : mPlaylists->GetItems())
            paths.push_back(item.mIsHeader ? "[" + item.mPlaylist.mName + "]" : LastPathPart(item.mPreset.mPath));
        return paths;
    }
};

TEST_F(PlaylistPresetsTest, AppendingOnePresetTwiceMakesTwoHiddenCopiesTheBrowserNeverLists)
{
    mPlaylists->AddOrRenamePlaylist("Gig", 0, true);
    const std::string source = BrowserPreset("Lead");

    mPlaylists->AppendPresetToPlaylist({source, source}, 0, true);

    const std::vector<std::string> copies = FolderNames(mPlaylistsFolder / "Gig");
    ASSERT_EQ(copies.size(), 2u);
    for (const std::string& copy : copies)
    {
        EXPECT_TRUE(IsCopyFolderName(copy)) << copy;
        PresetData written;
        ASSERT_TRUE(PresetData::ReadPresetFile((mPlaylistsFolder / "Gig" / copy / "User" / "Mine" / "Lead").string(),
                                               written, false, false));
        EXPECT_FALSE(written.mId.mIsFactory);
        EXPECT_EQ(written.mId.mPlaylistPreset, 1);
        EXPECT_FALSE(written.mId.mPlaylistPresetMappingInitialized);
        EXPECT_EQ(written.mParams.at("Cutoff"), 0.25f);
    }
    EXPECT_THAT(Slots(0), ElementsAre("0|Lead", "1|Lead"));
    EXPECT_THAT(SlotPaths(0),
                testing::UnorderedElementsAre((mPlaylistsFolder / "Gig" / copies[0] / "User/Mine/Lead").string(),
                                              (mPlaylistsFolder / "Gig" / copies[1] / "User/Mine/Lead").string()));
    EXPECT_THAT(Query("SELECT hide_in_browser, COUNT(*) FROM Preset_Id GROUP BY hide_in_browser"),
                ElementsAre("0|1", "1|2"));
    EXPECT_THAT(Query("SELECT c.name FROM Preset_Characteristics pc JOIN Characteristics c ON c.key_id = "
                      "pc.characteristic_key JOIN Preset_Id pi ON pi.key_id = pc.preset_key WHERE pi.hide_in_browser "
                      "= 1"),
                ElementsAre("Warm", "Warm"));
    EXPECT_THAT(Query("SELECT COUNT(*) FROM Preset_Tags pt JOIN Preset_Id pi ON pi.key_id = pt.preset_key WHERE "
                      "pi.hide_in_browser = 1"),
                ElementsAre("0"));
    EXPECT_THAT(LivePaths(), ElementsAre("[Gig]", "Lead", "Lead"));

    mController->filterPresetList("", false, 2, 1, false, 2, false);
    std::vector<std::string> listed;
    for (const PresetResultRow& row : mController->GetModel().GetResultRows())
        listed.push_back(row.mFilePath);
    EXPECT_THAT(listed, ElementsAre(source));
}

TEST_F(PlaylistPresetsTest, SlotsFollowTheLiveListAndRemovingTakesTheCopyWithIt)
{
    MakePlaylists({{"A", {"a", "b", "c"}}});
    EXPECT_THAT(Slots(0), ElementsAre("0|a", "1|b", "2|c"));
    // Every slot row keeps its place: key k0 + s holds slot s.
    EXPECT_THAT(Query("SELECT COUNT(*), SUM(key_id - idx = (SELECT MIN(key_id) FROM Preset_Playlists)), SUM(preset_key "
                      "= -1), MIN(idx), MAX(idx) FROM Preset_Playlists"),
                ElementsAre("128|128|125|0|127"));
    EXPECT_EQ(mPlaylists->GetUsedSlotCount(0), 3);

    const std::string b = SlotPaths(0)[1];
    const fs::path copyOfB = fs::path(b).parent_path().parent_path().parent_path();
    mPlaylists->RemovePresetFromPlaylist(b, 0);

    EXPECT_THAT(Slots(0), ElementsAre("0|a", "1|c"));
    EXPECT_FALSE(fs::exists(copyOfB));
    EXPECT_EQ(FolderNames(mPlaylistsFolder / "A").size(), 2u);
    EXPECT_THAT(Query("SELECT COUNT(*) FROM Preset_Id WHERE file_path = ?", {b}), ElementsAre("0"));
    EXPECT_THAT(LivePaths(), ElementsAre("[A]", "a", "c"));
    EXPECT_THAT(Query("SELECT COUNT(*) FROM Preset_Id WHERE hide_in_browser = 0"), ElementsAre("3"))
        << "the browser's presets stay";
}

TEST_F(PlaylistPresetsTest, UsedSlotsCountUpToTheLastPresetAndSettingStopsAtTheLastSlot)
{
    mPlaylists->AddOrRenamePlaylist("Five", 0, false);
    mPlaylists->AddOrRenamePlaylist("Empty", 1, false);
    mPlaylists->AddOrRenamePlaylist("Full", 2, false);
    mPlaylists->AddOrRenamePlaylist("Top", 3, true);
    const std::string lead = BrowserPreset("Lead");
    const std::string pad = BrowserPreset("Pad");
    const std::string bass = BrowserPreset("Bass");

    mPlaylists->SetPlaylistPreset(std::vector<std::string>(5, lead), 0, 0, false);
    mPlaylists->SetPlaylistPreset(std::vector<std::string>(128, lead), 2, 0, false);
    mPlaylists->SetPlaylistPreset({lead, pad, bass}, 3, 126, true);

    EXPECT_THAT(Slots(3), ElementsAre("126|Lead", "127|Pad"));
    EXPECT_EQ(Query("SELECT COUNT(*) FROM Preset_Playlists").front(), std::to_string(4 * 128)) << "no slot was added";
    const std::vector<std::pair<int32_t, int32_t>> cases{{0, 5}, {1, 0}, {2, -1}, {4, -1}, {-1, -1}};
    for (const auto& [position, used] : cases)
        EXPECT_EQ(mPlaylists->GetUsedSlotCount(position), used) << position;
}

TEST_F(PlaylistPresetsTest, InsertingPutsCopiesBeforeTheDropPositionAndTheCurrentPresetFollows)
{
    MakePlaylists({{"A", {"a1", "a2"}}, {"B", {"b1"}}});
    // 0 [A], 1 a1, 2 a2, 3 [B], 4 b1
    mPlaylists->SelectItem(4, false);
    const std::vector<std::string> news{BrowserPreset("x"), BrowserPreset("y")};

    mPlaylists->InsertPresetInPlaylist(news, 2, false);
    EXPECT_THAT(LivePaths(), ElementsAre("[A]", "a1", "x", "y", "a2", "[B]", "b1"));
    EXPECT_EQ(mPlaylists->GetCurrentItem(), 6);
    EXPECT_THAT(Slots(0), ElementsAre("0|a1", "1|x", "2|y", "3|a2"));

    // Dropped on the header, the copy is the playlist's first preset, not the one above's.
    mPlaylists->InsertPresetInPlaylist(news[0], 5, true);
    EXPECT_THAT(Slots(1), ElementsAre("0|x", "1|b1"));
    EXPECT_THAT(Slots(0), ElementsAre("0|a1", "1|x", "2|y", "3|a2"));
    EXPECT_EQ(mPlaylists->GetCurrentItem(), 7);
}

TEST_F(PlaylistPresetsTest, RenumberingClosesGapsAndRewritesEverySlot)
{
    for (const auto& [name, index] : std::vector<std::pair<std::string, int32_t>>{{"P0", 0}, {"P2", 2}, {"P5", 5}})
        mPlaylists->AddOrRenamePlaylist(name, index, false);
    mPlaylists->RefreshPlaylists();
    const std::string lead = BrowserPreset("Lead");
    mPlaylists->SetPlaylistPreset(lead, 2, 3, false);
    mPlaylists->SetPlaylistPreset(lead, 5, 7, false);

    mPlaylists->RenumberPlaylists();

    EXPECT_THAT(PlaylistsWithIndices(), ElementsAre("P0|0", "P2|1", "P5|2"));
    EXPECT_THAT(Slots(1), ElementsAre("0|Lead"));
    EXPECT_THAT(Slots(2), ElementsAre("0|Lead"));
    EXPECT_NE(ReadText(mConfFile).find("<playlist index=\"2\" name=\"P5\">"), std::string::npos);
}

TEST_F(PlaylistPresetsTest, MovingAPlaylistShiftsTheOnesBetweenAndNeverHalfway)
{
    MakePlaylists({{"W", {"w"}}, {"X", {}}, {"Y", {}}, {"Z", {}}});

    mPlaylists->MovePlaylist("W", 0, 2);
    EXPECT_THAT(PlaylistsWithIndices(), ElementsAre("X|0", "Y|1", "W|2", "Z|3"));
    EXPECT_THAT(Slots(2), ElementsAre("0|w")) << "the slots go with their playlist";
    EXPECT_THAT(LivePaths(), ElementsAre("[X]", "[Y]", "[W]", "w", "[Z]"));
    mPlaylists->MovePlaylist("W", 2, 0);
    EXPECT_THAT(PlaylistsWithIndices(), ElementsAre("W|0", "X|1", "Y|2", "Z|3"));

    mPlaylists->MovePlaylist("X", 0, 2);
    EXPECT_THAT(PlaylistsWithIndices(), ElementsAre("W|0", "X|1", "Y|2", "Z|3")) << "X is not at 0";

    // A statement failing midway leaves every index as it was.
    Query("CREATE TRIGGER refuse BEFORE UPDATE OF idx ON Playlists WHEN OLD.name = 'Y' BEGIN SELECT RAISE(ABORT, "
          "'refused'); END");
    mPlaylists->MovePlaylist("W", 0, 2);
    EXPECT_THAT(PlaylistsWithIndices(), ElementsAre("W|0", "X|1", "Y|2", "Z|3"));
}

TEST_F(PlaylistPresetsTest, MovingAPresetOntoAHeaderTakesItsCopyToTheEndOfThePlaylistAbove)
{
    MakePlaylists({{"A", {"a1", "a2"}}, {"B", {"b1"}}, {"C", {}}});
    const std::vector<std::string> before = SlotPaths(0);
    // 0 [A], 1 a1, 2 a2, 3 [B], 4 b1, 5 [C]
    for (int32_t ownPlace : {1, 2})
    {
        mPlaylists->MovePresetItem(1, ownPlace);
        EXPECT_THAT(SlotPaths(0), testing::ContainerEq(before)) << ownPlace;
    }
    mPlaylists->SelectItem(1, false);

    mPlaylists->MovePresetItem(1, 5);

    EXPECT_THAT(LivePaths(), ElementsAre("[A]", "a2", "[B]", "b1", "a1", "[C]"));
    EXPECT_THAT(Slots(0), ElementsAre("0|a2"));
    EXPECT_THAT(Slots(1), ElementsAre("0|b1", "1|a1"));
    const std::string moved = SlotPaths(1)[1];
    const fs::path copy = fs::path(moved).lexically_relative(mPlaylistsFolder / "B");
    EXPECT_TRUE(IsCopyFolderName(copy.begin()->string())) << moved;
    EXPECT_TRUE(fs::is_regular_file(moved));
    EXPECT_FALSE(fs::exists(fs::path(before[0]).parent_path().parent_path().parent_path()));
    EXPECT_EQ(FolderNames(mPlaylistsFolder / "A").size(), 1u);
    EXPECT_EQ(mPlaylists->GetCurrentItem(), 4) << "the current preset went along";

    // Within a playlist only the order changes.
    mPlaylists->MovePresetItem(4, 3);
    EXPECT_THAT(Slots(1), ElementsAre("0|a1", "1|b1"));
    EXPECT_EQ(SlotPaths(1)[0], moved);
}

TEST_F(PlaylistPresetsTest, ThePlaylistFileBringsBackThePlaylistsWithTheirPresets)
{
    MakePlaylists({{"A", {"a1", "a2", "a3"}}, {"B", {"b1"}}});
    ASSERT_TRUE(mPlaylists->SaveToFile(false));
    const std::vector<std::string> a = SlotPaths(0);
    const std::vector<std::string> b = SlotPaths(1);

    mPlaylists->DeleteAllPlaylistsFromDatabase();
    Query("DELETE FROM Preset_Id WHERE hide_in_browser = 1");
    mPlaylists->LoadFromFile();

    EXPECT_THAT(PlaylistsWithIndices(), ElementsAre("A|0", "B|1"));
    EXPECT_THAT(SlotPaths(0), testing::ContainerEq(a));
    EXPECT_THAT(SlotPaths(1), testing::ContainerEq(b));
    EXPECT_THAT(Query("SELECT DISTINCT hide_in_browser FROM Preset_Id WHERE file_path LIKE ?",
                      {mPlaylistsFolder.string() + "/%"}),
                ElementsAre("1"));
    EXPECT_FALSE(fs::exists(mConfFile.string() + ".bck"));

    // The middle preset gone: the others close up and the file is kept aside.
    fs::remove_all(fs::path(a[1]).parent_path().parent_path().parent_path());
    const std::string text = ReadText(mConfFile);
    mPlaylists->LoadFromFile();
    EXPECT_THAT(SlotPaths(0), ElementsAre(a[0], a[2]));
    EXPECT_EQ(CountLines("[Playlist] Preset " + a[1] + " not found on filesystem for playlist A"), 1u);
    EXPECT_EQ(ReadText(mConfFile.string() + ".bck"), text);
}

// Files placed as they are, the shipped concert's layout: an exact path finds each,
// even when an earlier name reads as a pattern that a later one matches.
TEST_F(PlaylistPresetsTest, PlacedFilesKeepTheirOwnSlotsAndRemovingOneTouchesNoFile)
{
    const fs::path demo = mPlaylistsFolder / "Demo";
    for (const char* name : {"pad%1", "Pad_1", "PadX1"})
    {
        PresetData preset;
        preset.mId.mName = name;
        preset.mId.mPack = "Mine";
        preset.mId.mInstrumentId = 7;
        ASSERT_TRUE(PresetData::WritePresetFile((demo / name).string(), preset));
    }
    WriteText(mUserBase / "Sentinel" / "Keep", "keep");
    WriteText(mConfFile, PlaylistFileText("<playlist index=\"0\" name=\"Demo\">"
                                          "<preset name=\"pad%1\" path=\"pad%1\" index=\"0\"/>"
                                          "<preset name=\"Pad_1\" path=\"Pad_1\" index=\"1\"/>"
                                          "<preset name=\"PadX1\" path=\"PadX1\" index=\"2\"/></playlist>"));
    mPlaylists->LoadFromFile();
    mPlaylists->RewritePlaylistSlots(0);

    EXPECT_THAT(Slots(0), ElementsAre("0|pad%1", "1|Pad_1", "2|PadX1"));
    EXPECT_THAT(SlotPaths(0), ElementsAre((demo / "pad%1").string(), (demo / "Pad_1").string(),
                                          (demo / "PadX1").string()));

    const fs::path snapshot = mFolder / "snapshot";
    CopyDirectoryRecursively(mUserBase, snapshot);
    fs::remove(snapshot / "Playlist" / "plugin.concert.xml");
    mPlaylists->RemovePresetFromPlaylist((demo / "Pad_1").string(), 0);

    EXPECT_THAT(Slots(0), ElementsAre("0|pad%1", "1|PadX1"));
    EXPECT_THAT(Query("SELECT COUNT(*) FROM Preset_Id WHERE file_path = ?", {(demo / "Pad_1").string()}),
                ElementsAre("0"));
    fs::remove(mConfFile);
    EXPECT_TRUE(DirectoryTreesEqual(mUserBase, snapshot)) << "no file of the user's folder changed";
}

// A preset of the browser placed as it is stays the browser's: out of the playlist,
// its row and its file stay; and it cannot be carried into another playlist's folder.
TEST_F(PlaylistPresetsTest, ABrowserPresetPlacedAsItIsStaysTheBrowsers)
{
    MakePlaylists({{"A", {}}, {"B", {}}});
    const std::string lead = BrowserPreset("Lead");
    mPlaylists->SetPlaylistPreset(lead, 0, 0, true);
    ASSERT_THAT(LivePaths(), ElementsAre("[A]", "Lead", "[B]"));

    mPlaylists->MovePresetItem(1, 3);
    EXPECT_THAT(Slots(0), ElementsAre("0|Lead"));
    EXPECT_THAT(FolderNames(mPlaylistsFolder / "B"), IsEmpty());

    mPlaylists->RemovePresetFromPlaylist(lead, 0);
    EXPECT_THAT(Slots(0), IsEmpty());
    EXPECT_THAT(Query("SELECT hide_in_browser FROM Preset_Id WHERE file_path = ?", {lead}), ElementsAre("0"));
    EXPECT_TRUE(fs::is_regular_file(lead));
}

TEST_F(PlaylistPresetsTest, WhatCannotBeCopiedLeavesThePlaylistAsItWas)
{
    mPlaylists->AddOrRenamePlaylist("Gig", 0, true);
    const std::string lead = BrowserPreset("Lead");
    PresetData odd;
    odd.mId.mName = "Odd";
    odd.mId.mPack = "..";
    odd.mId.mInstrumentId = 7;
    const std::string oddPath = (mFolder / "Presets" / "Odd").string();
    ASSERT_TRUE(PresetData::WritePresetFile(oddPath, odd));
    mController->AddOrUpdatePreset(odd.mId, oddPath, 0, true);
    struct Case
    {
        std::string mPath;
        std::string mLog;
    };
    const std::vector<Case> cases{{"/nowhere/Lead", "Preset /nowhere/Lead not found in DB"},
                                  {oddPath, "Preset " + oddPath + " has a name or bank that is no plain file name"}};
    for (const Case& refused : cases)
    {
        mPlaylists->AppendPresetToPlaylist(refused.mPath, 0, true);
        EXPECT_EQ(CountLines(refused.mLog), 1u) << refused.mPath;
    }
    EXPECT_THAT(FolderNames(mPlaylistsFolder / "Gig"), IsEmpty());
    EXPECT_THAT(Slots(0), IsEmpty());

    // The playlist's folder cannot hold folders.
    fs::remove_all(mPlaylistsFolder / "Gig");
    WriteText(mPlaylistsFolder / "Gig", "a file");
    mPlaylists->AppendPresetToPlaylist(lead, 0, true);
    EXPECT_EQ(CountLines("create_directories failed for " + (mPlaylistsFolder / "Gig").string() + "/"), 1u);
    EXPECT_EQ(ReadText(mPlaylistsFolder / "Gig"), "a file");
    EXPECT_THAT(Slots(0), IsEmpty());
    EXPECT_THAT(Query("SELECT COUNT(*) FROM Preset_Id WHERE hide_in_browser = 1"), ElementsAre("0"));

    EXPECT_THROW(mPlaylists->CopyPresetIntoPlaylist(lead, 1), std::out_of_range);
}

TEST_F(PlaylistPresetsTest, APresetOfTheLiveListWithoutRowIsSkippedInTheSlots)
{
    MakePlaylists({{"A", {"a", "b", "c"}}});
    const std::vector<std::string> paths = SlotPaths(0);
    Query("DELETE FROM Preset_Id WHERE file_path = ?", {paths[1]});

    mPlaylists->RewritePlaylistSlots(0);

    EXPECT_EQ(CountLines("Cannot find preset with path " + paths[1] + ". Ingoring it for playlist init."), 1u);
    EXPECT_THAT(Slots(0), ElementsAre("0|a", "1|c"));
}

TEST_F(PlaylistPresetsTest, TheLegacyFileBringsItsPresetsAsCopies)
{
    const fs::path presets = GetPresetsFolder();
    const fs::path lead = presets / "Tarsine Synth3" / "User" / "Mine" / "Lead";
    PresetData preset;
    preset.mId.mName = "Lead";
    preset.mId.mPack = "Mine";
    preset.mId.mInstrumentId = 7;
    ASSERT_TRUE(PresetData::WritePresetFile(lead.string(), preset));
    mController->AddOrUpdatePreset(preset.mId, lead.string(), 0, true);
    const fs::path legacy = mUserBase / "plugin.playlist.xml";
    WriteText(legacy, PlaylistFileText("<playlist idx=\"0\" name=\"Gig\">"
                                       "<item idx=\"0\" path=\"/Tarsine Synth3/User/Mine/Gone\"/>"
                                       "<item idx=\"1\" path=\"/Tarsine Synth3/User/Mine/Lead\"/></playlist>"));

    EXPECT_TRUE(mPlaylists->ImportLegacyPlaylists());

    ASSERT_THAT(Slots(0), ElementsAre("0|Lead"));
    const fs::path copy = fs::path(SlotPaths(0)[0]).lexically_relative(mPlaylistsFolder / "Gig");
    EXPECT_TRUE(IsCopyFolderName(copy.begin()->string())) << copy;
    EXPECT_EQ(CountLines("Preset " + (presets / "Tarsine Synth3/User/Mine/Gone").string() + " not found in DB"), 1u);
    EXPECT_FALSE(fs::exists(legacy));
    EXPECT_TRUE(fs::is_regular_file(lead));
}

// ---------------------------------------------------------------- concerts

class PlaylistConcertTest : public PlaylistPresetsTest
{
protected:
    void SetUp() override
    {
        PlaylistPresetsTest::SetUp();
        mConcertRoot = mFolder / "concerts";
        fs::create_directories(mConcertRoot / "projects");
        mProjects = std::make_unique<Brevoni::WrapperLib::ProjectManager>(&mManager, mConcertRoot);
        mProjects->AddModule(std::make_unique<Brevoni::WrapperLib::PlaylistProjectModule>(mConcertRoot, *mPlaylists));
        // The concert manager reaches the browser through the preset manager, which owns
        // it from now on; the fixture keeps using it until the end.
        PresetBrowserController* browser = mController.get();
        mManager.SetPresetBrowserController(std::move(mController));
        mController.reset(browser);
    }

    void TearDown() override
    {
        mProjects.reset();
        static_cast<void>(mController.release());
        mManager.SetPresetBrowserController(nullptr);
        PlaylistPresetsTest::TearDown();
    }

    fs::path mConcertRoot;
    std::unique_ptr<Brevoni::WrapperLib::ProjectManager> mProjects;
};

TEST_F(PlaylistConcertTest, ASavedConcertBringsBackItsPlaylistsAfterANewOne)
{
    MakePlaylists({{"A", {"a1", "a2"}}, {"B", {"b1"}}});
    const std::vector<std::string> a = SlotPaths(0);
    const std::vector<std::string> b = SlotPaths(1);
    ASSERT_TRUE(mProjects->SaveProject("Tour"));

    ASSERT_TRUE(mProjects->New());
    EXPECT_THAT(PlaylistNames(), IsEmpty());
    EXPECT_FALSE(mPlaylists->HasLiveItems());

    ASSERT_TRUE(mProjects->LoadProject("Tour", false));
    EXPECT_THAT(PlaylistsWithIndices(), ElementsAre("A|0", "B|1"));
    EXPECT_THAT(SlotPaths(0), testing::ContainerEq(a));
    EXPECT_THAT(SlotPaths(1), testing::ContainerEq(b));
    EXPECT_THAT(LivePaths(), ElementsAre("[A]", "a1", "a2", "[B]", "b1"));
}

// A rebuilt browser view reads the playlist file again: it must hold the new concert.
TEST_F(PlaylistConcertTest, ANewConcertStaysEmptyWhenThePlaylistFileIsReadAgain)
{
    MakePlaylists({{"A", {"a1", "a2"}}, {"B", {"b1"}}});
    ASSERT_TRUE(mProjects->New());

    mPlaylists->LoadFromFile();
    EXPECT_THAT(PlaylistNames(), IsEmpty());
    EXPECT_FALSE(mPlaylists->HasLiveItems());
    std::vector<SPlaylistInfo> inFile;
    ASSERT_TRUE(mPlaylists->ParseFromFile(inFile, ""));
    EXPECT_THAT(inFile, IsEmpty());
}

TEST_F(PlaylistConcertTest, TheShippedDemoConcertPlacesItsPresetInTheFirstSlot)
{
    const fs::path shipped = fs::path(TARSINE_RESOURCES_DIR) / "projects" / "reserved" / "Demo Concert.pdconcert";
    ASSERT_TRUE(fs::exists(shipped));
    fs::create_directories(mConcertRoot / "projects" / "reserved");
    fs::copy_file(shipped, mConcertRoot / "projects" / "reserved" / "Demo Concert.pdconcert");

    ASSERT_TRUE(mProjects->LoadDemoProject());

    EXPECT_THAT(PlaylistsWithIndices(), ElementsAre("Demo|0"));
    EXPECT_THAT(Slots(0), ElementsAre("0|Default"));
    EXPECT_THAT(SlotPaths(0), ElementsAre((mPlaylistsFolder / "Demo" / "Default").string()));
    EXPECT_THAT(Query("SELECT hide_in_browser FROM Preset_Id"), ElementsAre("1"));
}
} // namespace
