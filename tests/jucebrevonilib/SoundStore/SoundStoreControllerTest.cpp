#include "SoundStoreTestSupport.h"

#include <gmock/gmock.h>

using namespace SoundStoreTesting;
using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
class SoundStoreControllerTest : public SoundStoreFixture
{
protected:
    // Packs 101 to 108 of this instrument and 109 of another one.
    void AddNinePacks()
    {
        for (int id = 101; id <= 108; ++id)
            mStore->AddPackRecord(Pack(id, "Pack " + std::to_string(id)));
        ASSERT_EQ(mStore->GetDatabase()->execute(
                      "INSERT INTO Purchasable_Packs (product_id, instrument_id, name, buy_url, baseline, description) "
                      "VALUES (109, 8, 'Pack 109', '', '', '')"),
                  0);
    }

    // The current preset, as the user left it before opening the store.
    void SetSoundInUse(const std::string& inName, const std::string& inPack, bool inModified, float inCutoff)
    {
        mManager->Current().mId.mName = inName;
        mManager->Current().mId.mPack = inPack;
        mManager->Current().mId.mInstrumentId = kInstrument;
        mManager->Current().mId.mVersion = "3.4.1.2810";
        mManager->mWrapper->mParams.at(1).mValue = inCutoff;
        mManager->SetCurrentPresetModified(inModified);
    }

    void CloseAndFireTimer()
    {
        mStore->SetStoreOpened(false);
        ASSERT_TRUE(mStore->isTimerRunning(SoundStoreController::kStoreClosedTimer));
        EXPECT_EQ(mStore->getTimerInterval(SoundStoreController::kStoreClosedTimer),
                  SoundStoreController::kStoreClosedDelayMs);
        mStore->timerCallback(SoundStoreController::kStoreClosedTimer);
    }

    // A preview: another preset loaded into slot 0 from its file.
    void Preview(const std::string& inName)
    {
        const std::string path = WritePackPreset(mFolder / "previews", "Previews", 1, inName);
        ASSERT_TRUE(mStore->LoadPresetFromFile(0, path, true));
        ASSERT_EQ(mManager->GetCurrentPreset().mId.mName, inName);
    }
};

TEST_F(SoundStoreControllerTest, ListsSplitTheNewestPacksFromTheOthersAndOpeningCountsEveryInstrument)
{
    MakeStore();
    AddNinePacks();
    mStore->SetStoreOpened(true);

    EXPECT_THAT(mStore->GetLatestPacks().GetValues(), ElementsAre("Pack 108", "Pack 107", "Pack 106", "Pack 105",
                                                                  "Pack 104"));
    EXPECT_THAT(mStore->GetAllPacks().GetValues(), ElementsAre("Pack 103", "Pack 102", "Pack 101"));
    EXPECT_EQ(mStore->GetLibraryPacks().GetValues().size(), 8u);
    EXPECT_THAT(mView.mGrids[SoundStoreController::kAllListName].mNames,
                ElementsAre("Pack 103", "Pack 102", "Pack 101"));
    EXPECT_EQ(mManager->mPreferences.at(SoundStoreController::kPacksViewedPreference), 9.0f);
    EXPECT_TRUE(mView.Emitted("ShowHomePage"));
    EXPECT_TRUE(mView.Emitted("ShowLatest=1"));
    EXPECT_TRUE(mView.Emitted("StoreInitializing=0"));
    EXPECT_FALSE(mView.Emitted("StoreInitializing=1"));

    // A pack chosen among the browser's search results opens its page.
    mStore->SelectSearchResult("Pack 102");
    EXPECT_THAT(mStore->GetAllPacks().GetSelection(), ElementsAre("Pack 102"));
    EXPECT_EQ(mStore->GetCurrentPack().mProductId, 102);
    EXPECT_EQ(mStore->GetPackPageState(), SoundStoreController::kPageSelected);
    EXPECT_TRUE(mView.Emitted("OpenPackPage"));
}

TEST_F(SoundStoreControllerTest, AnEmptyCatalogueOpensInitializing)
{
    MakeStore();
    mStore->SetStoreOpened(true);
    EXPECT_TRUE(mView.Emitted("StoreInitializing=1"));
    EXPECT_EQ(mManager->mPreferences.at(SoundStoreController::kPacksViewedPreference), 0.0f);
    EXPECT_TRUE(mView.Emitted("ShowLatest=0"));
}

