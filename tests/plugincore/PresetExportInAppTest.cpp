#include "common/RecordingPresetBrowser.h"
#include "common/TempFolder.h"
#include "FolderArchive.h"
#include "Preset/archives/PresetBundle.h"
#include "Preset/PresetData.h"
#include "Preset/archives/PresetFileHeader.h"
#include "Preset/ProductIdentity.h"
#include "ParamActions/PresetManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace Brevoni;
using namespace Brevoni::JuceBrevoniLib;
using Brevoni::WrapperLib::PresetManager;
namespace fs = std::filesystem;

namespace
{
std::string ReadBytes(const fs::path& inPath)
{
    std::ifstream stream(inPath, std::ios::binary);
    std::stringstream bytes;
    bytes << stream.rdbuf();
    return bytes.str();
}

void WriteBytes(const fs::path& inPath, const std::string& inBytes)
{
    fs::create_directories(inPath.parent_path());
    std::ofstream(inPath, std::ios::binary | std::ios::trunc) << inBytes;
}

// The plug-in's preset manager with the samples of every preset named by the test.
class SampleListingManager : public PresetManager
{
public:
    SampleListingManager() : PresetManager(nullptr, nullptr) {}
    void AddFilesToExport(PresetData&, std::vector<FileToExport>& ioFiles) override
    {
        for (const std::string& sample : mSamples)
            ioFiles.push_back({sample, L"samples/" + fs::path(sample).filename().wstring()});
    }
    std::vector<std::string> mSamples;
};

// Variables set for the life of a test, then put back.
class ScopedVariable
{
public:
    ScopedVariable(const char* inName, const std::string& inValue) : mName(inName)
    {
        if (const char* previous = std::getenv(inName))
            mPrevious = previous;
        setenv(inName, inValue.c_str(), 1);
    }
    ~ScopedVariable() { setenv(mName, mPrevious.c_str(), 1); }

private:
    const char* mName;
    std::string mPrevious;
};

class ExportInAppTest : public testing::Test
{
protected:
    ExportInAppTest()
        : mRoot(TestSupport::UniqueTempPath("tarsine-exportinapp-"))
        , mHome("HOME", (mRoot / "home").string())
        , mConfig("XDG_CONFIG_HOME", (mRoot / "home" / ".config").string())
    {
        fs::create_directories(mRoot / "home" / "Desktop");
        auto browser = std::make_unique<TestSupport::RecordingPresetBrowser>();
        mBrowser = browser.get();
        mManager.SetPresetBrowserController(std::move(browser));
    }
    ~ExportInAppTest() override
    {
        std::error_code ignored;
        fs::remove_all(mRoot, ignored);
    }

    // A user's preset file made from a fixture of that class version, known to the browser.
    PresetDataId AddUserPreset(int inClassVersion)
    {
        const fs::path fixture = fs::path(TARSINE_TEST_SOURCE_DIR) / ".." / "jucebrevonilib" / "fixtures" /
                                 "presets" / ("class-version-" + std::to_string(inClassVersion) + ".preset");
        const fs::path file = mRoot / "user" / std::to_string(inClassVersion) / "Bright";
        WriteBytes(file, ReadBytes(fixture));
        PresetData preset;
        EXPECT_TRUE(PresetData::ReadPresetFile(file.string(), preset, false, false));
        mBrowser->AddOrUpdatePreset(preset.mId, file.string(), 1, false);
        return preset.mId;
    }

    std::string SampleFile(const std::string& inName)
    {
        const fs::path file = mRoot / "samples" / inName;
        WriteBytes(file, "RIFF " + inName);
        return file.string();
    }

    fs::path ExportFolder(const std::string& inPack) const
    {
        return mRoot / "home" / "Desktop" / ("ExportInApp_" + inPack);
    }
    static std::string Slug(const PresetDataId& inId)
    {
        return std::string(GetInstrumentTableEntry(static_cast<unsigned>(inId.mInstrumentId)).mWebSlug);
    }

    fs::path mRoot;
    ScopedVariable mHome;
    ScopedVariable mConfig;
    SampleListingManager mManager;
    TestSupport::RecordingPresetBrowser* mBrowser = nullptr;
};
} // namespace

