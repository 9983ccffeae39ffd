#include "PresetDatabaseTestSupport.h"

#include "Preset/IPresetManager.h"
#include "Preset/PresetData.h"
#include "PresetBrowser/browser/PresetBrowserController.h"

#include <gmock/gmock.h>

#include <fstream>

using namespace Brevoni::JuceBrevoniLib;
using namespace PresetDatabaseTestSupport;
using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
namespace fs = std::filesystem;

constexpr int32_t kTarsine = 7;

// Real preset files under the presets root (the database's folder) and their rows,
// as the update from the preset folders would have made them.
class PresetInfoUpdateTest : public PresetDatabaseTest
{
protected:
    void SetUp() override
    {
        PresetDatabaseTest::SetUp();
        mController = std::make_unique<PresetBrowserController>(mPath, &mManager, std::vector<std::string>{"Tarsine"},
                                                                false, false);
        Prepare(mPath, "INSERT INTO Characteristics (name) VALUES ('Bright'); INSERT INTO Tags (name) VALUES ('Warm')");
    }

    void TearDown() override
    {
        mController.reset();
        PresetDatabaseTest::TearDown();
    }

    fs::path PresetPath(const std::string& inBank, const std::string& inName, bool inFactory = false) const
    {
        return mFolder / "Tarsine Synth3" / (inFactory ? "Factory" : "User") / inBank / inName;
    }

    // The key of the new row.
    std::string AddPreset(const std::string& inBank, const std::string& inName, int32_t inPlaylistPreset = 0)
    {
        PresetData preset;
        preset.mId.mName = inName;
        preset.mId.mPack = inBank;
        preset.mId.mInstrumentId = kTarsine;
        preset.mId.mType = "Lead";
        preset.mId.mSoundDesigner = "Ann";
        preset.mId.mCharacteristics = {"Bright"};
        preset.mId.mTags = {"Warm"};
        preset.mId.mComment = "Old comment.";
        preset.mId.mPlaylistPreset = inPlaylistPreset;
        preset.mParams["Cutoff"] = 0.5f;
        const fs::path path = PresetPath(inBank, inName);
        EXPECT_TRUE(PresetData::WritePresetFile(path.string(), preset));
        mController->AddOrUpdatePreset(preset.mId, path.string(), 0, true);
        return Rows(*mController->GetDatabase(), "SELECT key_id FROM Preset_Id WHERE file_path = ?",
                    {fs::canonical(path).string()})
            .at(0);
    }

    std::string PackKey(const std::string& inBank, bool inFactory)
    {
        return std::to_string(mController->GetPresetRows().GetOrAddPack(inBank, inFactory));
    }

    // Name, path, bank, factory bank, favourite, comment and sound designer of the row.
    std::vector<std::string> Row(const std::string& inKey)
    {
        return Rows(*mController->GetDatabase(),
                    "SELECT pi.name, pi.file_path, p.name, p.factory, pi.favorite, pi.comment, sd.name FROM "
                    "Preset_Id pi JOIN Packs p ON p.key_id = pi.pack JOIN Sound_Designers sd ON sd.key_id = pi.sound_designer "
                    "WHERE pi.key_id = ?",
                    {inKey});
    }

    std::vector<std::string> AllRows()
    {
        return Rows(*mController->GetDatabase(), "SELECT * FROM Preset_Id ORDER BY key_id");
    }

    static PresetData Read(const fs::path& inPath)
    {
        PresetData preset;
        EXPECT_TRUE(PresetData::ReadPresetFile(inPath.string(), preset, false, false)) << inPath;
        return preset;
    }

    IPresetManager mManager;
    std::unique_ptr<PresetBrowserController> mController;
};

