// The playlists of a real preset database ("db.db3") and real folders: creating,
// renaming and deleting playlists, the playlist file with its readers, backup and
// legacy migration, and live navigation through the browser controller that owns them.
#include "PlaylistControllerTestSupport.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>

using namespace Brevoni::JuceBrevoniLib;
using namespace PlaylistTestSupport;
using namespace PresetDatabaseTestSupport;
using testing::ElementsAre;
using testing::IsEmpty;
namespace fs = std::filesystem;

namespace
{
TEST_F(PlaylistControllerTest, ANewPlaylistGetsItsRowTheEmptySlotsItsFolderAndAFileLikeTheShippedOne)
{
    mPlaylists->AddOrRenamePlaylist("A", 0, true);

    EXPECT_THAT(Query("SELECT name, idx, instrument_id FROM Playlists"), ElementsAre("A|0|7"));
    EXPECT_THAT(Query("SELECT COUNT(*), MIN(idx), MAX(idx), MAX(key_id) - MIN(key_id), MAX(preset_key), "
                      "MIN(preset_key), COUNT(DISTINCT idx) FROM Preset_Playlists"),
                ElementsAre("128|0|127|127|-1|-1|128"));
    EXPECT_TRUE(fs::is_directory(mPlaylistsFolder / "A"));
    EXPECT_EQ(WithoutTrailingLineFeeds(ReadText(mConfFile)),
              WithoutTrailingLineFeeds(PlaylistFileText("\t<playlist index=\"0\" name=\"A\"/>\n"
                                                        "\t<info current_index=\"-1\"/>\n")));
    EXPECT_THAT(mMessages, IsEmpty());
}

TEST_F(PlaylistControllerTest, RefusedNamesChangeNothingAndSayWhy)
{
    mPlaylists->AddOrRenamePlaylist("A", 0, true);
    struct Case
    {
        std::string mName;
        std::string mMessage;
    };
    const std::vector<Case> cases{{"A", "Action canceled / Playlists names must be unique"},
                                  {"Com1", "Action canceled / This playlist name is not allowed"},
                                  {"lpt9", "Action canceled / This playlist name is not allowed"},
                                  {" A", "Action canceled / This playlist name is not allowed"},
                                  {"A.", "Action canceled / This playlist name is not allowed"},
                                  {"../Escape", "Action canceled / This playlist name is not allowed"},
                                  {"", ""}};
    for (const Case& refused : cases)
    {
        mMessages.clear();
        mPlaylists->AddOrRenamePlaylist(refused.mName, 1, true);
        EXPECT_EQ(mMessages.empty() ? "" : mMessages.front(), refused.mMessage) << "\"" << refused.mName << "\"";
        EXPECT_THAT(PlaylistNames(), ElementsAre("A")) << refused.mName;
    }
    EXPECT_FALSE(fs::exists(mUserBase / "Escape"));

    mPlaylists->AddOrRenamePlaylist("Rock'n Roll", 1, true);
    mPlaylists->AddOrRenamePlaylist("Rock'n Roll", 2, true);
    EXPECT_THAT(PlaylistNames(), ElementsAre("A", "Rock'n Roll"));
    EXPECT_TRUE(fs::is_directory(mPlaylistsFolder / "Rock'n Roll"));
}

TEST_F(PlaylistControllerTest, RenamingMovesTheCopiesAndTheirPathsAndDeletingRemovesTheFolderOnly)
{
    mPlaylists->AddOrRenamePlaylist("A", 0, true);
    FillSlot("A", 0, "a1");
    // A preset elsewhere whose path merely contains "/A/" keeps it.
    const std::string elsewhere = (mFolder / "Presets" / "A" / "x").string();
    WritePreset(elsewhere, "x");

    mPlaylists->AddOrRenamePlaylist("B", 0, true);

    EXPECT_THAT(PlaylistNames(), ElementsAre("B"));
    EXPECT_FALSE(fs::exists(mPlaylistsFolder / "A"));
    EXPECT_TRUE(fs::is_regular_file(mPlaylistsFolder / "B" / "a1"));
    EXPECT_THAT(Query("SELECT file_path FROM Preset_Id ORDER BY name"),
                ElementsAre((mPlaylistsFolder / "B" / "a1").string(), elsewhere));
    EXPECT_THAT(mPlaylists->GetPlaylistPresets(0),
                ElementsAre(SPresetInfo{0, (mPlaylistsFolder / "B" / "a1").string(), "a1"}));

    mPlaylists->DeletePlaylist(0, true);
    EXPECT_THAT(PlaylistNames(), IsEmpty());
    EXPECT_THAT(Query("SELECT COUNT(*) FROM Preset_Playlists"), ElementsAre("0"));
    EXPECT_FALSE(fs::exists(mPlaylistsFolder / "B"));
    EXPECT_THAT(Query("SELECT COUNT(*) FROM Preset_Id"), ElementsAre("2")) << "the copies' rows stay";
}

// A file of the new name where the folder would go stops the move, as a parent that
// cannot be written does for a normal user.
TEST_F(PlaylistControllerTest, ARenameWhoseFolderCannotMoveKeepsEveryCopyReachable)
{
    mPlaylists->AddOrRenamePlaylist("A", 0, true);
    FillSlot("A", 0, "a1");
    FillSlot("A", 1, "a2");
    mPlaylists->RefreshPlaylists();
    mPlaylists->SaveToFile(false);
    WriteText(mPlaylistsFolder / "B", "in the way");

    mPlaylists->AddOrRenamePlaylist("B", 0, true);
    mPlaylists->LoadFromFile();

    EXPECT_THAT(PlaylistNames(), ElementsAre("A"));
    EXPECT_THAT(mPlaylists->GetPlaylistPresets(0),
                ElementsAre(SPresetInfo{0, (mPlaylistsFolder / "A" / "a1").string(), "a1"},
                            SPresetInfo{1, (mPlaylistsFolder / "A" / "a2").string(), "a2"}));
    EXPECT_EQ(ReadText(mPlaylistsFolder / "B"), "in the way");
}

// After an import hands out free indices, live positions and indices differ: the
// folder removed is the deleted playlist's, never the one at that live position.
TEST_F(PlaylistControllerTest, DeletingTakesTheFolderFromThePlaylistsOwnRow)
{
    mPlaylists->AddOrRenamePlaylist("X", 5, false);
    mPlaylists->AddOrRenamePlaylist("Y", 7, true);

    mPlaylists->DeletePlaylist(1, true);
    EXPECT_TRUE(fs::is_directory(mPlaylistsFolder / "Y")) << "no playlist has index 1";
    mPlaylists->DeletePlaylist(7, true);
    EXPECT_FALSE(fs::exists(mPlaylistsFolder / "Y"));
    EXPECT_TRUE(fs::is_directory(mPlaylistsFolder / "X"));
    EXPECT_THAT(PlaylistNames(), ElementsAre("X"));
}

TEST_F(PlaylistControllerTest, TheReaderDerivesNamesRewritesVersionsAndReadsNonNumbersAsZero)
{
    const fs::path file = mFolder / "read.xml";
    WriteText(file, PlaylistFileText("<playlist index=\"x\" name=\"P\">"
                                     "<preset path=\"Folder/Sub/Lead\" index=\"3\"/>"
                                     "<preset path=\"Solo\" index=\"4x\"/>"
                                     "<preset name=\"Keys\" path=\"Patchdeck 2/Keys\" index=\"x\"/>"
                                     "<preset path=\"Bank\\Patchdeck 2\" index=\"-2\"/>"
                                     "</playlist><playlist index=\"12\" name=\"Empty\"/>"));
    std::vector<SPlaylistInfo> read;
    ASSERT_TRUE(mPlaylists->ParseFromFile(read, file.string()));
    EXPECT_THAT(read, ElementsAre(SPlaylistInfo{0,
                                                "P",
                                                {{3, "Folder/Sub/Lead", "Lead"},
                                                 {4, "Solo", "Solo"},
                                                 {0, "Patchdeck 3/Keys", "Keys"},
                                                 {-2, "Bank\\Patchdeck 3", "Bank\\Patchdeck 2"}}},
                                  SPlaylistInfo{12, "Empty", {}}));
}

// Whatever goes wrong, the database keeps the playlists it had; only a file that
// proved damaged is kept aside, and what can still be read of it joins them. A first
// run, without a file yet, is no failure.
TEST_F(PlaylistControllerTest, AFileThatCannotBeReadLosesNoPlaylist)
{
    mPlaylists->AddOrRenamePlaylist("Keep", 0, true);
    struct Case
    {
        const char* mWhat;
        std::string mText;
        std::string mLog;
        bool mBackup;
        bool mFailure;
        std::vector<std::string> mNames;
    };
    const std::vector<Case> cases{
        {"missing path", PlaylistFileText("<playlist index=\"0\" name=\"N\"><preset index=\"0\"/></playlist>"),
         "Attribute (path) required not defined", true, true, {"Keep"}},
        {"cut short", PlaylistFileText("<playlist index=\"0\" name=\"Keep\"/><playlist index=\"1\" name=\"N\">"),
         "Read what could be read of " + mConfFile.string(), true, false, {"Keep", "N"}},
        // The playlist salvaged from the file cut short stays in the database.
        {"no rootnode", "<?xml version=\"1.0\"?><other/>", " Error on opening playlist XML file : ", true, false,
         {"Keep", "N"}},
        {"missing file", "", "No playlist file yet: ", false, false, {"Keep", "N"}}};
    for (const Case& broken : cases)
    {
        mLog.clear();
        fs::remove(mConfFile.string() + ".bck");
        fs::remove(mConfFile);
        if (!broken.mText.empty())
            WriteText(mConfFile, broken.mText);
        mPlaylists->LoadFromFile();
        EXPECT_EQ(CountLines(broken.mLog), 1u) << broken.mWhat;
        EXPECT_EQ(CountLines("Failed to parse playlist file."), broken.mFailure ? 1u : 0u) << broken.mWhat;
        EXPECT_EQ(PlaylistNames(), broken.mNames) << broken.mWhat;
        EXPECT_EQ(fs::exists(mConfFile.string() + ".bck"), broken.mBackup) << broken.mWhat;
        if (broken.mBackup)
            EXPECT_EQ(ReadText(mConfFile.string() + ".bck"), broken.mText) << broken.mWhat;
    }
}

TEST_F(PlaylistControllerTest, AnotherFileFailingBacksUpThePlaylistFileAndTheLegacyReaderNever)
{
    mPlaylists->AddOrRenamePlaylist("Keep", 0, true);
    const fs::path other = mFolder / "import.xml";
    WriteText(other, PlaylistFileText("<playlist index=\"0\" name=\"N\"><preset index=\"0\"/></playlist>"));
    std::vector<SPlaylistInfo> read;
    EXPECT_FALSE(mPlaylists->ParseFromFile(read, other.string()));
    EXPECT_EQ(ReadText(mConfFile.string() + ".bck"), ReadText(mConfFile));

    fs::remove(mConfFile.string() + ".bck");
    WriteText(other, PlaylistFileText("<playlist idx=\"0\" name=\"N\"><item path=\"Bank/P\"/></playlist>"));
    EXPECT_FALSE(mPlaylists->ParseFromFileLegacy(read, other.string()));
    EXPECT_EQ(CountLines("Attribute (idx) required not defined"), 1u);
    EXPECT_FALSE(fs::exists(mConfFile.string() + ".bck"));

    // Without a playlist file there is nothing to keep, and nothing is thrown.
    fs::remove(mConfFile);
    WriteText(other, PlaylistFileText("<playlist name=\"N\"/>"));
    EXPECT_FALSE(mPlaylists->ParseFromFile(read, other.string()));
    EXPECT_FALSE(fs::exists(mConfFile.string() + ".bck"));
}

TEST_F(PlaylistControllerTest, LoadingReplacesThePlaylistsAndKeepsTheFileOfAMissingPreset)
{
    mPlaylists->AddOrRenamePlaylist("Old", 0, true);
    WriteText(mPlaylistsFolder / "Gig" / "Lead", "x");
    const std::string text = PlaylistFileText("<playlist index=\"0\" name=\"Gig\">"
                                              "<preset name=\"Lead\" path=\"Lead\" index=\"0\"/>"
                                              "<preset name=\"Gone\" path=\"Sub\\Gone\" index=\"1\"/>"
                                              "</playlist><playlist index=\"1\" name=\"\"/>"
                                              "<playlist index=\"2\" name=\"Encore\"/>");
    WriteText(mConfFile, text);

    mPlaylists->LoadFromFile();

    EXPECT_THAT(PlaylistNames(), ElementsAre("Gig", "Encore"));
    // A playlist without presets of its own gets no folder: many would slow every start.
    EXPECT_FALSE(fs::exists(mPlaylistsFolder / "Encore"));
    EXPECT_EQ(CountLines("[Playlist] Preset " + (mPlaylistsFolder / "Gig" / "Sub" / "Gone").generic_string() +
                         " not found on filesystem for playlist Gig"),
              1u);
    EXPECT_EQ(ReadText(mConfFile.string() + ".bck"), text);
    EXPECT_EQ(mPlaylists->GetItems().size(), 2u) << "two headers";
}

// A preset that may well be there (its folder cannot be searched) stops the load: the
// next save would otherwise drop it from the file for good.
TEST_F(PlaylistControllerTest, APresetThatCannotBeLookedUpStopsTheLoad)
{
    mPlaylists->AddOrRenamePlaylist("Old", 0, true);
    fs::create_directories(mPlaylistsFolder / "Gig");
    fs::create_symlink("Loop", mPlaylistsFolder / "Gig" / "Loop");
    const std::string text = PlaylistFileText("<playlist index=\"0\" name=\"Gig\">"
                                              "<preset name=\"Loop\" path=\"Loop\" index=\"0\"/></playlist>");
    WriteText(mConfFile, text);

    mPlaylists->LoadFromFile();

    EXPECT_THAT(PlaylistNames(), ElementsAre("Old"));
    EXPECT_EQ(ReadText(mConfFile), text);
    EXPECT_FALSE(fs::exists(mConfFile.string() + ".bck"));
}

TEST_F(PlaylistControllerTest, TheStoredCurrentItemSurvivesSavesThatDoNotRecordIt)
{
    MakeStageLists();
    ASSERT_TRUE(mPlaylists->SelectItem(4, false));
    ASSERT_TRUE(mPlaylists->SaveToFile(true));
    mPlaylists->SelectItem(1, false);
    ASSERT_TRUE(mPlaylists->SaveToFile(false));
    const std::string text = ReadText(mConfFile);
    EXPECT_NE(text.find("<info current_index=\"4\"/>"), std::string::npos) << text;
    EXPECT_NE(text.find("\t\t<preset name=\"a2\" path=\"a2\" index=\"5\"/>\n"), std::string::npos) << text;

    mController.reset();
    EXPECT_NE(ReadText(mConfFile).find("<info current_index=\"1\"/>"), std::string::npos)
        << "destroying the browser saves the current item";
}

TEST_F(PlaylistControllerTest, SavedPlaylistsReadBackAsTheyWere)
{
    MakeStageLists();
    ASSERT_TRUE(mPlaylists->SaveToFile(false));
    std::vector<SPlaylistInfo> read;
    ASSERT_TRUE(mPlaylists->ParseFromFile(read, ""));
    EXPECT_THAT(read, ElementsAre(SPlaylistInfo{0, "A", {{0, "a1", "a1"}, {5, "a2", "a2"}}},
                                  SPlaylistInfo{1, "B", {{0, "b1", "b1"}}}, SPlaylistInfo{2, "D", {}}));
}

TEST_F(PlaylistControllerTest, StepsThroughTheLiveListWithTheirWrapAround)
{
    MakeStageLists();
    enum Step
    {
        kNextPreset,
        kPreviousPreset,
        kNextPlaylist,
        kPreviousPlaylist
    };
    struct Case
    {
        int32_t mFrom;
        std::vector<Step> mSteps;
        int32_t mCurrent;
        std::vector<std::string> mLoaded;
    };
    // 0 A, 1 a1, 2 a2, 3 B, 4 b1, 5 D
    const std::vector<Case> cases{
        {-1, {kNextPreset}, 1, {"a1"}},
        {2, {kNextPreset}, 4, {"b1"}},
        {4, {kNextPreset}, 5, {}},
        {4, {kNextPreset, kNextPreset}, 5, {}},
        {1, {kPreviousPreset}, 0, {}},
        {4, {kPreviousPreset}, 2, {"a2"}},
        {1, {kNextPlaylist}, 4, {"b1"}},
        {2, {kNextPlaylist}, 4, {"b1"}},
        {4, {kNextPlaylist}, 4, {}},
        {4, {kNextPreset, kNextPlaylist}, 1, {"a1"}},
        {-1, {kNextPlaylist}, 1, {"a1"}},
        {1, {kPreviousPlaylist}, 1, {}},
        {4, {kPreviousPlaylist}, 1, {"a1"}},
    };
    for (const Case& step : cases)
    {
        mPlaylists->SelectItem(step.mFrom, false);
        mManager.mLoaded.clear();
        for (Step kind : step.mSteps)
        {
            if (kind == kNextPreset)
                mPlaylists->SelectNextPreset();
            else if (kind == kPreviousPreset)
                mPlaylists->SelectPreviousPreset();
            else if (kind == kNextPlaylist)
                mPlaylists->SelectNextPlaylist();
            else
                mPlaylists->SelectPreviousPlaylist();
        }
        EXPECT_EQ(mPlaylists->GetCurrentItem(), step.mCurrent) << "from " << step.mFrom;
        EXPECT_EQ(mManager.mLoaded, step.mLoaded) << "from " << step.mFrom;
    }
    mPlaylists->SelectItem(4, false);
    EXPECT_FALSE(mPlaylists->SelectNextPreset()) << "D is empty";
    EXPECT_FALSE(mPlaylists->SelectItem(6, false));
    EXPECT_FALSE(mPlaylists->SelectItem(-2, false));
}

TEST_F(PlaylistControllerTest, TheHighlightMovesByPlaylistsAndDisappearsBeforeTheFirst)
{
    MakeStageLists();
    mPlaylists->SetHighlightedItem(0, true);
    EXPECT_EQ(mPlaylists->GetHighlightedItem(), 1);
    mPlaylists->HighlightNextPlaylist();
    EXPECT_EQ(mPlaylists->GetHighlightedItem(), 4);
    EXPECT_EQ(mPlaylists->GetHighlightedPlaylistName(), "B");
    mPlaylists->HighlightPreviousPlaylist();
    EXPECT_EQ(mPlaylists->GetHighlightedItem(), 1);
    mPlaylists->HighlightPreviousPlaylist();
    EXPECT_EQ(mPlaylists->GetHighlightedItem(), -1);

    mPlaylists->SetHighlightedItem(2, false);
    mPlaylists->SelectHighlightedItem();
    EXPECT_EQ(mPlaylists->GetCurrentItem(), 2);
    EXPECT_THAT(mManager.mLoaded, ElementsAre("a2"));
}

TEST_F(PlaylistControllerTest, DisplaysNameTheCurrentItemItself)
{
    MakeStageLists();
    using Names = std::pair<std::string, std::string>;
    EXPECT_EQ(mPlaylists->GetCurrentPlaylistAndPresetNames(), Names());
    EXPECT_EQ(mPlaylists->GetPlaylistDisplayInfo(), Names("Playlist", "No Playlist"));

    mPlaylists->SelectItem(2, false);
    EXPECT_EQ(mPlaylists->GetCurrentPlaylistAndPresetNames(), Names("A", "a2")) << "a2 sits after empty slots";
    EXPECT_EQ(mPlaylists->GetCurrentPresetIdxInPlaylist(), 5);
    mPlaylists->SelectItem(4, false);
    EXPECT_EQ(mPlaylists->GetCurrentPlaylistAndPresetNames(), Names("B", "b1"));
    EXPECT_EQ(mController->GetCurrentPlaylistPresetPath(), (mPlaylistsFolder / "B" / "b1").string());
    mPlaylists->SelectNextPreset();
    ASSERT_EQ(mPlaylists->GetCurrentItem(), 5);
    EXPECT_EQ(mPlaylists->GetCurrentPlaylistAndPresetNames(), Names("D", "No preset"));
    EXPECT_EQ(mPlaylists->GetPlaylistDisplayInfo(), Names("Playlist", "D"));
    EXPECT_EQ(mController->GetCurrentPlaylistPresetPath(), "");
}

TEST_F(PlaylistControllerTest, ASelectionLoadsThroughTheBrowserAndRefusesANestedOne)
{
    MakeStageLists();
    std::vector<bool> nested;
    mManager.mOnLoad = [&] { nested.push_back(mPlaylists->SelectItem(4, false)); };

    EXPECT_TRUE(mPlaylists->SelectItem(1, false));
    EXPECT_THAT(mManager.mLoaded, ElementsAre("a1"));
    EXPECT_THAT(nested, ElementsAre(false));
    EXPECT_EQ(mPlaylists->GetCurrentItem(), 1) << "the browser's own clearing call was refused too";
}

// A refresh finds the current preset again by its playlist's name and its path.
TEST_F(PlaylistControllerTest, ARefreshSelectsTheCurrentPresetAgainOnlyInItsOwnPlaylist)
{
    MakeStageLists();
    mPlaylists->SelectItem(4, false);
    mPlaylists->AddOrRenamePlaylist("C", 3, true);
    EXPECT_EQ(mPlaylists->GetCurrentItem(), 4);

    mPlaylists->AddOrRenamePlaylist("E", 1, true);
    EXPECT_EQ(mPlaylists->GetCurrentItem(), -1) << "B is E now";
}

TEST_F(PlaylistControllerTest, ProgramChangesSelectWithinTheCurrentPlaylist)
{
    mPlaylists->AddOrRenamePlaylist("Nine", 0, false);
    mPlaylists->AddOrRenamePlaylist("Five", 1, false);
    mPlaylists->AddOrRenamePlaylist("Three", 2, false);
    for (int32_t slot = 0; slot < 9; ++slot)
        FillSlot("Nine", slot, "n" + std::to_string(slot));
    for (int32_t slot = 0; slot < 5; ++slot)
        FillSlot("Five", slot, "f" + std::to_string(slot));
    for (int32_t slot = 0; slot < 3; ++slot)
        FillSlot("Three", slot, "t" + std::to_string(slot));
    mPlaylists->RefreshPlaylists();
    ASSERT_EQ(mPlaylists->GetHeaderItemOfPlaylist(1), 10);
    EXPECT_EQ(mController->GetNbPlaylists(), 3);

    mController->SetCurrentPlaylistIndex(1);
    EXPECT_TRUE(mController->SelectPresetFromProgramChange(3));
    EXPECT_EQ(mPlaylists->GetCurrentItem(), 14);
    EXPECT_THAT(mManager.mLoaded, ElementsAre("f3"));

    mController->SetCurrentPlaylistIndex(2);
    EXPECT_FALSE(mController->SelectPresetFromProgramChange(9));
    EXPECT_EQ(mPlaylists->GetCurrentItem(), 14);
    mController->SetCurrentPlaylistIndex(-1);
    EXPECT_TRUE(mController->SelectPresetFromProgramChange(0));
    EXPECT_EQ(mPlaylists->GetCurrentItem(), 1) << "no current playlist means the first";
}

TEST_F(PlaylistControllerTest, LiveModeStepsThroughTheLiveListAndShowsItOnTheHardware)
{
    MakeStageLists();
    mController->SetLiveMode(true);
    EXPECT_EQ(mPlaylists->GetCurrentItem(), 1);
    EXPECT_EQ(mController->GetHardwareDisplayText(), "A:\na1");
    mController->NextPreset(true, true);
    EXPECT_EQ(mController->GetHardwareDisplayText(), "A:\na2");
    EXPECT_THAT(mManager.mLoaded, ElementsAre("a1", "a2"));
}

TEST_F(PlaylistControllerTest, TheLegacyFileBecomesTheConcertsPlaylistsAndGoesOnlyAfterward)
{
    mPlaylists->AddOrRenamePlaylist("Old", 0, true);
    const fs::path legacy = mUserBase / "User" / "plugin.playlist.xml";
    WriteText(legacy, PlaylistFileText("<playlist idx=\"0\" name=\"Gig\"><item idx=\"0\" path=\"Bank/P\"/></playlist>"
                                       "<playlist idx=\"1\" name=\"Encore\"/>"));

    EXPECT_TRUE(mPlaylists->ImportLegacyPlaylists());
    EXPECT_THAT(PlaylistNames(), ElementsAre("Gig", "Encore"));
    EXPECT_FALSE(fs::exists(legacy));
    EXPECT_TRUE(mPlaylists->ImportLegacyPlaylists()) << "nothing left to migrate";

    // A file whose playlists could not be added stays for another attempt.
    WriteText(legacy, PlaylistFileText("<playlist idx=\"0\" name=\"Bad/Name\"/>"));
    EXPECT_FALSE(mPlaylists->ImportLegacyPlaylists());
    EXPECT_TRUE(fs::exists(legacy));
}
// Saved playlists as a user's look: every other one holds a copy in a folder of its
// own, the rest are empty.
class ManyPlaylistsTest : public PlaylistControllerTest
{
protected:
    void WriteSavedPlaylists(int32_t inCount)
    {
        std::string body;
        for (int32_t index = 0; index < inCount; ++index)
        {
            const std::string name = "Set " + std::to_string(index);
            body += "\t<playlist index=\"" + std::to_string(index) + "\" name=\"" + name + "\"";
            if (index % 2 == 1)
            {
                body += "/>\n";
                continue;
            }
            PresetData preset;
            preset.mId.mName = "p" + std::to_string(index);
            preset.mId.mPack = "Mine";
            preset.mId.mInstrumentId = 7;
            preset.mId.mType = "Lead";
            preset.mId.mPlaylistPreset = 1;
            const std::string relative = "c0/User/Mine/" + preset.mId.mName;
            EXPECT_TRUE(PresetData::WritePresetFile((mPlaylistsFolder / name / relative).string(), preset));
            body += ">\n\t\t<preset name=\"" + preset.mId.mName + "\" path=\"" + relative + "\" index=\"0\"/>\n"
                    "\t</playlist>\n";
        }
        WriteText(mConfFile, PlaylistFileText(body + "\t<info current_index=\"-1\"/>\n"));
    }

