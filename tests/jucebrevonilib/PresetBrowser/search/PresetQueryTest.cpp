// The browser's result query over a database that the update from the preset
// folders filled from a small tree of preset files, with its filter lists, search,
// ordering, sound-design filter and the name queries of the menus.
#include "PresetDatabaseTestSupport.h"

#include "common/PreferencesPresetManager.h"
#include "common/RecordingPlaylistController.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "Preset/IPresetManager.h"
#include "Preset/PresetData.h"
#include "PresetBrowser/browser/FilterKinds.h"
#include "PresetBrowser/search/ISmartFilledView.h"
#include "PresetBrowser/browser/PresetBrowserController.h"
#include "PresetBrowser/search/SmartFilledComponent.h"

#include <gmock/gmock.h>

#include <fstream>
#include <set>
#include <stdexcept>

using namespace Brevoni::JuceBrevoniLib;
using Brevoni::JuceBrevoniLib::DeclarativeUI::SmartComponent;
using namespace PresetDatabaseTestSupport;
using testing::ElementsAre;
using testing::UnorderedElementsAre;
namespace fs = std::filesystem;

namespace
{
struct TreePreset
{
    std::string mName;
    std::string mPack;
    bool mFactory;
    std::string mType;
    std::vector<std::string> mStyles;
    std::string mComment;
    float mCutoff;
};

// "Hidden Copy" stands for a preset copied into a playlist: its row is hidden.
const std::vector<TreePreset> kTree{
    {"Warm Pad", "Factory", true, "Pad", {"Warm", "Vintage Factory"}, "", 0.7f},
    {"Bright Lead", "Factory", true, "Lead", {"Bright", "Hard"}, "", 0.3f},
    {"Deep Bass", "Factory", true, "Bass", {"Warm", "Hard"}, "100% analog, pad like", 0.5f},
    {"Rock'n Roll Keys", "Rock'n Roll", true, "Keys", {"acid"}, "", 0.9f},
    {"My Pad", "Mine", false, "Pad", {"Warm"}, "", 0.2f},
    {"Hidden Copy", "Secret", false, "Brass", {"Hidden Style"}, "pad", 0.8f},
};

using PreferencesManager = TestSupport::PreferencesPresetManager;

// A filter list's component as the lists see it.
class FilterView : public SmartComponent, public ISmartFilledView
{
public:
    using SmartComponent::SmartComponent;
    void FillWithNames(const std::vector<std::string>&, bool, bool) override {}
    void UpdateListenersColor() override {}
    void RefreshItem(int32_t) override {}
    bool IsEnabledWithParents() const override { return true; }
    void SetVisibleFromValue(bool) override {}
    void SetVisible(bool) override {}
    void SetExpandedState(bool) override {}
};

class ConcertPanel : public SmartComponent, public IProjectPanel
{
public:
    using SmartComponent::SmartComponent;
    void LoadDemoProject() override { ++mDemoLoads; }
    int mDemoLoads = 0;
};

// The browser panel: records what it is told and runs what the test gives it while
// it shows the results.
class BrowserView : public SmartComponent, public IPresetBrowserView
{
public:
    // inTypesList: the types filter is a list component, as the shipped browser's is.
    explicit BrowserView(bool inTypesList = false) : SmartComponent("Preset Browser")
    {
        SmartComponent* types = mTypesFilter;
        if (inTypesList)
        {
            delete mTypesFilter;
            mTypesFilter = nullptr;
            types = mTypesList = new SmartFilledComponent("Types Filter", SmartFilledItemStyle{});
        }
        mPlaylistLabel->SetTextColour(juce::Colour(0xFF40C0FFu));
        for (SmartComponent* child : {types, mClear, mSynths, mPlaylistLabel, static_cast<SmartComponent*>(mConcerts)})
        {
            addAndMakeVisible(child);
            AddChild(child);
        }
    }

    void ShowResultRows(const std::vector<PresetResultRow>& inRows, bool) override
    {
        ++mShown;
        mRows = inRows.size();
        if (mOnShow)
            mOnShow();
    }
    void SelectCurrentPresetInResults(int32_t) override {}
    void SelectResultRow(int32_t inRow, bool) override { mSelectedRow = inRow; }
    void ClearSearchAndFavourites() override { ++mCleared; }
    void EmitBrowserSignal(const std::string& inName, int32_t inValue) override
    {
        mSignals.push_back(inName + " " + std::to_string(inValue));
    }
    void RefreshSearchResultGroups(const std::vector<SearchResultGroup>& inGroups, int32_t) override
    {
        mGroups.clear();
        for (const SearchResultGroup& group : inGroups)
            mGroups.push_back(group.mKind);
    }

