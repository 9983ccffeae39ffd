#include "SoundStoreTestSupport.h"

#include <gmock/gmock.h>

using namespace SoundStoreTesting;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace
{
using Parents = std::vector<PurchasablePackInfo::Parent>;

class SoundStoreCatalogueTest : public SoundStoreFixture
{
protected:
    fs::path TestPackFolder() const { return (mFolder / ".." / "Shared" / "Test Pack").lexically_normal(); }

    void SetUp() override
    {
        SoundStoreFixture::SetUp();
        // The development pack lives beside the database folder: one of this test's own.
        mOuterFolder = mFolder;
        mFolder = mFolder / "Presets";
        fs::create_directories(mFolder);
        mPath = (mFolder / "db.db3").string();
    }

    void TearDown() override
    {
        SoundStoreFixture::TearDown();
        std::error_code ignored;
        fs::remove_all(mOuterFolder, ignored);
    }

    void WriteTestPack(const std::string& inJson)
    {
        WriteFile(TestPackFolder() / "properties.json", inJson);
        WritePackPreset(TestPackFolder() / "Presets", "Test Pack", SoundStoreController::kTestPackId, "Dev One");
        std::ofstream(TestPackFolder() / "Presets" / "Test Pack.json") << "{}";
    }

    fs::path mOuterFolder;
};

TEST(PurchasablePackInfoTest, ParentsRoundTripAndReadSortedByName)
{
    EXPECT_EQ(PurchasablePackInfo::EncodeParents({{5, "Beta"}, {2, "Alpha"}}), "5,Beta;2,Alpha");
    EXPECT_EQ(PurchasablePackInfo::EncodeParents({}), "");
    EXPECT_EQ(PurchasablePackInfo::DecodeParents("5,Beta;2,Alpha;9"), (Parents{{9, ""}, {2, "Alpha"}, {5, "Beta"}}));
    EXPECT_EQ(PurchasablePackInfo::DecodeParents(";;7,Solo;"), (Parents{{7, "Solo"}}));
    EXPECT_THAT(PurchasablePackInfo::DecodeParents(""), IsEmpty());
}

TEST_F(SoundStoreCatalogueTest, RecordsAreWrittenReadAndLookedUpPerInstrument)
{
    MakeStore();
    PurchasablePackInfo pack = Pack(301, "Rock'n Pads", "Big");
    pack.mParents = {{5, "Beta"}, {2, "Alpha"}};
    pack.mPreviewNames = {"It's on"};
    pack.mPresetNames = {"A", "B"};
    mStore->AddPackRecord(pack);
    // Another instrument's record of the same pack keeps its preview names.
    ASSERT_EQ(mStore->GetDatabase()->execute(
                  "INSERT INTO Purchasable_Packs (product_id, instrument_id, name, buy_url, baseline, description) "
                  "VALUES (301, 8, 'Elsewhere', '', '', ''); INSERT INTO Purchasable_Packs_Preview "
                  "(product_id, instrument_id, name) VALUES (301, 8, 'Theirs')"),
              0);
    ASSERT_EQ(mStore->GetDatabase()->execute("UPDATE Purchasable_Packs SET is_new = 0"), 0);

    pack.mBaseline = "Bigger";
    mStore->AddPackRecord(pack);
    pack.mPreviewNames = {"Again"};
    mStore->UpdatePackRecord(pack);

    EXPECT_EQ(mStore->GetPackProductId("Rock'n Pads"), 301);
    EXPECT_EQ(mStore->GetPackName(301), "Rock'n Pads");
    EXPECT_EQ(mStore->GetPackName(999), "");
    EXPECT_THAT(Query("SELECT instrument_id, name, baseline, is_new, buy_url FROM Purchasable_Packs ORDER BY 1"),
                ElementsAre("7|Rock'n Pads|Bigger|0|", "8|Elsewhere||0|"));
    EXPECT_THAT(Query("SELECT instrument_id, name FROM Purchasable_Packs_Preview ORDER BY 1"),
                ElementsAre("7|Again", "8|Theirs"));
    EXPECT_THAT(Query("SELECT name FROM Purchasable_Packs_Presets ORDER BY 1"), ElementsAre("A", "B"));

    mStore->SetStoreOpened(true);
    SelectPack("Rock'n Pads");
    const PurchasablePackInfo& current = mStore->GetCurrentPack();
    EXPECT_EQ(current.mProductId, 301);
    EXPECT_EQ(current.mParents, (Parents{{2, "Alpha"}, {5, "Beta"}}));
    EXPECT_THAT(current.mPreviewNames, ElementsAre("Again"));
    EXPECT_EQ(mStore->GetPackInfo("Rock'n Pads").mBaseline, "Bigger");
}

TEST_F(SoundStoreCatalogueTest, PruningKeepsOnlyTheListedPacksAndTheDevelopmentPack)
{
    WriteTestPack(R"({"baseline": "Dev", "description": "For testing", "preset_count": "many",
                      "parents": [{"id": 7, "name": "Tarsine"}, {"id": 3, "name": "Another"}]})");
    MakeStore();
    for (int id : {401, 402})
        mStore->AddPackRecord(Pack(id, "Pack " + std::to_string(id)));

    mStore->RemovePacksNotListed({402});
    EXPECT_THAT(Query("SELECT product_id, name, preset_count, parents, baseline FROM Purchasable_Packs ORDER BY 1"),
                ElementsAre("402|Pack 402|0||", "100000|Test Pack|0|7,Tarsine;3,Another|Dev"));
    mStore->RemovePacksNotListed({});
    EXPECT_THAT(Query("SELECT name FROM Purchasable_Packs"), ElementsAre("Test Pack"));
    // Staged and registered hidden from the browser.
    EXPECT_TRUE(fs::exists(mStore->GetStagingFolder() / "Test Pack" / "Presets" / "Test Pack.json"));
    EXPECT_THAT(Query("SELECT name, hide_in_browser FROM Preset_Id"), ElementsAre("Dev One|1"));
}

