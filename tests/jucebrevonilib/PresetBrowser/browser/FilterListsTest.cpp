#include "FilterListFixtureDatabase.h"
#include "PresetDatabaseTestSupport.h"

#include "PresetBrowser/browser/FilterCharacteristicsController.h"
#include "PresetBrowser/browser/FilterTagsController.h"
#include "PresetBrowser/search/ISmartFilledOwner.h"
#include "PresetBrowser/search/ISmartFilledView.h"
#include "PresetBrowser/browser/PacksController.h"
#include "PresetBrowser/browser/PresetBrowserController.h"
#include "PresetBrowser/schema/PresetRowReaders.h"

#include <gmock/gmock.h>

using namespace Brevoni::JuceBrevoniLib;
using namespace PresetDatabaseTestSupport;
using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// The browser as a filter list sees it, with the calls it receives.
class RecordingOwner : public ISmartFilledOwner
{
public:
    Database* GetDatabase() override { return mDatabase; }
    void Refilter(SmartFilledController& inSource) override
    {
        mCalls.push_back("Refilter " + inSource.GetConfig().mTable);
    }
    void UpdateSearchResultGroups() override { mCalls.push_back("UpdateSearchResultGroups"); }
    std::vector<std::string> GetPackNames(int32_t inKind) override
    {
        std::vector<std::string> names;
        const std::string condition = inKind == kAllPacks ? "" : " WHERE factory = ?";
        mDatabase->execute("SELECT name FROM Packs" + condition,
                           inKind == kAllPacks ? SqlValues{} : SqlValues{int64_t{inKind == kFactoryPacks ? 1 : 0}},
                           ReadTextList, &names);
        return names;
    }
    void DeleteUserBank(const std::string& inBankName, int32_t inInstrument) override
    {
        mCalls.push_back("DeleteUserBank " + inBankName + " " + std::to_string(inInstrument));
    }
    void RemoveUnusedFilterValues(bool inUseTransaction) override
    {
        mCalls.push_back("RemoveUnusedFilterValues " + std::to_string(inUseTransaction));
    }
    void UpdateSmartFilledControllers(bool inRefilter) override
    {
        mCalls.push_back("UpdateSmartFilledControllers " + std::to_string(inRefilter));
    }
    void filterResultList(bool inRefilter, bool inReselect) override
    {
        mCalls.push_back("filterResultList " + std::to_string(inRefilter) + " " + std::to_string(inReselect));
    }
    void ClearBrowseHighlights() override { mCalls.push_back("ClearBrowseHighlights"); }

    Database* mDatabase = nullptr;
    std::vector<std::string> mCalls;
};

class RecordingView : public ISmartFilledView
{
public:
    void FillWithNames(const std::vector<std::string>& inNames, bool inRemember, bool inForgetChanges) override
    {
        std::string names;
        for (const std::string& name : inNames)
            names += (names.empty() ? "" : ",") + name;
        mCalls.push_back("Fill " + names + " " + std::to_string(inRemember) + std::to_string(inForgetChanges));
    }
    void UpdateListenersColor() override { mCalls.push_back("Color"); }
    void RefreshItem(int32_t inIndex) override { mCalls.push_back("Refresh " + std::to_string(inIndex)); }
    bool IsEnabledWithParents() const override { return mEnabled; }
    void SetVisibleFromValue(bool inVisible) override { mCalls.push_back("FromValue " + std::to_string(inVisible)); }
    void SetVisible(bool inVisible) override { mCalls.push_back("Visible " + std::to_string(inVisible)); }
    void SetExpandedState(bool inOnlySelected) override
    {
        mCalls.push_back("ExpandedState " + std::to_string(inOnlySelected));
    }

    bool mEnabled = true;
    std::vector<std::string> mCalls;
};

SmartFilledControllerConfig Config(const char* inTable, const char* inLinkColumn, bool inSort, bool inMultiple)
{
    return {inTable, inLinkColumn, "", "", "", SmartFilledControllerConfig::kEqual, inSort, inMultiple};
}

// How the browser joins the value tables of the banks, types and instruments lists.
const std::string kJoins = " JOIN Packs p ON p.key_id = pi.pack JOIN Types t ON t.key_id = pi.type ";