    FilterView* mTypesFilter = new FilterView("Types Filter");
    SmartFilledComponent* mTypesList = nullptr;
    SmartComponent* mClear = new SmartComponent("clear_filter_button");
    SmartComponent* mSynths = new SmartComponent("Category Synths");
    SmartComponent* mPlaylistLabel = new SmartComponent("Playlists Filter Label");
    ConcertPanel* mConcerts = new ConcertPanel("Project Main Panel");
    std::function<void()> mOnShow;
    int mShown = 0;
    size_t mRows = 0;
    int mCleared = 0;
    int32_t mSelectedRow = -2;
    std::vector<int> mGroups;
    std::vector<std::string> mSignals;
};

class PresetQueryTest : public PresetDatabaseTest
{
protected:
    void SetUp() override
    {
        PresetDatabaseTest::SetUp();
        LogAtDebugLevel();
        for (const TreePreset& preset : kTree)
            WritePreset(preset);
        mController = MakeController();
        Database& database = *mController->GetDatabase();
        ASSERT_EQ(database.execute("UPDATE Preset_Id SET hide_in_browser = 1 WHERE name = 'Hidden Copy'"), 0);
        ASSERT_EQ(database.execute("INSERT INTO Packs (name, factory) VALUES ('Empty Bank', 0)"), 0);
        // The scan links presets only to tags the database already names.
        ASSERT_EQ(database.execute("INSERT INTO Tags (name) VALUES ('Live'), ('Hidden Tag');"
                                   "INSERT INTO Preset_Tags (preset_key, tag_key) SELECT pi.key_id, ta.key_id FROM "
                                   "Preset_Id pi, Tags ta WHERE (pi.name, ta.name) IN (VALUES ('Warm Pad', 'Live'), "
                                   "('Hidden Copy', 'Hidden Tag'))"),
                  0);
        mController->UpdateSmartFilledControllers(true);
    }

    void TearDown() override
    {
        mController.reset();
        PresetDatabaseTest::TearDown();
    }

    void WritePreset(const TreePreset& inPreset)
    {
        PresetData preset;
        preset.mId.mName = inPreset.mName;
        preset.mId.mPack = inPreset.mPack;
        preset.mId.mIsFactory = inPreset.mFactory;
        preset.mId.mInstrumentId = 7;
        preset.mId.mType = inPreset.mType;
        preset.mId.mSoundDesigner = "Ann";
        preset.mId.mCharacteristics = inPreset.mStyles;
        preset.mId.mComment = inPreset.mComment;
        preset.mParams["Cutoff"] = inPreset.mCutoff;
        const std::string path = preset.mId.GetPresetPath((mFolder / "Tarsine Synth3").string());
        fs::create_directories(fs::path(path).parent_path());
        ASSERT_TRUE(PresetData::SaveToFileFromFullPath(preset, path));
    }

    // The update runs before the constructor returns.
    std::unique_ptr<PresetBrowserController> MakeController()
    {
        return std::make_unique<PresetBrowserController>(
            mPath, &mManager, std::vector<std::string>{"Tarsine"}, true, false,
            std::make_unique<TestSupport::RecordingPlaylistController>());
    }

    std::vector<std::string> ResultNames() const
    {
        std::vector<std::string> names;
        for (const PresetResultRow& row : mController->GetModel().GetResultRows())
            names.push_back(row.mId.mName);
        return names;
    }

    // The last result query the controller logged.
    std::string LastQuery() const
    {
        const std::string marker = "[Filter Query] ";
        for (auto line = mLog.rbegin(); line != mLog.rend(); ++line)
            if (const size_t at = line->find(marker); at != std::string::npos)
                return line->substr(at + marker.size());
        return {};
    }

    static std::vector<std::string> Sorted(const std::set<std::string>& inNames)
    {
        return {inNames.begin(), inNames.end()};
    }

    void Search(const std::string& inText)
    {
        mController->filterPresetList(inText, false, 2, 1, false, 2, false);
    }