TEST_F(PresetInfoUpdateTest, ANewNameAndBankMoveTheFileItsRowAndTheCurrentPreset)
{
    const std::string key = AddPreset("BankA", "Old");
    const fs::path old = fs::canonical(PresetPath("BankA", "Old"));
    mController->GetModel().SetCurrentPreset(Read(old).mId, old.string(), 3);
    PresetInfoRecord record;
    record.mName = "New";
    record.mPackName = "BankB";
    record.mPackKeyId = PackKey("BankB", false);
    record.mFavorite = "1";

    mController->updatePreset(record, key, false, true, true);

    const fs::path moved = PresetPath("BankB", "New");
    EXPECT_FALSE(fs::exists(old));
    EXPECT_FALSE(fs::exists(PresetPath("BankA", "New")));
    ASSERT_TRUE(fs::exists(moved));
    const PresetData written = Read(moved);
    EXPECT_EQ(written.mId.mName, "New");
    EXPECT_EQ(written.mId.mPack, "BankB");
    EXPECT_EQ(written.mId.mComment, "Old comment.");
    EXPECT_THAT(written.mId.mCharacteristics, ElementsAre("Bright"));
    EXPECT_THAT(written.mId.mTags, ElementsAre("Warm"));
    EXPECT_FLOAT_EQ(written.mParams.at("Cutoff"), 0.5f);
    EXPECT_THAT(Row(key),
                ElementsAre("New|" + fs::canonical(moved).string() + "|BankB|0|1|Old comment.|Ann"));
    EXPECT_EQ(mController->GetModel().GetCurrentPresetPath(), fs::canonical(moved).string());
    EXPECT_EQ(mController->GetModel().GetCurrentPreset().mName, "New");
    EXPECT_EQ(mController->GetModel().GetCurrentRow(), -1);
}

TEST_F(PresetInfoUpdateTest, TheSameNameAndBankRewriteTheFileInPlace)
{
    const std::string key = AddPreset("BankA", "Old");
    Prepare(mPath, "UPDATE Preset_Id SET time_last_save = '1'");
    const fs::path path = fs::canonical(PresetPath("BankA", "Old"));
    PresetInfoRecord record;
    record.mName = "Old";
    record.mPackName = "BankA";
    record.mComment = "New comment.";
    record.mSoundDesignerName = "Bob";
    record.mFavorite = "1";

    mController->updatePreset(record, key, true, false, false);

    EXPECT_EQ(Read(path).mId.mComment, "New comment.");
    EXPECT_EQ(Read(path).mId.mSoundDesigner, "Bob");
    EXPECT_THAT(Row(key), ElementsAre("Old|" + path.string() + "|BankA|0|1|New comment.|Bob"));
    const std::string time =
        Rows(*mController->GetDatabase(), "SELECT time_last_save FROM Preset_Id WHERE key_id = ?", {key}).at(0);
    EXPECT_GT(std::stoll(time), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(path.parent_path()), fs::directory_iterator()), 1);
}

TEST_F(PresetInfoUpdateTest, InSoundDesignModeAUserPresetMovedToAnotherBankBecomesAFactoryPreset)
{
    mController->SetSoundDesignMode(true);
    const std::string key = AddPreset("BankA", "Old");
    PresetInfoRecord record;
    record.mPackName = "BankB";
    record.mPackKeyId = PackKey("BankB", true);

    mController->updatePreset(record, key, false, false, false);

    const fs::path moved = PresetPath("BankB", "Old", true);
    ASSERT_TRUE(fs::exists(moved));
    EXPECT_TRUE(Read(moved).mId.mIsFactory);
    EXPECT_FALSE(fs::exists(PresetPath("BankA", "Old")));
    EXPECT_THAT(Row(key), ElementsAre("Old|" + fs::canonical(moved).string() + "|BankB|1|0|Old comment.|Ann"));
}

// The preset manager plays the copy a playlist holds: the copy is renamed where it
// lies, stays hidden from the browser and remains the current preset.
TEST_F(PresetInfoUpdateTest, APlaylistCopyBeingPlayedStaysHiddenAndCurrent)
{
    const std::string key = AddPreset("BankA", "Copy", 2);
    Prepare(mPath, "UPDATE Preset_Id SET hide_in_browser = 1");
    mManager.UpdateCurrentPresetInfo(Read(PresetPath("BankA", "Copy")).mId, kTarsine);
    PresetInfoRecord record;
    record.mName = "Renamed";

    mController->updatePreset(record, key, false, false, false);

    const std::string renamed = fs::canonical(PresetPath("BankA", "Renamed")).string();
    EXPECT_EQ(Read(renamed).mId.mPlaylistPreset, 2);
    EXPECT_THAT(Rows(*mController->GetDatabase(), "SELECT name, file_path, hide_in_browser FROM Preset_Id"),
                ElementsAre("Renamed|" + renamed + "|1"));
    EXPECT_EQ(mController->GetModel().GetCurrentPresetPath(), renamed);
}