    // A start as the plug-in makes one: the browser reads the playlist file when it is
    // made and again once its database is up to date, and saves it when it goes.
    void Start()
    {
        mController = std::make_unique<PresetBrowserController>(mPath, &mManager, std::vector<std::string>{"Tarsine"},
                                                                 false, false);
        mPlaylists = dynamic_cast<PlaylistController*>(&mController->GetPlaylistController());
        ASSERT_NE(mPlaylists, nullptr);
        mPlaylists->LoadFromFile();
    }

    // The statements of a start and its teardown over inCount playlists that an
    // earlier start has read already.
    size_t StatementsOfASecondStart(int32_t inCount)
    {
        mController.reset();
        fs::remove_all(mPlaylistsFolder);
        WriteSavedPlaylists(inCount);
        Start();
        mController.reset();
        // As files of an earlier session: whether a file was written a moment ago
        // decides what a start may take as known.
        DateBack(mConfFile, std::chrono::minutes(60));
        DateBack(mPath, std::chrono::minutes(60));
        mLog.clear();
        LogAtDebugLevel();
        Start();
        mController.reset();
        return CountLines("[execute]");
    }

    // Dated back, as a file written in an earlier session: a stamp taken now stays
    // apart from that of any later write.
    static void DateBack(const fs::path& inPath, std::chrono::minutes inAge)
    {
        fs::last_write_time(inPath, fs::file_time_type::clock::now() - inAge);
    }