    PreferencesManager mManager;
    std::unique_ptr<PresetBrowserController> mController;
};

TEST_F(PresetQueryTest, WithoutFiltersTheVisiblePresetsOfThisProductAreListedFromTheBaseConditions)
{
    EXPECT_THAT(ResultNames(), UnorderedElementsAre("Warm Pad", "Bright Lead", "Deep Bass", "Rock'n Roll Keys",
                                                    "My Pad"));
    const std::string query = LastQuery();
    EXPECT_NE(query.find(" WHERE (pi.hide_in_browser = 0) AND ((pi.instrument_key='7'))"), std::string::npos)
        << query;
    EXPECT_EQ(query.find("GROUP BY"), std::string::npos) << query;

    // Mode 0 is a hotswap slot's: the player's own presets are left out.
    const std::vector<std::pair<int32_t, std::string>> modes{
        {2, " WHERE (pi.hide_in_browser = 0)"},
        {0, " WHERE (instrument_key!='1') AND (pi.hide_in_browser = 0)"},
        {1, " WHERE (instrument_key='1') AND (pi.hide_in_browser = 0)"},
    };
    for (const auto& [mode, expected] : modes)
    {
        SqlFragment base;
        PresetBrowserController::FilterClauses clauses;
        mController->BuildFilterClauses("", mode, base, clauses, false);
        EXPECT_EQ(base.mSql, expected);
        EXPECT_EQ(clauses.mInstruments.mSql, "((pi.instrument_key='7'))");
        EXPECT_TRUE(clauses.mSearch.mSql.empty());
    }

    const PresetResultRow& row = mController->GetModel().GetResultRows().front();
    EXPECT_EQ(row.mId.mInstrumentId, 7);
    EXPECT_TRUE(fs::exists(row.mFilePath));
    EXPECT_GT(row.mKey, 0);
}

TEST_F(PresetQueryTest, HiddenPlaylistCopiesReachNeitherResultsNorFilterValues)
{
    EXPECT_THAT(mController->GetTypes().GetValues(), ElementsAre("Bass", "Keys", "Lead", "Pad"));
    EXPECT_THAT(mController->GetPacks().GetValues(), ElementsAre("Factory", "Rock'n Roll", "Mine"));
    EXPECT_THAT(mController->GetTags().GetValues(), ElementsAre("Live"));
    EXPECT_THAT(Sorted(mController->GetCharacteristics().GetAvailableValues()),
                ElementsAre("Bright", "Hard", "Vintage Factory", "Warm", "acid"));
    Search("pad");
    const std::vector<std::string> found = ResultNames();
    EXPECT_EQ(std::count(found.begin(), found.end(), "Hidden Copy"), 0);
    EXPECT_EQ(mController->GetTypes().GetAvailableValues().count("Brass"), 0u);
    EXPECT_EQ(mController->GetPacks().GetAvailableValues().count("Secret"), 0u);
}

TEST_F(PresetQueryTest, TwoStylesKeepThePresetsCarryingBothWhileTheOtherListsOfferEither)
{
    mController->GetCharacteristics().SetSelection({"Warm", "Hard"}, true);
    EXPECT_THAT(ResultNames(), ElementsAre("Deep Bass"));
    EXPECT_NE(LastQuery().find(" GROUP BY pi.key_id  HAVING COUNT(pi.key_id) = 2  ORDER BY "), std::string::npos)
        << LastQuery();
    EXPECT_THAT(Sorted(mController->GetTypes().GetAvailableValues()), ElementsAre("Bass", "Lead", "Pad"));
    EXPECT_THAT(Sorted(mController->GetPacks().GetAvailableValues()), ElementsAre("Factory", "Mine"));
    EXPECT_THAT(Sorted(mController->GetCharacteristics().GetAvailableValues()), ElementsAre("Hard", "Warm"));
    EXPECT_TRUE(mController->HasCombinedFilter());

    // A bank narrows the styles, never the banks on offer.
    mController->GetCharacteristics().ClearSelection(false);
    mController->GetPacks().SetSelection({"Rock'n Roll"}, true);
    EXPECT_THAT(ResultNames(), ElementsAre("Rock'n Roll Keys"));
    EXPECT_THAT(Sorted(mController->GetPacks().GetAvailableValues()), ElementsAre("Factory", "Mine", "Rock'n Roll"));
    EXPECT_THAT(Sorted(mController->GetCharacteristics().GetAvailableValues()), ElementsAre("acid"));
}

TEST_F(PresetQueryTest, ACombinedFilterNeedsTwoTypesOrAnyOtherChoice)
{
    EXPECT_FALSE(mController->HasCombinedFilter());
    mController->GetTypes().SetSelection({"Pad"}, false);
    EXPECT_FALSE(mController->HasCombinedFilter());
    mController->GetTypes().SetSelection({"Pad", "Bass"}, false);
    EXPECT_TRUE(mController->HasCombinedFilter());
    mController->GetTypes().SetSelection({"Pad"}, false);
    mController->SetSearchTexts("x", "");
    EXPECT_TRUE(mController->HasCombinedFilter());
}

TEST_F(PresetQueryTest, TheOrderComesFromTwoColumnsRefinedBySearchAndFavourites)
{
    struct Case
    {
        bool mFavourites;
        int32_t mKind1;
        bool mDescending1;
        int32_t mKind2;
        bool mDescending2;
        bool mSearching;
        std::string mOrder;
    };
    const std::vector<Case> cases{
        {true, 1, false, 2, true, true,
         " ORDER BY  search_found ASC,  favorite DESC, LOWER(pi.name) ASC , LOWER(t.name) DESC "},
        {true, 2, false, 0, false, true, " ORDER BY LOWER(t.name) ASC "},
        {true, 0, false, 1, false, true, ""},
        {false, 6, true, 5, false, false, " ORDER BY pi.featured_idx, LOWER(pi.name) DESC , LOWER(p.name) ASC "},
        {false, 3, false, 4, true, false, " ORDER BY LOWER(sd.name) ASC , LOWER(i.name) DESC "},
        {false, 7, false, 1, false, false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PresetBrowserController::BuildOrderByClause(c.mFavourites, c.mKind1, c.mDescending1, c.mKind2,
                                                              c.mDescending2, c.mSearching),
                  c.mOrder)
            << c.mKind1 << "/" << c.mKind2;

    // Featured descending: ranks still ascending, then names descending.
    Database& database = *mController->GetDatabase();
    ASSERT_EQ(database.execute("UPDATE Preset_Id SET featured_idx = 1 WHERE name IN ('Deep Bass', 'Bright Lead')"), 0);
    mController->filterPresetList("", false, 2, 6, true, 0, false);
    EXPECT_THAT(ResultNames(), ElementsAre("Deep Bass", "Bright Lead", "Warm Pad", "Rock'n Roll Keys", "My Pad"));
    EXPECT_TRUE(mController->GetModel().GetResultRows().front().mFeatured);
    EXPECT_FALSE(mController->GetModel().GetResultRows().back().mFeatured);

    ASSERT_EQ(database.execute("UPDATE Preset_Id SET favorite = 1 WHERE name = 'Rock''n Roll Keys'"), 0);
    mController->filterPresetList("", true, 2, 1, false, 2, false);
    EXPECT_THAT(ResultNames(), ElementsAre("Rock'n Roll Keys", "Bright Lead", "Deep Bass", "My Pad", "Warm Pad"));
    EXPECT_TRUE(mController->GetModel().GetResultRows().front().mId.mIsFavorite);

    // Random order keeps the favourite on top.
    mController->SetShuffleResults(true);
    std::set<std::vector<std::string>> orders;
    for (int i = 0; i < 20; ++i)
    {
        mController->filterPresetList("", true, 2, 1, false, 2, false);
        ASSERT_EQ(ResultNames().front(), "Rock'n Roll Keys");
        orders.insert(ResultNames());
    }
    EXPECT_GT(orders.size(), 1u);
}

TEST_F(PresetQueryTest, ASearchRanksNameMatchesBeforeCommentMatchesAndTakesEveryCharacterLiterally)
{
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases{
        {"PAD", {"My Pad", "Warm Pad", "Deep Bass"}},
        {"w arm p", {"Warm Pad"}},
        {"Rock'n Roll", {"Rock'n Roll Keys"}},
        {"100%", {"Deep Bass"}},
        {"%", {"Deep Bass"}},
        {"_", {}},
    };
    for (const auto& [text, names] : cases)
    {
        Search(text);
        EXPECT_EQ(ResultNames(), names) << text;
    }
    Search("pad");
    EXPECT_THAT(Sorted(mController->GetTypes().GetAvailableValues()), ElementsAre("Bass", "Pad"));
    EXPECT_THAT(Sorted(mController->GetPacks().GetAvailableValues()), ElementsAre("Factory", "Mine"));
}

TEST_F(PresetQueryTest, ClauseBuildersWriteTheFixedTexts)
{
    EXPECT_EQ(PresetBrowserController::BuildInstrumentClause({}, false, false), "(0=0)");
    EXPECT_EQ(PresetBrowserController::BuildInstrumentClause({"26"}, false, false),
              "((pi.instrument_key='26' AND pi.mode=1))");
    EXPECT_EQ(PresetBrowserController::BuildInstrumentClause({"7", "26"}, true, false),
              "((pi.instrument_key='7') OR (pi.instrument_key='26'))");
    const std::vector<std::tuple<int32_t, bool, std::string>> superseded{
        {1, false,
         "((pi.instrument_key!='16' AND pi.instrument_key!='18') OR (p.factory=1 AND p.name!='Factory' AND "
         "p.name!='Templates'))"},
        {28, false, "(pi.instrument_key!='16')"},
        {38, false, "(pi.instrument_key!='18')"},
        {7, false, ""},
        {1, true, ""},
    };
    for (const auto& [instrument, skip, clause] : superseded)
        EXPECT_EQ(PresetBrowserController::BuildSupersededInstrumentClause(instrument, skip), clause) << instrument;

    SqlFragment statement;
    PresetBrowserController::AppendWhereClause(statement, {});
    EXPECT_EQ(statement.mSql, "");
    PresetBrowserController::AppendWhereClause(statement, {"a = ?", {std::string("x")}});
    PresetBrowserController::AppendWhereClause(statement, {"b", {}});
    EXPECT_EQ(statement.mSql, " WHERE a = ? AND b");
    EXPECT_EQ(statement.mValues.size(), 1u);

    EXPECT_EQ(GetFilterKindName(4), "Style");
    EXPECT_EQ(GetFilterKindTable(8), "Purchasable_Packs_Presets");
    EXPECT_THROW(GetFilterKindName(9), std::out_of_range);
    EXPECT_THROW(GetFilterKindTable(-1), std::out_of_range);
}

TEST_F(PresetQueryTest, TheSoundDesignFilterKeepsPresetsWhoseStoredValueMeetsTheExpression)
{
    BrowserView view;
    mController->AttachBrowserView(&view);
    mController->SetSoundDesignMode(true);
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases{
        {"Cutoff>0.5", {"Rock'n Roll Keys", "Warm Pad"}},
        {" Cutoff = 0.5 ", {"Deep Bass"}},
        {"Cutoff<0.3", {"My Pad"}},
        {"Missing>0", {}},
    };
    for (const auto& [expression, names] : cases)
    {
        mController->SetSearchTexts("", expression);
        mController->filterPresetList("", false, 2, 1, false, 2, false);
        EXPECT_EQ(ResultNames(), names) << expression;
    }
    // A preset file that cannot be read drops its row.
    fs::remove(Rows(*mController->GetDatabase(), "SELECT file_path FROM Preset_Id WHERE name = 'Warm Pad'").at(0));
    mController->SetSearchTexts("", "Cutoff>0.5");
    mController->filterPresetList("", false, 2, 1, false, 2, false);
    EXPECT_THAT(ResultNames(), ElementsAre("Rock'n Roll Keys"));

    const std::vector<std::pair<std::string, std::string>> failures{
        {"Cutoff", ". Delimiters not found"},
        {"Cutoff>", ". No value found"},
        {"Cutoff>x", ". Invalid param value x"},
    };
    for (const auto& [expression, message] : failures)
    {
        mController->SetSearchTexts("", expression);
        mController->filterPresetList("", false, 2, 1, false, 2, false);
        EXPECT_EQ(ResultNames().size(), 5u) << expression;
        EXPECT_EQ(CountLines("Sound Design Mode Specific Filtering " + expression + message), 1u) << expression;
    }
}

TEST_F(PresetQueryTest, TheFamilyQueryShowsTheQuickCategoriesThatHavePresets)
{
    const auto shown = [&]
    {
        std::vector<bool> flags;
        for (const QuickFilter& filter : mController->GetQuickFilters())
            flags.push_back(filter.mShown);
        return flags;
    };
    EXPECT_THAT(shown(), ElementsAre(true, true, false, false, false));
    // A variation row naming an instrument outside the table marks no family.
    ASSERT_EQ(mController->GetDatabase()->execute("UPDATE Variations SET instrument_id = 45 WHERE instrument_id = 7"),
              0);
    mController->filterResultList(true, false);
    EXPECT_THAT(shown(), ElementsAre(true, false, false, false, false));
}

TEST_F(PresetQueryTest, TheAttachedViewIsRefreshedOnceAndARefreshNeverNests)
{
    EXPECT_THROW(
        {
            try
            {
                mController->AttachBrowserView(nullptr);
            }
            catch (const std::runtime_error& inError)
            {
                EXPECT_STREQ(inError.what(), "Failed to load preset browser");
                throw;
            }
        },
        std::runtime_error);
    SmartComponent plain("Not A Browser");
    EXPECT_THROW(mController->AttachBrowserView(&plain), std::runtime_error);

    BrowserView view;
    mController->AttachBrowserView(&view);
    EXPECT_EQ(view.mShown, 1);
    EXPECT_EQ(view.mRows, 5u);
    EXPECT_EQ(mController->GetTypes().GetView(), view.mTypesFilter);
    EXPECT_EQ(mController->GetQuickFilters()[0].mButton, view.mClear);
    EXPECT_EQ(mController->GetQuickFilters()[1].mButton, view.mSynths);
    EXPECT_TRUE(view.mSynths->isEnabled());
    // Each channel of the label's colour goes 5/7 of the way back from white.
    EXPECT_EQ(mController->GetPlaylistLabelColour().getARGB(), 0xFF40C0FFu);
    EXPECT_EQ(mController->GetPlaylistLabelLightColour().getARGB(), 0xFF76D2FFu);

    view.mOnShow = [&] { mController->filterResultList(true, true); };
    mController->filterResultList(true, true);
    EXPECT_EQ(view.mShown, 2);

    // A view that fails while showing leaves later refreshes possible.
    view.mOnShow = [] { throw std::runtime_error("view failed"); };
    EXPECT_THROW(mController->filterResultList(true, true), std::runtime_error);
    view.mOnShow = nullptr;
    mController->filterResultList(true, true);
    EXPECT_EQ(view.mShown, 4);
    mController->GetTypes().SetView(nullptr);
}

// A list component takes its clicks to the model through its own pointer: the
// browser binds both sides, so a click on a type narrows the results, and a detached
// browser leaves the list reaching into no model.
TEST_F(PresetQueryTest, AClickOnATypeOfTheAttachedListComponentNarrowsTheResults)
{
    BrowserView view(true);
    mController->AttachBrowserView(&view);
    ASSERT_EQ(view.mTypesList->GetController(), &mController->GetTypes());
    EXPECT_EQ(mController->GetTypes().GetView(), view.mTypesList);

    view.mTypesList->OnItemClicked(true, "Lead", false, true);
    EXPECT_THAT(ResultNames(), ElementsAre("Bright Lead"));
    EXPECT_THAT(Sorted(mController->GetTypes().GetSelection()), ElementsAre("Lead"));

    mController->DetachBrowserView(&view);
    EXPECT_EQ(view.mTypesList->GetController(), nullptr);
    EXPECT_EQ(mController->GetTypes().GetView(), nullptr);
}

TEST_F(PresetQueryTest, ClearingAllFiltersEmptiesSearchAndSelectionsAndShowsEverything)
{
    BrowserView view;
    mController->AttachBrowserView(&view);
    mController->GetTypes().SetSelection({"Pad"}, false);
    mController->GetCharacteristics().SetSelection({"Warm"}, false);
    mController->SetSearchTexts("pad", "Cutoff>0");
    mController->filterResultList(true, false);
    ASSERT_EQ(ResultNames().size(), 2u);

    mController->ClearAllFilters(true);
    EXPECT_EQ(ResultNames().size(), 5u);
    EXPECT_TRUE(mController->GetSearchText().empty());
    EXPECT_TRUE(mController->GetSoundDesignFilterText().empty());
    EXPECT_TRUE(mController->GetTypes().GetSelection().empty());
    EXPECT_TRUE(mController->GetCharacteristics().GetSelection().empty());
    EXPECT_EQ(view.mCleared, 1);
    EXPECT_EQ(view.mSelectedRow, -1);

    mController->RefreshSearchResultGroups();
    EXPECT_THAT(view.mGroups, ElementsAre(3, 4, 6, 5));
    mController->GetTypes().SetView(nullptr);
}

// Leaving part loading first brings back the "Multi" category it suspended, which the
// clearing then resets: nothing is left suspended for the next part loading.
TEST_F(PresetQueryTest, ClearingAllFiltersLeavesPartLoadingAndTheCategoryThroughTheirSetters)
{
    BrowserView view;
    mController->AttachBrowserView(&view);
    mController->SetFilterMode(4);
    mController->SetHotswapSlot(2);
    view.mSignals.clear();

    mController->ClearAllFilters(true);
    EXPECT_EQ(mController->GetHotswapSlot(), 0);
    EXPECT_EQ(mController->GetCategoryFilter(), 0);
    EXPECT_THAT(view.mSignals, ElementsAre("Hotswap 0", "SetInstrumentCategories 0"));

    mController->SetHotswapSlot(1);
    mController->SetHotswapSlot(0);
    EXPECT_EQ(mController->GetCategoryFilter(), 0);
    mController->GetTypes().SetView(nullptr);
}

TEST_F(PresetQueryTest, CountsAreOfAllPresetsAndOfThoseOfThisProduct)
{
    EXPECT_EQ(mController->GetPresetCount(), 6u);
    EXPECT_EQ(mController->GetFilteredPresetCount(), 6u);
    ASSERT_EQ(mController->GetDatabase()->execute("UPDATE Preset_Id SET instrument_key = 1 WHERE name = 'My Pad'"), 0);
    EXPECT_EQ(mController->GetFilteredPresetCount(), 5u);
}

TEST_F(PresetQueryTest, TheFirstStartMovesTheOldPlaylistsAndOpensTheDemoConcertOnce)
{
    mManager.SetProjectsRoot(mFolder.string());
    fs::create_directories(mFolder / "projects");
    std::ofstream(mFolder / "projects" / "Demo Concert.pdconcert") << "concert";
    auto playlists = std::make_unique<TestSupport::RecordingPlaylistController>();
    TestSupport::RecordingPlaylistController& calls = *playlists;
    calls.mLegacyImportResult = false;
    // The end of the update it runs starts the first-start work.
    PresetBrowserController controller(mPath, &mManager, {"Tarsine"}, true, false, std::move(playlists));
    ASSERT_TRUE(controller.isTimerRunning(PresetBrowserController::kPlaylistsInitTimer));
    BrowserView view;
    controller.AttachBrowserView(&view);
    calls.mCalls.clear();

    controller.timerCallback(PresetBrowserController::kPlaylistsInitTimer);
    EXPECT_FALSE(controller.isTimerRunning(PresetBrowserController::kPlaylistsInitTimer));
    controller.InitProjectAndPlaylists();
    // The stand-in has no playlist file to read.
    std::erase(calls.mCalls, "unreadable");
    EXPECT_THAT(calls.mCalls, ElementsAre("ImportLegacyPlaylists", "LoadFromFile", "LoadFromFile"));
    EXPECT_EQ(view.mConcerts->mDemoLoads, 1);
    EXPECT_EQ(mManager.mPreferences.at(PresetBrowserController::kLegacyPlaylistPreference), 1.0f);
    controller.GetTypes().SetView(nullptr);
}

TEST_F(PresetQueryTest, NameQueriesOfTheMenusBindTheirNames)
{
    EXPECT_THAT(mController->GetPackNamesOfPresets(0, 2, 45), ElementsAre("Factory", "Rock'n Roll"));
    EXPECT_THAT(mController->GetPackNamesOfPresets(1, 0, 7), ElementsAre("Mine", "Secret"));
    EXPECT_THAT(mController->GetPackNamesOfPresets(2, 1, 7), ElementsAre());
    // In the order the banks were made, the empty one too.
    const std::vector<std::string> userBanks = mController->GetPackNames(1);
    EXPECT_THAT(userBanks, UnorderedElementsAre("Mine", "Secret", "Empty Bank"));
    EXPECT_EQ(userBanks.back(), "Empty Bank");

    EXPECT_THAT(mController->GetTypeNames(2, "Rock'n Roll", 0, 7), ElementsAre("Keys"));
    EXPECT_THAT(mController->GetTypeNames(0, "", 1, 45), ElementsAre("Brass", "Pad"));
    EXPECT_THAT(mController->GetTypeNamesOfCategory(5), ElementsAre("Bass", "Brass", "Keys", "Lead", "Pad"));
    EXPECT_EQ(mController->GetTypeNamesOfCategory(0), mController->GetTypeNamesOfCategory(5));
    const std::vector<std::string> synthTypes = mController->GetTypeNamesOfCategory(1);
    EXPECT_THAT(std::vector<std::string>(synthTypes.begin(), synthTypes.begin() + 6),
                ElementsAre("Bass", "Brass", "Keys", "Lead", "Pad", "Organ"));
    EXPECT_THAT(mController->GetTypeNamesOfCategory(2), ElementsAre("Standard", "Processed", "Experimental"));

    const std::vector<std::string> stored{"Vintage Factory", "acid", "Bright", "Hard", "Hidden Style", "Warm"};
    EXPECT_EQ(mController->GetCharacteristicNames(5), stored);
    // The family's defaults follow, those already there left out.
    const std::vector<std::string> synthStyles = mController->GetCharacteristicNames(1);
    EXPECT_EQ(std::vector<std::string>(synthStyles.begin(), synthStyles.begin() + 6), stored);
    EXPECT_EQ(synthStyles[6], "Acid");
    EXPECT_EQ(std::count(synthStyles.begin(), synthStyles.end(), "Bright"), 1);
    EXPECT_EQ(synthStyles.back(), "Multi/Split");
    EXPECT_THAT(mController->GetTagNames(0), ElementsAre("Hidden Tag", "Live"));
    EXPECT_THAT(mController->GetTagNames(2), ElementsAre());

    const std::vector<PresetDataId> pads = mController->GetPresetList(2, "Factory", 0, "Pad", 7);
    ASSERT_EQ(pads.size(), 1u);
    EXPECT_EQ(pads[0].mName, "Warm Pad");
    EXPECT_EQ(pads[0].mSoundDesigner, "Ann");
    EXPECT_TRUE(pads[0].mIsFactory);
    EXPECT_EQ(pads[0].mInstrumentId, 7);
    EXPECT_EQ(mController->GetPresetList(2, "Rock'n Roll", 2, "", 45).at(0).mName, "Rock'n Roll Keys");
    EXPECT_TRUE(mController->GetPresetList(2, "Rock' OR '1'='1", 2, "", 45).empty());
    std::vector<std::string> all;
    for (const PresetDataId& id : mController->GetPresetsOfModeAndInstrument(0, 7))
        all.push_back(id.mName);
    EXPECT_THAT(all, ElementsAre("Bright Lead", "Deep Bass", "Hidden Copy", "My Pad", "Rock'n Roll Keys", "Warm Pad"));

    // Any instrument: banks of presets whose instrument has no row still count.
    ASSERT_EQ(mController->GetDatabase()->execute("UPDATE Preset_Id SET instrument_key = 30 WHERE pack IN "
                                                  "(SELECT key_id FROM Packs WHERE name = 'Rock''n Roll')"),
              0);
    EXPECT_THAT(mController->GetPackNamesOfPresets(0, 2, 45), ElementsAre("Factory", "Rock'n Roll"));
    EXPECT_THAT(mController->GetPackNamesOfPresets(0, 2, 30), ElementsAre());
}

TEST(PresetResultRowReader, RowsOfAnotherWidthAreSkippedAndMissingTextsReadAsEmpty)
{
    struct Case
    {
        int mColumns;
        const char* mFeatured;
        const char* mVariation;
        bool mRead;
        bool mFeaturedRead;
        int32_t mVariationRead;
    };
    const std::vector<Case> cases{
        {15, "1", "2", false, false, 0},    {16, "1", "2", true, true, 0},    {17, nullptr, nullptr, true, false, 0},
        {18, "10000", "3", true, false, 3}, {19, "1", "2", false, false, 0},
    };
    for (const Case& c : cases)
    {
        std::vector<const char*> texts{"5",     "Warm Pad", "Pad", "Factory", "5",         "/p/Warm Pad", nullptr,
                                       "Factory", "Pad",    "Tarsine", "5",   "7",         "1",           "1",
                                       "1",     c.mFeatured, c.mVariation, "1", "extra"};
        std::vector<PresetResultRow> rows;
        EXPECT_EQ(PresetBrowserController::ReadResultRow(&rows, c.mColumns, const_cast<char**>(texts.data()), nullptr),
                  0);
        ASSERT_EQ(rows.size(), c.mRead ? 1u : 0u) << c.mColumns;
        if (!c.mRead)
            continue;
        const PresetResultRow& row = rows[0];
        EXPECT_EQ(row.mId.mName, "Warm Pad");
        EXPECT_EQ(row.mId.mType, "Pad");
        EXPECT_EQ(row.mId.mPack, "Factory");
        EXPECT_EQ(row.mKey, 5);
        EXPECT_EQ(row.mFilePath, "/p/Warm Pad");
        EXPECT_EQ(row.mId.mSoundDesigner, "");
        EXPECT_EQ(row.mId.mInstrumentId, 7);
        EXPECT_TRUE(row.mId.mIsFavorite);
        EXPECT_TRUE(row.mId.mIsFactory);
        EXPECT_EQ(row.mId.mMode, 1);
        EXPECT_EQ(row.mFeatured, c.mFeaturedRead) << c.mColumns;
        EXPECT_EQ(row.mId.mVariation, c.mVariationRead) << c.mColumns;
    }
}
} // namespace
