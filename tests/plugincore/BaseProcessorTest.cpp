#include "DescriptionLoading.h"
#include "RecordingAudioMapping.h"
#include "Params/LiveMappingRegistry.h"
#include "VST3/BaseProcessor.h"
#include "VST3/ControllerProcessorMessages.h"
#include "VST3/WrapperMessage.h"
#include "Preset/archives/PresetArchive.h"

#include <public.sdk/source/common/memorystream.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>
#include <sstream>

#include <gtest/gtest.h>

#include <cmath>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using namespace Steinberg;
using namespace Steinberg::Vst;
namespace Messages = ControllerProcessorMessages;

// Slot choices name no instrument (0) or the preset player (1), whose engine is
// nowhere here.
const std::string kSlotChoiceItems = "<item text=\"None\" processorvalue=\"0\"/>"
                                     "<item text=\"Patchdeck 4\" processorvalue=\"1\"/>";

// A peer that takes every message and keeps the parameter values it was sent.
class FakePeer : public IConnectionPoint
{
public:
    tresult PLUGIN_API connect(IConnectionPoint*) override { return kResultOk; }
    tresult PLUGIN_API disconnect(IConnectionPoint*) override { return kResultOk; }
    tresult PLUGIN_API notify(IMessage* inMessage) override
    {
        std::int32_t id = 0;
        const void* data = nullptr;
        std::uint64_t size = 0;
        if (Messages::ReadInternalParamMessage(inMessage, &id, &data, &size) && size == sizeof(float))
        {
            float value = 0.0f;
            std::memcpy(&value, data, sizeof(value));
            const std::lock_guard<std::mutex> lock(mMutex);
            mValues.emplace_back(id, value);
        }
        return kResultOk;
    }
    bool Received(int32 inId, float inValue)
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        return std::find(mValues.begin(), mValues.end(), std::make_pair(inId, inValue)) != mValues.end();
    }
    tresult PLUGIN_API queryInterface(const TUID, void** outObject) override
    {
        *outObject = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

private:
    std::mutex mMutex;
    std::vector<std::pair<int32, float>> mValues;
};

// The component reads "<test program>.xml" from the resources folder; its engine
// library is nowhere, so it runs without engines, as after a failed engine load.
class BaseProcessorTest : public DescriptionTest
{
protected:
    BaseProcessorTest()
    {
        Description description;
        description.mVst = "<param name=\"Level\"/>";
        description.mInternal = "<param name=\"PresetLoading\"/><param name=\"EngineLoading\"/>"
                                "<param name=\"StateSynchronisation\" notsetmodified=\"1\"/>"
                                "<param name=\"SlotChoice1\">" + kSlotChoiceItems + "</param>"
                                "<param name=\"SlotChoice2\">" + kSlotChoiceItems + "</param>";
        WriteFile("plugincore_tests.xml", description.Text());
        mProcessor = owned(new BaseProcessor());
    }

    ~BaseProcessorTest() override { mProcessor->terminate(); }

    // Internal ids carry bit 31.
    static int32_t ParamId(const std::string& inName)
    {
        uint32_t id = 0;
        EXPECT_TRUE(Instrument().GetDescriptorIndexFromName(inName, id)) << inName;
        return static_cast<int32_t>(id);
    }

    bool SetFloat(const std::string& inName, float inValue)
    {
        return mProcessor->ApplyInternalValue(ParamId(inName), sizeof(inValue), &inValue, kSourceInternal);
    }

    static IPtr<WrapperMessage> Link(uint64_t inAddress)
    {
        IPtr<WrapperMessage> message = owned(new WrapperMessage());
        Messages::WriteControllerLink(inAddress, message);
        return message;
    }

    IPtr<BaseProcessor> mProcessor;
    FakePeer mPeer;
};

TEST_F(BaseProcessorTest, SetUpBeforeInitializeIsLoggedAndAccepted)
{
    ProcessSetup setup{kRealtime, kSample32, 512, 48000.0};
    EXPECT_EQ(mProcessor->setupProcessing(setup), kResultOk);
    EXPECT_TRUE(mLog.Contains("No plugin mixer at this stage "));
    setup.symbolicSampleSize = kSample64;
    EXPECT_EQ(mProcessor->setupProcessing(setup), kResultFalse);
}

