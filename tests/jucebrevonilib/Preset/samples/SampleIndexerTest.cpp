#include "common/TempFolder.h"
#include "Preset/samples/FilePathIndexer.h"
#include "Preset/samples/ISamplesManager.h"
#include "Preset/samples/SampleIndexerTables.h"
#include "Preset/samples/SamplePathTools.h"

#include "Params/SampleParamDefaults.h"
#include "basictools/CLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace Brevoni;
using namespace Brevoni::JuceBrevoniLib;
namespace fs = std::filesystem;
using AudioSample = ISamplesManager::AudioSample;

namespace
{
class SampleIndexer : public ::testing::Test, public CLog::Output
{
protected:
    void SetUp() override
    {
        mFolder = fs::canonical(fs::temp_directory_path()) /
                  TestSupport::UniqueTempPath("tarsine-samples-").filename();
        fs::create_directories(mFolder);
        CLog::GetInstance()->mOutput = this;
    }
    void TearDown() override
    {
        CLog::GetInstance()->mOutput = nullptr;
        std::error_code ignored;
        fs::remove_all(mFolder, ignored);
    }
    void Write(const std::string& inLine) override { mLog += inLine; }

    FilePathIndexer& AddTable(int32_t inId, int32_t inCapacity = 16)
    {
        mTables.GetTables().push_back(std::make_unique<FilePathIndexer>(inId, inCapacity));
        return *mTables.GetTables().back();
    }
    int32_t AddRoot(int32_t inTable, const fs::path& inRoot, int32_t inParent = -1)
    {
        int32_t index = -1;
        EXPECT_TRUE(mTables.AddIndexerPath(inTable, inRoot.string(), index, inParent));
        return index;
    }
    static void Touch(const fs::path& inPath)
    {
        fs::create_directories(inPath.parent_path());
        std::ofstream(inPath) << "x";
    }