class FilterListsTest : public PresetDatabaseTest
{
protected:
    void SetUp() override
    {
        PresetDatabaseTest::SetUp();
        FilterListFixture::Build(mPath, mFolder);
        mDatabase = std::make_unique<Database>(mPath);
        mOwner.mDatabase = mDatabase.get();
        mPacks.Init(Config("Packs", "pack", false, false), &mOwner);
        mTypes.Init(Config("Types", "type", true, false), &mOwner);
        mStyles.Init(Config("Characteristics", "", true, true), &mOwner);
        mTags.Init(Config("Tags", "", true, true), &mOwner);
    }

    // Names of the presets that the clause and joins keep, with the styles' grouping
    // when inAll names more than zero values to be carried together.
    std::vector<std::string> PresetsOf(const SqlFragment& inClause, const std::string& inJoins, size_t inAll = 0)
    {
        SqlFragment query{"SELECT pi.name FROM Preset_Id pi " + inJoins + " WHERE ", {}};
        query.Append(inClause);
        if (inAll > 0)
            query.mSql += " GROUP BY pi.key_id  HAVING COUNT(pi.key_id) = " + std::to_string(inAll) + " ";
        query.mSql += " ORDER BY pi.name";
        return Rows(*mDatabase, query.mSql, query.mValues);
    }

    std::unique_ptr<Database> mDatabase;
    RecordingOwner mOwner;
    PacksController mPacks;
    SmartFilledController mTypes;
    FilterCharacteristicsController mStyles;
    FilterTagsController mTags;
};

TEST_F(FilterListsTest, AKeyListClauseNamesTheKeysOfTheSelectedRows)
{
    struct Case
    {
        std::set<std::string> mSelection;
        std::string mClause;
        std::vector<std::string> mPresets;
    };
    const std::vector<Case> cases{
        {{"Bass", "Keys"}, "(type=3 OR type=7)", {"Analog Lead", "Deep Bass", "Keys One"}},
        {{"Bass Synth"}, "(type=2)", {"User Bass"}},
        {{"Gone"}, "", {}},
        {{}, "", {}},
        // Quotes and SQL in a name are only a name.
        {{"x') OR 1=1 --", "Pad"}, "(type=1)", {"Soft Pad", "User Pad"}},
    };
    for (const Case& c : cases)
    {
        mTypes.SetSelection(c.mSelection, false);
        SqlFragment clause{"stale", {std::string("stale")}};
        std::string joins = kJoins;
        mTypes.GetFilterClause(" OR ", clause, joins);
        EXPECT_EQ(clause.mSql, c.mClause) << c.mClause;
        EXPECT_THAT(clause.mValues, IsEmpty());
        EXPECT_EQ(joins, kJoins);
        if (!c.mClause.empty())
            EXPECT_EQ(PresetsOf(clause, ""), c.mPresets) << c.mClause;
    }
}

TEST_F(FilterListsTest, LinkListsBindTheirNamesAndNeedEverySelectedOne)
{
    mStyles.SetSelection({"Warm", "Bright"}, false);
    SqlFragment clause;
    std::string joins;
    mStyles.GetFilterClause(" AND ", clause, joins);
    EXPECT_EQ(joins, " JOIN Preset_Characteristics pc0 ON pi.key_id = pc0.preset_key JOIN Characteristics c0 ON "
                     "pc0.characteristic_key = c0.key_id ");
    EXPECT_EQ(clause.mSql, "c0.name IN ( ?, ? )");
    EXPECT_EQ(clause.mValues, (SqlValues{std::string("Bright"), std::string("Warm")}));
    EXPECT_THAT(PresetsOf(clause, joins, 2), ElementsAre("User Bass"));
    EXPECT_THAT(PresetsOf(clause, joins), ElementsAre("Deep Bass", "Keys One", "Soft Pad", "User Bass", "User Bass"));

    mStyles.SetSelection({"Rock 'n' Roll"}, false);
    joins.clear();
    mStyles.GetFilterClause(" AND ", clause, joins);
    EXPECT_THAT(PresetsOf(clause, joins, 1), ElementsAre("Keys One"));

    mTags.SetSelection({"Live", "Studio"}, false);
    joins = "|";
    mTags.GetFilterClause(" AND ", clause, joins);
    EXPECT_EQ(joins, "| JOIN Preset_Tags pt0 ON pi.key_id = pt0.preset_key JOIN Tags t0 ON pt0.tag_key = t0.key_id ");
    EXPECT_EQ(clause.mSql, "t0.name IN ( ?, ? )");
    EXPECT_THAT(PresetsOf(clause, joins.substr(1), 2), ElementsAre("Keys One"));

    for (SmartFilledController* list : std::vector<SmartFilledController*>{&mStyles, &mTags})
    {
        list->ClearSelection(false);
        joins = kJoins;
        list->GetFilterClause(" AND ", clause, joins);
        EXPECT_TRUE(clause.mSql.empty() && clause.mValues.empty());
        EXPECT_EQ(joins, kJoins);
    }
}