// A set-up no engine can run is refused, and says why.
TEST_F(BaseProcessorTest, ImpossibleSetUpsAreRefusedAndLoggedAndReachNoEngine)
{
    mProcessor->initialize(nullptr);
    const struct
    {
        double mRate;
        int32 mBlock;
    } cases[] = {{0.0, 512}, {-48000.0, 512}, {std::nan(""), 512}, {48000.0, 0}};
    for (const auto& testCase : cases)
    {
        mLog.Clear();
        ProcessSetup setup{kRealtime, kSample32, testCase.mBlock, testCase.mRate};
        EXPECT_EQ(mProcessor->setupProcessing(setup), kResultFalse) << testCase.mRate << " " << testCase.mBlock;
        EXPECT_TRUE(mLog.Contains("setupProcessing refused: sample rate ")) << testCase.mRate;
    }
    mLog.Clear();
    ProcessSetup setup{kRealtime, kSample32, 512, 22050.0};
    EXPECT_EQ(mProcessor->setupProcessing(setup), kResultOk);
    EXPECT_FALSE(mLog.Contains("refused"));
}

// The audio thread calls through the address: only a live mapping manager of this
// process, from the connected controller, is taken.
TEST_F(BaseProcessorTest, ControllerLinkIsTakenOnlyFromTheConnectedPeerAndEndsWithIt)
{
    const auto mapping = std::make_shared<BrevoniTest::RecordingAudioMapping>();
    LiveMappingRegistry::Add(mapping.get(), mapping);
    const auto address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(static_cast<IAudioMappingAccess*>(mapping.get())));
    EXPECT_EQ(mProcessor->notify(Link(address)), kResultFalse);
    EXPECT_EQ(mProcessor->GetControllerMapping(), nullptr);
    ASSERT_EQ(mProcessor->connect(&mPeer), kResultOk);
    for (const uint64_t foreign : {uint64_t{0x1000}, address + 8})
    {
        EXPECT_EQ(mProcessor->notify(Link(foreign)), kResultFalse) << foreign;
        EXPECT_EQ(mProcessor->GetControllerMapping(), nullptr) << foreign;
    }
    EXPECT_TRUE(mLog.Contains("controller link to no mapping manager of this process"));
    EXPECT_EQ(mProcessor->notify(Link(address)), kResultOk);
    EXPECT_EQ(mProcessor->GetControllerMapping(), mapping.get());
    EXPECT_EQ(mProcessor->notify(Link(0)), kResultOk) << "a link to no manager";
    EXPECT_EQ(mProcessor->GetControllerMapping(), nullptr);
    EXPECT_EQ(mProcessor->notify(Link(address)), kResultOk);
    ASSERT_EQ(mProcessor->disconnect(&mPeer), kResultOk);
    EXPECT_EQ(mProcessor->GetControllerMapping(), nullptr);
    LiveMappingRegistry::Remove(mapping.get());
}

