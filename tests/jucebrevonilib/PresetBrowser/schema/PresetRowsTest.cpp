#include "PresetDatabaseTestSupport.h"

#include "PresetBrowser/browser/PresetBrowserModel.h"
#include "PresetBrowser/schema/PresetRows.h"

#include <gmock/gmock.h>

#include <fstream>

using namespace Brevoni::JuceBrevoniLib;
using namespace PresetDatabaseTestSupport;
using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
class PresetRowsTest : public PresetDatabaseTest
{
protected:
    void SetUp() override
    {
        PresetDatabaseTest::SetUp();
        mModel.InitDatabase(mPath, {"Tarsine"});
        mRows = std::make_unique<PresetRows>(Db(), mFolder, mFolder / "Playlists");
    }

    Database& Db() { return *mModel.GetDatabase(); }

    // A preset file on disk and its row; answers the key.
    std::string AddPreset(const std::string& inName, const std::string& inPack, bool inFactory,
                          int32_t inInstrument = 7, const std::filesystem::path& inFolder = {})
    {
        const std::filesystem::path folder =
            (inFolder.empty() ? mFolder / "Tarsine Synth3" / (inFactory ? "Factory" : "User") : inFolder) / inPack;
        std::filesystem::create_directories(folder);
        const std::filesystem::path file = folder / inName;
        std::ofstream(file) << "preset";
        PresetDataId id;
        id.mName = inName;
        const int64_t pack = mRows->GetOrAddPack(inPack, inFactory);
        const int64_t key = mRows->InsertPresetRow(id, 0, static_cast<uint32_t>(inInstrument), 0, pack, 1,
                                                   file.string(), "", 100, "0", false, {}, {}, false);
        return std::to_string(key);
    }

    size_t CountStatements() const { return CountLines("[execute]"); }

    PresetBrowserModel mModel;
    std::unique_ptr<PresetRows> mRows;
};

TEST_F(PresetRowsTest, ProductIdsFollowTheGivenList)
{
    const std::string key = AddPreset("Lead", "Bank", false);
    Db().execute("INSERT INTO Preset_ProductIds (preset_key, product_id) VALUES (?, 3), (?, 5)", {key, key}, nullptr,
                 nullptr);

    mRows->SetPresetProductIds(key, {5, 7});
    EXPECT_THAT(Rows(Db(), "SELECT product_id FROM Preset_ProductIds WHERE preset_key = ? ORDER BY product_id", {key}),
                ElementsAre("5", "7"));

    mRows->SetPresetProductIds(key, {});
    EXPECT_THAT(Rows(Db(), "SELECT product_id FROM Preset_ProductIds"), IsEmpty());
}

TEST_F(PresetRowsTest, CharacteristicLinksChangeOnlyWhenEveryNameIsKnown)
{
    Db().execute("INSERT INTO Characteristics (name) VALUES ('Dark'), ('Soft'), ('Bright')");
    const std::string key = AddPreset("Lead", "Bank", false);
    const std::string linked = "SELECT c.name FROM Preset_Characteristics pc JOIN Characteristics c ON c.key_id = "
                               "pc.characteristic_key WHERE pc.preset_key = ? ORDER BY c.name";
    mRows->linkPresetToCharacteristics({"Dark", "Soft"}, key, true);
    EXPECT_THAT(Rows(Db(), linked, {key}), ElementsAre("Dark", "Soft"));

    mRows->linkPresetToCharacteristics({"Bright", "Unknown"}, key, true);
    EXPECT_EQ(CountLines("Some characteristics are missing in the database"), 1u);
    EXPECT_THAT(Rows(Db(), linked, {key}), ElementsAre("Dark", "Soft"));
    // The refused change left no transaction open behind it.
    EXPECT_EQ(Db().execute("BEGIN"), 0);
    EXPECT_EQ(Db().execute("COMMIT"), 0);

    mRows->linkPresetToCharacteristics({"Bright", "Soft"}, key, true);
    EXPECT_THAT(Rows(Db(), linked, {key}), ElementsAre("Bright", "Soft"));
    mRows->linkPresetToCharacteristics({}, key, true);
    EXPECT_THAT(Rows(Db(), linked, {key}), IsEmpty());
}

TEST_F(PresetRowsTest, VariationsAreFoundOrMadeAndTheNewKeyIsReadBack)
{
    EXPECT_EQ(mRows->GetOrAddVariation(0, 7, false), 0);
    EXPECT_THAT(Rows(Db(), "SELECT name FROM Variations"), IsEmpty());

    const int64_t key = mRows->GetOrAddVariation(0, 7, true);
    EXPECT_NE(key, 0);
    EXPECT_THAT(Rows(Db(), "SELECT key_id, name, variation_idx, instrument_id FROM Variations"),
                ElementsAre(std::to_string(key) + "|Tarsine|0|7"));
    EXPECT_EQ(mRows->GetOrAddVariation(0, 7, false), key);
    EXPECT_EQ(mRows->GetOrAddVariation(0, 7, true), key);

    // Index 0 names a single variation: 5 is none of its own and costs no statement.
    const size_t statements = CountStatements();
    EXPECT_EQ(mRows->GetOrAddVariation(5, 0, true), 1);
    EXPECT_EQ(CountStatements(), statements);
}