TEST_F(FilterListsTest, KeysThatAreNotNumbersNeverReachAClause)
{
    for (const char* key : {"'1 OR 1=1'", "'99999999999999999999'", "NULL"})
    {
        SmartFilledController list;
        list.Init(Config(("(SELECT " + std::string(key) + " AS key_id, 'Bass' AS name)").c_str(), "type", true, false),
                  &mOwner);
        list.SetSelection({"Bass"}, false);
        SqlFragment clause;
        std::string joins;
        list.GetFilterClause(" OR ", clause, joins);
        EXPECT_EQ(clause.mSql, "") << key;
    }
    EXPECT_EQ(CountLines("Not a key of"), 3u);
}

TEST_F(FilterListsTest, ValuesQueriesListTheNamesOfThePresetsTheyAreGiven)
{
    EXPECT_EQ(mTypes.GetValuesQuery(kJoins, {}, "t", {}).mSql,
              "SELECT DISTINCT t.name  FROM Preset_Id pi " + kJoins + " ORDER BY LOWER(t.name) ASC");

    // The bound values follow the text: the extra column's before the WHERE clause's.
    const SqlFragment extra{", (pi.favorite = ?) AS search_found", {int64_t{1}}};
    const SqlFragment where{" WHERE pi.comment != ?", {std::string("lush and wide")}};
    mTypes.FillValues(mTypes.GetValuesQuery(kJoins, where, "t", extra));
    EXPECT_THAT(mTypes.GetValues(), ElementsAre("Bass", "Bass Synth", "Keys", "Pad"));
    mStyles.FillValues(mStyles.GetValuesQuery(kJoins, where, "c", extra));
    EXPECT_THAT(mStyles.GetValues(), ElementsAre("BASS", "Bright", "Rock 'n' Roll", "Warm"));
    mTags.FillValues(mTags.GetValuesQuery(kJoins, {" WHERE pi.name = ?", {std::string("User Bass")}}, "Tags", {}));
    EXPECT_THAT(mTags.GetValues(), ElementsAre("Studio"));

    // Banks: "Factory", the other factory banks, then the user banks, each by name.
    mOwner.mDatabase->execute("UPDATE Preset_Id SET pack = ? WHERE pack = ?", {FilterListFixture::kMyBank,
                                                                               FilterListFixture::kUserPads},
                              nullptr, nullptr);
    mPacks.FillValues(mPacks.GetValuesQueryFactoryFirst(kJoins, {}, "p", {}));
    EXPECT_THAT(mPacks.GetValues(), ElementsAre("Factory", "analog", "Pads", "Strings", "My Bank"));
    EXPECT_EQ(mPacks.GetAvailableValues().size(), 5u);
}

TEST_F(FilterListsTest, FillingDropsSelectedNamesThatAreGoneAndSkipsRowsWithoutAName)
{
    mStyles.SetSelection({"Warm", "BASS", "Vanished"}, false);
    mStyles.FillValues(
        {"SELECT name FROM Characteristics WHERE name != ? UNION ALL SELECT NULL", {std::string("BASS")}});
    EXPECT_THAT(mStyles.GetValues(), ElementsAre("Rock 'n' Roll", "Warm", "Bright"));
    EXPECT_THAT(mStyles.GetSelection(), ElementsAre("Warm"));
    mStyles.FillValues({"SELECT name FROM Characteristics WHERE 0", {}});
    EXPECT_THAT(mStyles.GetValues(), IsEmpty());
    EXPECT_THAT(mStyles.GetSelection(), IsEmpty());
    EXPECT_THAT(mOwner.mCalls, IsEmpty());
}

