// The sample loader built from a description over a fake samples manager, with WAV
// files written by the sound-file library the plug-in loads.
#include "BuilderTestSupport.h"
#include "FakeSamplesManager.h"
#include "ParameterStub.h"

#include "DeclarativeUI/builder/BuildSamplesManagers.h"
#include "Preset/samples/SndFileLibrary.h"
#include "dialogs/MessagePopup.h"
#include "widgets/sampleviews/SampleLoader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace
{
using Brevoni::JuceBrevoniLib::MessagePopup;
using Brevoni::JuceBrevoniLib::SampleLoader;
using Brevoni::JuceBrevoniLib::DeclarativeUI::SignalSlotEntry;
using Brevoni::JuceBrevoniLib::DeclarativeUI::SmartComponent;
using namespace Brevoni::JuceBrevoniLib;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr std::uint32_t kSampleId = 7;
constexpr std::uint32_t kShortNameId = 8;
constexpr std::uint32_t kOtherSampleId = 9;
constexpr int kRate = 8000;

const std::string kMessagePopup =
    R"(<message-popup title="MessagePopup" x="0" y="0" w="400" h="250" hide="1">
         <button title="MessagePopup Title" x="20" y="16" w="360" h="32" monostable="1"/>
         <smartcomponent title="MessagePopup Message" x="20" y="60" w="360" h="80" text-multiline="1"/>
         <button title="MessagePopup Buttons 1" x="20" y="198" w="110" h="32" monostable="1"/>
         <button title="MessagePopup Buttons 2" x="145" y="198" w="110" h="32" monostable="1"/>
         <button title="MessagePopup Buttons 3" x="270" y="198" w="110" h="32" monostable="1"/>
       </message-popup>)";

// A parameter with a data block, as the short-name parameter is.
struct BlockParameter
{
    TestSupport::StubParameter mStub;
    std::vector<std::uint8_t> mBlock;
    int mBlockWrites = 0;
};

class BlockController : public TestSupport::StubController
{
public:
    BlockController(BlockParameter& ioParameter, std::uint32_t inId)
        : StubController(ioParameter.mStub, inId), mParameter(ioParameter)
    {
    }
    DeclarativeUI::ParamDataRef GetDataValue() const override
    {
        return {mParameter.mBlock.data(), static_cast<std::int32_t>(mParameter.mBlock.size())};
    }
    void SetDataValue(const void* inData, std::size_t inSize, bool) override
    {
        const auto* bytes = static_cast<const std::uint8_t*>(inData);
        mParameter.mBlock.assign(bytes, bytes + inSize);
        ++mParameter.mBlockWrites;
    }

private:
    BlockParameter& mParameter;
};

class SampleBuilder : public TestSupport::WiredBuilder
{
public:
    SampleBuilder(TestSupport::NoPresetManager* inPresets, TestSupport::MidiTableStub* inMidi, SmartComponent* inRoot,
                  std::map<std::uint32_t, BlockParameter>& ioParameters)
        : WiredBuilder(inPresets, inMidi, inRoot, 0), mParameters(ioParameters)
    {
    }
    DeclarativeUI::IParameterController* CreateParameterController(std::uint32_t inId, SmartComponent*,
                                                                   DeclarativeUI::IViewControlled*) override
    {
        return new BlockController(mParameters[inId], inId);
    }

private:
    std::map<std::uint32_t, BlockParameter>& mParameters;
};

template <typename Signature, typename... Args>
void CallSlot(SmartComponent& ioOwner, const std::string& inName, Args... inArgs)
{
    SignalSlotEntry entry;
    ASSERT_TRUE(ioOwner.GetSlot(inName, entry)) << inName;
    boost::any_cast<std::function<Signature>>(entry.mValue)(inArgs...);
}

class SampleLoaderTest : public TestSupport::BuilderTest
{
protected:
    // The loader's icon font comes from the assembled resources.
    SampleLoaderTest()
    {
        UseResources(TARSINE_RESOURCES_DIR);
        mParameters[kShortNameId].mBlock.assign(32, 0xAA);
    }
    // The loader leaves the manager's listeners before the manager goes.
    ~SampleLoaderTest() override { Reset(); }

