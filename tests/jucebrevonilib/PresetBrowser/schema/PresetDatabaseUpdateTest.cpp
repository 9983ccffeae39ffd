#include "PresetDatabaseTestSupport.h"

#include "common/RecordingPlaylistController.h"
#include "Preset/PresetData.h"
#include "PresetBrowser/database/DatabaseTransaction.h"
#include "PresetBrowser/browser/PresetBrowserController.h"
#include "PresetBrowser/browser/PresetBrowserModel.h"
#include "PresetBrowser/schema/PresetDatabaseUpdate.h"

#include <gmock/gmock.h>

#include <fstream>
#include <functional>
#include <vector>

using namespace Brevoni::JuceBrevoniLib;
using namespace PresetDatabaseTestSupport;
using testing::ElementsAre;
namespace fs = std::filesystem;

namespace
{
// Hands its calls to the test when the browser that owns it lets it go.
class OwnedPlaylists : public TestSupport::RecordingPlaylistController
{
public:
    explicit OwnedPlaylists(std::vector<std::string>& outCalls) : mOut(outCalls) {}
    ~OwnedPlaylists() override { mOut = mCalls; }

private:
    std::vector<std::string>& mOut;
};

// A presets root in the test's folder, reached through a symbolic link as a data
// folder may be, with the database file in it.
class PresetDatabaseUpdateTest : public PresetDatabaseTest
{
protected:
    void SetUp() override
    {
        PresetDatabaseTest::SetUp();
        mRealRoot = mFolder / "real";
        fs::create_directories(mRealRoot);
        fs::create_directory_symlink(mRealRoot, mFolder / "link");
        mRoot = mFolder / "link";
        mPath = (mRoot / "db.db3").string();
        mModel.InitDatabase(mPath, {"Tarsine"});
    }

    fs::path Own() const { return mRoot / "Tarsine Synth3"; }
    std::string Stored(const std::string& inRelative) const
    {
        return (fs::canonical(mRealRoot) / "Tarsine Synth3" / inRelative).string();
    }

