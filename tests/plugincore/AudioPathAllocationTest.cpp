// The data manager's block set-up and tear-down and the slot mixer allocate and free
// nothing once warmed up, with every input list in use: queued values, data blocks and
// keyboard notes, host changes and notes, mapped targets, engine outputs and feedback.

#include "common/AllocationCounter.h"
#include "BrevoniProcessor/PlugInHandler.h"
#include "BrevoniProcessor/PlugInsMixer.h"
#include "ProcessDataManagerTestSupport.h"
#include "RecordingAudioMapping.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace BrevoniTest
{
namespace
{
using Brevoni::WrapperLib::PlugInHandler;
using Brevoni::WrapperLib::PlugInsMixer;

class AudioPathAllocationTest : public ProcessDataManagerTest
{
protected:
    void SetUp() override
    {
        ProcessDataManagerTest::SetUp();
        LoadFixtureEngine();
        // Every value the block sets is in the component's map already.
        for (uint32_t id : {mEngineParam, mMacro})
            mOwner.mComponent.mVstValues[static_cast<int32_t>(id)] = 0.0f;
        mMapping.mBases = {{static_cast<int32_t>(mEngineParam), 0.0f}};
        mMapping.mTargets = {{static_cast<int32_t>(mEngineParam), 0.5f}};
        mManager.SetControllerMapping(mSharedMapping);
        mManager.SetUpFeedbackStreams(0, 2, 48000.0f);

        mChanges.mQueues.emplace_back(mEngineParam, std::vector<std::pair<int32_t, double>>{{0, 0.25}, {9, 0.5}});
        mChanges.mQueues.emplace_back(mMacro, std::vector<std::pair<int32_t, double>>{{3, 0.75}});
        mEvents.mEvents = {HostNote(true, 60, 0, 1), HostNote(false, 60, 0, 30)};
        mChannels = {mLeft.data(), mRight.data()};
        mOutputBus.numChannels = 2;
        mOutputBus.channelBuffers32 = mChannels.data();
        mHost.numSamples = 64;
        mHost.numOutputs = 1;
        mHost.outputs = &mOutputBus;
        mHost.inputParameterChanges = &mChanges;
        mHost.inputEvents = &mEvents;
    }
    void TearDown() override
    {
        mManager.SetControllerMapping(nullptr);
        ProcessDataManagerTest::TearDown();
    }

    // What the message thread and the controller queue between two blocks.
    void QueueInputs(uint32_t inBlock)
    {
        const auto volume = static_cast<int32_t>(mEngineParam);
        const float value = static_cast<float>(inBlock % 10) / 10.0f;
        ASSERT_TRUE(mManager.PushParamDataFromProcessorNotify(volume, &value, sizeof(value), mPlugIns.get()));
        const uint32_t payload[2] = {inBlock, 7};
        ASSERT_TRUE(mManager.PushParamDataFromProcessorNotify(static_cast<int32_t>(mTable), payload,
                                                              sizeof(payload), mPlugIns.get()));
        int32_t key = -1;
        mOwner.mComponent.GetTemplateParamId(IParametersModifier::kKeyboardNote1, &key, 0);
        const float velocity = inBlock % 2 == 0 ? 1.0f : 0.0f;
        ASSERT_TRUE(mManager.PushParamDataFromProcessorNotify(key + 64, &velocity, sizeof(velocity), mPlugIns.get()));
    }

    // One slot-0 block as the mixer runs it, with engine outputs added after the
    // engine ran.
    void RunBlock(uint32_t inBlock)
    {
        BrevoniProcessData record{};
        std::array<float*, 2> outputs{};
        record.mOutputs = outputs.data();
        record.mOutputChannelCount = 2;
        record.mSampleCount = mHost.numSamples;
        EXPECT_TRUE(mManager.SetUpBrevoniProcessData(mHost, &record, 0, mPlugIns.get()));
        EXPECT_EQ(record.mDataCount, 1);
        EXPECT_GT(record.mMidiCount, 0);
        mPlugIns->GetPlugInHandler(0)->Process(&record);
        mOutputValue = ParameterPacket{10, 0, static_cast<float>(inBlock % 7) / 7.0f};
        mOutputData = ParameterDataRecord{13, {}, sizeof(mOutputPayload), mOutputPayload.data()};
        record.mOutputParameters = &mOutputValue;
        record.mOutputParameterCount = 1;
        record.mOutputData = &mOutputData;
        record.mOutputDataCount = 1;
        record.mFeedback = mChannels.data();
        record.mFeedbackChannelCount = 2;
        mManager.TearDownBrevoniProcessData(&record, 0, mPlugIns.get());
    }

    // Shared as the mapping manager's audio state is with the processor.
    std::shared_ptr<RecordingAudioMapping> mSharedMapping = std::make_shared<RecordingAudioMapping>();
    RecordingAudioMapping& mMapping = *mSharedMapping;
    ParamChanges mChanges;
    EventList mEvents;
    std::array<float, 4096> mLeft{};
    std::array<float, 4096> mRight{};
    std::array<float*, 2> mChannels{};
    Vst::AudioBusBuffers mOutputBus{};
    Vst::ProcessData mHost{};
    ParameterPacket mOutputValue{};
    ParameterDataRecord mOutputData{};
    std::array<uint8_t, 64> mOutputPayload{};
};

TEST_F(AudioPathAllocationTest, BlockSetUpEngineAndTearDownAllocateNothing)
{
    for (uint32_t block = 0; block < 3; ++block)
    {
        QueueInputs(block);
        RunBlock(block);
        mManager.timerCallback();
    }
    AllocationCount count;
    for (uint32_t block = 3; block < 20; ++block)
    {
        QueueInputs(block);
        count += CountAllocations([&] { RunBlock(block); });
        mManager.timerCallback();
    }
    EXPECT_EQ(count.mAllocations, 0u);
    EXPECT_EQ(count.mFrees, 0u);
    // The path did what it is there for.
    EXPECT_GE(mMapping.mCalls.size(), 17u);
    EXPECT_FALSE(mOwner.mSent.empty());
    std::array<float, 8> feedback{};
    EXPECT_EQ(mManager.GetFeedbackStream(0, 0)->Read(feedback.data(), feedback.size()), feedback.size());
}

TEST_F(AudioPathAllocationTest, MixerBlockAllocatesNothing)
{
    // The load is reported to a panel that shows.
    ShowPanel(true);
    PlugInsMixer mixer;
    mixer.SetManagers(&mManager, mPlugIns.get());
    mixer.SetSampleRate(48000.0f);
    for (uint32_t block = 0; block < 3; ++block)
    {
        QueueInputs(block);
        EXPECT_TRUE(mixer.Process(mHost));
        mManager.timerCallback();
    }
    AllocationCount count;
    // Enough blocks for a load report.
    for (uint32_t block = 3; block < 400; ++block)
    {
        QueueInputs(block);
        bool processed = false;
        count += CountAllocations([&] { processed = mixer.Process(mHost); });
        EXPECT_TRUE(processed);
        mManager.timerCallback();
    }
    EXPECT_EQ(count.mAllocations, 0u);
    EXPECT_EQ(count.mFrees, 0u);
    const bool loadReported = std::any_of(mOwner.mSent.begin(), mOwner.mSent.end(), [](const ParameterPacket& inSent) {
        return inSent.mId == PlugInsMixer::kCpuLoadParamId;
    });
    EXPECT_TRUE(loadReported);
}
} // namespace
} // namespace BrevoniTest
