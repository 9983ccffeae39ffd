// The information panel's data layer over real preset rows: merging the values of
// several presets, finding a preset's key, and writing characteristics, tags, banks,
// types and favourites for every shown preset.
#include "PresetInfoTestSupport.h"

#include "PresetBrowser/toolbar/BrowserCombobox.h"
#include "PresetBrowser/browser/PresetInfoModel.h"

#include <gmock/gmock.h>

#include <algorithm>

using namespace Brevoni::JuceBrevoniLib;
namespace fs = std::filesystem;
using PresetInfoTest::Preset;
using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
TEST(PresetInfoRecordTest, AFieldEmptiesAndIsMarkedMixedOnlyWhenAValueMetFirstDiffers)
{
    struct Case
    {
        std::vector<std::string> mValues;
        std::string mField;
        bool mMixed;
    };
    const std::vector<Case> cases{
        {{"Bass", "Bass"}, "Bass", false},    {{"", "Bass"}, "Bass", false},   {{"Bass", ""}, "", true},
        {{"Bass", "Lead", "Bass"}, "", true}, {{"", "", "Pad"}, "Pad", false},
    };
    for (const Case& entry : cases)
    {
        PresetInfoRecord record;
        for (const std::string& value : entry.mValues)
            record.MergeField(PresetInfoRecord::kComment, value);
        EXPECT_EQ(record.mComment, entry.mField) << testing::PrintToString(entry.mValues);
        EXPECT_EQ(record.mMixedMask, entry.mMixed ? 1u << PresetInfoRecord::kComment : 0u);
    }
    PresetInfoRecord record;
    record.mName = "Kept";
    record.MergeField(10, "ignored");
    record.MergeField(-1, "ignored");
    EXPECT_EQ(record.mName, "Kept");
    EXPECT_EQ(record.mMixedMask, 0u);
    record.mKeyIds = {"1"};
    record.mFactory = true;
    record.mMixedMask = 3;
    record.Clear();
    EXPECT_TRUE(record.mName.empty());
    EXPECT_TRUE(record.mKeyIds.empty());
    EXPECT_FALSE(record.mFactory);
    EXPECT_EQ(record.mMixedMask, 0u);
}

class PresetInfoModelTest : public PresetInfoTest::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        mModel = std::make_unique<PresetInfoModel>(*mController);
    }

    void TearDown() override
    {
        mModel.reset();
        Fixture::TearDown();
    }

    std::vector<std::string> CharacteristicsOf(const std::string& inName)
    {
        return Rows("SELECT c.name FROM Characteristics c JOIN Preset_Characteristics pc ON pc.characteristic_key = "
                    "c.key_id WHERE pc.preset_key = ? ORDER BY c.name",
                    {mKeys.at(inName)});
    }

    std::unique_ptr<PresetInfoModel> mModel;
};

TEST_F(PresetInfoModelTest, ASelectionGivesTheCommonValuesOfItsPresets)
{
    AddPresets({{"Bass 1"}, {"Bass 2"}, {"Organ", "Factory Bank", true}});
    mModel->LoadSelection({RowOf("Bass 1"), RowOf("Bass 2")});
    const PresetInfoRecord& record = mModel->GetRecord();
    EXPECT_EQ(record.mName, "");
    EXPECT_TRUE(record.IsMixed(PresetInfoRecord::kName));
    EXPECT_EQ(record.mPackName, "Mine");
    EXPECT_EQ(record.mPackKeyId, mModel->GetPackKeyId("Mine", false));
    EXPECT_FALSE(record.mPackKeyId.empty());
    EXPECT_FALSE(record.IsMixed(PresetInfoRecord::kPackKeyId));
    EXPECT_FALSE(record.IsMixed(PresetInfoRecord::kPackName));
    EXPECT_EQ(record.mTypeName, "Bass");
    EXPECT_EQ(record.mInstrumentKeyId, "7");
    EXPECT_THAT(record.mKeyIds, testing::UnorderedElementsAre(mKeys["Bass 1"], mKeys["Bass 2"]));
    EXPECT_FALSE(record.mFactory);

    mModel->LoadSelection({RowOf("Bass 1"), RowOf("Organ")});
    EXPECT_TRUE(mModel->GetRecord().mFactory);
    EXPECT_TRUE(mModel->GetRecord().IsMixed(PresetInfoRecord::kPackName));

    // Only rows outside the results: a cleared record.
    mModel->LoadSelection({-1, 99});
    EXPECT_THAT(mModel->GetRecord().mKeyIds, IsEmpty());
    EXPECT_EQ(mModel->GetRecord().mPackName, "");
    EXPECT_FALSE(mModel->GetRecord().mFactory);

    // No index leaves the record as it was.
    mModel->LoadSelection({RowOf("Bass 1")});
    mModel->LoadSelection({});
    EXPECT_EQ(mModel->GetRecord().mName, "Bass 1");
}