    // The loader "Loader" with the attributes given, beside the message popup unless
    // told otherwise; a build without the manager when inWithManager is false.
    bool BuildLoader(const std::string& inAttributes, bool inWithPopup = true, bool inWithManager = true,
                     const std::string& inChildren = R"(<multiple_params param="8" title="sample-short-name"/>)")
    {
        const std::filesystem::path path = mScratch.Folder() + "loader_gui.xml";
        std::ofstream(path) << R"(<rootnode><components x="0" y="0" w="400" h="300">)"
                            << R"(<sampleloader title="Loader" x="0" y="260" w="100" h="30" )" << mParamAttribute
                            << " " << inAttributes << ">" << inChildren << "</sampleloader>"
                            << (inWithPopup ? kMessagePopup : std::string()) << "</components></rootnode>";
        Reset();
        mBuilder = std::make_unique<SampleBuilder>(&mPresets, &mMidi, &mRoot, mParameters);
        if (inWithManager)
            DeclarativeUI::BuildSamplesManagers::Set(*mBuilder, &mManager);
        if (!mBuilder->BuildUI(path.string(), "", false))
            return false;
        Watch("SampleNameLoaded", mNames);
        Watch("SampleNameLoadedNoExt", mStems);
        SignalSlotEntry entry;
        EXPECT_TRUE(Loader().GetSignal("SampleLoaded", entry));
        boost::any_cast<boost::signals2::signal<void()>*>(entry.mValue)->connect([this] { ++mLoadedCount; });
        return true;
    }

    void Watch(const std::string& inSignal, std::vector<std::string>& outTold)
    {
        SignalSlotEntry entry;
        ASSERT_TRUE(Loader().GetSignal(inSignal, entry)) << inSignal;
        boost::any_cast<boost::signals2::signal<void(const std::string&)>*>(entry.mValue)->connect(
            [&outTold](const std::string& inText) { outTold.push_back(inText); });
    }

    // A mono file of that many milliseconds.
    std::string WriteWave(const std::string& inName, int inMilliseconds)
    {
        const std::string path = mScratch.Folder() + inName;
        SndFileLibrary& library = GetSndFileLibrary();
        SF_INFO info{};
        info.samplerate = kRate;
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* file = library.sf_open(path.c_str(), SFM_WRITE, &info);
        EXPECT_NE(file, nullptr) << library.sf_strerror(nullptr);
        const std::vector<float> frames(static_cast<std::size_t>(kRate / 1000 * inMilliseconds), 0.25f);
        library.sf_writef_float(file, frames.data(), static_cast<sf_count_t>(frames.size()));
        library.sf_close(file);
        return path;
    }

    SampleLoader& Loader() const { return *Component<SampleLoader>("Loader"); }
    MessagePopup& Popup() const { return *Component<MessagePopup>("MessagePopup"); }
    std::string PopupMessage() const { return Popup().GetMessage()->GetText(); }
    std::string ShortNameBlock() const
    {
        const std::vector<std::uint8_t>& block = mParameters.at(kShortNameId).mBlock;
        return std::string(block.begin(), block.end());
    }

    std::string mParamAttribute = R"(param="7")";
    TestSupport::ScratchFolder mScratch;
    TestSupport::FakeSamplesManager mManager{{kSampleId, kOtherSampleId}};
    std::map<std::uint32_t, BlockParameter> mParameters;
    std::vector<std::string> mNames;
    std::vector<std::string> mStems;
    int mLoadedCount = 0;
};
} // namespace

// Both limits are inclusive; a refused file reaches neither the manager nor the signals.
TEST_F(SampleLoaderTest, ACheckedLoadKeepsTheLengthWithinItsLimits)
{
    struct Case
    {
        const char* mLimits;
        int mMilliseconds;
        const char* mRefusal;
    };
    const std::vector<Case> cases{
        {R"(max-duration="2500")", 2500, ""},
        {R"(max-duration="2500")", 3000, "Sample is longer than 2 seconds "},
        {R"(min-duration="500")", 500, ""},
        {R"(min-duration="500")", 200, "Sample is shorter than 0.5 seconds "},
        {R"(min-duration="1500" max-duration="2000")", 200, "Sample is shorter than 1.5 seconds "},
        {R"(min-duration="2000")", 200, "Sample is shorter than 2 seconds "},
        {R"(max-duration="soon")", 200, "Sample is longer than 0 seconds "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.mLimits) + " " + std::to_string(c.mMilliseconds));
        ASSERT_TRUE(BuildLoader(c.mLimits)) << mBuilder->GetLastError();
        mManager.mCalls.clear();
        mNames.clear();
        mStems.clear();
        mLoadedCount = 0;
        const std::string file = WriteWave("take.wav", c.mMilliseconds);
        const bool passed = Loader().LoadSampleChecked(file);

        EXPECT_EQ(passed, std::string(c.mRefusal).empty());
        if (passed)
        {
            EXPECT_THAT(mManager.mCalls, ElementsAre(std::make_pair(file, kSampleId)));
            EXPECT_THAT(mNames, ElementsAre("take.wav"));
            EXPECT_THAT(mStems, ElementsAre("take"));
            EXPECT_EQ(mLoadedCount, 1);
            EXPECT_FALSE(Popup().isVisible());
            continue;
        }
        EXPECT_TRUE(mManager.mCalls.empty());
        EXPECT_TRUE(mNames.empty() && mStems.empty());
        EXPECT_EQ(mLoadedCount, 0);
        EXPECT_TRUE(Popup().isVisible());
        EXPECT_EQ(Popup().GetTitle()->GetText(), "Error");
        EXPECT_EQ(PopupMessage(), c.mRefusal);
    }
}