TEST_F(SoundStoreControllerTest, SearchFindsPacksByBaselineIgnoringCaseAndSpacesAndQuotesStayValues)
{
    MakeStore();
    AddNinePacks();
    mStore->AddPackRecord(Pack(110, "Night", "Warm DarkPad"));
    mStore->SetStoreOpened(true);
    mView.mSignals.clear();

    mStore->SetSearchText("dark pad");
    mStore->RefreshPackLists();
    EXPECT_THAT(mStore->GetAllPacks().GetValues(), ElementsAre("Night"));
    EXPECT_TRUE(mView.Emitted("ShowLatest=0"));
    EXPECT_TRUE(mView.Emitted("Collection=11"));
    SqlFragment rank;
    SqlFragment condition;
    SoundStoreController::BuildPackSearchRank("dark pad", "pp", rank, condition);
    SqlFragment query{"SELECT pp.name", {}};
    query.Append(rank);
    query.mSql += " FROM Purchasable_Packs pp WHERE";
    query.Append(condition);
    EXPECT_THAT(PresetDatabaseTestSupport::Rows(*mStore->GetDatabase(), query.mSql, query.mValues),
                ElementsAre("Night|2"));

    for (const char* text : {"o'clock", "100%", "'; DROP TABLE Purchasable_Packs; --"})
    {
        mStore->SetSearchText(text);
        EXPECT_NO_THROW(mStore->RefreshPackLists()) << text;
        EXPECT_THAT(mStore->GetAllPacks().GetValues(), IsEmpty()) << text;
    }
    EXPECT_EQ(Query("SELECT COUNT(*) FROM Purchasable_Packs").at(0), "10");
}

TEST_F(SoundStoreControllerTest, ClosingRestoresTheSoundSavedAtOpeningWithItsModifiedFlag)
{
    MakeStore();
    SetSoundInUse("Mine Pad", "Mine", true, 0.125f);
    mStore->SetStoreOpened(true);
    const std::string saved = mStore->GetSavedPresetPath();
    ASSERT_TRUE(fs::exists(saved));

    Preview("Loud Lead");
    EXPECT_FALSE(mManager->IsCurrentPresetModified());
    CloseAndFireTimer();

    EXPECT_EQ(mManager->GetCurrentPreset().mId.mName, "Mine Pad");
    EXPECT_EQ(mManager->mWrapper->mParams.at(1).mValue, 0.125f);
    EXPECT_TRUE(mManager->IsCurrentPresetModified());
    EXPECT_FALSE(fs::exists(saved));
    EXPECT_THAT(mStore->GetSavedPresetPath(), IsEmpty());
    EXPECT_FALSE(mStore->IsStoreOpened());
    EXPECT_EQ(mView.mSearchBarClears, 1);
}

TEST_F(SoundStoreControllerTest, ReopeningBeforeTheRestoreKeepsTheFirstSavedSound)
{
    MakeStore();
    SetSoundInUse("Mine Pad", "Mine", false, 0.125f);
    mStore->SetStoreOpened(true);
    const std::string saved = mStore->GetSavedPresetPath();
    Preview("Loud Lead");
    mStore->SetStoreOpened(false);
    mStore->SetStoreOpened(true);
    EXPECT_FALSE(mStore->isTimerRunning(SoundStoreController::kStoreClosedTimer));
    EXPECT_EQ(mStore->GetSavedPresetPath(), saved);

    Preview("Soft Keys");
    CloseAndFireTimer();
    EXPECT_EQ(mManager->GetCurrentPreset().mId.mName, "Mine Pad");
    EXPECT_EQ(mManager->mWrapper->mParams.at(1).mValue, 0.125f);
    EXPECT_FALSE(mManager->IsCurrentPresetModified());
    EXPECT_FALSE(fs::exists(saved));
    EXPECT_FALSE(fs::exists(fs::path(saved).parent_path() / "Loud Lead"));
}

