#include "common/TempFolder.h"
#include "Preset/archives/PresetBundle.h"

#include "ZipFile.h"
#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "Preset/archives/PresetArchive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

using namespace Brevoni;
using namespace Brevoni::JuceBrevoniLib;
namespace fs = std::filesystem;

namespace
{
PresetData MakePreset(const std::string& inPack, const std::string& inName, float inValue = 0.5f)
{
    PresetData preset;
    preset.mId.mPack = inPack;
    preset.mId.mName = inName;
    preset.mId.mInstrumentId = 7;
    preset.mParams["Volume"] = inValue;
    return preset;
}

std::string ReadFile(const fs::path& inPath)
{
    std::ifstream in(inPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PresetBundles : public ::testing::Test, public CLog::Output
{
protected:
    void SetUp() override
    {
        mDataRoot = std::make_unique<TestSupport::ScopedDataRoot>();
        mRoot = TestSupport::UniqueTempPath("tarsine-bundles-");
        fs::create_directories(mRoot);
        mFilesRoot = GetBundleFilesRoot();
        fs::create_directories(mFilesRoot);
        CLog::GetInstance()->mOutput = this;
    }
    void TearDown() override
    {
        CLog::GetInstance()->mOutput = nullptr;
        std::error_code ignored;
        fs::remove_all(mRoot, ignored);
        mDataRoot.reset();
    }
    void Write(const std::string& inLine) override { mLog += inLine + "\n"; }

    // A bundle whose entries are written as given, so that hostile ones can be made.
    fs::path WriteRawBundle(const std::vector<std::pair<std::string, std::string>>& inEntries)
    {
        zip::ZipFile zip;
        for (const auto& [name, bytes] : inEntries)
        {
            std::istringstream in(bytes);
            EXPECT_TRUE(zip.AddFile(name, in));
        }
        const fs::path path = mRoot / "raw.bundle";
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        zip::WriteZipFile(out, zip);
        return path;
    }

    static std::string PresetEntry(const PresetData& inPreset, const std::vector<FileToImport>& inFiles = {})
    {
        std::ostringstream out;
        WritePresetDataToStream(out, inPreset);
        if (!inFiles.empty())
            WriteFilesToImportToStream(out, inFiles);
        return out.str();
    }

    // Bundled sample files land under the data root: one of this process alone.
    std::unique_ptr<TestSupport::ScopedDataRoot> mDataRoot;
    fs::path mRoot;
    fs::path mFilesRoot;
    std::string mLog;
};
} // namespace

TEST_F(PresetBundles, ExportAndImportCarryPresetsFilesAndPlaylists)
{
    const fs::path sample = mRoot / "kick.wav";
    std::ofstream(sample, std::ios::binary) << "RIFF-sample-bytes";
    std::vector<PresetData> presets{MakePreset("Keys ", "Pad  ", 0.25f), MakePreset("Bass", "Sub", 0.75f),
                                    MakePreset("Bass", "Sub", 0.1f)};
    const SPlaylists playlists{{{0, "Live", {{0, "Bass/Sub", "Sub"}}}}};
    int callbacks = 0;
    const fs::path bundle = mRoot / "out.bundle";
    ASSERT_TRUE(Export(bundle.string(), presets, playlists, [&](PresetData&, std::vector<FileToExport>& outFiles) {
        ++callbacks;
        outFiles.push_back({sample.string(), L"bundle-test/kick.wav"});
    }));
    EXPECT_EQ(callbacks, 3);

    zip::ZipFile zip;
    std::ifstream in(bundle, std::ios::binary);
    zip.ReadFromStream(in);
    ASSERT_EQ(zip.GetDirectory().size(), 3u) << "the second Bass/Sub is not added";
    EXPECT_EQ(zip.GetDirectory()[0].mFileName, "Keys /Pad  ");
    EXPECT_EQ(zip.GetDirectory()[2].mFileName, "PLAYLIST");
    EXPECT_EQ(std::system(("unzip -tqq '" + bundle.string() + "'").c_str()), 0);

    std::vector<PresetData> imported{MakePreset("Already", "There")};
    SPlaylists importedPlaylists;
    ASSERT_TRUE(Import(bundle.string(), imported, &importedPlaylists,
                       [&](PresetData&, std::vector<FileToImport>& ioFiles) {
                           for (auto& file : ioFiles)
                               file.mPath = (mFilesRoot / fs::path(file.mPath)).wstring();
                       }));
    ASSERT_EQ(imported.size(), 3u);
    EXPECT_EQ(imported[0].mId.mName, "There");
    EXPECT_EQ(imported[1].mId.mPack, "Bass") << "entries are imported in name order";
    EXPECT_FLOAT_EQ(imported[1].mParams.at("Volume"), 0.75f) << "the first of two equal names wins";
    EXPECT_EQ(imported[2].mId.mPack, "Keys");
    EXPECT_EQ(imported[2].mId.mName, "Pad");
    EXPECT_EQ(importedPlaylists, playlists);
    EXPECT_EQ(ReadFile(mFilesRoot / "bundle-test" / "kick.wav"), "RIFF-sample-bytes");
}

TEST_F(PresetBundles, EntriesNamingPathsAreSkippedAndOthersImported)
{
    const char* badParts[] = {"..", ".", "a/b", "a\\b"};
    std::vector<std::pair<std::string, std::string>> entries;
    for (const char* bad : badParts)
    {
        entries.push_back({std::string("p-") + bad, PresetEntry(MakePreset(bad, "Name"))});
        entries.push_back({std::string("n-") + bad, PresetEntry(MakePreset("Pack", bad))});
    }
    entries.push_back({"x-good", PresetEntry(MakePreset("Pack", "Good"))});
    entries.push_back({"y-garbage", "22 serialization::archive 10 this is not a preset"});
    std::vector<PresetData> imported;
    ASSERT_TRUE(Import(WriteRawBundle(entries).string(), imported, nullptr, {}));
    ASSERT_EQ(imported.size(), 1u);
    EXPECT_EQ(imported[0].mId.mName, "Good");
    EXPECT_NE(mLog.find("Couldn't import file: p-.."), std::string::npos);
    EXPECT_NE(mLog.find("Couldn't import file: y-garbage"), std::string::npos);
}

TEST_F(PresetBundles, ExtraFilesOutsideTheSamplesFolderAreNotWritten)
{
    const fs::path outside = mRoot / "outside";
    fs::create_directories(outside);
    fs::create_directories(mFilesRoot / "bundle-test");
    fs::create_symlink(outside, mFilesRoot / "bundle-test" / "link");
    const std::vector<FileToImport> files{
        {(mFilesRoot / "bundle-test" / "ok.wav").wstring(), "ok"},
        {(mFilesRoot / "bundle-test" / ".." / ".." / "climbed.wav").wstring(), "bad"},
        {(mFilesRoot / "bundle-test" / "link" / "through-link.wav").wstring(), "bad"},
        {L"relative.wav", "bad"},
    };
    std::vector<PresetData> imported;
    ASSERT_TRUE(Import(WriteRawBundle({{"P/N", PresetEntry(MakePreset("P", "N"), files)}}).string(), imported,
                       nullptr, {}));
    ASSERT_EQ(imported.size(), 1u) << "the preset is imported without its refused files";
    EXPECT_EQ(ReadFile(mFilesRoot / "bundle-test" / "ok.wav"), "ok");
    EXPECT_FALSE(fs::exists(mFilesRoot.parent_path() / "climbed.wav"));
    EXPECT_FALSE(fs::exists(outside / "through-link.wav"));
    EXPECT_FALSE(fs::exists("relative.wav"));
}

TEST_F(PresetBundles, DamagedOrMissingBundlesLoseNothing)
{
    const PresetData kept = MakePreset("Kept", "One");
    std::vector<PresetData> presets{kept};
    EXPECT_FALSE(Import((mRoot / "missing.bundle").string(), presets, nullptr, {}));
    EXPECT_FALSE(Import(mRoot.string(), presets, nullptr, {}));

    std::ofstream(mRoot / "text.bundle") << "just some text";
    EXPECT_TRUE(Import((mRoot / "text.bundle").string(), presets, nullptr, {}));

    const std::string good = ReadFile(WriteRawBundle({{"P/N", PresetEntry(MakePreset("P", "N"))}}));
    std::ofstream(mRoot / "cut.bundle", std::ios::binary) << good.substr(0, good.size() - 30);
    EXPECT_THROW(Import((mRoot / "cut.bundle").string(), presets, nullptr, {}), CException);
    ASSERT_EQ(presets.size(), 1u);
    EXPECT_EQ(presets[0].mId.mName, "One");
}

TEST_F(PresetBundles, ExportReplacesAGoodBundleOnlyWithAComplete)
{
    const fs::path bundle = mRoot / "out.bundle";
    std::vector<PresetData> presets{MakePreset("P", "N")};
    ASSERT_TRUE(Export(bundle.string(), presets, {}, {}));
    const std::string first = ReadFile(bundle);

    EXPECT_FALSE(Export((mRoot / "no-such-folder" / "x.bundle").string(), presets, {}, {}));
    presets.push_back(MakePreset("P", "M"));
    ASSERT_TRUE(Export(bundle.string(), presets, {}, {}));
    EXPECT_GT(ReadFile(bundle).size(), first.size());
    for (const auto& entry : fs::directory_iterator(mRoot))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(PresetBundles, ReadWholeFileReadsEveryByte)
{
    std::string bytes(20000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    std::istringstream in(bytes);
    EXPECT_EQ(ReadWholeFile(in), bytes);
    std::istringstream empty;
    EXPECT_EQ(ReadWholeFile(empty), "");
}