TEST_F(BaseProcessorTest, ValuesOfTheWrongSizeOrIdAreRefusedAndNotStored)
{
    mProcessor->initialize(nullptr);
    const int32_t presetLoading = ParamId("PresetLoading");
    const uint8_t sixBytes[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_FALSE(mProcessor->ApplyInternalValue(presetLoading, sizeof(sixBytes), sixBytes, kSourceInternal));
    EXPECT_TRUE(mLog.Contains(" desc size shorter than param size received "));
    int32_t size = 0;
    const void* data = nullptr;
    mProcessor->GetInternalValue(presetLoading, &size, &data);
    ASSERT_EQ(size, 4);
    EXPECT_EQ(mProcessor->IsPresetLoading(), false);

    mLog.Clear();
    EXPECT_EQ(mProcessor->GetVstValue(59999), -1.0f);
    EXPECT_TRUE(mLog.Contains("GetVstParameterValue: bad param id: 59999"));
    EXPECT_FALSE(mProcessor->ApplyInternalValue(ParamId("VST_PresetLoading"), 4, sixBytes, kSourceInternal))
        << "a VST id is not an internal parameter";
}

TEST_F(BaseProcessorTest, PresetLoadingHoldsWhileTheHostSideStillLoads)
{
    mProcessor->initialize(nullptr);
    const int32_t vstPresetLoading = ParamId("VST_PresetLoading");
    ProcessData empty{};
    mProcessor->process(empty); // the audio thread has run

    SetFloat("PresetLoading", 1.0f);
    EXPECT_TRUE(mProcessor->IsPresetLoading());
    mProcessor->SetVstValue(vstPresetLoading, 1.0f, kSourceInternal);
    EXPECT_TRUE(SetFloat("PresetLoading", 0.0f)) << "answered at once, nothing stored";
    EXPECT_TRUE(mProcessor->IsPresetLoading()) << "the host side still loads";
    mProcessor->SetVstValue(vstPresetLoading, 0.0f, kSourceInternal);
    EXPECT_FALSE(mProcessor->IsPresetLoading());
}

// A host may leave "VST_PresetLoading" out of what it forwards: the controller's own
// end of the load then ends it, once the host has run the blocks that carry the
// load's other values, or after a short wait when it runs none.
TEST_F(BaseProcessorTest, ALoadEndsWithoutTheHostsSideOnceItsBlocksHaveRunOrAfterAWait)
{
    mProcessor->initialize(nullptr);
    ProcessSetup setup{kRealtime, kSample32, 64, 48000.0};
    ASSERT_EQ(mProcessor->setupProcessing(setup), kResultOk);
    std::vector<float> left(64, 0.5f);
    std::vector<float> right(64, 0.5f);
    float* channels[] = {left.data(), right.data()};
    AudioBusBuffers output{};
    output.numChannels = 2;
    output.channelBuffers32 = channels;
    ProcessData block{};
    block.numSamples = 64;
    block.numOutputs = 1;
    block.outputs = &output;
    mProcessor->process(block); // the audio thread has run

    for (const bool withBlocks : {true, false})
    {
        SCOPED_TRACE(withBlocks ? "the host runs blocks" : "the host runs none");
        SetFloat("PresetLoading", 1.0f);
        EXPECT_TRUE(SetFloat("PresetLoading", 0.0f));
        const auto now = std::chrono::steady_clock::now();
        EXPECT_FALSE(mProcessor->ExpirePresetLoad(now));
        EXPECT_TRUE(mProcessor->IsPresetLoading()) << "the host's blocks may still bring the load's values";
        if (withBlocks)
        {
            mProcessor->process(block);
            EXPECT_FALSE(mProcessor->ExpirePresetLoad(now)) << "the block may have begun before the last edits";
            mProcessor->process(block);
            EXPECT_TRUE(mProcessor->ExpirePresetLoad(now));
        }
        else
        {
            EXPECT_FALSE(mProcessor->ExpirePresetLoad(now + BaseProcessor::kHostEditsWait / 2));
            EXPECT_TRUE(mProcessor->ExpirePresetLoad(now + BaseProcessor::kHostEditsWait));
        }
        EXPECT_FALSE(mProcessor->IsPresetLoading());
        EXPECT_FALSE(mProcessor->ExpirePresetLoad(now + std::chrono::seconds(10))) << "ended once";
    }
    // A host that forwards it ends the load itself, and nothing waits any more.
    SetFloat("PresetLoading", 1.0f);
    SetFloat("PresetLoading", 0.0f);
    mProcessor->SetVstValue(ParamId("VST_PresetLoading"), 0.0f, 3);
    EXPECT_FALSE(mProcessor->IsPresetLoading());
    EXPECT_FALSE(mProcessor->ExpirePresetLoad(std::chrono::steady_clock::now() + std::chrono::seconds(10)));
}

TEST_F(BaseProcessorTest, AnnouncedEnginesKeepTheProcessorLoading)
{
    mProcessor->initialize(nullptr);
    SetFloat("EngineLoading", 2.0f);
    EXPECT_EQ(mProcessor->GetEngineLoadCount(), 2);
    EXPECT_TRUE(mProcessor->IsPresetLoading());
}
TEST_F(BaseProcessorTest, TheLastAnnouncedSlotChoiceTellsTheControllerTheEnginesAreLoaded)
{
    mProcessor->initialize(nullptr);
    ASSERT_EQ(mProcessor->connect(&mPeer), kResultOk);
    SetFloat("EngineLoading", 2.0f);
    const int32_t engineLoading = ParamId("EngineLoading");
    // An instrument whose engine cannot load still counts as done with.
    SetFloat("SlotChoice1", 0.75f);
    EXPECT_EQ(mProcessor->GetEngineLoadCount(), 1);
    EXPECT_FALSE(mPeer.Received(engineLoading, 0.0f)) << "one engine is still announced";

    // No instrument: the slot stays empty, and that load is done at once.
    SetFloat("SlotChoice2", 0.0f);
    EXPECT_EQ(mProcessor->GetEngineLoadCount(), 0);
    bool received = false;
    for (int waited = 0; waited < 5000 && !received; waited += 10)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        received = mPeer.Received(engineLoading, 0.0f);
    }
    EXPECT_TRUE(received) << "the controller never heard that the engines are loaded";
    mProcessor->disconnect(&mPeer);
}