TEST_F(SoundStoreControllerTest, ASoundWithoutNameOrPackIsNeitherRestoredNorRemoved)
{
    MakeStore();
    const fs::path other = mDataRoot->GetPath() / "Brevoni" / "Presets" / "tmp" / "Other";
    WriteFile(other, "another temporary preset");
    SetSoundInUse("", "", false, 0.125f);
    mStore->SetStoreOpened(true);
    EXPECT_THAT(mStore->GetSavedPresetPath(), IsEmpty());
    Preview("Loud Lead");
    CloseAndFireTimer();
    EXPECT_EQ(mManager->GetCurrentPreset().mId.mName, "Loud Lead");
    EXPECT_EQ(ReadFile(other), "another temporary preset");
}

class StorePreviewTest : public SoundStoreControllerTest
{
protected:
    void SetUp() override
    {
        SoundStoreControllerTest::SetUp();
        MakeStore();
        mStore->SetStoreOpened(true);
        mView.mPage = IStoreView::kOtherPage;
        for (const char* name : {"One", "Two", "Three", "Four"})
        {
            StoreResultListRow row;
            row.mName = name;
            row.mFilePath = WritePackPreset(mFolder / "previews", "Previews", 1, name);
            row.mAllowed = std::string(name) != "Four";
            mView.mRows.push_back(row);
        }
    }

    size_t Loads() const
    {
        const std::vector<std::string>& hooks = mManager->mWrapper->mHooks;
        return static_cast<size_t>(std::count(hooks.begin(), hooks.end(), "load"));
    }
};

TEST_F(StorePreviewTest, QuickPressesLoadOnlyTheRowReachedWhenTheDelayEnds)
{
    for (int press = 0; press < 3; ++press)
        mStore->NextPreset(true, true);
    EXPECT_EQ(mView.mActiveRow, 2);
    EXPECT_THAT(mView.mCommentRows, ElementsAre(0, 1, 2));
    EXPECT_EQ(Loads(), 0u);
    ASSERT_TRUE(mStore->isTimerRunning(SoundStoreController::kPreviewTimer));
    EXPECT_EQ(mStore->getTimerInterval(SoundStoreController::kPreviewTimer), SoundStoreController::kPreviewDelayMs);

    mStore->timerCallback(SoundStoreController::kPreviewTimer);
    EXPECT_FALSE(mStore->isTimerRunning(SoundStoreController::kPreviewTimer));
    EXPECT_EQ(Loads(), 1u);
    EXPECT_EQ(mManager->GetCurrentPreset().mId.mName, "Three");
    EXPECT_EQ(mView.mSelectedRow, 2);
}

TEST_F(StorePreviewTest, EdgesOfTheListAndPagesStopTheSteps)
{
    mView.mActiveRow = 0;
    mStore->PreviousPreset(true, true);
    EXPECT_FALSE(mStore->isTimerRunning(SoundStoreController::kPreviewTimer));

    mView.mActiveRow = 3;
    mStore->NextPreset(true, true);
    EXPECT_FALSE(mStore->isTimerRunning(SoundStoreController::kPreviewTimer));

    // A row that is not allowed is stepped on but never loaded.
    mStore->timerCallback(SoundStoreController::kPreviewTimer);
    EXPECT_EQ(Loads(), 0u);

    mView.mPage = IStoreView::kHomePage;
    mView.mActiveRow = 1;
    mStore->NextPreset(true, true);
    EXPECT_EQ(mView.mActiveRow, 1);
    mStore->PreviousPreset(true, true);
    EXPECT_EQ(mView.mActiveRow, 0);
    EXPECT_TRUE(mStore->isTimerRunning(SoundStoreController::kPreviewTimer));
}