TEST_F(SoundStoreCatalogueTest, ABadDevelopmentPackDescriptionIsLoggedAndWritesNothing)
{
    const fs::path description = TestPackFolder() / "properties.json";
    const std::vector<std::string> cases{"", "not json {", R"({"parents": [{"name": "No id"}]})",
                                         R"({"parents": [{"id": 4}]})"};
    for (size_t i = 0; i < cases.size(); ++i)
    {
        std::error_code ignored;
        fs::remove_all(TestPackFolder(), ignored);
        if (i == 0)
            fs::create_directories(description); // cannot be opened as a file
        else
            WriteFile(description, cases[i]);
        MakeStore();
        mStore->AddPackRecord(Pack(501, "Kept"));
        mLog.clear();
        EXPECT_NO_THROW(mStore->RemovePacksNotListed({501})) << i;
        EXPECT_EQ(CountLines("Failed to read " + description.string() + ": "), 1u) << i;
        EXPECT_THAT(Query("SELECT name FROM Purchasable_Packs"), ElementsAre("Kept")) << i;
        EXPECT_FALSE(fs::exists(mStore->GetStagingFolder() / "Test Pack")) << i;
        DestroyStore();
    }
}

TEST_F(SoundStoreCatalogueTest, TheDestructorAfterAnOpeningEndsNewnessAndRemovesStaging)
{
    MakeStore();
    mStore->AddPackRecord(Pack(601, "Fresh"));
    ASSERT_EQ(mStore->GetDatabase()->execute(
                  "INSERT INTO Purchasable_Packs (product_id, instrument_id, name, buy_url, baseline, description) "
                  "VALUES (602, 8, 'Theirs', '', '', '')"),
              0);
    const fs::path staging = mStore->GetStagingFolder();
    EXPECT_TRUE(staging.is_absolute());
    EXPECT_EQ(staging.parent_path(), fs::temp_directory_path() / "tmp");
    EXPECT_TRUE(fs::is_directory(staging));
    DestroyStore();
    EXPECT_FALSE(fs::exists(staging));
    Brevoni::JuceBrevoniLib::Database database(mPath);
    EXPECT_THAT(PresetDatabaseTestSupport::Rows(database, "SELECT is_new FROM Purchasable_Packs"), ElementsAre("1", "1"));

    MakeStore();
    mStore->SetStoreOpened(true);
    DestroyStore();
    EXPECT_THAT(PresetDatabaseTestSupport::Rows(database, "SELECT is_new FROM Purchasable_Packs"), ElementsAre("0", "0"));
}
} // namespace