TEST_F(PresetInfoModelTest, APresetIsFoundByItsBankNameAndOriginOrByItsFile)
{
    AddPresets({{"It's Bass"}, {"Organ", "Factory Bank", true}});
    PresetInfoRecord record;
    record.mName = "It's Bass";
    record.mPackName = "Mine";
    record.mInstrumentKeyId = "7";
    EXPECT_TRUE(mModel->FindPresetKey(record));
    EXPECT_THAT(mModel->GetRecord().mKeyIds, ElementsAre(mKeys["It's Bass"]));

    // A factory preset is looked for among factory banks only.
    record.mName = "Organ";
    record.mPackName = "Factory Bank";
    mModel->FindPresetKey(record);
    EXPECT_THAT(mModel->GetRecord().mKeyIds, ElementsAre(""));
    record.mFactory = true;
    mModel->FindPresetKey(record);
    EXPECT_THAT(mModel->GetRecord().mKeyIds, ElementsAre(mKeys["Organ"]));

    PresetInfoRecord byFile;
    byFile.mName = "It's Bass";
    byFile.mFilePath = fs::canonical(PresetPath({"It's Bass"})).string();
    mModel->FindPresetKey(byFile);
    EXPECT_THAT(mModel->GetRecord().mKeyIds, ElementsAre(mKeys["It's Bass"]));

    // A preset the database lacks gets an empty key, and nothing is linked to it.
    PresetInfoRecord missing;
    missing.mName = "Nowhere' OR '1'='1";
    missing.mPackName = "Mine";
    missing.mInstrumentKeyId = "7";
    mModel->FindPresetKey(missing);
    EXPECT_THAT(mModel->GetRecord().mKeyIds, ElementsAre(""));
    EXPECT_TRUE(mModel->SaveCharacteristics({"Dark"}, {}));
    EXPECT_EQ(Column("SELECT COUNT(*) FROM Preset_Characteristics"), "0");
}

TEST_F(PresetInfoModelTest, CharacteristicsSavedForSeveralPresetsAddTheSelectedRemoveTheUnselectedAndKeepTheRest)
{
    AddPresets(
        {{"One", "Mine", false, {"B", "Keep1"}}, {"Two", "Mine", false, {"Keep2"}}, {"Three", "Mine", false, {"B"}}});
    mModel->LoadSelection({RowOf("One"), RowOf("Two"), RowOf("Three")});
    EXPECT_TRUE(mModel->SaveCharacteristics({"A"}, {{"A", 1}, {"B", 0}}));
    EXPECT_THAT(CharacteristicsOf("One"), ElementsAre("A", "Keep1"));
    EXPECT_THAT(CharacteristicsOf("Two"), ElementsAre("A", "Keep2"));
    EXPECT_THAT(CharacteristicsOf("Three"), ElementsAre("A"));

    std::vector<std::string> all;
    mModel->GetCharacteristicsOfPresets(all, -1);
    EXPECT_THAT(all, ElementsAre("A", "Keep1", "Keep2"));
    const std::vector<std::string>& keys = mModel->GetRecord().mKeyIds;
    const auto two = std::find(keys.begin(), keys.end(), mKeys["Two"]);
    ASSERT_NE(two, keys.end());
    std::vector<std::string> ofTwo;
    mModel->GetCharacteristicsOfPresets(ofTwo, static_cast<int32_t>(two - keys.begin()));
    EXPECT_THAT(ofTwo, ElementsAre("A", "Keep2"));

    // One preset gets exactly the selected names; tags follow the same rule.
    mModel->LoadSelection({RowOf("Two")});
    mModel->SaveCharacteristics({"Rock'n'Roll"}, {});
    EXPECT_THAT(CharacteristicsOf("Two"), ElementsAre("Rock'n'Roll"));
    mModel->SaveTags({"Warm", "Night's"}, {});
    std::vector<std::string> tags;
    mModel->GetTagsOfPresets(tags, -1);
    EXPECT_THAT(tags, ElementsAre("Night's", "Warm"));
}

