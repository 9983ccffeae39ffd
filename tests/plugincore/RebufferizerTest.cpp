#include "BrevoniProcessor/Rebufferizer.h"
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace BrevoniTest
{
namespace
{
using Brevoni::WrapperLib::EngineBlockCallback;
using Brevoni::WrapperLib::Rebufferizer;

// The callback side of the Rebufferizer: copies input to output (or writes a constant)
// and remembers what each engine block carried.
struct BlockEngine
{
    static bool Render(void* inUserData, BrevoniProcessData* ioBlock)
    {
        auto& engine = *static_cast<BlockEngine*>(inUserData);
        SeenBlock seen;
        seen.mSampleCount = ioBlock->mSampleCount;
        seen.mHadInputList = ioBlock->mInputs != nullptr;
        seen.mMidi.assign(ioBlock->mMidi, ioBlock->mMidi + ioBlock->mMidiCount);
        seen.mParameters.assign(ioBlock->mParameters, ioBlock->mParameters + ioBlock->mParameterCount);
        seen.mTransport = ioBlock->mTransport;
        seen.mTransportV3 = ioBlock->mTransportV3;
        seen.mMusicalPosition = ioBlock->mMusicalPosition;
        engine.mBlocks.push_back(seen);

        const std::size_t index = engine.mBlocks.size() - 1;
        const bool answer = engine.mAnswers.empty() || engine.mAnswers[index % engine.mAnswers.size()];
        for (std::int32_t channel = 0; channel < ioBlock->mOutputChannelCount; ++channel)
        {
            for (std::int32_t i = 0; i < ioBlock->mSampleCount; ++i)
            {
                const float input = ioBlock->mInputs != nullptr ? ioBlock->mInputs[channel][i] : 0.0f;
                ioBlock->mOutputs[channel][i] = engine.mConstant != 0.0f ? engine.mConstant : input;
            }
        }
        for (std::int32_t channel = 0; channel < ioBlock->mFeedbackChannelCount; ++channel)
            std::fill_n(ioBlock->mFeedback[channel], ioBlock->mSampleCount, 0.25f);
        return answer;
    }

    EngineBlockCallback Callback() { return {this, &BlockEngine::Render}; }

    std::vector<SeenBlock> mBlocks;
    // Cycled through per block; empty answers true.
    std::vector<bool> mAnswers;
    float mConstant = 0.0f;
};

ProcessorInfo EngineInfo(std::int32_t inVersion = 4, std::int32_t inBlockSize = 32, std::int32_t inFeedback = 0)
{
    return ProcessorInfo{10, 2, 2, inFeedback, inBlockSize, inVersion, 0};
}

class RebufferizerTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(mRebufferizer.Init(EngineInfo())); }

    Rebufferizer mRebufferizer;
    BlockEngine mEngine;
    HostBlock mHost{2, 2};
};

TEST_F(RebufferizerTest, HundredSampleHostBlockRendersThreeEngineBlocksAndKeepsFourPending)
{
    EXPECT_TRUE(mRebufferizer.Process(&mHost.Record(100), mEngine.Callback()));
    EXPECT_EQ(mEngine.mBlocks.size(), 3u);
    EXPECT_EQ(mRebufferizer.GetFillPosition(), 4);
    for (const SeenBlock& block : mEngine.mBlocks)
        EXPECT_EQ(block.mSampleCount, 32);

    EXPECT_TRUE(mRebufferizer.Process(&mHost.Record(28), mEngine.Callback()));
    EXPECT_EQ(mEngine.mBlocks.size(), 4u);
    EXPECT_EQ(mRebufferizer.GetFillPosition(), 0);
}

// Whatever the host's block length, input comes back exactly one engine block later.
TEST_F(RebufferizerTest, OutputLagsInputByExactlyOneEngineBlockForEveryHostBlockLength)
{
    const std::int32_t total = 3 * 4096;
    std::vector<float> input(total, 0.0f);
    for (std::int32_t position : {0, 5, 31, 32, 33, 99, 100, 4095, 4096, 8000, total - 33})
        input[static_cast<std::size_t>(position)] = 1.0f + static_cast<float>(position);

    std::vector<float> expected(total, 0.0f);
    std::copy(input.begin(), input.end() - 32, expected.begin() + 32);

    for (std::int32_t chunk : {1, 31, 32, 33, 100, 4096})
    {
        Rebufferizer rebufferizer;
        ASSERT_TRUE(rebufferizer.Init(EngineInfo()));
        BlockEngine engine;
        HostBlock host(2, 2);
        std::vector<float> output;
        for (std::int32_t start = 0; start < total; start += chunk)
        {
            const std::int32_t length = std::min(chunk, total - start);
            for (auto& channel : host.mInputs)
                std::copy_n(input.begin() + start, length, channel.begin());
            ASSERT_TRUE(rebufferizer.Process(&host.Record(length), engine.Callback()));
            output.insert(output.end(), host.mOutputs[1].begin(), host.mOutputs[1].begin() + length);
        }
        EXPECT_EQ(output, expected) << "host blocks of " << chunk;
        EXPECT_EQ(engine.mBlocks.size(), static_cast<std::size_t>(total / 32)) << "host blocks of " << chunk;
    }
}