TEST_F(FilterListsTest, AClickReplacesTheSelectionOfASingleList)
{
    struct Step
    {
        SmartFilledController* mList;
        std::string mName;
        bool mKeepOthers;
        std::set<std::string> mSelection;
    };
    const std::vector<std::vector<Step>> runs{
        {{&mTypes, "Bass", false, {"Bass"}}, {&mTypes, "Keys", false, {"Keys"}}},
        {{&mTypes, "Bass", false, {"Bass"}},
         {&mTypes, "Keys", true, {"Bass", "Keys"}},
         {&mTypes, "Keys", false, {"Bass"}},
         {&mTypes, "Bass", false, {}}},
        {{&mStyles, "Warm", false, {"Warm"}}, {&mStyles, "BASS", false, {"BASS", "Warm"}}},
    };
    for (const std::vector<Step>& run : runs)
    {
        run.front().mList->ClearSelection(false);
        for (const Step& step : run)
        {
            step.mList->ToggleSelection(step.mName, step.mKeepOthers, false, false);
            EXPECT_EQ(step.mList->GetSelection(), step.mSelection) << step.mName;
        }
    }
    EXPECT_THAT(mOwner.mCalls, IsEmpty());
}

TEST_F(FilterListsTest, TheOwnerHearsOfAChangeExactlyWhenAsked)
{
    mTypes.FillValues(mTypes.GetValuesQuery(kJoins, {}, "t", {}));
    mTypes.ToggleSelection("Bass", false, true, false);
    mTypes.ToggleSelection("Bass", false, false, true);
    mTypes.ToggleSelection("Bass", false, false, false);
    mTypes.SetSelection({"Keys"}, true);
    mTypes.ClearSelection(false);
    mTypes.SetHighlightedIndex(2);
    mTypes.ToggleHighlighted();
    EXPECT_THAT(mTypes.GetSelection(), ElementsAre("Keys"));
    EXPECT_THAT(mOwner.mCalls, ElementsAre("Refilter Types", "UpdateSearchResultGroups", "Refilter Types",
                                           "UpdateSearchResultGroups"));
}

TEST_F(FilterListsTest, TheViewFollowsTheListWhenThereIsOne)
{
    mTypes.FillValues(mTypes.GetValuesQuery(kJoins, {}, "t", {}));
    mTypes.ToggleSelection("Keys", false, false, false);
    mTypes.SetHighlightedIndex(1);
    mTypes.SetExpanded(false);
    EXPECT_FALSE(mTypes.IsExpanded());

    RecordingView view;
    mTypes.SetView(&view);
    mTypes.SetAvailableValues({"Bass", "Pad"});
    EXPECT_THAT(mTypes.GetShownIndices(), ElementsAre(2));
    mTypes.SetExpanded(true);
    EXPECT_THAT(mTypes.GetShownIndices(), ElementsAre(0, 2, 3));
    EXPECT_THAT(mTypes.GetAvailableIndices(), ElementsAre(0, 3));
    mTypes.SetExpanded(false);
    mTypes.SetHighlightedIndex(3);
    for (const int32_t index : {-1, 4})
    {
        mTypes.SetHighlightedIndex(index);
        mTypes.ToggleHighlighted();
    }
    EXPECT_THAT(mTypes.GetSelection(), ElementsAre("Keys"));
    EXPECT_THAT(view.mCalls, ElementsAre("Fill Bass,Bass Synth,Keys,Pad 01", "Color", "FromValue 1", "Visible 1",
                                         "ExpandedState 0", "FromValue 0", "Visible 1", "ExpandedState 1",
                                         "Refresh 1", "Refresh 3", "Refresh 3", "Refresh 4"));

    // A disabled component is left alone; without a selection a collapsed list hides.
    view.mCalls.clear();
    mTypes.ClearSelection(false);
    view.mEnabled = false;
    mTypes.SetExpanded(false);
    view.mEnabled = true;
    mTypes.SetExpanded(false);
    EXPECT_THAT(view.mCalls, ElementsAre("Fill Bass,Bass Synth,Keys,Pad 01", "Color", "FromValue 0", "Visible 0",
                                         "ExpandedState 0"));
    EXPECT_THAT(mOwner.mCalls, IsEmpty());

    SmartFilledController unowned;
    EXPECT_THAT(unowned.GetShownIndices(), IsEmpty());
}

