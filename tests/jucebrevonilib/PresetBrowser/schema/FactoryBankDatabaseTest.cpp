// The factory bank the assembled resources carry, registered in the preset database as
// the browser's update finds it in a user's presets folder: every preset file gets its
// row with the name, type and characteristics it holds, in the factory pack, and no
// error line is logged; the bank covers every type of the browser's vocabulary but the
// template.
#include "PresetDatabaseTestSupport.h"

#include "Preset/PresetData.h"
#include "Preset/PresetVocabulary.h"
#include "PresetBrowser/browser/PresetBrowserModel.h"
#include "PresetBrowser/schema/PresetDatabaseUpdate.h"
#include "basictools/Resources.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <set>

using namespace Brevoni::JuceBrevoniLib;
using namespace PresetDatabaseTestSupport;
namespace fs = std::filesystem;

namespace
{
class FactoryBankDatabaseTest : public PresetDatabaseTest
{
protected:
    void SetUp() override
    {
        PresetDatabaseTest::SetUp();
        // As in the plug-in, which reads its instrument's files from there.
        Brevoni::Resources::GetInstance()->SetResourcesFolder(TARSINE_RESOURCES_DIR);
        mRoot = mFolder / "Presets";
        fs::copy(fs::path(TARSINE_RESOURCES_DIR) / "preset", mRoot, fs::copy_options::recursive);
        mPath = (mRoot / "db.db3").string();
        mModel.InitDatabase(mPath, {"Tarsine"});
        mLog.clear();
        Database database(mPath);
        PresetDatabaseUpdate(database, mRoot, {"7"}, mStop, mRefreshPending, true).Run();
    }

    void TearDown() override
    {
        Brevoni::Resources::GetInstance()->SetResourcesFolder("");
        PresetDatabaseTest::TearDown();
    }

    fs::path Bank() const { return mRoot / "Tarsine Synth3" / "Factory" / "Factory"; }

    std::vector<std::string> Query(const std::string& inSql, const SqlValues& inValues = {})
    {
        return Rows(*mModel.GetDatabase(), inSql, inValues);
    }

    fs::path mRoot;
    PresetBrowserModel mModel;
    std::atomic<bool> mStop{false};
    std::atomic<bool> mRefreshPending{false};
};
} // namespace

TEST_F(FactoryBankDatabaseTest, EveryPresetFileHasItsRowWithItsTypeAndCharacteristics)
{
    std::vector<std::string> expected;
    for (const auto& entry : fs::directory_iterator(Bank()))
    {
        PresetData preset;
        ASSERT_TRUE(PresetData::ReadPresetFile(entry.path().string(), preset, false, true)) << entry.path();
        EXPECT_EQ(preset.mId.mName, entry.path().filename().string());
        EXPECT_TRUE(preset.mId.mIsFactory) << preset.mId.mName;
        expected.push_back(preset.mId.mName + "|" + preset.mId.mType + "|Factory|1");
        std::vector<std::string> characteristics = preset.mId.mCharacteristics;
        std::sort(characteristics.begin(), characteristics.end());
        EXPECT_EQ(Query("SELECT c.name FROM Preset_Characteristics pc JOIN Characteristics c ON "
                        "c.key_id = pc.characteristic_key JOIN Preset_Id pi ON pi.key_id = pc.preset_key "
                        "WHERE pi.name = ? ORDER BY c.name",
                        {preset.mId.mName}),
                  characteristics)
            << preset.mId.mName;
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Query("SELECT pi.name, t.name, p.name, p.factory FROM Preset_Id pi JOIN Types t ON t.key_id = pi.type "
                    "JOIN Packs p ON p.key_id = pi.pack ORDER BY pi.name"),
              expected);
    EXPECT_GE(expected.size(), 33u) << "the Default preset and at least 32 sounds";
    for (const std::string& line : mLog)
        EXPECT_EQ(line.find("| error"), std::string::npos) << line;
}

TEST_F(FactoryBankDatabaseTest, TheBankCoversEveryTypeOfTheVocabularyButTheTemplate)
{
    std::set<std::string> wanted(PresetTypes.begin(), PresetTypes.end());
    wanted.erase("Template");
    const std::vector<std::string> types = Query("SELECT DISTINCT t.name FROM Preset_Id pi JOIN Types t ON "
                                                 "t.key_id = pi.type");
    for (const std::string& type : wanted)
        EXPECT_NE(std::find(types.begin(), types.end(), type), types.end()) << "no preset of type " << type;
}