TEST_F(RebufferizerTest, EventsLandAtTheirOffsetInsideTheEngineBlock)
{
    // Four samples already gathered: host offset 30 is engine offset 34 - 32 = 2 of
    // the second engine block.
    mRebufferizer.Process(&mHost.Record(4), mEngine.Callback());
    mHost.mMidi = {NoteOn(60, 0), NoteOn(61, 27), NoteOn(62, 28), NoteOn(63, 30), NoteOn(64, -1)};
    mHost.mParameters = {{7, 28, 0.5f}, {8, 1, 0.25f}};
    ASSERT_TRUE(mRebufferizer.Process(&mHost.Record(40), mEngine.Callback()));

    ASSERT_EQ(mEngine.mBlocks.size(), 1u);
    const SeenBlock& first = mEngine.mBlocks[0];
    ASSERT_EQ(first.mMidi.size(), 2u);
    EXPECT_EQ(first.mMidi[0].mData1, 60);
    EXPECT_EQ(first.mMidi[0].mSampleOffset, 4);
    EXPECT_EQ(first.mMidi[1].mData1, 61);
    EXPECT_EQ(first.mMidi[1].mSampleOffset, 31);
    ASSERT_EQ(first.mParameters.size(), 1u);
    EXPECT_EQ(first.mParameters[0].mId, 8);
    EXPECT_EQ(first.mParameters[0].mSampleOffset, 5);

    // The rest waits for the second engine block, with the negative offset dropped.
    mHost.ClearEvents();
    ASSERT_TRUE(mRebufferizer.Process(&mHost.Record(20), mEngine.Callback()));
    ASSERT_EQ(mEngine.mBlocks.size(), 2u);
    const SeenBlock& second = mEngine.mBlocks[1];
    ASSERT_EQ(second.mMidi.size(), 2u);
    EXPECT_EQ(second.mMidi[0].mData1, 62);
    EXPECT_EQ(second.mMidi[0].mSampleOffset, 0);
    EXPECT_EQ(second.mMidi[1].mData1, 63);
    EXPECT_EQ(second.mMidi[1].mSampleOffset, 2);
    ASSERT_EQ(second.mParameters.size(), 1u);
    EXPECT_EQ(second.mParameters[0].mId, 7);
    EXPECT_EQ(second.mParameters[0].mSampleOffset, 0);
}

TEST_F(RebufferizerTest, EventBeyondTheHostBlockLandsOnItsLastSample)
{
    mHost.mMidi = {NoteOn(60, 100)};
    mHost.mParameters = {{3, 64, 1.0f}};
    ASSERT_TRUE(mRebufferizer.Process(&mHost.Record(64), mEngine.Callback()));
    ASSERT_EQ(mEngine.mBlocks.size(), 2u);
    EXPECT_TRUE(mEngine.mBlocks[0].mMidi.empty());
    ASSERT_EQ(mEngine.mBlocks[1].mMidi.size(), 1u);
    EXPECT_EQ(mEngine.mBlocks[1].mMidi[0].mSampleOffset, 31);
    ASSERT_EQ(mEngine.mBlocks[1].mParameters.size(), 1u);
    EXPECT_EQ(mEngine.mBlocks[1].mParameters[0].mSampleOffset, 31);

    // When the host block ends inside an engine block, the last sample it reached.
    mHost.mMidi = {NoteOn(61, 500)};
    mHost.mParameters.clear();
    ASSERT_TRUE(mRebufferizer.Process(&mHost.Record(10), mEngine.Callback()));
    mHost.ClearEvents();
    ASSERT_TRUE(mRebufferizer.Process(&mHost.Record(22), mEngine.Callback()));
    ASSERT_EQ(mEngine.mBlocks.size(), 3u);
    ASSERT_EQ(mEngine.mBlocks[2].mMidi.size(), 1u);
    EXPECT_EQ(mEngine.mBlocks[2].mMidi[0].mSampleOffset, 9);
}