TEST_F(PresetInfoUpdateTest, BadInputIsLoggedAndChangesNothing)
{
    const std::string key = AddPreset("BankA", "Old");
    PresetRows rows = mController->GetPresetRows();
    PresetDataId id;
    id.mName = "Gone";
    const std::string goneKey = std::to_string(rows.InsertPresetRow(id, 0, kTarsine, 0, 0, 1, "/no/such/file/Gone", "",
                                                                     1, "0", false, {}, {}, false));
    const fs::path garbage = PresetPath("BankA", "Garbage");
    std::ofstream(garbage) << "not a preset";
    id.mName = "Garbage";
    const std::string garbageKey = std::to_string(
        rows.InsertPresetRow(id, 0, kTarsine, 0, 0, 1, garbage.string(), "", 1, "0", false, {}, {}, false));
    const std::vector<std::string> before = AllRows();
    struct Case
    {
        std::string mKey;
        std::string mName;
        std::string mLogLine;
    };
    const std::vector<Case> cases{
        {"999", "New", "Preset not found in DB. key_id=999"},
        {"1 OR 1=1", "New", "Preset not found in DB. key_id=1 OR 1=1"},
        {goneKey, "New", "Preset path not exiting. key_id=" + goneKey},
        {garbageKey, "New", "Invalid preset"},
        {key, "../../Escaped", "Preset or bank name is no file name. key_id=" + key},
    };
    for (const Case& c : cases)
    {
        mLog.clear();
        PresetInfoRecord record;
        record.mName = c.mName;
        record.mPackName = "BankB";
        record.mFavorite = "1";
        mController->updatePreset(record, c.mKey, true, true, true);
        EXPECT_EQ(CountLines(c.mLogLine), 1u) << c.mKey;
    }
    EXPECT_EQ(AllRows(), before);
    EXPECT_TRUE(fs::exists(PresetPath("BankA", "Old")));
    EXPECT_TRUE(fs::exists(garbage));
    EXPECT_FALSE(fs::exists(PresetPath("BankA", "New")));
    EXPECT_FALSE(fs::exists(PresetPath("BankB", "")));
    EXPECT_FALSE(fs::exists(mFolder / "Escaped"));
}

TEST_F(PresetInfoUpdateTest, AFailedRenameReachesTheCaller)
{
    const std::string key = AddPreset("BankA", "Old");
    fs::create_directories(PresetPath("BankA", "New") / "inside");
    PresetInfoRecord record;
    record.mName = "New";
    EXPECT_THROW(mController->updatePreset(record, key, false, false, false), fs::filesystem_error);
    EXPECT_TRUE(fs::exists(PresetPath("BankA", "Old")));
}

// The old file goes only once the new one is written: a bank folder that cannot be
// made keeps the preset, renamed, where it was, and its row follows it.
TEST_F(PresetInfoUpdateTest, APresetThatCannotBeWrittenToItsNewBankStaysInItsOldOne)
{
    const std::string key = AddPreset("BankA", "Old");
    std::ofstream(PresetPath("BankA", "Old").parent_path().parent_path() / "BankB") << "a file in the way";
    PresetInfoRecord record;
    record.mName = "New";
    record.mPackName = "BankB";
    record.mPackKeyId = PackKey("BankB", false);

    mController->updatePreset(record, key, false, false, false);

    const fs::path kept = PresetPath("BankA", "New");
    ASSERT_TRUE(fs::exists(kept));
    EXPECT_EQ(Read(kept).mId.mPack, "BankA");
    EXPECT_THAT(Row(key), ElementsAre("New|" + fs::canonical(kept).string() + "|BankA|0|0|Old comment.|Ann"));
    EXPECT_EQ(CountLines("Cannot create the bank folder"), 1u);
}