TEST_F(PresetRowsTest, RegisteringAllVariationsNamesEachInstrumentOnce)
{
    mRows->RegisterAllVariations();
    mRows->RegisterAllVariations();
    EXPECT_THAT(Rows(Db(), "SELECT name, variation_idx FROM Variations WHERE instrument_id IN (0, 1, 7) ORDER BY "
                           "instrument_id"),
                ElementsAre("Undefined|0", "Patchdeck|0", "Tarsine|0"));
    EXPECT_THAT(Rows(Db(), "SELECT COUNT(*) FROM Variations"), ElementsAre("45"));
}

TEST_F(PresetRowsTest, AnUpdateWithoutTextsChangesOnlyTimeFavouriteAndVisibility)
{
    const std::string key = AddPreset("Lead", "Bank", false);
    const std::string columns = "SELECT name, type, pack, instrument_variation_key_id, file_path, mode, comment, "
                                "sound_designer FROM Preset_Id WHERE key_id = ?";
    const std::vector<std::string> before = Rows(Db(), columns, {key});

    mRows->UpdatePresetRow(key, "", true, "ignored", 555, "", "", "", "", "", "", false, true, {}, false);
    EXPECT_EQ(Rows(Db(), columns, {key}), before);
    EXPECT_THAT(Rows(Db(), "SELECT time_last_save, favorite, hide_in_browser FROM Preset_Id WHERE key_id = ?", {key}),
                ElementsAre("555|1|1"));
}

TEST_F(PresetRowsTest, QuotesAndWildcardsAreStoredAsTheyAreAndNeverLogged)
{
    const std::string name = "Rock'n Roll 100%_";
    const std::string pack = "Dad's_%Bank";
    const std::string comment = "it's 50% off_";
    const std::string key = AddPreset(name, pack, true);
    mRows->UpdatePresetRow(key, "", false, comment, 1, "", "", "", "", "", "", true, false,
                           {{"Owner's", "100%_sure"}}, true);
    Db().execute("INSERT INTO Tags (name) VALUES (?)", {name}, nullptr, nullptr);
    mRows->LinkPresetToTags({name}, key);

    EXPECT_EQ(mRows->GetOrAddPack(pack, true), mRows->QueryInt("SELECT pack FROM Preset_Id WHERE key_id = ?", {key}));
    EXPECT_THAT(Rows(Db(), "SELECT pi.name, p.name, pi.comment FROM Preset_Id pi JOIN Packs p ON p.key_id = pi.pack"),
                ElementsAre(name + "|" + pack + "|" + comment));
    EXPECT_THAT(Rows(Db(), "SELECT name, value FROM Preset_Metadata"), ElementsAre("Owner's|100%_sure"));
    EXPECT_THAT(Rows(Db(), "SELECT t.name FROM Preset_Tags pt JOIN Tags t ON t.key_id = pt.tag_key"),
                ElementsAre(name));
    for (const std::string& text : {name, pack, comment, std::string("Owner's")})
        EXPECT_EQ(CountLines(text), 0u) << text;
    EXPECT_GT(CountStatements(), 0u);
}

TEST_F(PresetRowsTest, DeletingAUserBankSparesTheFactoryBankOfTheSameName)
{
    const std::string factoryKey = AddPreset("Warm", "Pads", true);
    const std::string userKey = AddPreset("Mine", "Pads", false);
    const std::string otherKey = AddPreset("Theirs", "Pads", false, 1);
    const std::filesystem::path factoryFile = mFolder / "Tarsine Synth3" / "Factory" / "Pads" / "Warm";
    const std::filesystem::path userFile = mFolder / "Tarsine Synth3" / "User" / "Pads" / "Mine";
    std::ofstream(mFolder / "Pads.json") << "{}";

    mRows->DeleteUserBank("Pads", 7);

    EXPECT_TRUE(std::filesystem::exists(factoryFile));
    EXPECT_FALSE(std::filesystem::exists(userFile));
    EXPECT_FALSE(std::filesystem::exists(mFolder / "Pads.json"));
    EXPECT_THAT(Rows(Db(), "SELECT key_id FROM Preset_Id ORDER BY key_id"), ElementsAre(factoryKey, otherKey));

    // The preset player's bank holds every instrument's presets.
    mRows->DeleteUserBank("Pads", 1);
    EXPECT_THAT(Rows(Db(), "SELECT key_id FROM Preset_Id"), ElementsAre(factoryKey));
}

TEST_F(PresetRowsTest, ABankNameThatIsNoPlainNameRemovesNothing)
{
    const std::string key = AddPreset("Mine", "Pads", false);
    std::ofstream(mFolder / "x.json") << "{}";
    for (const std::string& name : {std::string("../x"), std::string(".."), std::string("Pads/.."),
                                    std::string("Pa\0ds", 5), std::string()})
    {
        mRows->DeleteUserBank(name, 7);
        EXPECT_THAT(Rows(Db(), "SELECT key_id FROM Preset_Id"), ElementsAre(key)) << name;
    }
    EXPECT_EQ(CountLines("refused: nothing deleted"), 5u);
    EXPECT_TRUE(std::filesystem::exists(mFolder / "x.json"));
}

