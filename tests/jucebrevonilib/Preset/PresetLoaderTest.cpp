// The preset loader: the codes of staging, the version check, parts and the hotswap
// slot, and the preload wait driven tick by tick, over preset files of a library.
#include "PresetDatabaseTestSupport.h"
#include "PresetLibraryFixture.h"

#include "Preset/IPresetManager.h"
#include "Preset/PresetLoader.h"
#include "basictools/UserNotices.h"

#include <gmock/gmock.h>

#include <map>

using namespace Brevoni::JuceBrevoniLib;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace
{
// Records preloads, loads and the slots it is told were modified.
class RecordingManager : public IPresetManager, public IPresetManager::IListener
{
public:
    RecordingManager() { AddListener(this); }
    ~RecordingManager() override { RemoveListener(this); }

    bool Preload(PresetData&, unsigned) override
    {
        ++mPreloads;
        return mReady;
    }
    bool Load(PresetData& ioPreset, unsigned inSlot) override
    {
        std::string record = ioPreset.mId.mName + "@" + std::to_string(inSlot);
        for (std::size_t part = 0; part < ioPreset.mParts.size(); ++part)
            record += (part == 0 ? "|" : ",") + ioPreset.mParts[part].mName;
        mLoaded.push_back(record);
        return true;
    }
    void OnCurrentPresetChanged() override {}
    void OnPresetToDisplayChanged(const PresetDataId&, int inSlot, int) override { mMarked.push_back(inSlot); }
    void SetCurrent(const PresetData& inPreset) { CurrentPreset() = inPreset; }

    bool mReady = true;
    int mPreloads = 0;
    std::vector<std::string> mLoaded;
    std::vector<int> mMarked;
};

constexpr const char* kVersionError =
    "Error while checking if the current plugin's version is compatible with the preset's version";

class PresetLoaderTest : public PresetDatabaseTestSupport::PresetDatabaseTest
{
protected:
    void SetUp() override
    {
        PresetDatabaseTest::SetUp();
        LogAtDebugLevel();
        mFiles["Alpha"] = WriteLibraryPreset({"Alpha"});
        mFiles["Beta"] = WriteLibraryPreset({"Beta"});
        mFiles["Duo"] = WriteLibraryPreset({"Duo", "3.4.1", true});
        for (const char* version : {"4.0.1", "3.9", "12", ".5", "x.1"})
            mFiles[version] = WriteLibraryPreset({std::string("V") + version, version});
        mFiles["corrupt"] = TestSupport::WriteCorruptPreset(mFolder, "Broken");
        mFiles["missing"] = (mFolder / "Tarsine Synth3" / "Mine" / "Gone").string();
    }

    std::string WriteLibraryPreset(const TestSupport::LibraryPreset& inPreset)
    {
        return TestSupport::WriteLibraryPreset(mFolder, inPreset);
    }

    // As every caller does: stage, then run the first step at once when staged.
    unsigned Stage(int inSlot, const std::string& inFile, int inHotswap, bool inMarkModified = false)
    {
        PresetLoader& loader = mManager.GetPresetLoader();
        const unsigned code = loader.InitPresetToLoad(inSlot, mFiles.at(inFile), inHotswap, 7, true, inMarkModified);
        if (code == PresetLoader::kStaged && loader.IsLoadRunning())
            loader.timerCallback();
        return code;
    }

    // Callbacks as the timer would make them, until the load or 1000 of them.
    int TickUntilLoaded()
    {
        const std::size_t loads = mManager.mLoaded.size();
        int ticks = 0;
        while (mManager.mLoaded.size() == loads && ticks < 1000)
        {
            mManager.GetPresetLoader().timerCallback();
            ++ticks;
        }
        return ticks;
    }

    std::map<std::string, std::string> mFiles;
    RecordingManager mManager;
};
} // namespace