TEST_F(PresetInfoUpdateTest, APlaylistCopyAndTheBrowserPresetOfTheSameIdentityHaveTheirOwnPaths)
{
    PresetRows rows = mController->GetPresetRows();
    PresetDataId id;
    id.mName = "Lead";
    id.mPack = "Bank";
    id.mInstrumentId = kTarsine;
    const int64_t pack = rows.GetOrAddPack(id.mPack, false);
    rows.InsertPresetRow(id, 0, kTarsine, 0, pack, 1, "/playlists/1/Lead", "", 1, "0", false, {}, {}, true);
    rows.InsertPresetRow(id, 0, kTarsine, 0, pack, 1, "/presets/Lead", "", 1, "0", false, {}, {}, false);

    EXPECT_EQ(mController->GetPresetFilePath(id), "/presets/Lead");
    id.mPlaylistPreset = 2;
    EXPECT_EQ(mController->GetPresetFilePath(id), "/playlists/1/Lead");
    id.mName = "Lead' OR '1'='1";
    EXPECT_EQ(mController->GetPresetFilePath(id), "");
}

TEST_F(PresetInfoUpdateTest, AnIdentityIsReadBackByKey)
{
    const std::string key = AddPreset("BankA", "Old");
    Prepare(mPath, "INSERT INTO Preset_Metadata (preset_key, name, value) VALUES (" + key + ", 'Origin', 'Test'); "
                   "INSERT INTO Variations (key_id, name, variation_idx, instrument_id) VALUES (40, 'Wide', 2, 7); "
                   "UPDATE Preset_Id SET mode = 1, favorite = 1, time_last_save = '1234', "
                   "instrument_variation_key_id = 40");

    const PresetDataId id = mController->GetPresetIdByKey(std::stoll(key));
    EXPECT_EQ(id.mName, "Old");
    EXPECT_EQ(id.mPack, "BankA");
    EXPECT_EQ(id.mInstrumentId, kTarsine);
    EXPECT_EQ(id.mSoundDesigner, "Ann");
    EXPECT_EQ(id.mType, "Lead");
    EXPECT_EQ(id.mComment, "Old comment.");
    EXPECT_FALSE(id.mIsFactory);
    EXPECT_TRUE(id.mIsFavorite);
    EXPECT_EQ(id.mMode, 1);
    EXPECT_EQ(id.mTime, 1234u);
    EXPECT_EQ(id.mVariation, 2);
    EXPECT_THAT(id.mCharacteristics, ElementsAre("Bright"));
    EXPECT_THAT(id.mTags, ElementsAre("Warm"));
    EXPECT_EQ(id.mMetadata, (std::map<std::string, std::string>{{"Origin", "Test"}}));
    EXPECT_EQ(mController->GetPresetFilePathByKey(key), fs::canonical(PresetPath("BankA", "Old")).string());
    EXPECT_EQ(mController->GetPresetIdWhere({"pi.name = ?", {std::string("Old")}}).mName, "Old");
}

TEST_F(PresetInfoUpdateTest, AKeyWithoutRowGivesADefaultIdentityWithoutFurtherQueries)
{
    AddPreset("BankA", "Old");
    mLog.clear();
    const PresetDataId id = mController->GetPresetIdByKey(999);
    EXPECT_TRUE(id == PresetDataId());
    EXPECT_THAT(id.mCharacteristics, IsEmpty());
    EXPECT_THAT(id.mTags, IsEmpty());
    EXPECT_THAT(id.mMetadata, IsEmpty());
    EXPECT_GT(CountLines("[execute]"), 0u);
    for (const char* table : {"Preset_Characteristics", "Preset_Tags", "Preset_Metadata"})
        EXPECT_EQ(CountLines(table), 0u) << table;
    EXPECT_EQ(mController->GetPresetFilePathByKey("999"), "");
}
} // namespace
