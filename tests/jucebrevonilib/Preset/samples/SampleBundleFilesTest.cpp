#include "common/TempFolder.h"
#include "Preset/samples/ISamplesManager.h"
#include "Preset/archives/Md5Digest.h"
#include "Preset/archives/PresetBundle.h"
#include "Preset/samples/SampleBundleFiles.h"
#include "Preset/samples/SampleFileIdentity.h"
#include "Preset/samples/SampleIndexerTables.h"

#include "basictools/CLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace Brevoni;
using namespace Brevoni::JuceBrevoniLib;
namespace fs = std::filesystem;
using AudioSample = ISamplesManager::AudioSample;

namespace
{
std::string ReadFile(const fs::path& inPath)
{
    std::ifstream in(inPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& inPath, const std::string& inContent)
{
    fs::create_directories(inPath.parent_path());
    std::ofstream(inPath, std::ios::binary) << inContent;
}

std::string Reference(const std::string& inPath, int32_t inIndex)
{
    AudioSample sample;
    sample.SetPath(inPath);
    sample.mIndexerId = 0;
    sample.mIndex = inIndex;
    return SaveAudioSampleToString(sample);
}

size_t CountFiles(const fs::path& inFolder)
{
    size_t count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(inFolder))
        count += entry.is_regular_file() ? 1 : 0;
    return count;
}

// Two machines: the exporting one keeps its samples in mFolderA, the importing one in
// mFolderB, both below the samples root that bundles may write into.
class SampleBundles : public ::testing::Test, public CLog::Output
{
protected:
    void SetUp() override
    {
        mName = TestSupport::UniqueTempPath("bundle-samples-").filename().string();
        mFolderA = fs::path(GetBundleFilesRoot()) / (mName + "-A");
        mFolderB = fs::path(GetBundleFilesRoot()) / (mName + "-B");
        mOutside = TestSupport::UniqueTempPath("tarsine-outside-");
        fs::create_directories(mFolderA);
        fs::create_directories(mFolderB);
        fs::create_directories(mOutside);
        mDescriptionA.mSampleParamNames = {"Sample1", "Sample2"};
        mDescriptionA.mIgnoredExportExtensions = {".sfz"};
        mDescriptionA.mSamplesFolder = mFolderA.string();
        mDescriptionB = mDescriptionA;
        mDescriptionB.mSamplesFolder = mFolderB.string();
        CLog::GetInstance()->mOutput = this;
    }
    void TearDown() override
    {
        CLog::GetInstance()->mOutput = nullptr;
        std::error_code ignored;
        for (const fs::path& folder : {mFolderA, mFolderB, mOutside})
            fs::remove_all(folder, ignored);
    }
    void Write(const std::string& inLine) override { mLog += inLine; }

    PresetData MakePreset(const std::string& inName, const std::string& inSample1, int32_t inIndex1 = 0)
    {
        PresetData preset;
        preset.mId.mPack = "Pack";
        preset.mId.mName = inName;
        preset.mId.mInstrumentId = 7;
        preset.mStringParams["Sample1"] = Reference(inSample1, inIndex1);
        return preset;
    }

    fs::path ExportBundle(std::vector<PresetData> inPresets)
    {
        const fs::path bundle = mOutside / ("b" + std::to_string(mBundles++) + ".bundle");
        const bool exported =
            Export(bundle.string(), inPresets, {},
                   [this](PresetData& ioPreset, std::vector<FileToExport>& ioFiles)
                   { SampleBundleFiles::AddSampleFilesToExport(ioPreset, ioFiles, mDescriptionA, ""); });
        EXPECT_TRUE(exported);
        return bundle;
    }

    std::vector<PresetData> ImportBundle(const fs::path& inBundle)
    {
        std::vector<PresetData> presets;
        EXPECT_TRUE(Import(inBundle.string(), presets, nullptr,
                           [this](PresetData& ioPreset, std::vector<FileToImport>& ioFiles)
                           { SampleBundleFiles::ImportSamplesFromArchive(ioPreset, ioFiles, mDescriptionB, ""); }));
        return presets;
    }

    static std::string PathOf(const PresetData& inPreset, const std::string& inKey = "Sample1")
    {
        return AudioSample(inPreset.mStringParams.at(inKey)).GetPath();
    }

