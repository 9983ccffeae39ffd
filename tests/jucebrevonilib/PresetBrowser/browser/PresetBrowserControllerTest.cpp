#include "PresetDatabaseTestSupport.h"
#include "PresetLibraryFixture.h"

#include "common/PreferencesPresetManager.h"
#include "common/RecordingPlaylistController.h"
#include "Preset/IPresetManager.h"
#include "PresetBrowser/browser/PresetBrowserController.h"
#include "PresetBrowser/browser/PresetBrowserModel.h"
#include "basictools/UserNotices.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <optional>

using namespace Brevoni::JuceBrevoniLib;
using namespace PresetDatabaseTestSupport;
using testing::ElementsAre;

namespace
{
uint64_t Now()
{
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

using PreferencesManager = TestSupport::PreferencesPresetManager;

// Hands its calls to the test when the browser that owns it lets it go.
class OwnedPlaylists : public TestSupport::RecordingPlaylistController
{
public:
    explicit OwnedPlaylists(std::vector<std::string>& outCalls) : mOut(outCalls) {}
    ~OwnedPlaylists() override { mOut = mCalls; }

private:
    std::vector<std::string>& mOut;
};

class PresetBrowserControllerTest : public PresetDatabaseTest
{
protected:
    std::unique_ptr<PresetBrowserController> MakeController(bool inBackground = true)
    {
        return std::make_unique<PresetBrowserController>(mPath, &mManager, std::vector<std::string>{"Tarsine"}, true,
                                                         inBackground,
                                                         std::make_unique<OwnedPlaylists>(mPlaylistCalls));
    }

    // A "DBUpdate" row written inAge seconds ago by another program.
    void SetUpdateMarker(const std::string& inValue, uint64_t inAge)
    {
        PresetBrowserModel model;
        model.InitDatabase(mPath, {"Tarsine"});
        const std::string insert = "INSERT OR REPLACE INTO Status (name, value, timestamp) VALUES (?, ?, ?)";
        const SqlValues values{std::string("DBUpdate"), inValue, std::to_string(Now() - inAge)};
        ASSERT_EQ(model.GetDatabase()->execute(insert, values, nullptr, nullptr), 0);
    }

    std::string UpdateMarker()
    {
        Database database(mPath);
        return Rows(database, "SELECT value FROM Status WHERE name = 'DBUpdate'").at(0);
    }

    // Drives the database watch until it has taken the end of the update.
    static void WatchUntilTheUpdateEnds(PresetBrowserController& ioController)
    {
        for (int tick = 0; tick < 100000 && ioController.IsUpdateTaskPending(); ++tick)
            ioController.timerCallback(PresetBrowserController::kDatabaseWatchTimer);
        ASSERT_FALSE(ioController.IsUpdateTaskPending());
    }

    PreferencesManager mManager;
    std::vector<std::string> mPlaylistCalls;
};

TEST_F(PresetBrowserControllerTest, AnUpdateRunsUnlessAnotherProgramStartedOneLately)
{
    struct Case
    {
        std::optional<std::string> mMarker;
        uint64_t mAge;
        bool mUpdates;
    };
    const std::vector<Case> cases{
        {std::nullopt, 0, true},   {std::string("1"), 30, false}, {std::string("1"), 600, true},
        {std::string("0"), 30, true}, {std::string("1"), 119, false}, {std::string("1"), 121, true},
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const Case& c = cases[i];
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(mPath + suffix);
        if (c.mMarker)
            SetUpdateMarker(*c.mMarker, c.mAge);
        auto controller = MakeController();
        EXPECT_EQ(controller->IsUpdateTaskPending(), c.mUpdates) << i;
        EXPECT_TRUE(controller->isTimerRunning(PresetBrowserController::kDatabaseWatchTimer)) << i;
        EXPECT_EQ(controller->getTimerInterval(PresetBrowserController::kDatabaseWatchTimer),
                  c.mUpdates ? PresetBrowserController::kWatchWhileUpdatingMs : PresetBrowserController::kWatchMs)
            << i;
        EXPECT_TRUE(controller->IsUpdateCheckArmed()) << i;
        controller.reset();
        // An update ends by lowering the marker; a postponed one leaves this program's.
        EXPECT_EQ(UpdateMarker(), c.mUpdates ? "0" : "1") << i;
    }
}

// A program killed during its update leaves the marker raised: once it is older than
// the update lock, the program that waited updates the database itself.
TEST_F(PresetBrowserControllerTest, AWaitingProgramUpdatesOnceTheMarkerOfADeadUpdateIsStale)
{
    TestSupport::WriteLibraryPreset(mFolder, {"Anvil"});
    for (const bool background : {true, false})
    {
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(mPath + suffix);
        SetUpdateMarker("1", 30);
        auto controller = MakeController(background);
        ASSERT_FALSE(controller->IsUpdateTaskPending()) << background;
        controller->timerCallback(PresetBrowserController::kDatabaseWatchTimer);
        EXPECT_FALSE(controller->IsUpdateTaskPending()) << "the marker is young: " << background;
        EXPECT_TRUE(controller->GetModel().GetResultRows().empty()) << background;

        SetUpdateMarker("1", 200);
        controller->timerCallback(PresetBrowserController::kDatabaseWatchTimer);
        WatchUntilTheUpdateEnds(*controller);
        EXPECT_FALSE(controller->IsUpdateCheckArmed()) << background;
        EXPECT_EQ(UpdateMarker(), "0") << background;
        ASSERT_EQ(controller->GetModel().GetResultRows().size(), 1u) << background;
        EXPECT_EQ(controller->GetModel().GetResultRows()[0].mId.mName, "Anvil");
        EXPECT_TRUE(controller->isTimerRunning(PresetBrowserController::kPlaylistsInitTimer))
            << "the playlists come after the update: " << background;
    }
}

TEST_F(PresetBrowserControllerTest, TheWatchTakesTheEndOfTheUpdateThenSlowsDown)
{
    auto controller = MakeController();
    ASSERT_TRUE(controller->IsUpdateTaskPending());
    WatchUntilTheUpdateEnds(*controller);
    EXPECT_EQ(controller->getTimerInterval(PresetBrowserController::kDatabaseWatchTimer),
              PresetBrowserController::kWatchMs);
    EXPECT_EQ(UpdateMarker(), "0");
}

TEST_F(PresetBrowserControllerTest, WithoutBackgroundTheUpdateEndsBeforeTheConstructorReturns)
{
    auto controller = MakeController(false);
    EXPECT_FALSE(controller->IsUpdateTaskPending());
    EXPECT_EQ(UpdateMarker(), "0");
}

TEST_F(PresetBrowserControllerTest, AFileOfANewerSchemaIsNeverMarkedNorUpdated)
{
    {
        Database database(mPath);
        ASSERT_EQ(database.execute("CREATE TABLE Status (name TEXT PRIMARY KEY, value TEXT, timestamp TEXT); "
                                   "PRAGMA user_version = 99"),
                  0);
    }
    auto controller = MakeController();
    EXPECT_FALSE(controller->IsUpdateTaskPending());
    EXPECT_FALSE(controller->IsUpdateCheckArmed());
    EXPECT_EQ(controller->getTimerInterval(PresetBrowserController::kDatabaseWatchTimer),
              PresetBrowserController::kWatchMs);
    controller.reset();
    Database database(mPath);
    EXPECT_TRUE(Rows(database, "SELECT value FROM Status").empty());
}

// The browser then lists the preset files from a scratch copy and the panel says why,
// naming the file; nothing is made where the database should be.
TEST_F(PresetBrowserControllerTest, AnUnopenableDatabaseLeavesNothingBehindAndIsNamedOnThePanel)
{
    mPath = (mFolder / "no-such-folder" / "db.db3").string();
    std::unique_ptr<PresetBrowserController> controller;
    EXPECT_NO_THROW(controller = MakeController());
    EXPECT_FALSE(std::filesystem::exists(mFolder / "no-such-folder"));
    ASSERT_TRUE(Brevoni::UserNotices::GetInstance()->Has("preset-database"));
    const auto notices = Brevoni::UserNotices::GetInstance()->GetNotices();
    EXPECT_TRUE(std::any_of(notices.begin(), notices.end(), [&](const Brevoni::UserNotices::Notice& inNotice) {
        return inNotice.mDetails.find(mPath) != std::string::npos;
    }));
    ASSERT_NE(controller->GetDatabase(), nullptr);
    EXPECT_NE(controller->GetDatabase()->GetPath(), mPath);
    const std::filesystem::path scratch = std::filesystem::path(controller->GetDatabase()->GetPath()).parent_path();
    controller.reset();
    EXPECT_FALSE(std::filesystem::exists(scratch));
    Brevoni::UserNotices::DestroyInstance();
}

TEST_F(PresetBrowserControllerTest, ColumnKindsComeFromThePreferencesWhenStored)
{
    EXPECT_EQ(std::make_pair(MakeController()->GetColumn1Kind(), MakeController()->GetColumn2Kind()),
              std::make_pair(6, 2));
    mManager.mPreferences = {{PresetBrowserController::kColumn1Preference, 1.0f},
                             {PresetBrowserController::kColumn2Preference, 3.0f}};
    auto controller = MakeController();
    EXPECT_EQ(controller->GetColumn1Kind(), 1);
    EXPECT_EQ(controller->GetColumn2Kind(), 3);
}

TEST_F(PresetBrowserControllerTest, PlaylistsAreLoadedAtTheStartAndSavedAtTheEnd)
{
    auto controller = MakeController();
    controller.reset();
    ASSERT_FALSE(mPlaylistCalls.empty());
    EXPECT_EQ(mPlaylistCalls.front(), "LoadFromFile");
    EXPECT_EQ(mPlaylistCalls.back(), "SaveToFile current");
}

TEST_F(PresetBrowserControllerTest, TheBrowsingStateStartsWithTheQuickCategoriesAndTheOwnInstrument)
{
    auto controller = MakeController();
    std::vector<std::string> labels;
    for (const QuickFilter& filter : controller->GetQuickFilters())
        labels.push_back(filter.mGroupLabel + ":" + filter.mValueLabel + ":" + std::to_string(filter.mCategory));
    EXPECT_THAT(labels, ElementsAre("Clear:All Sounds:0", "Categories:Synths:1", "Categories:Pianos:2",
                                    "Categories:Organs:3", "Categories:Multi:4"));
    EXPECT_EQ(controller->GetOwnInstrumentKey(), 7);
    EXPECT_EQ(controller->GetTags().GetConfig().mConditionValue, "7");
    EXPECT_TRUE(controller->GetPacks().IsExpanded());
    EXPECT_THAT(controller->GetInstrumentList(), ElementsAre("7"));
    EXPECT_EQ(controller->GetNumberOfVariations({"7", "x"}), 2);
}

TEST_F(PresetBrowserControllerTest, PresetsAndBanksAreFoundByTheirExactNames)
{
    auto controller = MakeController(false);
    PresetRows rows = controller->GetPresetRows();
    PresetDataId id;
    id.mName = "Rock'n Roll";
    id.mPack = "50%_Bank";
    id.mInstrumentId = 7;
    const int64_t pack = rows.GetOrAddPack(id.mPack, false);
    rows.InsertPresetRow(id, 0, 7, 0, pack, 1, "/presets/Rock'n Roll", "", 1, "0", false, {}, {}, false);

    EXPECT_EQ(controller->GetPresetFilePath(id), "/presets/Rock'n Roll");
    EXPECT_TRUE(controller->PresetNameExists("Rock'n Roll"));
    EXPECT_FALSE(controller->PresetNameExists("Rock'n Rol_"));
    EXPECT_TRUE(controller->PackNameExists("50%_Bank"));
    EXPECT_FALSE(controller->PackNameExists("5%"));
    id.mIsFactory = true;
    EXPECT_EQ(controller->GetPresetFilePath(id), "");
}
} // namespace