TEST_F(RebufferizerTest, HostBlockWithoutInputGivesTheEngineNoInputListUntilInputReturns)
{
    HostBlock withoutInput(2, 0);
    ASSERT_TRUE(mRebufferizer.Process(&withoutInput.Record(32), mEngine.Callback()));
    mHost.mInputs[0][0] = 0.5f;
    ASSERT_TRUE(mRebufferizer.Process(&mHost.Record(32), mEngine.Callback()));
    ASSERT_EQ(mEngine.mBlocks.size(), 2u);
    EXPECT_FALSE(mEngine.mBlocks[0].mHadInputList);
    EXPECT_TRUE(mEngine.mBlocks[1].mHadInputList);
    ASSERT_TRUE(mRebufferizer.Process(&mHost.Record(32), mEngine.Callback()));
    EXPECT_EQ(mHost.mOutputs[0][0], 0.5f);
}

TEST_F(RebufferizerTest, ChannelCountsTheEngineCannotTakeAreRefusedOnStandardOutput)
{
    struct Case
    {
        std::int32_t mOutputs;
        std::int32_t mInputs;
        std::int32_t mFeedback;
        const char* mLine;
    };
    const Case cases[] = {
        {2, 3, 0, "Data input (3) bigger than rebufferizer init (2)\n"},
        {3, 2, 0, "Data output (3) bigger than rebufferizer init (2)\n"},
        {2, 2, 1, "Data feedback (1) not equal to rebufferizer init (0)\n"},
    };
    mRebufferizer.Process(&mHost.Record(10), mEngine.Callback());
    for (const Case& testCase : cases)
    {
        HostBlock host(testCase.mOutputs, testCase.mInputs, testCase.mFeedback);
        ::testing::internal::CaptureStdout();
        EXPECT_FALSE(mRebufferizer.Process(&host.Record(64), mEngine.Callback()));
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), testCase.mLine);
    }
    EXPECT_TRUE(mEngine.mBlocks.empty());
    EXPECT_EQ(mRebufferizer.GetFillPosition(), 10);
}

TEST_F(RebufferizerTest, FeedbackChannelsFollowTheEngineOneBlockLate)
{
    Rebufferizer rebufferizer;
    ASSERT_TRUE(rebufferizer.Init(EngineInfo(4, 32, 1)));
    HostBlock host(2, 2, 1);
    ASSERT_TRUE(rebufferizer.Process(&host.Record(32), mEngine.Callback()));
    EXPECT_EQ(host.mFeedback[0][31], 0.0f);
    ASSERT_TRUE(rebufferizer.Process(&host.Record(32), mEngine.Callback()));
    EXPECT_EQ(host.mFeedback[0][0], 0.25f);
}

TEST_F(RebufferizerTest, TransportIsLatchedWhereEachEngineBlockStarts)
{
    mRebufferizer.Process(&mHost.Record(10), mEngine.Callback());
    BrevoniProcessData& record = mHost.Record(100);
    record.mTransportV3 = TransportInfo{0, 48000.0f, 150.0f, 1};
    record.mTransport = record.mTransportV3;
    record.mMusicalPosition = 8.0f;
    ASSERT_TRUE(mRebufferizer.Process(&record, mEngine.Callback()));

    ASSERT_EQ(mEngine.mBlocks.size(), 3u);
    const float beatsPerSample = 0.016666668f / 48000.0f * 150.0f;
    // The first engine block started in an earlier host block with no transport.
    EXPECT_EQ(mEngine.mBlocks[0].mTransportV3.mPlaying, 0);
    EXPECT_EQ(mEngine.mBlocks[0].mMusicalPosition, 0.0f);
    EXPECT_EQ(mEngine.mBlocks[0].mTransport.mSampleRate, 48000.0f);
    // The second started 22 samples into this host block.
    EXPECT_EQ(mEngine.mBlocks[1].mTransportV3.mPlaying, 1);
    EXPECT_EQ(mEngine.mBlocks[1].mTransportV3.mTempo, 150.0f);
    EXPECT_EQ(mEngine.mBlocks[1].mTransport.mTempo, 150.0f);
    EXPECT_FLOAT_EQ(mEngine.mBlocks[1].mMusicalPosition, 8.0f + 22.0f * beatsPerSample);
    EXPECT_FLOAT_EQ(mEngine.mBlocks[2].mMusicalPosition, 8.0f + 54.0f * beatsPerSample);
}