TEST_F(SoundStoreControllerTest, ThePresetListFollowsTheSelectedPacksAndItsSort)
{
    MakeStore();
    mStore->AddPackRecord(Pack(201, "Alpha"));
    mStore->AddPackRecord(Pack(202, "Beta"));
    for (const auto& [name, designer] : std::vector<std::pair<std::string, std::string>>{{"A1", "Ann"}, {"A2", "Bob"}})
        WritePackPreset(mFolder, "Alpha", 201, name, designer);
    WritePackPreset(mFolder, "Beta", 202, "B1", "Cid");
    WritePackPreset(mFolder, "Other", 0, "O1", "Dan");
    std::ofstream(mFolder / "Alpha.json") << "{}";
    std::ofstream(mFolder / "Beta.json") << "{}";
    DestroyStore();
    MakeStore();
    mStore->SetStoreOpened(true);

    const auto names = [this]
    {
        std::vector<std::string> out;
        for (const StoreResultListRow& row : mView.mRows)
            out.push_back(row.mName + "/" + row.mDesigner + "/" + row.mPack + (row.mAllowed ? "" : "!"));
        return out;
    };
    EXPECT_THAT(names(), IsEmpty());
    SelectPack("Alpha");
    EXPECT_THAT(names(), ElementsAre("A1/Ann/Alpha", "A2/Bob/Alpha"));
    EXPECT_TRUE(mView.Emitted("OpenPackPage"));
    mStore->SetSort(1, false);
    EXPECT_THAT(names(), ElementsAre("A2/Bob/Alpha", "A1/Ann/Alpha"));
    mStore->GetLibraryPacks().SetSelection({"Alpha", "Beta"}, true);
    EXPECT_THAT(names(), ElementsAre("B1/Cid/Beta", "A2/Bob/Alpha", "A1/Ann/Alpha"));
    mStore->GetLibraryPacks().ClearSelection(true);
    EXPECT_THAT(names(), IsEmpty());
    EXPECT_EQ(mStore->GetPackPageState(), SoundStoreController::kPageNoPack);
}
// 50 rows of 20 pixels seen 100 pixels at a time, the fifth row showing last.
struct ScrolledRows
{
    ScrolledRows()
    {
        mViewport.setSize(200, 100);
        mContent.setSize(180, 1000);
        mRow.setBounds(0, 80, 180, 20);
        mContent.addAndMakeVisible(mRow);
        mViewport.setViewedComponent(&mContent, false);
    }

    juce::Viewport mViewport;
    juce::Component mContent;
    juce::Component mRow;
};

// The browser's panel, as far as its result list scrolls.
class ScrollingPanel : public DeclarativeUI::SmartComponent, public IPresetBrowserView
{
public:
    ScrollingPanel() : SmartComponent("Preset Browser") {}

    void ShowResultRows(const std::vector<PresetResultRow>&, bool) override {}
    void SelectCurrentPresetInResults(int32_t) override {}
    void SelectResultRow(int32_t, bool) override {}
    void ClearSearchAndFavourites() override {}
    void RefreshSearchResultGroups(const std::vector<SearchResultGroup>&, int32_t) override {}
    juce::Viewport* GetResultViewport() const override { return &mResults.mViewport; }

    mutable ScrolledRows mResults;
};

// The band that scrolls is twice the dragged row's height, measured from the visible
// edges once the drag's point is taken from the row down to the list it is part of.
TEST_F(SoundStoreControllerTest, ADragNearTheEdgeScrollsTheOpenStoresPresetListAndOtherwiseTheBrowsers)
{
    MakeStore();
    ScrollingPanel panel;
    mStore->AttachBrowserView(&panel);
    ScrolledRows store;
    struct Case
    {
        const char* mWhat;
        bool mOpen;
        bool mStoreArea;
        int mRowY;
        int mStoreTop;
        int mBrowserTop;
    };
    const Case cases[] = {
        {"15 pixels from the bottom", true, true, 5, 25, 0},
        {"in the middle", true, true, -30, 0, 0},
        {"the store without its list", true, false, 5, 0, 0},
        {"the store closed", false, true, 5, 0, 25},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.mWhat);
        if (entry.mOpen != mStore->IsStoreOpened())
        {
            if (entry.mOpen)
                mStore->SetStoreOpened(true);
            else
                CloseAndFireTimer();
        }
        mView.mPresetListViewport = entry.mStoreArea ? &store.mViewport : nullptr;
        store.mViewport.setViewPosition(0, 0);
        panel.mResults.mViewport.setViewPosition(0, 0);
        juce::Component& row = entry.mOpen ? store.mRow : panel.mResults.mRow;
        mStore->AutoScrollDuringDrag({"ROW_PRESET_DRAG", &row, {10, entry.mRowY}});
        EXPECT_EQ(store.mViewport.getViewPositionY(), entry.mStoreTop);
        EXPECT_EQ(panel.mResults.mViewport.getViewPositionY(), entry.mBrowserTop);
    }
}

} // namespace