    std::string mName;
    fs::path mFolderA;
    fs::path mFolderB;
    fs::path mOutside;
    SamplesManagerDescription mDescriptionA;
    SamplesManagerDescription mDescriptionB;
    std::string mLog;
    int mBundles = 0;
};

TEST_F(SampleBundles, ExportPointsReferencesIntoTheBundleAndListsTheFiles)
{
    WriteFile(mFolderA / "Drums" / "kick.wav", "kick");
    WriteFile(mOutside / "mine.wav", "mine");
    PresetData preset = MakePreset("Lead", "Drums/kick.wav");
    preset.mStringParams["Sample2"] = Reference((mOutside / "mine.wav").string(), -1);
    std::vector<FileToExport> files;
    SampleBundleFiles::AddSampleFilesToExport(preset, files, mDescriptionA, "");

    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].mSourcePath, (mFolderA / "Drums" / "kick.wav").string());
    EXPECT_EQ(files[0].mPathInBundle, L"Drums/kick.wav");
    EXPECT_EQ(files[1].mSourcePath, (mOutside / "mine.wav").string());
    EXPECT_EQ(files[1].mPathInBundle, L"User/mine.wav");
    const AudioSample second(preset.mStringParams["Sample2"]);
    EXPECT_EQ(second.GetPath(), "User/mine.wav");
    EXPECT_EQ(second.mIndexerId, 0);
    EXPECT_EQ(second.mIndex, 0);

    // Factory presets carry outside files under "Factory"; ignored extensions only
    // have their references rewritten; a reference climbing out of the samples folder
    // carries nothing.
    PresetData factory = MakePreset("F", (mOutside / "mine.wav").string(), -1);
    factory.mId.mIsFactory = true;
    factory.mStringParams["Sample2"] = Reference("kit.sfz", 0);
    files.clear();
    SampleBundleFiles::AddSampleFilesToExport(factory, files, mDescriptionA, "");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].mPathInBundle, L"Factory/mine.wav");
    EXPECT_EQ(PathOf(factory, "Sample2"), "kit.sfz");

    PresetData climbing = MakePreset("C", "../../../etc/passwd");
    files.clear();
    SampleBundleFiles::AddSampleFilesToExport(climbing, files, mDescriptionA, "");
    EXPECT_TRUE(files.empty());
    EXPECT_EQ(PathOf(climbing), "../../../etc/passwd");
}

TEST_F(SampleBundles, ImportPlacesFilesBelowTheSamplesFolderAndReusesIdenticalOnes)
{
    WriteFile(mFolderA / "Drums" / "Acoustic" / "kick.wav", "kick");
    WriteFile(mOutside / "mine.wav", "mine");
    PresetData preset = MakePreset("Lead", "Drums/Acoustic/kick.wav");
    preset.mStringParams["Sample2"] = Reference((mOutside / "mine.wav").string(), -1);
    const fs::path bundle = ExportBundle({preset});

    std::vector<PresetData> presets = ImportBundle(bundle);
    ASSERT_EQ(presets.size(), 1u);
    EXPECT_EQ(ReadFile(mFolderB / "Drums" / "Acoustic" / "kick.wav"), "kick");
    EXPECT_EQ(PathOf(presets[0]), "Drums/Acoustic/kick.wav");
    // One level deep: re-rooted into a folder of the preset's pack.
    EXPECT_EQ(ReadFile(mFolderB / "User" / "Pack" / "mine.wav"), "mine");
    EXPECT_EQ(PathOf(presets[0], "Sample2"), "User/Pack/mine.wav");
    EXPECT_EQ(CountFiles(mFolderB), 2u);

    presets = ImportBundle(bundle);
    ASSERT_EQ(presets.size(), 1u);
    EXPECT_EQ(CountFiles(mFolderB), 2u);
    EXPECT_EQ(PathOf(presets[0], "Sample2"), "User/Pack/mine.wav");
    EXPECT_TRUE(mLog.empty()) << mLog;
}

TEST_F(SampleBundles, ADifferentFileOfTheSameNameGetsTheNextFreeNumber)
{
    WriteFile(mFolderB / "Pads" / "Soft" / "air.wav", "theirs");
    const auto importWith = [&](const std::string& inContent)
    {
        WriteFile(mFolderA / "Pads" / "Soft" / "air.wav", inContent);
        std::vector<PresetData> presets = ImportBundle(ExportBundle({MakePreset("P", "Pads/Soft/air.wav")}));
        EXPECT_EQ(presets.size(), 1u);
        return presets.empty() ? std::string() : PathOf(presets[0]);
    };
    EXPECT_EQ(importWith("one"), "Pads/Soft/air_1.wav");
    EXPECT_EQ(importWith("two"), "Pads/Soft/air_2.wav");
    EXPECT_EQ(importWith("one"), "Pads/Soft/air_1.wav");
    EXPECT_EQ(importWith("theirs"), "Pads/Soft/air.wav");
    EXPECT_EQ(ReadFile(mFolderB / "Pads" / "Soft" / "air.wav"), "theirs");
    EXPECT_EQ(ReadFile(mFolderB / "Pads" / "Soft" / "air_1.wav"), "one");
    EXPECT_EQ(ReadFile(mFolderB / "Pads" / "Soft" / "air_2.wav"), "two");
    EXPECT_EQ(CountFiles(mFolderB), 3u);
}