TEST_F(ExportInAppTest, NewerPresetIsConvertedInTheExportOnlyAndTheSourceKeepsItsBytes)
{
    const PresetDataId id = AddUserPreset(9);
    const std::string source = mBrowser->GetPresetFilePath(id);
    const std::string before = ReadBytes(source);
    std::vector<std::string> errors;

    EXPECT_TRUE(mManager.ExportInApp("Pads", {id}, errors));

    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(ReadBytes(source), before);
    const fs::path copy = ExportFolder("Pads") / "presets" / Slug(id) / id.mName;
    ASSERT_TRUE(fs::exists(copy));
    std::vector<std::string> headerErrors;
    EXPECT_EQ(CheckPresetFileHeader(headerErrors, copy.string()), 7);
    PresetData exported;
    EXPECT_TRUE(PresetData::ReadPresetFile(copy.string(), exported, false, false));
    EXPECT_EQ(exported.mId.mName, id.mName);
}

TEST_F(ExportInAppTest, PackGoesToAFolderABundleAndAZipWithoutTheBuiltInSamples)
{
    const PresetDataId id = AddUserPreset(7);
    mManager.mSamples = {SampleFile("Sine.wav"), SampleFile("Square.wav"), SampleFile("sine.wav"),
                         SampleFile("Pad.wav")};
    std::vector<std::string> errors;

    EXPECT_TRUE(mManager.ExportInApp("Pads", {id}, errors));

    const fs::path folder = ExportFolder("Pads");
    EXPECT_EQ(ReadBytes(folder / "presets" / Slug(id) / id.mName), ReadBytes(mBrowser->GetPresetFilePath(id)));
    const fs::path samples = folder / "samples" / Slug(id);
    EXPECT_FALSE(fs::exists(samples / "Sine.wav"));
    EXPECT_FALSE(fs::exists(samples / "Square.wav"));
    EXPECT_EQ(ReadBytes(samples / "sine.wav"), "RIFF sine.wav");
    EXPECT_EQ(ReadBytes(samples / "Pad.wav"), "RIFF Pad.wav");

    std::vector<PresetData> bundled;
    EXPECT_TRUE(Import(folder.string() + ".pdkx", bundled, nullptr, nullptr));
    ASSERT_EQ(bundled.size(), 1u);
    EXPECT_EQ(bundled[0].mId.mName, id.mName);

    const std::vector<std::string> entries = zip::ListArchiveEntries(folder.string() + ".zip");
    const std::string preset = "presets/" + Slug(id) + "/" + id.mName;
    EXPECT_NE(std::find(entries.begin(), entries.end(), preset), entries.end());
    EXPECT_NE(std::find(entries.begin(), entries.end(), "samples/" + Slug(id) + "/Pad.wav"), entries.end());
    for (const std::string& entry : entries)
        EXPECT_TRUE(entry.rfind("presets/", 0) == 0 || entry.rfind("samples/", 0) == 0) << entry;
}

TEST_F(ExportInAppTest, UnknownPresetIsReportedAndTheOthersAreStillExported)
{
    const PresetDataId id = AddUserPreset(7);
    PresetDataId unknown;
    unknown.mName = "Ghost";
    unknown.mPack = "Pads";
    std::vector<std::string> errors;

    EXPECT_FALSE(mManager.ExportInApp("Pads", {unknown, id}, errors));

    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Invalid Preset Data for file " + unknown.GetPresetPath(""));
    EXPECT_TRUE(fs::exists(ExportFolder("Pads") / "presets" / Slug(id) / id.mName));
}

TEST_F(ExportInAppTest, PackNamesThatLeaveTheDesktopAreRefused)
{
    const PresetDataId id = AddUserPreset(7);
    for (const std::string& pack : {"../Pads", "a/b", ".."})
    {
        std::vector<std::string> errors;
        EXPECT_FALSE(mManager.ExportInApp(pack, {id}, errors)) << pack;
        EXPECT_FALSE(errors.empty()) << pack;
    }
    EXPECT_FALSE(fs::exists(mRoot / "home" / "Pads"));
}