    // A preset of this instrument written by the preset writer, its file time set.
    std::string WritePreset(const std::string& inName, const std::string& inPack, bool inFactory,
                            const std::string& inType = "Lead", std::vector<std::string> inCharacteristics = {},
                            int64_t inTime = 1'600'000'000)
    {
        PresetData preset;
        preset.mId.mName = inName;
        preset.mId.mPack = inPack;
        preset.mId.mIsFactory = inFactory;
        preset.mId.mInstrumentId = 7;
        preset.mId.mType = inType;
        preset.mId.mSoundDesigner = "Ann";
        preset.mId.mCharacteristics = std::move(inCharacteristics);
        preset.mParams["Volume"] = 0.5f;
        const std::string path = preset.mId.GetPresetPath(Own().string());
        fs::create_directories(fs::path(path).parent_path());
        EXPECT_TRUE(PresetData::SaveToFileFromFullPath(preset, path));
        SetTime(path, inTime);
        return path;
    }

    static void SetTime(const std::string& inPath, int64_t inSeconds)
    {
        fs::last_write_time(inPath, fs::file_time_type::clock::from_sys(
                                        std::chrono::sys_seconds(std::chrono::seconds(inSeconds))));
    }

    // About 40 presets in three packs, a user pack named like a factory one.
    void WriteTree()
    {
        for (int i = 0; i < 15; ++i)
            WritePreset("Pad " + std::to_string(i), "Pads", true, "Pad", {"Warm"});
        for (int i = 0; i < 15; ++i)
            WritePreset("Lead " + std::to_string(i), "Leads", true, "Lead", {"Bright", "Hard"});
        for (int i = 0; i < 10; ++i)
            WritePreset("Mine " + std::to_string(i), "Pads", false, "Pad");
    }

    void WriteFeatured(const std::vector<std::string>& inRelativePaths)
    {
        std::ofstream file(mRoot / PresetDatabaseUpdate::kFeaturedFile);
        file << "<rootnode>";
        for (const std::string& path : inRelativePaths)
            file << "<item path=\"/Tarsine Synth3/" << path << "\"/>";
        file << "</rootnode>";
    }

    PresetDatabaseUpdate MakeUpdate(Database& ioDatabase)
    {
        return PresetDatabaseUpdate(ioDatabase, mRoot, {"7"}, mStop, mRefreshPending, true);
    }

    void RunUpdate()
    {
        Database database(mPath);
        MakeUpdate(database).Run();
    }

    std::vector<std::string> Query(const std::string& inSql, const SqlValues& inValues = {})
    {
        return Rows(*mModel.GetDatabase(), inSql, inValues);
    }

    fs::path mRealRoot;
    fs::path mRoot;
    PresetBrowserModel mModel;
    std::atomic<bool> mStop{false};
    std::atomic<bool> mRefreshPending{false};
    std::vector<std::string> mPlaylistCalls;
};
} // namespace

TEST_F(PresetDatabaseUpdateTest, TheFirstUpdateStoresEveryPresetUnderItsCanonicalPath)
{
    WriteTree();
    WritePreset(".hidden", "Pads", true);
    RunUpdate();

    EXPECT_THAT(Query("SELECT COUNT(*) FROM Preset_Id"), ElementsAre("40"));
    EXPECT_THAT(Query("SELECT t.name, p.name, p.factory, s.name FROM Preset_Id pi JOIN Types t ON t.key_id = pi.type "
                      "JOIN Packs p ON p.key_id = pi.pack JOIN Sound_Designers s ON s.key_id = pi.sound_designer "
                      "WHERE pi.file_path = ?",
                      {Stored("User/Pads/Mine 3")}),
                ElementsAre("Pad|Pads|0|Ann"));
    EXPECT_THAT(Query("SELECT c.name FROM Preset_Characteristics pc JOIN Characteristics c ON "
                      "c.key_id = pc.characteristic_key JOIN Preset_Id pi ON pi.key_id = pc.preset_key "
                      "WHERE pi.file_path = ? ORDER BY c.name",
                      {Stored("Factory/Leads/Lead 4")}),
                ElementsAre("Bright", "Hard"));
    EXPECT_THAT(Query("SELECT name, factory FROM Packs ORDER BY name, factory"),
                ElementsAre("Leads|1", "Pads|0", "Pads|1"));
    EXPECT_THAT(Query("SELECT time_last_save FROM Preset_Id WHERE name = 'Pad 1'"), ElementsAre("1600000000"));
}

TEST_F(PresetDatabaseUpdateTest, OnlyFilesWhoseTimeChangedAreReadAgain)
{
    WriteTree();
    RunUpdate();
    // Rewritten with the stored time: a second update must not open it.
    WritePreset("Pad 2", "Pads", true, "Bass", {"Warm"}, 1'600'000'000);
    const std::string touched = WritePreset("Lead 3", "Leads", true, "Bass", {"Warm"}, 1'600'000'100);
    mLog.clear();

    RunUpdate();
    EXPECT_THAT(Query("SELECT t.name, pi.time_last_save FROM Preset_Id pi JOIN Types t ON t.key_id = pi.type "
                      "WHERE pi.name IN ('Lead 3', 'Pad 2') ORDER BY pi.name"),
                ElementsAre("Bass|1600000100", "Pad|1600000000"));
    EXPECT_THAT(Query("SELECT COUNT(*) FROM Preset_Id"), ElementsAre("40"));
}

// The playlists read before an update name copies whose rows it may have changed.
TEST_F(PresetDatabaseUpdateTest, AnUpdateSaysWhetherItAddedReplacedOrRemovedAPresetRow)
{
    struct Case
    {
        const char* mName;
        std::function<void()> mChange;
        bool mChanged;
    };
    const std::vector<Case> cases{
        {"nothing changed", [] {}, false},
        {"a file rewritten with its stored time", [this] { WritePreset("Pad 2", "Pads", true); }, false},
        {"a new file", [this] { WritePreset("Pad 20", "Pads", true); }, true},
        {"a file with a new time", [this] { WritePreset("Pad 3", "Pads", true, "Lead", {}, 1'600'000'100); }, true},
        {"a file removed", [this] { fs::remove(Own() / "Factory/Pads/Pad 4"); }, true},
    };
    WriteTree();
    RunUpdate();
    for (const Case& testCase : cases)
    {
        testCase.mChange();
        Database database(mPath);
        PresetDatabaseUpdate update = MakeUpdate(database);
        update.Run();
        EXPECT_EQ(update.ChangedPresets(), testCase.mChanged) << testCase.mName;
    }
}

TEST_F(PresetDatabaseUpdateTest, BadFilesAreSkippedAndKeepTheirRows)
{
    WriteTree();
    RunUpdate();
    // A new unreadable archive, and a changed file whose stored time is no number.
    fs::create_directories(Own() / "Factory/Broken");
    std::ofstream(Own() / "Factory/Broken/Junk") << "not a preset";
    Query("UPDATE Preset_Id SET time_last_save = 'x' WHERE name = 'Pad 5'");
    WritePreset("Pad 5", "Pads", true, "Bass", {}, 1'600'000'200);
    fs::create_directories(mRoot / "Other Instrument");
    mLog.clear();

    RunUpdate();
    EXPECT_THAT(Query("SELECT COUNT(*) FROM Preset_Id WHERE file_path LIKE '%Junk'"), ElementsAre("0"));
    EXPECT_THAT(Query("SELECT time_last_save FROM Preset_Id WHERE name = 'Pad 5'"), ElementsAre("x"));
    EXPECT_THAT(Query("SELECT COUNT(*) FROM Preset_Id"), ElementsAre("40"));

    Database database(mPath);
    PresetDatabaseUpdate::KnownFiles known;
    MakeUpdate(database).processPresetsFiles((mRoot / "Missing").string(), known, "", true, false);
    EXPECT_EQ(CountLines("[DIR NOT FOUND] Cannot process presets " + (mRoot / "Missing").string()), 1u);
}

// A save killed midway leaves its hidden temporary file beside the preset; the next
// update removes it, unless it may be a save still going on (written within the
// last minute), and leaves every other hidden file alone.
TEST_F(PresetDatabaseUpdateTest, TheTemporaryFileOfASaveThatNeverEndedIsRemoved)
{
    WriteTree();
    const fs::path pack = Own() / "Factory/Pads";
    struct Case
    {
        const char* mName;
        bool mOld;
        bool mRemoved;
    };
    const Case cases[] = {{".Pad 1.0a1b2c3d.tmp", true, true},
                          {".Pad 2.0a1b2c3d.tmp", false, false},
                          {".Pad 3.nothexyz.tmp", true, false},
                          {".hidden", true, false}};
    for (const Case& c : cases)
    {
        std::ofstream(pack / c.mName) << "half a preset";
        if (c.mOld)
            SetTime((pack / c.mName).string(), 1'600'000'000);
    }
    RunUpdate();
    for (const Case& c : cases)
        EXPECT_EQ(fs::exists(pack / c.mName), !c.mRemoved) << c.mName;
    EXPECT_THAT(Query("SELECT COUNT(*) FROM Preset_Id"), ElementsAre("40"));
}

TEST_F(PresetDatabaseUpdateTest, ThePackFilterTakesItsFolderWhateverTheLetterCase)
{
    WriteTree();
    Database database(mPath);
    PresetDatabaseUpdate::KnownFiles known;
    MakeUpdate(database).processPresetsFiles(fs::canonical(Own()).string(), known, "pads", false, false);
    EXPECT_THAT(Query("SELECT p.name, COUNT(*) FROM Preset_Id pi JOIN Packs p ON p.key_id = pi.pack "
                      "GROUP BY p.name"),
                ElementsAre("Pads|25"));
}

TEST_F(PresetDatabaseUpdateTest, ADeletedFileLosesItsRowsAndItsPackUnlessNamedUser)
{
    WritePreset("Alone", "Solo", true, "Lead", {"Warm"});
    WritePreset("Mine", "User", false, "Lead", {"Warm"});
    WritePreset("Kept", "Pads", true, "Pad", {"Warm"});
    RunUpdate();
    Query("INSERT INTO Preset_ProductIds (preset_key, product_id) SELECT key_id, 3 FROM Preset_Id");
    // A path the file system refuses to answer for is no proof that the file is gone.
    Query("INSERT INTO Preset_Id (name, type, instrument_key, sound_designer, pack, file_path, time_last_save) "
          "SELECT 'Ghost', type, instrument_key, sound_designer, pack, ?, '0' FROM Preset_Id WHERE name = 'Kept'",
          {Stored(std::string(300, 'k') + "/Ghost")});
    fs::remove(Own() / "Factory/Solo/Alone");
    fs::remove(Own() / "User/User/Mine");

    RunUpdate();
    EXPECT_THAT(Query("SELECT name FROM Preset_Id ORDER BY name"), ElementsAre("Ghost", "Kept"));
    EXPECT_THAT(Query("SELECT COUNT(*) FROM Preset_Characteristics"), ElementsAre("1"));
    EXPECT_THAT(Query("SELECT COUNT(*) FROM Preset_ProductIds"), ElementsAre("1"));
    EXPECT_THAT(Query("SELECT name FROM Packs ORDER BY name"), ElementsAre("Pads", "User"));
}

// A data folder copied or moved elsewhere with its database: rows that name the files
// of the former place, told by the folder the database records or, in a database older
// than that record, by where its rows lie, move to this place. A row of the former
// place whose file is listed here too (an older program's update of the copy added it)
// gives that row its playlist place, tag, favourite and rating.
TEST_F(PresetDatabaseUpdateTest, RowsOfTheFormerPlaceOfTheDataFolderMoveHereWithWhatTheUserGaveThem)
{
    WritePreset("Lead", "Leads", true);
    WritePreset("Pad", "Pads", true);
    RunUpdate();
    const std::string formerRoot = "/former/place";
    const std::string former = formerRoot + "/" + fs::canonical(mRealRoot).filename().string() + "/Tarsine Synth3/";
    const std::vector<std::pair<const char*, std::string>> records{
        {"recorded", "UPDATE Status SET value = '" + formerRoot + "' WHERE name = 'DataRoot'"},
        {"older than the record", "DELETE FROM Status WHERE name = 'DataRoot'"}};
    for (const auto& [database, record] : records)
    {
        SCOPED_TRACE(database);
        Query("DELETE FROM Preset_Playlists");
        Query("UPDATE Preset_Id SET file_path = ? WHERE name = 'Pad'", {former + "Factory/Pads/Pad"});
        Query("INSERT INTO Preset_Id (name, type, instrument_key, sound_designer, pack, file_path, time_last_save, "
              "favorite, rating) SELECT name, type, instrument_key, sound_designer, pack, ?, time_last_save, 1, 4 "
              "FROM Preset_Id WHERE name = 'Lead'",
              {former + "Factory/Leads/Lead"});
        Query("INSERT OR IGNORE INTO Tags (name) VALUES ('Mine')");
        Query("INSERT INTO Preset_Tags (preset_key, tag_key) SELECT pi.key_id, t.key_id FROM Preset_Id pi, Tags t "
              "WHERE pi.file_path = ?",
              {former + "Factory/Leads/Lead"});
        for (const auto& [path, place] : {std::pair{former + "Factory/Leads/Lead", int64_t{0}},
                                         std::pair{former + "Factory/Pads/Pad", int64_t{1}}})
            Query("INSERT INTO Preset_Playlists (preset_key, playlist_key, idx) VALUES ((SELECT key_id FROM "
                  "Preset_Id WHERE file_path = ?), 5, ?)",
                  {path, place});
        Query(record);
        const std::vector<std::string> padKey = Query("SELECT key_id FROM Preset_Id WHERE name = 'Pad'");

        RunUpdate();
        EXPECT_THAT(Query("SELECT file_path FROM Preset_Id ORDER BY name"),
                    ElementsAre(Stored("Factory/Leads/Lead"), Stored("Factory/Pads/Pad")));
        EXPECT_EQ(Query("SELECT key_id FROM Preset_Id WHERE name = 'Pad'"), padKey);
        EXPECT_THAT(Query("SELECT pi.name FROM Preset_Playlists pp JOIN Preset_Id pi ON pi.key_id = pp.preset_key "
                          "ORDER BY pp.idx"),
                    ElementsAre("Lead", "Pad"));
        EXPECT_THAT(Query("SELECT pi.name || ':' || pi.favorite || ':' || pi.rating || ':' || t.name FROM Preset_Id "
                          "pi JOIN Preset_Tags pt ON pt.preset_key = pi.key_id JOIN Tags t ON t.key_id = pt.tag_key"),
                    ElementsAre("Lead:1:4.0:Mine"));
    }
}

TEST_F(PresetDatabaseUpdateTest, AShorterFeaturedListLeavesTheOldRanksAfterItsLength)
{
    WriteTree();
    WriteFeatured({"Factory/Pads/Pad 0", "Factory/Pads/Pad 1", "Factory/Pads/Pad 2", "Factory/Pads/Pad 3",
                   "Factory/Pads/Pad 4"});
    RunUpdate();
    WriteFeatured({"Factory/Leads/Lead 0", "Factory/Pads/Pad 1", "Factory/Leads/Lead 2"});
    RunUpdate();
    const std::string ranks = "SELECT name || ':' || featured_idx FROM Preset_Id WHERE featured_idx != 10000 "
                              "ORDER BY featured_idx";
    EXPECT_THAT(Query(ranks), ElementsAre("Lead 0:1", "Pad 1:2", "Lead 2:3", "Pad 3:4", "Pad 4:5"));

    // A malformed list changes nothing.
    std::ofstream(mRoot / PresetDatabaseUpdate::kFeaturedFile, std::ios::trunc) << "<rootnode><item";
    RunUpdate();
    EXPECT_THAT(Query(ranks), ElementsAre("Lead 0:1", "Pad 1:2", "Lead 2:3", "Pad 3:4", "Pad 4:5"));
}

TEST_F(PresetDatabaseUpdateTest, AStoppedUpdateScansNothing)
{
    WriteTree();
    mStop = true;
    RunUpdate();
    EXPECT_THAT(Query("SELECT COUNT(*) FROM Preset_Id"), ElementsAre("0"));
}

TEST_F(PresetDatabaseUpdateTest, AFailedRegistrationAnswersMinusOneAndLeavesNothing)
{
    const std::string path = WritePreset("Solo", "Pads", true);
    PresetDataId id;
    ASSERT_TRUE(PresetData::ReadPresetIdFromFile(path, id));
    Query("CREATE TRIGGER refuse BEFORE INSERT ON Preset_Id BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_EQ(MakeUpdate(*mModel.GetDatabase()).addPresetFromFile(id, Stored("Factory/Pads/Solo"), 0, true, false),
              -1);
    EXPECT_EQ(CountLines("Error on addPresetFromFile " + id.ToString()), 1u);
    EXPECT_THAT(Query("SELECT COUNT(*) FROM Preset_Id"), ElementsAre("0"));
}

TEST_F(PresetDatabaseUpdateTest, SavingAPresetAddsOrUpdatesItsRow)
{
    auto controller = std::make_unique<PresetBrowserController>(mPath, nullptr, std::vector<std::string>{"Tarsine"},
                                                                false, false);
    const std::string path = WritePreset("Saved", "Mine", false, "Pad", {"Warm"});
    PresetDataId id;
    ASSERT_TRUE(PresetData::ReadPresetIdFromFile(path, id));
    controller->AddOrUpdatePreset(id, path, 0, true);
    Query("UPDATE Preset_Id SET hide_in_browser = 1");
    id.mType = "Bass";
    controller->AddOrUpdatePreset(id, path, 5, true);
    EXPECT_THAT(Query("SELECT pi.file_path, t.name, pi.time_last_save, pi.hide_in_browser FROM Preset_Id pi "
                      "JOIN Types t ON t.key_id = pi.type"),
                ElementsAre(Stored("User/Mine/Saved") + "|Bass|5|1"));
    EXPECT_THAT(Query("SELECT COUNT(*) FROM Preset_Characteristics"), ElementsAre("1"));
}

TEST_F(PresetDatabaseUpdateTest, TheControllersUpdateLowersTheSharedMarkersAndStartsTheFollowUpTimer)
{
    WriteTree();
    Query("INSERT INTO Status (name, value, timestamp) VALUES ('UpdateCounter', '12', '0')");
    auto controller = std::make_unique<PresetBrowserController>(mPath, nullptr, std::vector<std::string>{"Tarsine"},
                                                                true, false);
    EXPECT_THAT(Query("SELECT name, value FROM Status WHERE name IN ('DBUpdate', 'UpdateCounter') ORDER BY name"),
                ElementsAre("DBUpdate|0", "UpdateCounter|0"));
    EXPECT_TRUE(controller->isTimerRunning(PresetBrowserController::kPlaylistsInitTimer));
    EXPECT_EQ(controller->getTimerInterval(PresetBrowserController::kPlaylistsInitTimer), 20);
    EXPECT_THAT(Query("SELECT COUNT(*) FROM Preset_Id"), ElementsAre("40"));
}

TEST_F(PresetDatabaseUpdateTest, WritesOfTheMessageThreadSurviveABackgroundUpdate)
{
    for (int i = 0; i < 200; ++i)
        WritePreset("Many " + std::to_string(i), "Bulk " + std::to_string(i % 7), true);
    WritePreset("Loved", "Pads", true);
    RunUpdate();
    for (int i = 0; i < 200; ++i)
        SetTime((Own() / ("Factory/Bulk " + std::to_string(i % 7)) / ("Many " + std::to_string(i))).string(),
                1'600'000'500);

    auto controller = std::make_unique<PresetBrowserController>(
        mPath, nullptr, std::vector<std::string>{"Tarsine"}, true, true,
        std::make_unique<OwnedPlaylists>(mPlaylistCalls));
    const std::string saved = WritePreset("Saved", "Mine", false);
    PresetDataId id;
    ASSERT_TRUE(PresetData::ReadPresetIdFromFile(saved, id));
    controller->AddOrUpdatePreset(id, saved, 0, true);
    Query("UPDATE Preset_Id SET favorite = 1 WHERE name = 'Loved'");
    for (int tick = 0; tick < 1000000 && controller->IsUpdateTaskPending(); ++tick)
        controller->timerCallback(PresetBrowserController::kDatabaseWatchTimer);
    ASSERT_FALSE(controller->IsUpdateTaskPending());

    EXPECT_THAT(Query("SELECT name FROM Preset_Id WHERE name IN ('Saved', 'Loved') AND (favorite = 1 OR "
                      "name = 'Saved') ORDER BY name"),
                ElementsAre("Loved", "Saved"));
    EXPECT_THAT(Query("SELECT COUNT(*) FROM Preset_Id WHERE time_last_save = '1600000500'"), ElementsAre("200"));
}

// A row that cannot take the write lock is a failure its caller hears of, never a row
// silently missing; once the lock is free it is written.
TEST_F(PresetDatabaseUpdateTest, ARowThatCannotTakeTheWriteLockFailsAndIsWrittenOnceTheLockIsFree)
{
    const std::string saved = WritePreset("Saved", "Mine", false);
    PresetDataId id;
    ASSERT_TRUE(PresetData::ReadPresetIdFromFile(saved, id));
    Database holder(mPath);
    DatabaseTransaction lock(holder, DatabaseTransaction::Start::Immediate);
    ASSERT_EQ(lock.GetBeginResult(), 0);
    Database waiting(mPath, 10);
    try
    {
        MakeUpdate(waiting).AddPresetFile(id, saved, 0, true);
        ADD_FAILURE() << "the row was reported written under another connection's write lock";
    }
    catch (const DatabaseError& inError)
    {
        EXPECT_EQ(inError.GetCode(), SQLITE_BUSY) << inError.what();
    }
    ASSERT_EQ(lock.Commit(), 0);
    MakeUpdate(waiting).AddPresetFile(id, saved, 0, true);
    EXPECT_THAT(Query("SELECT name FROM Preset_Id WHERE name = 'Saved'"), ElementsAre("Saved"));
}

TEST_F(PresetDatabaseUpdateTest, DestroyingTheControllerMidScanWaitsForTheTaskAndSavesThePlaylists)
{
    for (int i = 0; i < 200; ++i)
        WritePreset("Many " + std::to_string(i), "Bulk " + std::to_string(i % 7), true);
    auto controller = std::make_unique<PresetBrowserController>(
        mPath, nullptr, std::vector<std::string>{"Tarsine"}, true, true,
        std::make_unique<OwnedPlaylists>(mPlaylistCalls));
    ASSERT_TRUE(controller->IsUpdateTaskPending());
    controller.reset();
    EXPECT_THAT(Query("SELECT value FROM Status WHERE name = 'DBUpdate'"), ElementsAre("0"));
    ASSERT_FALSE(mPlaylistCalls.empty());
    EXPECT_EQ(mPlaylistCalls.back(), "SaveToFile current");
}

TEST(DatabaseTransactionNesting, AnInnerTransactionThatCouldNotBeginLeavesTheOuterOneAlone)
{
    const fs::path folder = TestSupport::UniqueTempPath("tarsine-nesting-");
    fs::create_directories(folder);
    {
        Database database((folder / "db.db3").string());
        ASSERT_EQ(database.execute("CREATE TABLE t (v INTEGER)"), 0);
        DatabaseTransaction outer(database);
        {
            DatabaseTransaction inner(database);
            database.execute("INSERT INTO t VALUES (1)");
        }
        database.execute("INSERT INTO t VALUES (2)");
        EXPECT_EQ(outer.Commit(), 0);
        EXPECT_THAT(Rows(database, "SELECT v FROM t ORDER BY v"), ElementsAre("1", "2"));
    }
    fs::remove_all(folder);
}

TEST_F(PresetDatabaseUpdateTest, TheUpdateCounterCountsOnFromItsStoredNumber)
{
    Database& database = *mModel.GetDatabase();
    MakeUpdate(database).IncrementUpdateCounter();
    EXPECT_THAT(Query("SELECT COUNT(*) FROM Status WHERE name = 'UpdateCounter'"), ElementsAre("0"));
    for (const auto& [stored, next] : std::vector<std::pair<std::string, std::string>>{
             {"12", "13"}, {"", "0"}, {"x", "0"}, {"0", "1"}})
    {
        Query("INSERT OR REPLACE INTO Status (name, value, timestamp) VALUES ('UpdateCounter', ?, '0')", {stored});
        MakeUpdate(database).IncrementUpdateCounter();
        EXPECT_THAT(Query("SELECT value FROM Status WHERE name = 'UpdateCounter'"), ElementsAre(next)) << stored;
    }
}

// A failure that rolls back the open batch shows what the batches before it had
// already committed.
TEST_F(PresetDatabaseUpdateTest, NewRowsAreCommittedEveryThirtyOneRows)
{
    for (int i = 0; i < 40; ++i)
        WritePreset("New " + std::to_string(i), "Bulk", true);
    Query("CREATE TRIGGER failing BEFORE INSERT ON Preset_Id WHEN (SELECT COUNT(*) FROM Preset_Id) = 35 "
          "BEGIN SELECT RAISE(ROLLBACK, 'disk gone'); END");
    Database database(mPath);
    PresetDatabaseUpdate::KnownFiles known;
    MakeUpdate(database).processPresetsFiles(fs::canonical(Own()).string(), known, "", true, false);
    // 31 committed, 4 lost with the second batch, the last 4 written alone.
    EXPECT_THAT(Query("SELECT COUNT(*) FROM Preset_Id"), ElementsAre("35"));
}
