#include "PresetDatabaseTestSupport.h"

#include "PresetBrowser/browser/PresetBrowserModel.h"

#include <algorithm>
#include <map>
#include <set>

using namespace Brevoni::JuceBrevoniLib;
using namespace PresetDatabaseTestSupport;

namespace
{
// Name and comment of each preset of the fixture.
const std::vector<std::pair<std::string, std::string>> kPresets{
    {"Warm Pad", ""},  {"Strings", "a soft PAD layer"}, {"Bass", "deep"},          {"W Pad", ""}, {"100% Lead", ""},
    {"Mono_Lead", ""}, {"MonoXLead", "100 voices"},     {"Rock'n'Roll Organ", ""},
};

// The joins the result query puts after the select head.
constexpr const char* kJoins = " LEFT JOIN Types t ON t.key_id = pi.type"
                               " LEFT JOIN Packs p ON p.key_id = pi.pack"
                               " LEFT JOIN Sound_Designers sd ON sd.key_id = pi.sound_designer"
                               " LEFT JOIN Instruments i ON i.key_id = pi.instrument_key"
                               " LEFT OUTER JOIN Booleans is_allowed ON is_allowed.value = 1"
                               " LEFT JOIN Variations v ON v.key_id = pi.instrument_variation_key_id";

class PresetSearch : public PresetDatabaseTest
{
protected:
    void SetUp() override
    {
        PresetDatabaseTest::SetUp();
        mModel.InitDatabase(mPath, {"Tarsine"});
        Database& database = *mModel.GetDatabase();
        ASSERT_EQ(database.execute("INSERT INTO Types (name) VALUES ('Pad');"
                                   "INSERT INTO Packs (name, factory) VALUES ('Factory', 1);"
                                   "INSERT INTO Sound_Designers (name) VALUES ('Ada');"
                                   "INSERT INTO Variations (name) VALUES ('Main');"),
                  0);
        for (const auto& [name, comment] : kPresets)
            ASSERT_EQ(database.execute("INSERT INTO Preset_Id (name, type, instrument_key, sound_designer, pack, "
                                       "comment, file_path, time_last_save) VALUES (?, 1, 7, 1, 1, ?, ?, '0')",
                                       {name, comment, "/presets/" + name}, nullptr, nullptr),
                      0);
    }

    // "name|search_found" of every preset the search keeps, by name.
    std::vector<std::string> Found(const std::string& inText)
    {
        SqlFragment query{"SELECT pi.name, ", {}};
        query.Append(PresetBrowserModel::BuildSearchFoundColumn(inText));
        query.mSql += " FROM Preset_Id pi WHERE search_found ORDER BY pi.name";
        return Rows(*mModel.GetDatabase(), query.mSql, query.mValues);
    }