    fs::path mFolder;
    std::string mLog;
    SampleIndexerTables mTables;
};

TEST_F(SampleIndexer, StoredFormsHaveTheSizesAndBytesOfTheDescriptionDefaults)
{
    const std::string table = FilePathIndexer(-1, 16).SaveToString();
    EXPECT_EQ(table.size(), 4235u);
    EXPECT_EQ(table, WrapperLib::SampleParamDefaults::MakeEmptyFilePathIndexer(16));

    const std::string sample = SaveAudioSampleToString(AudioSample());
    EXPECT_EQ(sample.size(), 290u);
    EXPECT_EQ(sample.substr(285), std::string("\x00\xFF\x01\xFF\x01", 5));
    EXPECT_EQ(sample, WrapperLib::SampleParamDefaults::MakeDefaultAudioSample());
}

TEST_F(SampleIndexer, TablesAndReferencesSurviveTheirStoredForm)
{
    FilePathIndexer& table = AddTable(3, 20);
    table.mParentId = 1;
    AddRoot(3, "/data/Samples", 2);
    const FilePathIndexer read(table.SaveToString());
    EXPECT_EQ(read.mId, 3);
    EXPECT_EQ(read.mParentId, 1);
    EXPECT_EQ(read.mCapacity, 20);
    EXPECT_EQ(read.mCount, 1);
    ASSERT_EQ(read.mEntries.size(), 20u);
    EXPECT_EQ(read.mEntries[0].GetPath(), "/data/Samples");
    EXPECT_EQ(read.mEntries[0].mParent, 2);

    AudioSample sample;
    sample.SetPath("Drums/kick é.wav");
    sample.mIndexerId = 3;
    sample.mIndex = 0;
    const AudioSample back(SaveAudioSampleToString(sample));
    EXPECT_EQ(back.GetPath(), "Drums/kick é.wav");
    EXPECT_EQ(back.mIndexerId, 3);
    EXPECT_EQ(back.mIndex, 0);

    sample.SetPath(std::string(300, 'a'));
    EXPECT_EQ(sample.GetPath(), std::string(255, 'a'));
}

TEST_F(SampleIndexer, DataCutShortOrForgedIsLoggedAndTakenAsAbsent)
{
    FilePathIndexer table(2, 16);
    table.mCount = 1;
    const std::string good = table.SaveToString();
    for (size_t cut : {size_t{0}, size_t{10}, size_t{30}, size_t{300}, good.size() - 1})
    {
        mLog.clear();
        const FilePathIndexer read(good.substr(0, cut));
        EXPECT_EQ(read.mId, -1) << cut;
        EXPECT_NE(mLog.find("[FILE PATH INDEXER]: Unable to deserialize indexer data"), std::string::npos);
    }

    // More entries in use than stored, and an entry count the data cannot hold.
    std::string forged = good;
    forged[30] = 0x11; // count: its size byte is at 29, after a 27-byte header and the preamble
    EXPECT_EQ(FilePathIndexer(forged).mId, -1);
    std::string huge = good.substr(0, 39) + std::string("\x04\xFF\xFF\xFF\x7F", 5);
    EXPECT_EQ(FilePathIndexer(huge).mId, -1);

    mLog.clear();
    AudioSample sample;
    sample.SetPath("a.wav");
    sample.mIndexerId = 0;
    sample.mIndex = 0;
    const std::string stored = SaveAudioSampleToString(sample);
    const AudioSample cut(stored.substr(0, stored.size() - 2));
    EXPECT_EQ(cut.GetPath(), "");
    EXPECT_EQ(cut.mIndex, -1);
    EXPECT_NE(mLog.find("[AudioSample]: Unable to deserialize audio sample data"), std::string::npos);
}

TEST_F(SampleIndexer, AReferenceWithoutTerminatorOrWithAnOverlongLengthStaysInsideItsBytes)
{
    std::string stored = SaveAudioSampleToString(AudioSample());
    stored.replace(29, 256, std::string(256, 'b'));
    stored.replace(285, 1, std::string("\x02\xE8\x03", 3)); // length 1000
    const AudioSample read(stored);
    EXPECT_EQ(read.GetPath(), std::string(255, 'b'));
}

TEST_F(SampleIndexer, AddingAndReplacingFollowTheLengthAndCountBounds)
{
    FilePathIndexer& table = AddTable(0, 32);
    int32_t index = 0;
    const std::string path259 = "/" + std::string(258, 'p');
    EXPECT_FALSE(mTables.AddIndexerPath(0, path259, index, -1));
    EXPECT_EQ(index, -1);
    const int32_t first = AddRoot(0, "/roots/one/");
    EXPECT_EQ(table.mEntries[0].GetPath(), "/roots/one");
    EXPECT_EQ(AddRoot(0, "/roots/./one"), first);
    EXPECT_EQ(table.mCount, 1);
    EXPECT_NE(AddRoot(0, "/roots/one", 4), first);
    EXPECT_TRUE(mTables.SetIndexerPath(0, first, path259, -1));
    EXPECT_FALSE(mTables.SetIndexerPath(0, first, path259 + "x", -1));

    for (int i = table.mCount; i < 16; ++i)
        AddRoot(0, "/roots/" + std::to_string(i));
    EXPECT_EQ(table.mCount, 16);
    EXPECT_FALSE(mTables.AddIndexerPath(0, "/roots/seventeen", index, -1));

    EXPECT_TRUE(mTables.SetIndexerPath(0, 15, "", -1));
    EXPECT_EQ(table.mCount, 15);
    EXPECT_FALSE(mTables.AddIndexerPath(9, "/x", index, -1));
    EXPECT_NE(mLog.find("Unable to find indexer with id 9"), std::string::npos);
}

TEST_F(SampleIndexer, ARootSplitsPathsBelowItAtWholeFolderNames)
{
    AddTable(0);
    fs::create_directories(mFolder / "lib");
    AddRoot(0, mFolder / "lib");
    const std::string root = (mFolder / "lib").string();
    std::string foundRoot;
    std::string relative;
    int32_t index = -1;
    const FilePathIndexer& table = *mTables.Find(0);
    EXPECT_TRUE(mTables.SplitPathByIndexer(table, root + "/Drums/kick.wav", foundRoot, relative, index));
    EXPECT_EQ(foundRoot, root);
    EXPECT_EQ(relative, "Drums/kick.wav");
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(mTables.SplitPathByIndexer(table, root, foundRoot, relative, index));
    EXPECT_EQ(relative, "");
    EXPECT_FALSE(mTables.SplitPathByIndexer(table, root + "rary/kick.wav", foundRoot, relative, index));
    EXPECT_EQ(index, -1);
}

TEST_F(SampleIndexer, ReferencesResolveIntoFilesOrSayWhyNot)
{
    AddTable(0);
    const fs::path root = mFolder / "Samples";
    Touch(root / "Pads" / "warm.WAV");
    Touch(root / "Pads" / "notes.txt");
    Touch(mFolder / "outside.wav");
    Touch(mFolder / "plain-file");
    AddRoot(0, root);
    AddRoot(0, mFolder / "gone");
    AddRoot(0, mFolder / "plain-file");
    const std::vector<std::string> wav{".wav"};

    const auto resolve = [&](const std::string& inPath, int32_t inIndexer, int32_t inIndex,
                             const std::vector<std::string>& inExtensions = {".wav"})
    {
        AudioSample sample;
        sample.SetPath(inPath);
        sample.mIndexerId = inIndexer;
        sample.mIndex = inIndex;
        std::string path;
        return mTables.ResolveSamplePath(sample, inExtensions, path);
    };
    EXPECT_EQ(resolve("Pads/warm.WAV", 0, 0), SampleOk);
    EXPECT_EQ(resolve("Pads/warm.WAV", 0, 0, {".WAV"}), SampleInvalidFile);
    EXPECT_EQ(resolve("Pads/notes.txt", 0, 0), SampleInvalidFile);
    EXPECT_EQ(resolve("Pads", 0, 0), SampleInvalidFile);
    EXPECT_EQ(resolve("Pads/cold.wav", 0, 0), SampleFileNotFound);
    EXPECT_EQ(resolve("x.wav", 0, 1), SampleFolderNotFound);
    EXPECT_EQ(resolve("x.wav", 0, 2), SampleFolderIsFile);
    EXPECT_EQ(resolve("x.wav", 0, 7), SamplePathNotInIndexer);
    EXPECT_EQ(resolve("x.wav", 5, 0), SampleIndexerNotFound);
    EXPECT_EQ(resolve("", 0, 0), SampleEmptyPath);
    EXPECT_EQ(resolve((mFolder / "outside.wav").string(), 0, -1), SampleOk);
    EXPECT_EQ(resolve((mFolder / "absent.wav").string(), 0, -1), SamplePathNotInIndexer);

    // A file below a root is stored relative to it; one outside every root in full.
    const AudioSample below = mTables.MakeAudioSample((root / "Pads" / ".." / "Pads" / "warm.WAV").string());
    EXPECT_EQ(below.GetPath(), "Pads/warm.WAV");
    EXPECT_EQ(below.mIndexerId, 0);
    EXPECT_EQ(below.mIndex, 0);
    const AudioSample outside = mTables.MakeAudioSample((mFolder / "outside.wav").string());
    EXPECT_EQ(outside.GetPath(), (mFolder / "outside.wav").string());
    EXPECT_EQ(outside.mIndex, -1);
}

TEST_F(SampleIndexer, ChainsOfParentTablesBuildRootsAndCyclesEnd)
{
    fs::create_directories(mFolder / "base" / "sub");
    AddTable(0);
    FilePathIndexer& child = AddTable(1);
    child.mParentId = 0;
    AddRoot(0, mFolder / "base");
    AddRoot(1, "sub", 0);
    std::string root;
    EXPECT_EQ(mTables.GetIndexerRootPath(child, 0, root), SampleOk);
    EXPECT_EQ(root, (mFolder / "base" / "sub").string());
    EXPECT_EQ(mTables.ChainLength(child), 1u);
    // The deeper table wins the split.
    const AudioSample sample = mTables.MakeAudioSample((mFolder / "base" / "sub" / "a.wav").string());
    EXPECT_EQ(sample.mIndexerId, 1);
    EXPECT_EQ(sample.GetPath(), "a.wav");

    FilePathIndexer& orphan = AddTable(2);
    AddRoot(2, "piece", 0);
    EXPECT_EQ(mTables.GetIndexerRootPath(orphan, 0, root), SampleInvalidNodeDependency);

    // Stored data may loop: tables 3 and 4 name each other, and so do their entries.
    FilePathIndexer& a = AddTable(3);
    FilePathIndexer& b = AddTable(4);
    a.mParentId = 4;
    b.mParentId = 3;
    AddRoot(3, "a", 0);
    AddRoot(4, "b", 0);
    EXPECT_EQ(mTables.GetIndexerRootPath(a, 0, root), SampleIndexerNotFound);
    EXPECT_EQ(mTables.ChainLength(a), 1u);
    EXPECT_EQ(mTables.MakeAudioSample("/elsewhere/x.wav").mIndex, -1);
}
} // namespace