TEST_F(PresetInfoModelTest, ATypedBankOrTypeIsStoredAsTypedAndABankNameIsNeverAddedTwice)
{
    AddPresets({{"Bass 1"}, {"Organ", "Factory Bank", true}});
    BrowserCombobox packs("Packs", *mController);
    packs.SetItemType(BrowserCombobox::kPacks);
    BrowserCombobox types("Types", *mController);
    types.SetItemType(BrowserCombobox::kTypes);

    packs.SetText("Rock'n'Roll");
    mModel->AddComboValue(packs, "Packs");
    EXPECT_EQ(Column("SELECT factory FROM Packs WHERE name = ?", {std::string("Rock'n'Roll")}), "0");
    EXPECT_FALSE(mModel->GetPackKeyId("Rock'n'Roll", false).empty());
    EXPECT_THAT(packs.GetItems(), testing::Contains("Rock'n'Roll"));

    // Outside sound-design mode a bank named like a factory bank adds no row.
    packs.SetText("Factory Bank");
    mModel->AddComboValue(packs, "Packs");
    EXPECT_EQ(Column("SELECT COUNT(*) FROM Packs WHERE name = 'Factory Bank'"), "1");
    EXPECT_TRUE(mModel->GetPackKeyId("Factory Bank", false).empty());

    types.SetText("Drum'n'Bass");
    mModel->AddComboValue(types, "Types");
    EXPECT_FALSE(mModel->GetTypeKeyId("Drum'n'Bass").empty());
    // Any other table is left alone.
    types.SetText("Ignored");
    mModel->AddComboValue(types, "Instruments");
    EXPECT_TRUE(mModel->GetTypeKeyId("Ignored").empty());
    EXPECT_TRUE(mModel->GetTypeKeyId("").empty());
}

TEST_F(PresetInfoModelTest, CharacteristicKeysAreReadByColumnName)
{
    AddPresets({{"Bass 1", "Mine", false, {"Dark"}}});
    mModel->RefreshCharacteristicKeys();
    EXPECT_EQ(mModel->GetCharacteristicKeys().at("Dark"),
              Column("SELECT key_id FROM Characteristics WHERE name = 'Dark'"));
    std::map<std::string, std::string> keys;
    char key[] = "5";
    char name[] = "Bright";
    char keyColumn[] = "key_id";
    char nameColumn[] = "name";
    char* texts[] = {name, key};
    char* names[] = {nameColumn, keyColumn};
    PresetInfoModel::ReadCharacteristicKeyRow(&keys, 2, texts, names);
    char* shortRow[] = {name};
    PresetInfoModel::ReadCharacteristicKeyRow(&keys, 1, shortRow, names);
    EXPECT_THAT(keys, ElementsAre(testing::Pair("Bright", "5")));
}

TEST_F(PresetInfoModelTest, TheFavouriteOfSeveralPresetsIsOneStatementThenEachFile)
{
    AddPresets({{"One"}, {"Two"}, {"Three"}});
    mLog.clear();
    mController->SetFavoriteOfPresets({mKeys["One"], mKeys["Two"], mKeys["Three"]}, true);
    EXPECT_EQ(CountLines("UPDATE Preset_Id SET favorite = 1 WHERE key_id IN (?, ?, ?)"), 1u);
    EXPECT_EQ(Column("SELECT COUNT(*) FROM Preset_Id WHERE favorite = 1"), "3");
    for (const std::string name : {"One", "Two", "Three"})
    {
        PresetData preset;
        ASSERT_TRUE(PresetData::ReadPresetFile(PresetPath({name}).string(), preset, false, false));
        EXPECT_TRUE(preset.mId.mIsFavorite) << name;
    }
    mLog.clear();
    mController->SetFavoriteOfPresets({}, false);
    EXPECT_EQ(CountLines("UPDATE Preset_Id"), 0u);
}
} // namespace