TEST_F(PresetRowsTest, APresetFileOutsideOurFoldersLosesItsRowsButStays)
{
    const std::filesystem::path outside = TestSupport::UniqueTempPath("tarsine-outside-");
    const std::string key = AddPreset("Elsewhere", "Bank", false, 7, outside);
    const std::string inPlaylists = AddPreset("Copy", "List", false, 7, mFolder / "Playlists");
    Db().execute("INSERT INTO Preset_Characteristics (preset_key, characteristic_key) VALUES (?, 1)", {key}, nullptr,
                 nullptr);
    Db().execute("INSERT INTO Preset_Playlists (preset_key, playlist_key, idx) VALUES (?, 1, 0)", {key}, nullptr,
                 nullptr);

    mRows->DeletePreset(key, (outside / "Bank" / "Elsewhere").string());
    EXPECT_TRUE(std::filesystem::exists(outside / "Bank" / "Elsewhere"));
    EXPECT_EQ(CountLines("lies outside the presets and playlists folders"), 1u);
    EXPECT_THAT(Rows(Db(), "SELECT key_id FROM Preset_Id"), ElementsAre(inPlaylists));
    EXPECT_THAT(Rows(Db(), "SELECT COUNT(*) FROM Preset_Characteristics"), ElementsAre("0"));
    EXPECT_THAT(Rows(Db(), "SELECT preset_key FROM Preset_Playlists"), ElementsAre("-1"));

    mRows->DeletePresetByPath((mFolder / "Playlists" / "List" / "Copy").string());
    EXPECT_FALSE(std::filesystem::exists(mFolder / "Playlists" / "List" / "Copy"));
    EXPECT_THAT(Rows(Db(), "SELECT key_id FROM Preset_Id"), IsEmpty());
    std::filesystem::remove_all(outside);
}
TEST_F(PresetRowsTest, AFileThatCannotBeRemovedKeepsItsRows)
{
    const std::string key = AddPreset("Lead", "Bank", false);
    const std::filesystem::path path = mFolder / "Tarsine Synth3" / "User" / "Bank" / "Lead";
    std::filesystem::remove(path);
    std::filesystem::create_directories(path / "busy");

    mRows->DeletePreset(key, path.string());
    EXPECT_EQ(CountLines("Failed to remove preset " + key + " with error : "), 1u);
    EXPECT_THAT(Rows(Db(), "SELECT key_id FROM Preset_Id"), ElementsAre(key));
}

TEST_F(PresetRowsTest, AReplacedRowGetsANewKeyAndAChangedFileUpdatesItsRow)
{
    Db().execute("INSERT INTO Characteristics (name) VALUES ('Dark'), ('Soft')");
    const std::string oldKey = AddPreset("Lead", "Bank", false);
    const std::string newKey = AddPreset("Lead", "Bank", false);
    EXPECT_NE(newKey, oldKey);
    EXPECT_THAT(Rows(Db(), "SELECT key_id FROM Preset_Id"), ElementsAre(newKey));

    PresetDataId id;
    id.mName = "Lead";
    id.mPack = "Bank";
    id.mInstrumentId = 7;
    id.mType = "Bass";
    id.mSoundDesigner = "Ann";
    id.mComment = "deep";
    id.mMode = 1;
    id.mVariation = 0;
    id.mCharacteristics = {"Dark", "Soft"};
    id.mProductIds = {9};
    const int64_t type = mRows->GetOrAddType("Bass");
    const int64_t designer = mRows->GetOrAddSoundDesigner("Ann");
    const int64_t variation = mRows->GetOrAddVariation(0, 7, true);
    mRows->updatePresetFromFile(id, newKey, 777, false);

    EXPECT_THAT(Rows(Db(), "SELECT type, sound_designer, instrument_variation_key_id, comment, mode, time_last_save "
                           "FROM Preset_Id"),
                ElementsAre(std::to_string(type) + "|" + std::to_string(designer) + "|" + std::to_string(variation) +
                            "|deep|1|777"));
    EXPECT_THAT(Rows(Db(), "SELECT COUNT(*) FROM Preset_Characteristics WHERE preset_key = ?", {newKey}),
                ElementsAre("2"));
    EXPECT_THAT(Rows(Db(), "SELECT product_id FROM Preset_ProductIds"), ElementsAre("9"));
}

TEST_F(PresetRowsTest, InstrumentRowsComeFromTheTable)
{
    for (const int32_t instrument : {0, 7, 45})
        mRows->RegisterInstrumentRow(instrument);
    EXPECT_THAT(Rows(Db(), "SELECT key_id, name, version, category_id FROM Instruments ORDER BY key_id"),
                ElementsAre("7|Tarsine|3|1", "45||0|0"));
}
} // namespace
