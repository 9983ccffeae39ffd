// Choosing and loading presets from the browser's results: delayed loading while
// browsing, hardware browsing, the hotswap slot, the result list's and header's
// notifications, favourites and the controller's timers, over a database that the
// update from the preset folders filled from real preset files.
#include "PresetDatabaseTestSupport.h"

#include "common/PreferencesPresetManager.h"
#include "common/RecordingPlaylistController.h"
#include "Preset/PresetData.h"
#include "PresetBrowser/browser/PresetBrowserController.h"

#include <juce_events/juce_events.h>

#include <gmock/gmock.h>

#include <fstream>
#include <iterator>

using namespace Brevoni::JuceBrevoniLib;
using namespace PresetDatabaseTestSupport;
using testing::ElementsAre;
namespace fs = std::filesystem;

namespace
{
// Records every preset the loader hands over.
class LoadingManager : public TestSupport::PreferencesPresetManager
{
public:
    bool Load(PresetData& ioPreset, unsigned inSlot) override
    {
        mLoaded.push_back(ioPreset.mId.mName + (inSlot != 0 ? "@" + std::to_string(inSlot) : ""));
        return true;
    }
    std::vector<std::string> mLoaded;
};

// P0 to P4 are basses, P5 to P9 leads; P7 is a factory preset.
class PresetSelectionTest : public PresetDatabaseTest
{
protected:
    void SetUp() override
    {
        PresetDatabaseTest::SetUp();
        LogAtDebugLevel();
        for (int i = 0; i < 10; ++i)
            mPaths.push_back(WritePreset("P" + std::to_string(i), i < 5 ? "Bass" : "Lead", i == 7));
        mController = MakeController(false);
        SortByName();
    }

    void TearDown() override
    {
        mController.reset();
        PresetDatabaseTest::TearDown();
    }

    std::string WritePreset(const std::string& inName, const std::string& inType, bool inFactory)
    {
        PresetData preset;
        preset.mId.mName = inName;
        preset.mId.mPack = inFactory ? "Factory" : "Mine";
        preset.mId.mIsFactory = inFactory;
        preset.mId.mInstrumentId = 7;
        preset.mId.mType = inType;
        preset.mId.mSoundDesigner = "Ann";
        preset.mParams["Cutoff"] = 0.5f;
        const std::string path = preset.mId.GetPresetPath((mFolder / "Tarsine Synth3").string());
        fs::create_directories(fs::path(path).parent_path());
        EXPECT_TRUE(PresetData::SaveToFileFromFullPath(preset, path));
        return path;
    }

    std::unique_ptr<PresetBrowserController> MakeController(bool inInBackground)
    {
        return std::make_unique<PresetBrowserController>(
            mPath, &mManager, std::vector<std::string>{"Tarsine"}, true, inInBackground,
            std::make_unique<TestSupport::RecordingPlaylistController>());
    }

    void SortByName() { mController->filterPresetList("", false, 2, 1, false, 2, false); }

    std::vector<std::string> ResultNames() const
    {
        std::vector<std::string> names;
        for (const PresetResultRow& row : mController->GetModel().GetResultRows())
            names.push_back(row.mId.mName);
        return names;
    }

    size_t Refilters() const { return CountLines("[Filter Query] "); }

    // Only the basses remain: rows 0 to 4.
    void KeepBasses()
    {
        mController->GetTypes().SetSelection({"Bass"}, true);
        ASSERT_THAT(ResultNames(), ElementsAre("P0", "P1", "P2", "P3", "P4"));
    }

    // The browsed row, as the hardware or the toolbar leave it.
    PresetBrowserController& Select(int32_t inRow)
    {
        mController->GetModel().SetHighlightedRow(inRow);
        return *mController;
    }

    std::string FavouriteColumn(const std::string& inName)
    {
        const std::vector<std::string> rows =
            Rows(*mController->GetDatabase(), "SELECT favorite FROM Preset_Id WHERE name = ?", {inName});
        return rows.empty() ? "none" : rows.front();
    }