    static ino_t FileNode(const fs::path& inPath)
    {
        struct stat status{};
        return ::stat(inPath.c_str(), &status) == 0 ? status.st_ino : 0;
    }

    // The import's end reaches the controller through the message queue.
    static bool RunUntilImported(std::initializer_list<const PlaylistController*> inControllers)
    {
        const auto importing = [&]
        { return std::any_of(inControllers.begin(), inControllers.end(), [](auto* inC) { return inC->IsImporting(); }); };
        for (int round = 0; round < 2000 && importing(); ++round)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
        return !importing();
    }

    std::vector<std::string> SetNames(int32_t inCount)
    {
        std::vector<std::string> names;
        for (int32_t index = 0; index < inCount; ++index)
            names.push_back("Set " + std::to_string(index));
        return names;
    }
};

// An import launcher whose thread writes nothing until the test opens the gate.
class GatedImport
{
public:
    PlaylistController::ImportLauncher Launcher()
    {
        return [gate = mGate](std::function<bool()> inTask)
        {
            return std::async(std::launch::async, [gate, task = std::move(inTask)]
                              {
                                  gate.wait();
                                  return task();
                              });
        };
    }
    void Open() { mOpen.set_value(); }

private:
    std::promise<void> mOpen;
    std::shared_future<void> mGate = mOpen.get_future().share();
};

TEST_F(ManyPlaylistsTest, AStartRunsTheStatementsOfOneOverTwoPlaylistsAndRewritesNothing)
{
    const size_t two = StatementsOfASecondStart(2);
    EXPECT_GT(two, 0u);
    EXPECT_EQ(StatementsOfASecondStart(60), two);

    // Only the playlists with copies have folders, and the file stays the one the
    // first start wrote.
    std::vector<std::string> folders{"plugin.concert.xml"};
    for (int32_t index = 0; index < 60; index += 2)
        folders.push_back("Set " + std::to_string(index));
    std::sort(folders.begin(), folders.end());
    EXPECT_EQ(FolderNames(mPlaylistsFolder), folders);
    const std::string text = ReadText(mConfFile);
    const ino_t node = FileNode(mConfFile);
    Start();
    mController.reset();
    EXPECT_EQ(FileNode(mConfFile), node) << "a teardown that changed nothing writes nothing";
    EXPECT_EQ(ReadText(mConfFile), text);
}

// A start reads the file when the browser is made and again after the database
// update: the second finds nothing new unless the file changed.
TEST_F(ManyPlaylistsTest, ALoadReadsTheFileAgainOnlyWhenItChanged)
{
    StatementsOfASecondStart(6);
    DateBack(mConfFile, std::chrono::minutes(60));
    Start();
    mLog.clear();
    mPlaylists->LoadFromFile();
    EXPECT_EQ(CountLines("[execute]"), 0u) << "nothing read again";

    std::string text = ReadText(mConfFile);
    text.insert(text.find("\t<info"), "\t<playlist index=\"6\" name=\"Encore\"/>\n");
    WriteText(mConfFile, text);
    DateBack(mConfFile, std::chrono::minutes(50));
    mPlaylists->LoadFromFile();
    EXPECT_GT(CountLines("[execute]"), 0u);
    ASSERT_FALSE(mPlaylists->GetItems().empty());
    EXPECT_EQ(mPlaylists->GetItems().back().mPlaylist.mName, "Encore");
}

// A file that holds what the database holds is left as it is, however it is laid out;
// what did change reaches it.
TEST_F(ManyPlaylistsTest, ATeardownWritesTheFileOnlyWhenSomethingChanged)
{
    StatementsOfASecondStart(6);
    std::string text = ReadText(mConfFile);
    for (size_t tab = text.find('\t'); tab != std::string::npos; tab = text.find('\t', tab))
        text.replace(tab, 1, "  ");
    WriteText(mConfFile, text);
    const ino_t node = FileNode(mConfFile);
    Start();
    mController.reset();
    EXPECT_EQ(FileNode(mConfFile), node);
    EXPECT_EQ(ReadText(mConfFile), text);

    Start();
    ASSERT_TRUE(mPlaylists->SelectItem(1, false));
    mController.reset();
    EXPECT_NE(ReadText(mConfFile).find("<info current_index=\"1\"/>"), std::string::npos) << ReadText(mConfFile);
}

// After such a start the browser lists every playlist with its copies, a copy loads,
// and a change reaches the file when the browser goes.
TEST_F(ManyPlaylistsTest, AfterAStartOverManyPlaylistsTheyListLoadAndSave)
{
    StatementsOfASecondStart(60);
    Start();
    const std::vector<PlaylistItem>& items = mPlaylists->GetItems();
    ASSERT_EQ(items.size(), 90u) << "60 headers, 30 copies";
    EXPECT_EQ(items[0].mPlaylist.mName, "Set 0");
    EXPECT_EQ(items[1].mPreset.mName, "p0");
    EXPECT_EQ(items[2].mPlaylist.mName, "Set 1");
    EXPECT_EQ(items[3].mPlaylist.mName, "Set 2");
    EXPECT_EQ(items.back().mPlaylist.mName, "Set 59");
    EXPECT_EQ(items[88].mPreset.mPath, (mPlaylistsFolder / "Set 58" / "c0" / "User" / "Mine" / "p58").string());

    ASSERT_TRUE(mPlaylists->SelectItem(88, false));
    EXPECT_THAT(mManager.mLoaded, ElementsAre("p58"));
    mPlaylists->AddOrRenamePlaylist("Encore", 60, true);
    mController.reset();

    const std::string text = ReadText(mConfFile);
    EXPECT_NE(text.find("\t<playlist index=\"60\" name=\"Encore\"/>\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\t<playlist index=\"58\" name=\"Set 58\">\n\t\t<preset name=\"p58\" "
                        "path=\"c0/User/Mine/p58\" index=\"0\"/>"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<info current_index=\"88\"/>"), std::string::npos) << text;
}

// A first start over thousands of playlists writes them on a thread of its own: the
// load returns at once, the list stays empty and refuses changes until the rows are
// in, and the file stays the playlists' source meanwhile.
TEST_F(ManyPlaylistsTest, AFirstLoadImportsOffTheCallingThreadAndTakesNoChangeUntilItsEnd)
{
    mPlaylists->AddOrRenamePlaylist("Old", 0, true);
    WriteSavedPlaylists(6);
    const std::string text = ReadText(mConfFile);
    GatedImport gate;
    mPlaylists->SetImportLauncher(gate.Launcher());

    mPlaylists->LoadFromFile();

    EXPECT_TRUE(mPlaylists->IsImporting());
    EXPECT_THAT(PlaylistNames(), ElementsAre("Old")) << "nothing written on the calling thread";
    EXPECT_THAT(mPlaylists->GetItems(), IsEmpty());
    mPlaylists->AddOrRenamePlaylist("Mine", 9, true);
    EXPECT_THAT(mMessages, ElementsAre(std::string("Action canceled / ") + PlaylistController::kStillLoading));
    EXPECT_FALSE(mPlaylists->SaveToFile(true));
    // The start's second load, once the database update has ended.
    mPlaylists->LoadFromFile();
    EXPECT_EQ(ReadText(mConfFile), text);

    gate.Open();
    ASSERT_TRUE(RunUntilImported({mPlaylists}));
    EXPECT_EQ(PlaylistNames(), SetNames(6));
    EXPECT_EQ(mPlaylists->GetItems().size(), 9u) << "6 headers, 3 copies";
    mPlaylists->AddOrRenamePlaylist("Mine", 9, true);
    EXPECT_EQ(PlaylistNames().back(), "Mine");
}

// A host that quits mid-import, or a second process importing the same file at once,
// leaves every playlist once: in the database whole or not at all, in the file always.
TEST_F(ManyPlaylistsTest, AnImportStoppedByATeardownOrRunTwiceLosesAndDoublesNothing)
{
    WriteSavedPlaylists(6);
    const std::string text = ReadText(mConfFile);
    {
        GatedImport gate;
        mPlaylists->SetImportLauncher(gate.Launcher());
        mPlaylists->LoadFromFile();
        std::thread opener([&] { gate.Open(); });
        mController.reset();
        opener.join();
    }
    EXPECT_EQ(ReadText(mConfFile), text);
    {
        Database check(mPath);
        EXPECT_THAT(Rows(check, "SELECT COUNT(*) FROM Playlists"), testing::AnyOf(ElementsAre("0"), ElementsAre("6")));
    }

    mController = std::make_unique<PresetBrowserController>(mPath, &mManager, std::vector<std::string>{"Tarsine"},
                                                             false, false);
    EXPECT_EQ(PlaylistNames(), SetNames(6)) << "the next start reads the file";

    Query("DELETE FROM Preset_Playlists");
    Query("DELETE FROM Playlists");
    GatedImport first;
    GatedImport second;
    PlaylistController one(mPath, nullptr);
    PlaylistController two(mPath, nullptr);
    one.SetImportLauncher(first.Launcher());
    two.SetImportLauncher(second.Launcher());
    one.LoadFromFile();
    two.LoadFromFile();
    first.Open();
    second.Open();
    ASSERT_TRUE(RunUntilImported({&one, &two}));
    EXPECT_EQ(PlaylistNames(), SetNames(6));
    EXPECT_THAT(Query("SELECT COUNT(*) FROM Preset_Playlists"), ElementsAre(std::to_string(6 * 128)));
}
} // namespace