TEST_F(BaseProcessorTest, ARestoredStateNeverLeavesTheProcessorSilentForever)
{
    mProcessor->initialize(nullptr);
    JuceBrevoniLib::PresetData preset;
    preset.mId.mName = "Lead";
    preset.mId.mPack = "Pads";
    std::ostringstream archive;
    JuceBrevoniLib::WritePresetDataToStream(archive, preset);
    const std::string bytes = archive.str();
    IPtr<MemoryStream> stream = owned(new MemoryStream(const_cast<char*>(bytes.data()), static_cast<TSize>(bytes.size())));
    ASSERT_EQ(mProcessor->setState(stream), kResultOk);
    EXPECT_TRUE(mProcessor->IsStateLoading()) << "waits for the controller's own state";
    EXPECT_EQ(mProcessor->GetStateSyncPhase(), 4);

    const auto now = std::chrono::steady_clock::now();
    EXPECT_FALSE(mProcessor->ExpireStateSync(now));
    EXPECT_TRUE(mProcessor->IsStateLoading());
    EXPECT_TRUE(mProcessor->ExpireStateSync(now + std::chrono::seconds(6)));
    EXPECT_FALSE(mProcessor->IsStateLoading());
    EXPECT_EQ(mProcessor->GetStateSyncPhase(), 5);

    SetFloat("StateSynchronisation", 0.1f);
    EXPECT_TRUE(mProcessor->IsStateLoading()) << "the controller applies a state of its own";
    EXPECT_TRUE(mProcessor->ExpireStateSync(std::chrono::steady_clock::now() + std::chrono::seconds(6)));
    EXPECT_FALSE(mProcessor->IsStateLoading()) << "and never said it was done";
}

// The controller's half of a session stands in for the processor's only where the
// processor refused its own, and only from the connected controller: it never
// overrides a state the processor read.
TEST_F(BaseProcessorTest, TheControllersHalfIsTakenOnlyFromThePeerAfterARefusedStateOfItsOwn)
{
    mProcessor->initialize(nullptr);
    JuceBrevoniLib::PresetData preset;
    preset.mId.mName = "Lead";
    preset.mId.mPack = "Pads";
    preset.mParams["Level"] = 0.6f;
    std::ostringstream archive;
    JuceBrevoniLib::WritePresetDataToStream(archive, preset);
    const std::string bytes = archive.str();
    IPtr<WrapperMessage> half = owned(new WrapperMessage());
    ASSERT_TRUE(Messages::WriteRestoredState(bytes.data(), static_cast<uint32_t>(bytes.size()), half));
    uint32_t level = 0;
    ASSERT_TRUE(Instrument().GetDescriptorIndexFromName("Level", level));
    const float before = mProcessor->GetVstValue(static_cast<int32_t>(level));

    EXPECT_EQ(mProcessor->notify(half), kResultFalse) << "no peer";
    ASSERT_EQ(mProcessor->connect(&mPeer), kResultOk);
    EXPECT_EQ(mProcessor->notify(half), kResultFalse) << "no refused state";
    EXPECT_EQ(mProcessor->GetVstValue(static_cast<int32_t>(level)), before);

    const std::string damaged = "no archive";
    IPtr<MemoryStream> stream =
        owned(new MemoryStream(const_cast<char*>(damaged.data()), static_cast<TSize>(damaged.size())));
    ASSERT_EQ(mProcessor->setState(stream), kResultFalse);
    IPtr<WrapperMessage> cut = owned(new WrapperMessage());
    ASSERT_TRUE(Messages::WriteRestoredState(bytes.data(), static_cast<uint32_t>(bytes.size() / 2), cut));
    EXPECT_EQ(mProcessor->notify(cut), kResultFalse) << "a half cut short";
    EXPECT_EQ(mProcessor->notify(half), kResultOk);
    EXPECT_FLOAT_EQ(mProcessor->GetVstValue(static_cast<int32_t>(level)), 0.6f);
    EXPECT_FALSE(mProcessor->IsStateLoading());
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