TEST_F(RebufferizerTest, BeforeVersionThreeThereIsNoMusicalPosition)
{
    Rebufferizer rebufferizer;
    ASSERT_TRUE(rebufferizer.Init(EngineInfo(2)));
    BrevoniProcessData& record = mHost.Record(32);
    record.mTransport = TransportInfo{0, 44100.0f, 90.0f, 1};
    record.mMusicalPosition = 3.0f;
    ASSERT_TRUE(rebufferizer.Process(&record, mEngine.Callback()));
    ASSERT_EQ(mEngine.mBlocks.size(), 1u);
    EXPECT_EQ(mEngine.mBlocks[0].mTransport.mTempo, 90.0f);
    EXPECT_EQ(mEngine.mBlocks[0].mTransport.mPlaying, 1);
    EXPECT_EQ(mEngine.mBlocks[0].mMusicalPosition, 0.0f);
    EXPECT_EQ(mEngine.mBlocks[0].mTransportV3.mTempo, 120.0f);
}

// An engine that skips a block must not make the host hear the block before again.
TEST_F(RebufferizerTest, SkippedEngineBlockPlaysSilenceAndIsReported)
{
    mEngine.mConstant = 0.75f;
    mEngine.mAnswers = {true, false};
    ASSERT_TRUE(mRebufferizer.Process(&mHost.Record(32), mEngine.Callback()));
    EXPECT_FALSE(mRebufferizer.Process(&mHost.Record(32), mEngine.Callback()));
    EXPECT_EQ(mHost.mOutputs[0][0], 0.75f);
    ASSERT_TRUE(mRebufferizer.Process(&mHost.Record(32), mEngine.Callback()));
    EXPECT_EQ(mHost.mOutputs[0][0], 0.0f);
    EXPECT_EQ(mHost.mOutputs[1][31], 0.0f);
}

TEST_F(RebufferizerTest, ResetSilencesPendingOutputAndRestartsTheEngineBlock)
{
    mEngine.mConstant = 0.5f;
    ASSERT_TRUE(mRebufferizer.Process(&mHost.Record(40), mEngine.Callback()));
    mRebufferizer.Reset();
    EXPECT_EQ(mRebufferizer.GetFillPosition(), 0);
    ASSERT_TRUE(mRebufferizer.Process(&mHost.Record(32), mEngine.Callback()));
    EXPECT_EQ(mHost.mOutputs[0][0], 0.0f);
    EXPECT_EQ(mEngine.mBlocks.size(), 2u);
}

TEST_F(RebufferizerTest, MorePacketsThanTheStoreHoldsAreDropped)
{
    mHost.mParameters.assign(Rebufferizer::kStoreSize + 10, ParameterPacket{1, 0, 0.5f});
    ASSERT_TRUE(mRebufferizer.Process(&mHost.Record(32), mEngine.Callback()));
    ASSERT_EQ(mEngine.mBlocks.size(), 1u);
    EXPECT_EQ(mEngine.mBlocks[0].mParameters.size(), static_cast<std::size_t>(Rebufferizer::kStoreSize));
}

TEST_F(RebufferizerTest, RefusesWithoutUsableBlockSizeOrAfterRelease)
{
    for (std::int32_t blockSize : {0, -5, 4096})
    {
        mRebufferizer.SetBlockSize(blockSize);
        EXPECT_FALSE(mRebufferizer.Process(&mHost.Record(64), mEngine.Callback())) << blockSize;
    }
    mRebufferizer.SetBlockSize(4095);
    EXPECT_TRUE(mRebufferizer.Process(&mHost.Record(4095), mEngine.Callback()));
    EXPECT_EQ(mEngine.mBlocks.size(), 1u);

    mRebufferizer.Release();
    EXPECT_FALSE(mRebufferizer.IsReady());
    EXPECT_FALSE(mRebufferizer.Process(&mHost.Record(64), mEngine.Callback()));
    ASSERT_TRUE(mRebufferizer.Init(EngineInfo()));
    EXPECT_TRUE(mRebufferizer.Process(&mHost.Record(64), mEngine.Callback()));
}

TEST(RebufferizerInitTest, RefusesNegativeChannelCounts)
{
    Rebufferizer rebufferizer;
    EXPECT_FALSE(rebufferizer.Init(ProcessorInfo{1, -2, 0, 0, 32, 4, 0}));
    EXPECT_FALSE(rebufferizer.Init(ProcessorInfo{1, 2, 0, 0, 32, 4, -1}));
    EXPECT_FALSE(rebufferizer.IsReady());
}
} // namespace
} // namespace BrevoniTest