TEST_F(SampleLoaderTest, AFileThatIsNoSoundIsRefusedWithTheLibrarysReason)
{
    ASSERT_TRUE(BuildLoader("")) << mBuilder->GetLastError();
    const std::string prefix = "An error happened while opening the sample. ";
    for (const std::string& file : {mScratch.WriteFile(".wav", "plain text, no sound"),
                                    mScratch.Folder() + "absent.wav"})
    {
        SCOPED_TRACE(file);
        Popup().setVisible(false);
        EXPECT_FALSE(Loader().LoadSampleChecked(file));
        EXPECT_TRUE(Popup().isVisible());
        EXPECT_THAT(PopupMessage(), testing::StartsWith(prefix));
        EXPECT_GT(PopupMessage().size(), prefix.size()) << "the library's own text follows";
    }
    EXPECT_TRUE(mManager.mCalls.empty());
    EXPECT_EQ(mLoadedCount, 0);
}

// The empty path opens nothing, so it would be judged by the file checked before it.
TEST_F(SampleLoaderTest, ACheckedLoadOfNoPathIsRefusedAfterAGoodFile)
{
    ASSERT_TRUE(BuildLoader(R"(max-duration="2500")")) << mBuilder->GetLastError();
    ASSERT_TRUE(Loader().LoadSampleChecked(WriteWave("good.wav", 1000)));
    mManager.mCalls.clear();
    EXPECT_FALSE(Loader().LoadSampleChecked(""));
    EXPECT_TRUE(mManager.mCalls.empty());
    EXPECT_EQ(mLoadedCount, 1);
}

TEST_F(SampleLoaderTest, WithoutThePopupAFailedCheckOnlyAnswersFalse)
{
    ASSERT_TRUE(BuildLoader(R"(show-message-popup="0" max-duration="100")", false)) << mBuilder->GetLastError();
    EXPECT_FALSE(Loader().LoadSampleChecked(WriteWave("long.wav", 200)));
    EXPECT_FALSE(Loader().LoadSampleChecked(mScratch.WriteFile("fake.wav", "text")));
    EXPECT_TRUE(mManager.mCalls.empty());
}

TEST_F(SampleLoaderTest, TheSlotsHandThePathOverAndTheStatusFollowsTheManagersAnswer)
{
    ASSERT_TRUE(BuildLoader("")) << mBuilder->GetLastError();
    TestSupport::LogCapture log;

    CallSlot<void()>(Loader(), "FileDeleted");
    EXPECT_THAT(mManager.mCalls, ElementsAre(std::make_pair(std::string(), kSampleId)));
    EXPECT_EQ(Loader().GetStatus(), "");
    EXPECT_THAT(mNames, ElementsAre(""));
    EXPECT_THAT(mStems, ElementsAre(""));
    EXPECT_EQ(mLoadedCount, 1);

    // No check: the manager decides.
    mManager.mNextResult = SampleFolderNotFound;
    CallSlot<void(const std::string&)>(Loader(), "FileSelected", std::string("/nowhere/kick.wav"));
    EXPECT_EQ(Loader().GetStatus(), "Error");
    EXPECT_THAT(mNames, ElementsAre("", "kick.wav"));
    EXPECT_THAT(mStems, ElementsAre("", "kick"));
    const auto logged = std::find_if(log.mEntries.begin(), log.mEntries.end(), [](const auto& inEntry) {
        return inEntry.mChannel == "internal" && inEntry.mLevel == "error"
               && inEntry.mMessage.find("[SAMPLE LOADER] Error loading sample: Path doesn't exist on filesystem")
                      != std::string::npos;
    });
    EXPECT_NE(logged, log.mEntries.end());

    CallSlot<void()>(Loader(), "FileDeleted");
    EXPECT_EQ(Loader().GetStatus(), "");

    // A checked file whose path the manager finds too long is not loaded.
    mManager.mNextResult = SampleOk;
    const std::string deep = mScratch.Folder() + std::string(200, 'd') + "/" + std::string(60, 'e') + ".wav";
    std::filesystem::create_directories(std::filesystem::path(deep).parent_path());
    WriteWave(std::string(200, 'd') + "/" + std::string(60, 'e') + ".wav", 100);
    EXPECT_FALSE(Loader().LoadSampleChecked(deep));
    EXPECT_EQ(Loader().GetStatus(), "Error");
    EXPECT_EQ(mManager.GetAudioSample(kSampleId).GetPath(), "") << "the cleared sample stays cleared";
}

