#include "common/TempFolder.h"
#include "Preset/archives/PresetArchive.h"
#include "VST3/FeaturedPresets.h"
#include "VST3/ParametersModifierHelpers.h"

#include "LogCapture.h"
#include "ParametersModifierTestSupport.h"
#include "basictools/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

using namespace Brevoni;
using namespace Brevoni::WrapperLib;
namespace fs = std::filesystem;

namespace
{
constexpr const char* kProduct = "Tarsine Synth3";
constexpr const char* kList = "presets.featured.xml";

class FeaturedPresets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::random_device random;
        mFolder = TestSupport::UniqueTempPath("tarsine-featured-");
        fs::create_directories(mFolder / kProduct);
    }
    void TearDown() override { fs::remove_all(mFolder); }

    void WriteList(const fs::path& inPath, int inVersion, const std::string& inItemPath)
    {
        std::ofstream(inPath) << "<rootnode version=\"" << inVersion << "\"><item path=\"Other/Factory/X\"/>"
                              << "<item path=\"" << inItemPath << "\"/></rootnode>\n";
    }
    std::string Find() { return FindFeaturedPresetPath(kProduct, mFolder.string(), kList); }

    fs::path mFolder;
};
} // namespace

TEST_F(FeaturedPresets, ProductListIsInstalledAndRefreshedByVersion)
{
    WriteList(mFolder / kProduct / kList, 4, "Tarsine Synth3\\Factory\\Factory\\Bright");
    EXPECT_EQ(Find(), "Tarsine Synth3/Factory/Factory/Bright");
    EXPECT_TRUE(fs::exists(mFolder / kList));

    struct Case
    {
        int mInstalled;
        std::string mExpected;
    };
    for (const Case& testCase : {Case{3, "Tarsine Synth3/Factory/Factory/Bright"}, Case{4, "Tarsine Synth3/Old"},
                                 Case{5, "Tarsine Synth3/Old"}})
    {
        WriteList(mFolder / kList, testCase.mInstalled, "Tarsine Synth3/Old");
        EXPECT_EQ(Find(), testCase.mExpected) << testCase.mInstalled;
    }
}

TEST_F(FeaturedPresets, FallsBackOnTheFirstFactoryPreset)
{
    WriteList(mFolder / kList, 1, kProduct);
    const fs::path factory = mFolder / kProduct / "Factory/Factory";
    fs::create_directories(factory / "Sub");
    std::ofstream(factory / ".hidden") << "x";
    EXPECT_EQ(Find(), "");
    std::ofstream(factory / "Init") << "x";
    EXPECT_EQ(Find(), "Tarsine Synth3/Factory/Factory/Init");
}

TEST_F(FeaturedPresets, AnUnparsableListThrowsFromTheLookup)
{
    std::ofstream(mFolder / kList) << "<rootnode version=\"1\"><item path=";
    EXPECT_ANY_THROW(Find());
}

TEST_F(FeaturedPresets, FeaturedPresetIsReadAndMissingOnesAreLogged)
{
    JuceBrevoniLib::PresetData stored;
    stored.mId.mName = "Bright";
    stored.mId.mType = "Percussive";
    stored.mParams["Volume"] = 0.5f;
    {
        std::ofstream file(mFolder / "Bright", std::ios::binary);
        JuceBrevoniLib::WritePresetDataToStream(file, stored);
    }
    JuceBrevoniLib::PresetData read;
    ASSERT_TRUE(ReadFeaturedPreset("Bright", mFolder.string(), read));
    EXPECT_EQ(read.mId.mType, "Percussion");

    Testing::LogCapture log;
    EXPECT_FALSE(ReadFeaturedPreset("", mFolder.string(), read));
    EXPECT_TRUE(log.Contains("Load preset failed [File not found] "));
    std::ofstream(mFolder / "Broken", std::ios::binary) << "22 serialization::archive 10 0 7 0 7 5 ab";
    EXPECT_FALSE(ReadFeaturedPreset("Broken", mFolder.string(), read));
    EXPECT_TRUE(log.Contains("Read preset failed : "));
}

TEST(ParametersModifierHelpers, StandaloneHostNeedsTheExactName)
{
    EXPECT_EQ(GetHostApplicationName(nullptr), "");
    EXPECT_FALSE(IsStandaloneHost(nullptr));
}

TEST(ParametersModifierHelpers, AnUnparsableInstalledListIsLoggedNotThrown)
{
    const fs::path presets = Resources::GetInstance()->GetProgramDataPath() + "/Brevoni/Presets";
    const bool existed = fs::exists(presets);
    fs::create_directories(presets);
    const fs::path list = presets / kList;
    std::ofstream(list) << "<rootnode version=";
    Testing::LogCapture log;
    BrevoniTest::FakeComponent component;
    EXPECT_FALSE(InstallFeaturedPresets(component));
    EXPECT_TRUE(log.Contains("Featured presets unavailable : "));
    fs::remove(list);
    if (!existed)
        fs::remove_all(presets);
}