    static void PumpUntil(const std::function<bool()>& inDone)
    {
        for (int i = 0; i < 100 && !inDone(); ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    }

    LoadingManager mManager;
    std::vector<std::string> mPaths;
    std::unique_ptr<PresetBrowserController> mController;
};

// Without a current preset the first step lands on the first row.
TEST_F(PresetSelectionTest, AFastSeriesOfStepsLoadsOnlyTheRowItEndsOnAfterTheDelay)
{
    for (int i = 0; i < 5; ++i)
        mController->SelectPresetWithDelay(1, false);
    EXPECT_TRUE(mManager.mLoaded.empty()) << "nothing loads while the steps go on";
    EXPECT_EQ(mController->getTimerInterval(PresetBrowserController::kDelayedLoadTimer), 1000);
    EXPECT_EQ(mController->GetModel().GetHighlightedRow(), 4);

    PumpUntil([&] { return !mManager.mLoaded.empty(); });
    EXPECT_THAT(mManager.mLoaded, ElementsAre("P4"));
    EXPECT_EQ(mController->GetModel().GetCurrentRow(), 4);
    EXPECT_EQ(mController->GetModel().GetHighlightedRow(), -1);
    EXPECT_FALSE(mController->isTimerRunning(PresetBrowserController::kDelayedLoadTimer));
}

TEST_F(PresetSelectionTest, BrowsingTheResultsWrapsAroundInBothDirections)
{
    KeepBasses();
    struct Case
    {
        int32_t mStart;
        int32_t mStep;
        std::string mExpected;
    };
    const std::vector<Case> cases{{4, 1, "P0"}, {0, -1, "P4"}, {0, -12, "P3"}, {2, 0, "P2"}, {1, 7, "P3"}};
    for (const Case& c : cases)
    {
        const auto [instrument, name] = Select(c.mStart).BrowseResults(c.mStep);
        EXPECT_EQ(name, c.mExpected) << c.mStart << " by " << c.mStep;
        EXPECT_EQ(instrument, "Tarsine");
        EXPECT_EQ(mController->GetModel().GetResultRows()[static_cast<size_t>(mController->GetModel().GetHighlightedRow())]
                      .mId.mName,
                  c.mExpected);
    }
    EXPECT_TRUE(mManager.mLoaded.empty()) << "browsing alone loads nothing";
}

// A lead loaded, then only the basses kept: either step starts at the filter's first
// preset, none is skipped.
TEST_F(PresetSelectionTest, AStepAfterAFilterLeftTheCurrentPresetOutLandsOnTheFiltersFirstRow)
{
    ASSERT_TRUE(mController->LoadPresetFromResultList(7));
    KeepBasses();
    for (const int32_t step : {1, -1})
    {
        const auto [instrument, name] = Select(-1).BrowseResults(step);
        EXPECT_EQ(name, "P0") << "by " << step;
    }
}

TEST_F(PresetSelectionTest, PartLoadingSuspendsTheMultiCategoryAndRefiltersOnlyBetweenSingleAndPart)
{
    mController->SetFilterMode(4);
    mController->SetHotswapSlot(2);
    EXPECT_EQ(mController->GetCategoryFilter(), 0);
    EXPECT_EQ(mController->GetHotswapSlot(), 2);

    size_t before = Refilters();
    mController->SetHotswapSlot(0);
    EXPECT_EQ(mController->GetCategoryFilter(), 4) << "the suspended category comes back";
    EXPECT_EQ(Refilters(), before + 1);

    mController->SetHotswapSlot(1);
    before = Refilters();
    mController->SetHotswapSlot(2);
    EXPECT_EQ(Refilters(), before) << "from one part to the other the results stay";
    EXPECT_EQ(mController->GetHotswapSlot(), 2);

    mController->SetLiveMode(true);
    EXPECT_EQ(mController->GetHotswapSlot(), 0) << "the stage view starts without part loading";
    mLog.clear();
    mController->SetHotswapSlot(1);
    EXPECT_EQ(mController->GetHotswapSlot(), 0);
    EXPECT_TRUE(mLog.empty()) << mLog.front();

    mController->SetFilterMode(5);
    EXPECT_EQ(mController->GetCategoryFilter(), 4) << "no such category";
}

TEST_F(PresetSelectionTest, AColumnMenuChoiceGoesToItsColumnsSortSlotAndIsRemembered)
{
    struct Case
    {
        int32_t mColumn1;
        int32_t mColumn2;
        uint64_t mHeaderColumn;
        uint64_t mItem;
        int32_t mExpected1;
        int32_t mExpected2;
        const char* mPreference;
        float mStored;
    };
    const std::vector<Case> cases{
        {1, 2, 1, 1, 1, 3, PresetBrowserController::kColumn2Preference, 3.0f},
        {2, 1, 1, 1, 3, 1, PresetBrowserController::kColumn2Preference, 3.0f},
        {1, 2, 0, 0, 6, 2, PresetBrowserController::kColumn1Preference, 6.0f},
        {5, 6, 0, 1, 5, 1, PresetBrowserController::kColumn1Preference, 1.0f},
        {1, 2, 0, 2, 1, 0, PresetBrowserController::kColumn2Preference, 0.0f},
    };
    for (const Case& c : cases)
    {
        mController->filterPresetList("", false, 2, c.mColumn1, false, c.mColumn2, false);
        mController->OnColumnOptionChosen(c.mHeaderColumn, c.mItem);
        EXPECT_EQ(mController->GetColumn1Kind(), c.mExpected1) << c.mHeaderColumn << "/" << c.mItem;
        EXPECT_EQ(mController->GetColumn2Kind(), c.mExpected2) << c.mHeaderColumn << "/" << c.mItem;
        EXPECT_EQ(mManager.mPreferences[c.mPreference], c.mStored);
    }
}

TEST_F(PresetSelectionTest, ASortClickMakesTheClickedColumnThePrimarySort)
{
    mController->filterPresetList("", false, 2, 5, true, 1, false);
    mController->OnSortRequested(0, 1, true);
    EXPECT_EQ(mController->GetColumn1Kind(), 1);
    EXPECT_FALSE(mController->IsColumn1Descending());
    EXPECT_EQ(mController->GetColumn2Kind(), 5);
    EXPECT_TRUE(mController->IsColumn2Descending()) << "the bank keeps its direction";
    EXPECT_THAT(ResultNames(), ElementsAre("P0", "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9"));

    mController->OnSortRequested(1, 0, false);
    EXPECT_EQ(mController->GetColumn1Kind(), 2);
    EXPECT_EQ(mController->GetColumn2Kind(), 1);
    EXPECT_TRUE(mController->IsColumn1Descending());
    EXPECT_EQ(ResultNames().front(), "P9") << "leads before basses, descending";
}

TEST_F(PresetSelectionTest, AFavouriteClickWritesTheColumnAndTheFileButNeverAFactoryFile)
{
    SBrowserRow marked;
    marked.mFavourite = 1;
    mController->OnFavouriteToggled(2, marked);
    EXPECT_EQ(FavouriteColumn("P2"), "1");
    PresetDataId id;
    ASSERT_TRUE(PresetData::ReadPresetIdFromFile(mPaths[2], id));
    EXPECT_TRUE(id.mIsFavorite);

    const auto bytes = [](const std::string& inPath)
    {
        std::ifstream stream(inPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(stream), {});
    };
    const std::string factoryBefore = bytes(mPaths[7]);
    mController->OnFavouriteToggled(7, marked);
    EXPECT_EQ(FavouriteColumn("P7"), "1");
    EXPECT_EQ(bytes(mPaths[7]), factoryBefore);
    PresetDataId factoryId;
    ASSERT_TRUE(PresetData::ReadFactoryEditInfo(mPaths[7], factoryId));
    EXPECT_TRUE(factoryId.mIsFavorite) << "the mark lives in the side file";

    marked.mFavourite = 0;
    mController->SetShuffleResults(true);
    const size_t before = Refilters();
    mController->OnFavouriteToggled(2, marked);
    EXPECT_EQ(FavouriteColumn("P2"), "0");
    EXPECT_EQ(Refilters(), before) << "shuffled rows keep their order";

    mController->OnFavouriteToggled(99, marked);
    EXPECT_EQ(Refilters(), before);
}

TEST_F(PresetSelectionTest, WithFavouritesFirstAFavouriteClickMovesThePresetUpEvenInShuffledResults)
{
    mController->OnFavouritesFilterToggled(true);
    EXPECT_TRUE(mController->IsFavoritesFirst());
    mController->SetShuffleResults(true);
    SBrowserRow marked;
    marked.mFavourite = 1;
    mController->OnFavouriteToggled(6, marked);
    EXPECT_EQ(ResultNames().front(), "P6");
    EXPECT_EQ(ResultNames().size(), 10u);
}

TEST_F(PresetSelectionTest, AnUnreadablePresetKeepsItsFavouriteColumnAndIsLogged)
{
    const int64_t key = mController->GetModel().GetResultRows()[3].mKey;
    std::ofstream(mPaths[3], std::ios::trunc) << "not a preset";
    mController->SetFavorites({key}, true);
    EXPECT_EQ(FavouriteColumn("P3"), "1");
    ASSERT_EQ(CountLines("[PresetBrowserController::SetFavorite] Cannot read preset "), 1u);
    EXPECT_EQ(CountLines("Cannot read preset " + fs::path(mPaths[3]).parent_path().string()), 1u);
}

TEST_F(PresetSelectionTest, TheDelayedLoadTakesTheBrowsedRowOrElseTheCurrentOne)
{
    ASSERT_TRUE(mController->LoadPresetFromResultList(5));
    mManager.mLoaded.clear();

    Select(-1).timerCallback(PresetBrowserController::kDelayedLoadTimer);
    EXPECT_THAT(mManager.mLoaded, ElementsAre("P5"));

    mManager.mLoaded.clear();
    Select(10).timerCallback(PresetBrowserController::kDelayedLoadTimer);
    EXPECT_TRUE(mManager.mLoaded.empty()) << "a selection past the results loads nothing";
    EXPECT_EQ(mController->GetModel().GetHighlightedRow(), -1);

    Select(3).timerCallback(PresetBrowserController::kDelayedLoadTimer);
    EXPECT_THAT(mManager.mLoaded, ElementsAre("P3"));
    EXPECT_EQ(mController->GetModel().GetCurrentRow(), 3);
}

TEST_F(PresetSelectionTest, ARowIsLoadedAndMadeCurrentOnlyWhenItsFileIsAccepted)
{
    ASSERT_TRUE(mController->LoadPresetFromResultList(1));
    for (const int32_t row : {-1, 10})
        EXPECT_FALSE(mController->LoadPresetFromResultList(row)) << row;
    fs::remove(mPaths[4]);
    EXPECT_FALSE(mController->LoadPresetFromResultList(4));
    EXPECT_THAT(mManager.mLoaded, ElementsAre("P1"));
    EXPECT_EQ(mController->GetModel().GetCurrentRow(), 1);
    EXPECT_EQ(mController->GetModel().GetCurrentPreset().mName, "P1");

    mController->OnRowClicked(6, true);
    EXPECT_THAT(mManager.mLoaded, ElementsAre("P1", "P6"));
}

TEST_F(PresetSelectionTest, AFilePathIsLoadedAsGivenOrUnderThePresetsFolder)
{
    const std::string relative = fs::relative(mPaths[8], mFolder).string();
    ASSERT_TRUE(mController->LoadPresetFromFile(0, relative, true));
    EXPECT_THAT(mManager.mLoaded, ElementsAre("P8"));

    ASSERT_TRUE(mController->LoadPresetFromFile(2, mPaths[9], true));
    EXPECT_THAT(mManager.mLoaded, ElementsAre("P8", "P9@2"));

    EXPECT_FALSE(mController->LoadPresetFromFile(0, "", true));
    mController->LoadPresetFromFile(0, "../" + fs::path(mFolder).filename().string() + "/" + relative, true);
    EXPECT_EQ(mManager.mLoaded.size(), 2u) << "nothing is looked for outside the presets folder";

    mManager.SetInfoPanelChanged(true);
    EXPECT_FALSE(mController->LoadPresetFromFile(0, mPaths[1], true));
    EXPECT_EQ(CountLines("Do not load the preset when we changed its info through the info panel"), 1u);
    EXPECT_EQ(mManager.mLoaded.size(), 2u);
    EXPECT_TRUE(mController->LoadPresetFromResultList(1)) << "row loads are not affected";
}

TEST_F(PresetSelectionTest, ACategoryButtonResetsTheBrowserAndLoadsTheFirstPresetOfItsSelection)
{
    mController->SetSearchTexts("P", "Cutoff>0.1");
    mController->filterPresetList("P", false, 2, 1, true, 3, true);
    mController->GetPacks().SetSelection({"Mine"}, false);

    ASSERT_TRUE(mController->SelectQuickCategory(5));
    EXPECT_TRUE(mController->GetSearchText().empty());
    EXPECT_TRUE(mController->GetSoundDesignFilterText().empty());
    EXPECT_EQ(mController->GetColumn1Kind(), 6);
    EXPECT_EQ(mController->GetColumn2Kind(), 2);
    EXPECT_FALSE(mController->IsColumn1Descending());
    EXPECT_TRUE(mController->GetPacks().GetSelection().empty());
    EXPECT_THAT(mController->GetTypes().GetSelection(), ElementsAre("Bass"));
    EXPECT_EQ(mController->GetCategoryFilter(), 1);
    const std::vector<std::string> names = ResultNames();
    ASSERT_EQ(names.size(), 5u);
    EXPECT_THAT(mManager.mLoaded, ElementsAre(names.front()));
}

TEST_F(PresetSelectionTest, ReleasedButtonsAreOnlyRecorded)
{
    mController->PreviousPreset(false, true);
    mController->NextPreset(false, true);
    EXPECT_FALSE(mController->isTimerRunning(PresetBrowserController::kDelayedLoadTimer));
    EXPECT_EQ(mController->GetModel().GetHighlightedRow(), -1);

    // No preset is current yet: the first step lands on the first row.
    mController->NextPreset(true, true);
    EXPECT_TRUE(mController->IsNextHeld());
    EXPECT_EQ(mController->GetModel().GetHighlightedRow(), 0);
    EXPECT_EQ(mController->getTimerInterval(PresetBrowserController::kDelayedLoadTimer), 100);

    for (const int32_t kind : {0, 1, 2, 3})
    {
        mController->SetHardwareButtonState(kind, true);
        EXPECT_EQ(mController->IsButtonHeld(kind), kind < 3) << kind;
    }
}

TEST_F(PresetSelectionTest, TheWatchRefreshesOnceWhenTheUpdateEndsThenEveryFiveSeconds)
{
    mController.reset();
    mController = MakeController(true);
    ASSERT_TRUE(mController->IsUpdateTaskPending());
    const size_t before = Refilters();
    for (int i = 0; i < 400 && mController->IsUpdateTaskPending(); ++i)
        mController->timerCallback(PresetBrowserController::kDatabaseWatchTimer);
    ASSERT_FALSE(mController->IsUpdateTaskPending());
    EXPECT_EQ(Refilters(), before + 1);
    EXPECT_EQ(mController->getTimerInterval(PresetBrowserController::kDatabaseWatchTimer), 5000);
    EXPECT_EQ(ResultNames().size(), 10u);
    // Nothing changed since: the list is not rebuilt under the next clicks.
    for (int tick = 0; tick < 3; ++tick)
        mController->timerCallback(PresetBrowserController::kDatabaseWatchTimer);
    EXPECT_EQ(Refilters(), before + 1);
}

TEST_F(PresetSelectionTest, AnotherProgramRaisingTheCounterRefreshesTheFilterListsOnTheNextTick)
{
    // The update's own changes and its end are taken first.
    for (size_t before = 0, i = 0; i < 5 && before != Refilters(); ++i)
    {
        before = Refilters();
        mController->timerCallback(PresetBrowserController::kDatabaseWatchTimer);
    }
    ASSERT_FALSE(mController->IsUpdateCheckArmed());
    {
        Database other(mPath);
        ASSERT_EQ(other.execute("INSERT INTO Types (name) VALUES ('Organ'); UPDATE Preset_Id SET type = (SELECT "
                                "key_id FROM Types WHERE name = 'Organ') WHERE name = 'P9'"),
                  0);
    }
    mController->timerCallback(PresetBrowserController::kDatabaseWatchTimer);
    EXPECT_THAT(mController->GetTypes().GetValues(), ElementsAre("Bass", "Lead")) << "nothing told of a change";

    {
        Database other(mPath);
        ASSERT_EQ(other.execute("INSERT OR REPLACE INTO Status (name, value, timestamp) VALUES ('UpdateCounter', "
                                "'8', 0)"),
                  0);
    }
    const size_t before = Refilters();
    mController->timerCallback(PresetBrowserController::kDatabaseWatchTimer);
    EXPECT_THAT(mController->GetTypes().GetValues(), ElementsAre("Bass", "Lead", "Organ"));
    EXPECT_EQ(Refilters(), before) << "the counter alone leaves the results";
}

TEST_F(PresetSelectionTest, FindResultRowComparesBankAndNameAndPrefersTheHint)
{
    PresetDataId id;
    id.mName = "P7";
    id.mPack = "Factory";
    EXPECT_EQ(mController->FindResultRow(id, 3), 7);
    EXPECT_EQ(mController->FindResultRow(id, 7), 7);
    id.mPack = "Mine";
    EXPECT_EQ(mController->FindResultRow(id, 7), -1) << "same name in another bank";

    mController->SelectRowAtOrAfter(8);
    EXPECT_EQ(mController->GetModel().GetCurrentRow(), 8);
    mController->SelectRowAtOrBefore(2);
    EXPECT_EQ(mController->GetModel().GetCurrentRow(), 2);
    mController->SelectRowAtOrBefore(10);
    mController->SelectRowAtOrAfter(-1);
    EXPECT_EQ(mController->GetModel().GetCurrentRow(), 2);
}
TEST_F(PresetSelectionTest, HardwareHeadersAreCutBetweenCharactersAndNameThePart)
{
    const std::string eighteen = "Eighteen Chars Abc";
    ASSERT_EQ(eighteen.size(), 18u);
    EXPECT_EQ(mController->GetHardwareHeader(eighteen), "Eighteen Chars ");
    EXPECT_EQ(mController->GetHardwareHeader(""), "Preset");
    // Seventeen two-byte letters: the cut falls after the fifteenth letter.
    const std::string accented = "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                                 "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9";
    EXPECT_EQ(mController->GetHardwareHeader(accented), accented.substr(0, 30));

    mController->SetHotswapSlot(2);
    EXPECT_EQ(mController->GetHardwareHeader(""), "Part2 Preset");
    EXPECT_EQ(mController->GetHardwareHeader(eighteen), "Part2 Eighteen ");
}

TEST_F(PresetSelectionTest, FilterBrowsingStopsAtBothEndsAndActivatingATypeReplacesTheSelectedOne)
{
    const BrowseInfo first = mController->StepBrowseEntry(-100);
    EXPECT_EQ(first.mGroup, "Clear");
    EXPECT_EQ(first.mValue, "All Sounds");
    const BrowseInfo last = mController->StepBrowseEntry(100);
    EXPECT_EQ(last.mGroup, "Banks");
    EXPECT_EQ(mController->StepBrowseEntry(1).mValue, last.mValue);

    mController->GetTypes().SetSelection({"Lead"}, true);
    mController->StepBrowseEntry(-100);
    BrowseInfo info;
    for (int i = 0; i < 20 && !(info.mGroup == "Types" && info.mValue == "Bass"); ++i)
        info = mController->StepBrowseEntry(1);
    ASSERT_EQ(info.mValue, "Bass");
    EXPECT_FALSE(mController->ActivateBrowseEntry(false).mSelected) << "without confirmation nothing changes";
    EXPECT_THAT(mController->GetTypes().GetSelection(), ElementsAre("Lead"));

    EXPECT_TRUE(mController->ActivateBrowseEntry(true).mSelected);
    EXPECT_THAT(mController->GetTypes().GetSelection(), ElementsAre("Bass"));
    EXPECT_THAT(ResultNames(), ElementsAre("P0", "P1", "P2", "P3", "P4"));
    EXPECT_EQ(mController->GetHardwareDisplayText(), "Types:\n*Bass");
}

TEST_F(PresetSelectionTest, TheDisplayNamesTheLoadedPresetAndTheSlotButtonsOfASinglePreset)
{
    std::string text = "unchanged";
    EXPECT_TRUE(mController->SelectSlotFromHardware(1, text));
    EXPECT_EQ(text, "Preset:\nBrowse to load") << "nothing loaded yet";

    PresetData loaded;
    loaded.mId.mName = "P3";
    loaded.mId.mInstrumentId = 7;
    mManager.SetCurrentPreset(loaded, 0);
    EXPECT_TRUE(mController->SelectSlotFromHardware(1, text));
    EXPECT_EQ(text, "Tarsine:\n*P3");
    EXPECT_EQ(mController->GetHotswapSlot(), 0) << "a single preset's first part is the preset";
    text = "unchanged";
    EXPECT_FALSE(mController->SelectSlotFromHardware(0, text));
    EXPECT_EQ(text, "unchanged");

    EXPECT_EQ(mController->GetHardwareStepText("Tarsine", "P3"), "Tarsine:\n*P3");
    EXPECT_EQ(mController->GetHardwareStepText("Tarsine", "P4"), "Tarsine:\n P4");

    ASSERT_TRUE(mController->LoadPresetFromResultList(3));
    const auto [instrument, name] = mController->EnterPresetBrowsing();
    EXPECT_FALSE(mController->IsBrowsingFilters());
    EXPECT_EQ(name, "P3") << "browsing starts on the current preset";
    EXPECT_EQ(mController->GetHardwareDisplayText(), "");
}

TEST(BrowseInfoText, TheGroupTakesAColonOnlyWhenShortAndTheValueLeavesRoomForTheMark)
{
    struct Case
    {
        BrowseInfo mInfo;
        std::string mExpected;
    };
    const std::vector<Case> cases{
        {{"Types", "Bass", true}, "Types:\n*Bass"},
        {{"Characteristics", "Warm", false}, "Characteristics\n Warm"},
        {{"Sound Designers!", "Ann", false}, "Sound Designers!\n Ann"},
        {{"A Very Long Group Name", "", false}, "A Very Long Grou\n "},
        {{"Banks", "0123456789abcdefXYZ", true}, "Banks:\n*0123456789abcde"},
        {{"Banks", "0123456789abcdefXYZ", false}, "Banks:\n 0123456789abcdef"},
        {{"Banks", "\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac"
                   "\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac",
          true},
         "Banks:\n*" + std::string("\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac"
                                   "\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.mInfo.ToDisplayText(), c.mExpected) << c.mInfo.mGroup << "/" << c.mInfo.mValue;
}
} // namespace
