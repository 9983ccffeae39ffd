#include "common/TempFolder.h"
#include "Preset/archives/PresetArchive.h"
#include "Preset/PresetData.h"
#include "basictools/CLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

using namespace Brevoni;
using namespace Brevoni::JuceBrevoniLib;
namespace fs = std::filesystem;

namespace
{
class PresetFiles : public ::testing::Test, public CLog::Output
{
protected:
    void SetUp() override
    {
        std::random_device random;
        mRoot = TestSupport::UniqueTempPath("tarsine-presets-");
        fs::create_directories(mRoot);
        CLog::GetInstance()->mOutput = this;
    }
    void TearDown() override
    {
        CLog::GetInstance()->mOutput = nullptr;
        std::error_code ignored;
        fs::permissions(mRoot, fs::perms::all, ignored);
        fs::remove_all(mRoot, ignored);
    }
    void Write(const std::string& inLine) override { mLog += inLine + "\n"; }

    std::string Store(const fs::path& inRelative, const PresetData& inPreset)
    {
        const fs::path path = mRoot / inRelative;
        fs::create_directories(path.parent_path());
        std::ofstream file(path, std::ios::binary);
        WritePresetDataToStream(file, inPreset);
        return path.string();
    }
    static std::string Contents(const std::string& inPath)
    {
        std::ifstream file(inPath, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    size_t FilesIn(const fs::path& inFolder) const
    {
        return static_cast<size_t>(std::distance(fs::directory_iterator(inFolder), fs::directory_iterator()));
    }
    static PresetData Named(const std::string& inName, const std::string& inPack)
    {
        PresetData preset;
        preset.mId.mName = inName;
        preset.mId.mPack = inPack;
        preset.mParams["Volume"] = 0.5f;
        return preset;
    }

    fs::path mRoot;
    std::string mLog;
};
} // namespace

// The file's name and folder name the preset, and a read writes nothing: the file
// keeps its bytes, writable or not.
TEST_F(PresetFiles, FileNameAndFolderWinAndTheFileKeepsItsBytes)
{
    const std::string path = Store("Inst/User/Pads/Bright", Named("Old", "Misc"));
    const std::string original = Contents(path);
    for (const bool readOnly : {false, true})
    {
        SCOPED_TRACE(readOnly ? "read-only" : "writable");
        if (readOnly)
            fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
        PresetData preset;
        ASSERT_TRUE(PresetData::ReadPresetFile(path, preset, true, true));
        EXPECT_EQ(preset.mId.mName, "Bright");
        EXPECT_EQ(preset.mId.mPack, "Pads");
        EXPECT_EQ(preset.mParams.at("Volume"), 0.5f);
        PresetDataId id;
        ASSERT_TRUE(PresetData::ReadPresetIdFromFile(path, id));
        EXPECT_EQ(id.mName, "Bright");
        EXPECT_EQ(id.mPack, "Pads");
        EXPECT_EQ(Contents(path), original);
        EXPECT_EQ(FilesIn(mRoot / "Inst/User/Pads"), 1u);
    }
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(PresetFiles, WritesAreVerifiedAndNeverLoseThePreviousCopy)
{
    PresetData preset = Named("Lead 1", "My Pack");
    preset.mStringParams["Text"] = "a b";
    fs::create_directories(mRoot / "Inst/User");
    ASSERT_TRUE(PresetData::SaveToFile(preset, (mRoot / "Inst").string()));
    const std::string path = (mRoot / "Inst/User/My Pack/Lead 1").string();
    PresetData read;
    ASSERT_TRUE(PresetData::ReadPresetFile(path, read, true, false));
    EXPECT_EQ(read.mParams, preset.mParams);
    EXPECT_EQ(read.mStringParams, preset.mStringParams);

    preset.mParams["Volume"] = 0.25f;
    ASSERT_TRUE(PresetData::SaveToFileFromFullPath(preset, path));
    EXPECT_EQ(FilesIn(mRoot / "Inst/User/My Pack"), 1u);

    const std::string saved = Contents(path);
    fs::permissions(path, fs::perms::owner_read);
    preset.mParams["Volume"] = 0.75f;
    EXPECT_FALSE(PresetData::WritePresetFile(path, preset));
    EXPECT_NE(mLog.find("Failed to write data to " + path), std::string::npos);
    EXPECT_EQ(Contents(path), saved);
    EXPECT_EQ(FilesIn(mRoot / "Inst/User/My Pack"), 1u);
}

TEST_F(PresetFiles, PresetsWithoutNameOrPackAreNotSaved)
{
    EXPECT_FALSE(PresetData::SaveToFile(Named("Lead", ""), mRoot.string()));
    EXPECT_NE(mLog.find("can not save a preset that has no pack nor preset name : "), std::string::npos);
    EXPECT_EQ(FilesIn(mRoot), 0u);
}

TEST_F(PresetFiles, DamagedFilesAreInvalidPresets)
{
    const std::string path = Store("Inst/User/Pads/Bright", Named("Bright", "Pads"));
    const std::string text = Contents(path);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text.substr(0, text.size() / 2);
    PresetData preset;
    EXPECT_FALSE(PresetData::ReadPresetFile(path, preset, true, false));
    EXPECT_NE(mLog.find("Invalid preset : could not read data Pads Bright"), std::string::npos);
    EXPECT_FALSE(PresetData::ReadPresetFile((mRoot / "none").string(), preset, true, false));
    EXPECT_NE(mLog.find("Could not read preset. File not found: "), std::string::npos);
}

TEST_F(PresetFiles, FactoryFavouritesLiveInSideFiles)
{
    PresetData factory = Named("Bright", "Pads");
    factory.mId.mIsFactory = true;
    const std::string path = Store("Inst/Factory/Pads/Bright", factory);
    PresetData read;
    ASSERT_TRUE(PresetData::ReadPresetFile(path, read, true, false));
    EXPECT_FALSE(read.mId.mIsFavorite);

    PresetDataId favourite = read.mId;
    favourite.mIsFavorite = true;
    ASSERT_TRUE(PresetData::WriteFactoryEditInfo(path, favourite));
    EXPECT_EQ(Contents((mRoot / "FactoryEdit/Inst/Factory/Pads/Bright.info").string()),
              "22 serialization::archive 10 0 7 1\n");
    ASSERT_TRUE(PresetData::ReadPresetFile(path, read, true, false));
    EXPECT_TRUE(read.mId.mIsFavorite);
}

TEST_F(PresetFiles, VerificationToleratesTinyFloatDifferences)
{
    EXPECT_TRUE(ParamMapsEqual({{"A", 0.5f}}, {{"A", 0.500005f}}));
    EXPECT_FALSE(ParamMapsEqual({{"A", 0.5f}}, {{"A", 0.5001f}}));
    EXPECT_FALSE(ParamMapsEqual({{"A", 0.5f}}, {{"B", 0.5f}}));
}