TEST_F(SampleBundles, APresetWhoseSampleIsNotInTheBundleIsImportedWithOneErrorLine)
{
    const fs::path bundle = ExportBundle({MakePreset("Lost", "Drums/none.wav")});
    mLog.clear();
    std::vector<PresetData> presets = ImportBundle(bundle);
    ASSERT_EQ(presets.size(), 1u);
    EXPECT_EQ(PathOf(presets[0]), "Drums/none.wav");
    EXPECT_NE(mLog.find("Couldn't find sample file Drums/none.wav in imported archive."), std::string::npos);
}

TEST_F(SampleBundles, AHostileBundleEntryIsNeverWrittenOutsideTheSamplesFolder)
{
    WriteFile(mOutside / "payload.wav", "payload");
    const std::string climbing = "../../../" + mName + "-evil/payload.wav";
    PresetData preset = MakePreset("Evil", climbing);
    const fs::path bundle = mOutside / "evil.bundle";
    std::vector<PresetData> presets{preset};
    ASSERT_TRUE(Export(bundle.string(), presets, {},
                       [&](PresetData&, std::vector<FileToExport>& ioFiles)
                       { ioFiles.push_back({(mOutside / "payload.wav").string(), fs::path(climbing).wstring()}); }));

    presets = ImportBundle(bundle);
    ASSERT_EQ(presets.size(), 1u);
    EXPECT_EQ(PathOf(presets[0]), climbing);
    EXPECT_FALSE(fs::exists(fs::path(mFolderB) / climbing));
    EXPECT_EQ(CountFiles(mFolderB), 0u);
    EXPECT_NE(mLog.find("would land outside the samples folder"), std::string::npos);
}

TEST_F(SampleBundles, BackslashesOfBundlesMadeElsewhereAreFolderSeparators)
{
    WriteFile(mOutside / "snare.wav", "snare");
    std::vector<PresetData> presets{MakePreset("Win", "Drums\\Win\\snare.wav")};
    const fs::path bundle = mOutside / "windows.bundle";
    ASSERT_TRUE(Export(bundle.string(), presets, {},
                       [&](PresetData&, std::vector<FileToExport>& ioFiles)
                       { ioFiles.push_back({(mOutside / "snare.wav").string(), L"Drums\\Win\\snare.wav"}); }));
    presets = ImportBundle(bundle);
    ASSERT_EQ(presets.size(), 1u);
    EXPECT_EQ(ReadFile(mFolderB / "Drums" / "Win" / "snare.wav"), "snare");

    SampleIndexerTables tables;
    tables.GetTables().push_back(std::make_unique<FilePathIndexer>(0, 16));
    int32_t index = -1;
    ASSERT_TRUE(tables.AddIndexerPath(0, mFolderB.string(), index, -1));
    std::string path;
    EXPECT_EQ(tables.ResolveSamplePath(AudioSample(presets[0].mStringParams["Sample1"]), {".wav"}, path), SampleOk);
    EXPECT_EQ(path, (mFolderB / "Drums" / "Win" / "snare.wav").string());
}

TEST_F(SampleBundles, FileIdentityHelpers)
{
    EXPECT_EQ(MakeNumberedPath("/a/b/kick.wav", 3), fs::path("/a/b/kick_3.wav"));
    EXPECT_EQ(MakeNumberedPath("/a/b/kick", 1), fs::path("/a/b/kick_1"));
    std::istringstream empty("");
    EXPECT_EQ(ComputeStreamMd5(empty), "d41d8cd98f00b204e9800998ecf8427e");
    std::istringstream fox("The quick brown fox jumps over the lazy dog");
    EXPECT_EQ(ComputeStreamMd5(fox), "9e107d9d372bb6826bd81d3542a419d6");
    std::istringstream big(std::string(20000, 'a'));
    Md5Digest digest;
    const std::string bytes(20000, 'a');
    digest.Update(bytes.data(), bytes.size());
    EXPECT_EQ(ComputeStreamMd5(big), digest.Finish());
    EXPECT_FALSE(IsSameFileContent(mOutside / "absent.wav", ""));
}
} // namespace