    PresetBrowserModel mModel;
};

TEST_F(PresetSearch, SearchFoundRanksNameMatchesBeforeCommentMatchesIgnoringCaseAndSpaces)
{
    const std::map<std::string, std::vector<std::string>> cases{
        {"pad", {"Strings|2", "W Pad|1", "Warm Pad|1"}},
        {"PAD", {"Strings|2", "W Pad|1", "Warm Pad|1"}},
        {"w pad", {"W Pad|1"}},
        {"rock'n'roll", {"Rock'n'Roll Organ|1"}},
        {"_", {"Mono_Lead|1"}},
        {"%", {"100% Lead|1"}},
        {"0 v", {"MonoXLead|2"}},
        {"nothing", {}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Found(text), expected) << text;
}

TEST_F(PresetSearch, TheSelectHeadGivesTheResultColumnsInTheirOrderWithSearchFoundLast)
{
    SqlFragment query = PresetBrowserModel::BuildSearchSelect("warm");
    EXPECT_EQ(query.mSql.rfind("SELECT DISTINCT(pi.key_id), pi.name AS pName,", 0), 0u);
    EXPECT_TRUE(query.mSql.ends_with(" FROM Preset_Id pi "));
    query.mSql += kJoins;
    query.mSql += " WHERE search_found";

    struct Result
    {
        std::vector<std::string> mNames;
        std::vector<std::string> mValues;
    } result;
    const auto read = [](void* ioResult, int inColumns, char** inTexts, char** inNames)
    {
        auto* target = static_cast<Result*>(ioResult);
        for (int i = 0; i < inColumns; ++i)
        {
            target->mNames.emplace_back(inNames[i]);
            target->mValues.emplace_back(inTexts[i] != nullptr ? inTexts[i] : "NULL");
        }
        return 0;
    };
    ASSERT_EQ(mModel.GetDatabase()->execute(query.mSql, query.mValues, read, &result), 0);
    const std::vector<std::string> names{"pName",          "tName",         "pkName",      "pKey",  "pPath",
                                         "sdName",         "packName",      "typeName",    "iName", "pID",
                                         "instrument_key", "favorite",      "factory",     "mode",  "featured_idx",
                                         "value",          "variation_idx", "search_found"};
    ASSERT_EQ(result.mNames.size(), 19u);
    EXPECT_EQ(std::vector<std::string>(result.mNames.begin() + 1, result.mNames.end()), names);
    // The distinct key, then the columns the result-row reader takes by position.
    const std::vector<std::string> values{"1",   "Warm Pad", "Pad", "Factory", "1", "/presets/Warm Pad",
                                          "Ada", "Factory",  "Pad", "Tarsine", "1", "7",
                                          "0",   "1",        "0",   "10000",   "1", "0",
                                          "1"};
    EXPECT_EQ(result.mValues, values);
}

PresetResultRow Row(const std::string& inName, bool inFavourite, int32_t inInstrument = 7)
{
    PresetResultRow row;
    row.mId.mName = inName;
    row.mId.mIsFavorite = inFavourite;
    row.mId.mInstrumentId = inInstrument;
    return row;
}

std::vector<std::string> Names(const std::vector<PresetResultRow>& inRows)
{
    std::vector<std::string> names;
    for (const PresetResultRow& row : inRows)
        names.push_back(row.mId.mName);
    return names;
}

std::vector<std::string> Shuffled(std::vector<PresetResultRow> inRows, uint32_t inSeed, bool inFavouritesFirst)
{
    PresetBrowserModel model;
    model.SeedShuffle(inSeed);
    model.GetResultRows() = std::move(inRows);
    model.ShuffleResultRows(inFavouritesFirst);
    return Names(model.GetResultRows());
}

TEST(PresetResultRows, FavouritesFirstShufflesTheLeadingFavouritesAndTheRestApart)
{
    const std::vector<PresetResultRow> rows{Row("F1", true),  Row("F2", true),  Row("F3", true),
                                            Row("N1", false), Row("N2", false), Row("F4", true)};
    std::set<std::vector<std::string>> orders;
    for (uint32_t seed = 0; seed < 50; ++seed)
    {
        const std::vector<std::string> names = Shuffled(rows, seed, true);
        EXPECT_EQ(std::multiset<std::string>(names.begin(), names.begin() + 3),
                  (std::multiset<std::string>{"F1", "F2", "F3"}));
        EXPECT_EQ(names, Shuffled(rows, seed, true));
        orders.insert(names);
    }
    EXPECT_GT(orders.size(), 1u);

    // Without the flag, or with a first row that is no favourite, every row moves.
    bool favouriteLeftTheTop = false;
    for (uint32_t seed = 0; seed < 50; ++seed)
        favouriteLeftTheTop |= Shuffled(rows, seed, false)[0][0] == 'N';
    EXPECT_TRUE(favouriteLeftTheTop);
}

TEST(PresetResultRows, EveryOrderOfThreeRowsIsEquallyLikely)
{
    const std::vector<PresetResultRow> rows{Row("A", false), Row("B", false), Row("C", false)};
    std::map<std::vector<std::string>, int> counts;
    for (uint32_t seed = 0; seed < 6000; ++seed)
        ++counts[Shuffled(rows, seed, false)];
    ASSERT_EQ(counts.size(), 6u);
    for (const auto& [order, count] : counts)
    {
        EXPECT_GT(count, 920);
        EXPECT_LT(count, 1080);
    }
    EXPECT_TRUE(Shuffled({}, 1, true).empty());
    EXPECT_EQ(Shuffled({Row("A", true)}, 1, true), std::vector<std::string>{"A"});
}

TEST(PresetResultRows, TheCurrentPresetNeedsAnInstrumentAndAPath)
{
    PresetBrowserModel model;
    model.GetResultRows() = {Row("Warm Pad", false), Row("Other", false, 45)};
    EXPECT_EQ(model.GetRowInstrumentAndName(0), std::make_pair(std::string("Tarsine"), std::string("Warm Pad")));
    EXPECT_EQ(model.GetHighlightedRow(), 0);

    const PresetDataId lead = Row("Lead", false).mId;
    model.SetCurrentPreset(lead, "", 1);
    model.SetCurrentPreset(Row("Lead", false, 0).mId, "/p/Lead", 1);
    EXPECT_EQ(model.GetCurrentPresetPath(), "");
    EXPECT_EQ(model.GetCurrentRow(), -1);
    EXPECT_EQ(model.GetHighlightedRow(), 0);

    model.SetCurrentPreset(lead, "/p/Lead", 1);
    EXPECT_EQ(model.GetCurrentPreset(), lead);
    EXPECT_EQ(model.GetCurrentPresetPath(), "/p/Lead");
    EXPECT_EQ(model.GetCurrentRow(), 1);
    EXPECT_EQ(model.GetHighlightedRow(), -1);

    EXPECT_EQ(model.GetRowInstrumentAndName(1), std::make_pair(std::string(), std::string("Other")));
    EXPECT_EQ(model.GetHighlightedRow(), 1);
    for (const int32_t row : {-1, 2})
    {
        EXPECT_EQ(model.GetRowInstrumentAndName(row), std::make_pair(std::string(), std::string()));
        EXPECT_EQ(model.GetHighlightedRow(), 1);
    }
}
} // namespace