TEST_F(SampleLoaderTest, TheManagersNewsOfItsSampleSetTheStatusAndAZeroEndedShortName)
{
    ASSERT_TRUE(BuildLoader("")) << mBuilder->GetLastError();
    const auto block = [](const std::string& inName) {
        std::string bytes = inName;
        bytes.resize(32, '\0');
        return bytes;
    };

    mManager.Tell(kSampleId, SampleOk, "/samples/drums/kick.wav/");
    EXPECT_EQ(ShortNameBlock(), block("kick"));
    EXPECT_EQ(Loader().GetStatus(), "");

    // Another sample of the same manager is none of this loader's business.
    mManager.Tell(kOtherSampleId, SampleFileNotFound, "/samples/snare.wav");
    EXPECT_EQ(ShortNameBlock(), block("kick"));
    EXPECT_EQ(Loader().GetStatus(), "");

    struct Case
    {
        std::string mPath;
        std::string mShortName;
    };
    // 30 ASCII bytes, then a two-byte character that would end on the block's last byte.
    const std::string thirty(30, 'a');
    const std::vector<Case> cases{
        {"C:\\Samples\\Pad.Long.aif", "Pad.Long"},
        {"/samples/.wav", ""},
        {"loop", "loop"},
        {"/samples/" + thirty + "\xC3\xA9" + "x.wav", thirty},
        {"/samples/" + std::string(40, 'b') + ".wav", std::string(31, 'b')},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mPath);
        mManager.Tell(kSampleId, SampleFileNotFound, c.mPath);
        EXPECT_EQ(ShortNameBlock(), block(c.mShortName));
        EXPECT_EQ(Loader().GetStatus(), "Error");
    }
}

TEST_F(SampleLoaderTest, AStoredSampleThatCannotBeFoundShowsAnErrorOnceBuilt)
{
    mManager.mStored[kSampleId].SetPath("/gone/kick.wav");
    mManager.mResolveResult = SampleFileNotFound;
    ASSERT_TRUE(BuildLoader("")) << mBuilder->GetLastError();
    EXPECT_EQ(Loader().GetStatus(), "Error");
    EXPECT_EQ(mManager.ListenerCount(), 1u);
    Reset();
    EXPECT_EQ(mManager.ListenerCount(), 0u) << "a deleted loader is no longer told";
}

TEST_F(SampleLoaderTest, ABadDescriptionStopsTheBuild)
{
    struct Case
    {
        const char* mName;
        std::string mAttributes;
        bool mWithPopup;
        bool mWithManager;
        std::string mChildren;
        std::string mError;
    };
    const std::vector<Case> cases{
        {"no manager", "", true, false, "", "[SAMPLE LOADER] Unable to find samples manager"},
        {"no popup", "", false, true, "", "Mandatory component MessagePopup not found"},
        {"unknown role", "", true, true, R"(<multiple_params param="8" title="sample-name"/>)",
         "unsupported parameter sample-name"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        EXPECT_FALSE(BuildLoader(c.mAttributes, c.mWithPopup, c.mWithManager, c.mChildren));
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(c.mError));
    }
    mParamAttribute.clear();
    EXPECT_FALSE(BuildLoader(""));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("Loader: Missing required parameter ."));
}