TEST_F(PresetLoaderTest, TheCodeTellsWhatIsStagedAndTheLoadAppliesIt)
{
    struct Case
    {
        int mSlot;
        std::string mFile;
        int mHotswap;
        unsigned mCode;
        std::vector<std::string> mLoaded;
        std::vector<int> mMarked;
        std::size_t mVersionErrors;
    };
    const Case cases[] = {
        {0, "missing", 0, 1, {}, {}, 0},
        {2, "missing", 0, 0, {"Duo@2|Duo Left,"}, {2}, 0},
        {0, "4.0.1", 0, 2, {}, {}, 0},
        {0, "3.9", 0, 0, {"V3.9@0"}, {}, 0},
        {0, "12", 0, 0, {"V12@0"}, {}, 0},
        {0, ".5", 0, 2, {}, {}, 1},
        {0, "x.1", 0, 2, {}, {}, 1},
        {0, "corrupt", 0, 3, {}, {}, 0},
        // A single preset goes to the hotswap part, which reports the slot asked for.
        {0, "Alpha", 2, 0, {"Alpha@2|,Alpha"}, {0}, 0},
        {0, "Duo", 2, 0, {"Duo@0|Duo Left,Duo Right"}, {}, 0},
        {1, "Beta", 2, 0, {"Beta@1|Beta,"}, {1}, 0},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.mFile + " on slot " + std::to_string(entry.mSlot));
        mManager.SetCurrent(TestSupport::MakeLibraryPreset({"Duo", "3.4.1", true}));
        mManager.mLoaded.clear();
        mManager.mMarked.clear();
        mLog.clear();

        EXPECT_EQ(Stage(entry.mSlot, entry.mFile, entry.mHotswap), entry.mCode);
        EXPECT_THAT(mManager.mLoaded, ElementsAreArray(entry.mLoaded));
        EXPECT_THAT(mManager.mMarked, ElementsAreArray(entry.mMarked));
        EXPECT_EQ(CountLines(std::string(kVersionError) + "stoi"), entry.mVersionErrors);
        EXPECT_FALSE(mManager.GetPresetLoader().IsLoadRunning()) << "a refused or finished load leaves nothing";
    }
    // The damaged file, and only it, is named to the user.
    EXPECT_TRUE(Brevoni::UserNotices::GetInstance()->Has("damaged preset " + mFiles.at("corrupt")));
    EXPECT_FALSE(Brevoni::UserNotices::GetInstance()->Has("damaged preset " + mFiles.at("4.0.1")));
}

TEST_F(PresetLoaderTest, APreloadThatStaysFalseIsAsked599TimesThenThePresetLoadsOnce)
{
    mManager.mReady = false;
    PresetLoader& loader = mManager.GetPresetLoader();
    ASSERT_EQ(Stage(0, "Alpha", 0), PresetLoader::kStaged);
    EXPECT_TRUE(loader.isTimerRunning()) << "a refused preload is asked again by the timer";

    EXPECT_EQ(TickUntilLoaded(), 599);
    EXPECT_EQ(mManager.mPreloads, 599);
    EXPECT_EQ(CountLines("Waiting for preload to succeed"), 599u);
    EXPECT_EQ(CountLines("Preload takes too much time to succeed"), 1u);
    EXPECT_THAT(mManager.mLoaded, ElementsAre("Alpha@0"));
    EXPECT_EQ(loader.GetPreloadTries(), 0u);

    loader.timerCallback();
    EXPECT_FALSE(loader.isTimerRunning());
    EXPECT_EQ(mManager.mLoaded.size(), 1u) << "a tick after the load finds nothing staged";
}

TEST_F(PresetLoaderTest, APresetStagedDuringAnotherWaitWaitsForItsOwnEngine)
{
    mManager.mReady = false;
    PresetLoader& loader = mManager.GetPresetLoader();
    ASSERT_EQ(Stage(0, "Alpha", 0), PresetLoader::kStaged);
    for (int i = 0; i < 589; ++i)
        loader.timerCallback();
    ASSERT_EQ(mManager.mPreloads, 590);

    ASSERT_EQ(Stage(0, "Beta", 0), PresetLoader::kStaged);
    EXPECT_EQ(TickUntilLoaded(), 599);
    EXPECT_EQ(mManager.mPreloads, 590 + 599);
    EXPECT_THAT(mManager.mLoaded, ElementsAre("Beta@0"));

    mManager.mReady = true;
    ASSERT_EQ(Stage(0, "Alpha", 0), PresetLoader::kStaged);
    EXPECT_THAT(mManager.mLoaded, ElementsAre("Beta@0", "Alpha@0")) << "a ready engine loads at the first call";
}

TEST_F(PresetLoaderTest, AMarkedLoadShowsModifiedAndAMissingBrowserIsOnlyLogged)
{
    mManager.SetCurrentPresetModified(false);
    EXPECT_NO_THROW(Stage(0, "Alpha", 0, true));
    EXPECT_THAT(mManager.mLoaded, ElementsAre("Alpha@0"));
    EXPECT_TRUE(mManager.IsCurrentPresetModified());
    EXPECT_EQ(CountLines("The preset Browser Controller hasn't been created yet"), 1u);
}

TEST(PresetVersionText, TheMajorVersionIsReadBeforeTheFirstDot)
{
    struct Case
    {
        std::string mText;
        bool mHasMajor;
        int mMajor;
    };
    const Case cases[] = {{"4.0.1", true, 4}, {" +3.9", true, 3}, {"12", false, 0}, {"", false, 0}, {"7b.2", true, 7}};
    for (const Case& entry : cases)
    {
        int major = 0;
        EXPECT_EQ(PresetLoader::ReadMajorVersion(entry.mText, major), entry.mHasMajor) << entry.mText;
        EXPECT_EQ(major, entry.mMajor) << entry.mText;
    }
    int major = 0;
    EXPECT_THROW(PresetLoader::ReadMajorVersion(".5", major), std::invalid_argument);
    EXPECT_THROW(PresetLoader::ReadMajorVersion("99999999999.1", major), std::out_of_range);
}