TEST_F(FilterListsTest, OnlyAListedUserBankIsDeleted)
{
    for (const char* name : {"Factory", "Nowhere", "Strings", "analog"})
        mPacks.DeleteBank(name, 3);
    EXPECT_THAT(mOwner.mCalls, IsEmpty());
    EXPECT_TRUE(mPacks.IsUserBank("Pads"));
    EXPECT_FALSE(mPacks.IsUserBank("Strings"));
    mPacks.DeleteBank("Pads", 3);
    EXPECT_THAT(mOwner.mCalls, ElementsAre("DeleteUserBank Pads 7", "RemoveUnusedFilterValues 1",
                                           "UpdateSmartFilledControllers 1", "filterResultList 1 1"));

    PacksController unowned;
    EXPECT_FALSE(unowned.IsUserBank("Pads"));
    unowned.DeleteBank("Pads", 0);
}

class FilterListsControllerTest : public PresetDatabaseTest
{
protected:
    void SetUp() override
    {
        PresetDatabaseTest::SetUp();
        FilterListFixture::Build(mPath, mFolder);
        mController = std::make_unique<PresetBrowserController>(mPath, nullptr, std::vector<std::string>{"Tarsine"},
                                                                false, false);
    }

    std::unique_ptr<PresetBrowserController> mController;
};

TEST_F(FilterListsControllerTest, TheControllerDeletesTheUserBankOfTheNameOnly)
{
    EXPECT_THAT(mController->GetPackNames(ISmartFilledOwner::kUserPacks), ElementsAre("My Bank", "Pads"));
    EXPECT_THAT(mController->GetPackNames(ISmartFilledOwner::kFactoryPacks),
                ElementsAre("Strings", "Factory", "analog", "Pads"));
    mController->GetPacks().DeleteBank("Pads", 0);
    Database& database = *mController->GetDatabase();
    EXPECT_THAT(Rows(database, "SELECT name FROM Preset_Id ORDER BY key_id"),
                ElementsAre("Deep Bass", "Soft Pad", "Keys One", "User Bass", "Analog Lead"));
    const auto& presets = FilterListFixture::Presets();
    EXPECT_TRUE(std::filesystem::exists(FilterListFixture::PresetFile(mFolder, presets[1])));
    EXPECT_FALSE(std::filesystem::exists(FilterListFixture::PresetFile(mFolder, presets[4])));
}

TEST_F(FilterListsControllerTest, CharacteristicsAreAddedOnceInOneStatement)
{
    mController->InsertCharacteristics({});
    mController->InsertCharacteristics({"Warm", "Dark 'n' Dirty", "Glass"});
    Database& database = *mController->GetDatabase();
    EXPECT_THAT(Rows(database, "SELECT name FROM Characteristics ORDER BY key_id"),
                ElementsAre("BASS", "Rock 'n' Roll", "Warm", "Bright", "Dark 'n' Dirty", "Glass"));
    EXPECT_EQ(CountLines("INSERT OR IGNORE INTO Characteristics"), 1u);
    EXPECT_EQ(CountLines("Dirty"), 0u);
}

TEST_F(FilterListsControllerTest, TheBrowseHighlightsGoAtOnce)
{
    mController->GetTypes().SetHighlightedIndex(2);
    mController->GetCharacteristics().SetHighlightedIndex(0);
    mController->ClearBrowseHighlights();
    EXPECT_EQ(mController->GetTypes().GetHighlightedIndex(), -1);
    EXPECT_EQ(mController->GetCharacteristics().GetHighlightedIndex(), -1);
}
} // namespace
