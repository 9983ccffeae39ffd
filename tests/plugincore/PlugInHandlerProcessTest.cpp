#include "BrevoniProcessor/PlugInHandler.h"
#include "BrevoniProcessor/ScopedDenormalFlush.h"
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <thread>

namespace BrevoniTest
{
namespace
{
using Brevoni::WrapperLib::PlugInHandler;
using Brevoni::WrapperLib::ScopedDenormalFlush;

// Rounding toward zero: a mode no engine would choose, so that a leak shows.
constexpr unsigned kRoundTowardZero = 0x6000u;
// The sticky exception flags change with every computation.
constexpr unsigned kControlBits = ~0x3Fu;

// MIDI and parameter changes at positions counted from the start of the render.
struct Score
{
    std::vector<MidiPacket> mMidi;
    std::vector<ParameterPacket> mParameters;
};

Score TestScore()
{
    Score score;
    score.mMidi = {NoteOn(60, 10),   NoteOn(64, 500),  NoteOff(60, 3000), NoteOn(72, 4095), NoteOn(48, 4096),
                   NoteOff(64, 7000), NoteOn(127, 8191), NoteOff(72, 9000), NoteOff(48, 12000)};
    score.mParameters = {{0, 1000, 0.5f}, {0, 6001, 0.8f}};
    return score;
}

// Renders the score through a handler in host blocks of inChunk samples and answers
// the first output channel.
std::vector<float> RenderInHostBlocks(PlugInHandler& ioHandler, const Score& inScore, std::int32_t inTotal,
                                      std::int32_t inChunk)
{
    HostBlock host(2, 0);
    std::vector<float> output;
    for (std::int32_t start = 0; start < inTotal; start += inChunk)
    {
        const std::int32_t length = std::min(inChunk, inTotal - start);
        host.ClearEvents();
        for (MidiPacket packet : inScore.mMidi)
        {
            if (packet.mSampleOffset >= start && packet.mSampleOffset < start + length)
            {
                packet.mSampleOffset -= start;
                host.mMidi.push_back(packet);
            }
        }
        for (ParameterPacket packet : inScore.mParameters)
        {
            if (packet.mSampleOffset >= start && packet.mSampleOffset < start + length)
            {
                packet.mSampleOffset -= start;
                host.mParameters.push_back(packet);
            }
        }
        EXPECT_TRUE(ioHandler.Process(&host.Record(length)));
        output.insert(output.end(), host.mOutputs[0].begin(), host.mOutputs[0].begin() + length);
    }
    return output;
}

// The same score played straight into an engine, one 32-sample block at a time.
std::vector<float> RenderDirectly(const Score& inScore, std::int32_t inTotal)
{
    TestEngine::Settings settings;
    settings.mInputs = 0;
    settings.mRecords = false;
    TestEngine engine(settings);
    std::vector<float> left(32), right(32);
    float* outputs[] = {left.data(), right.data()};
    std::vector<float> output;
    for (std::int32_t start = 0; start < inTotal; start += 32)
    {
        engine.BeginParameterChanges();
        for (const ParameterPacket& packet : inScore.mParameters)
        {
            if (packet.mSampleOffset >= start && packet.mSampleOffset < start + 32)
                engine.SetParameter(packet.mId, packet.mValue);
        }
        engine.EndParameterChanges();
        for (MidiPacket packet : inScore.mMidi)
        {
            if (packet.mSampleOffset >= start && packet.mSampleOffset < start + 32)
            {
                packet.mSampleOffset -= start;
                engine.ProcessMidiEvent(&packet);
            }
        }
        BrevoniProcessData block;
        block.mOutputs = outputs;
        block.mOutputChannelCount = 2;
        block.mSampleCount = 32;
        engine.ProcessBlockV4(&block);
        output.insert(output.end(), left.begin(), left.end());
    }
    return output;
}

class PlugInHandlerProcessTest : public ::testing::Test
{
protected:
    void SetUp() override { MakeHandler({}); }

    void MakeHandler(const TestEngine::Settings& inSettings)
    {
        mFactory.mSettings = inSettings;
        mHandler = std::make_unique<PlugInHandler>("TestEngine", &mFactory);
        ASSERT_TRUE(mHandler->Initialize(false));
        const float rate = 44100.0f;
        ASSERT_TRUE(mHandler->SetupProcessing(&rate));
    }
    TestEngine& Engine() { return *mFactory.mLast; }

    LogCapture mLog;
    TestEngineFactory mFactory;
    std::unique_ptr<PlugInHandler> mHandler;
};

TEST_F(PlugInHandlerProcessTest, ImpulseComesOutExactlyOneEngineBlockLater)
{
    HostBlock host(2, 2);
    host.mInputs[0][7] = 1.0f;
    host.mInputs[1][70] = -1.0f;
    ASSERT_TRUE(mHandler->Process(&host.Record(100)));
    for (std::int32_t i = 0; i < 100; ++i)
    {
        EXPECT_EQ(host.mOutputs[0][static_cast<std::size_t>(i)], i == 39 ? 1.0f : 0.0f) << i;
        EXPECT_EQ(host.mOutputs[1][static_cast<std::size_t>(i)], 0.0f) << i;
    }
    host.mInputs[0][7] = 0.0f;
    host.mInputs[1][70] = 0.0f;
    ASSERT_TRUE(mHandler->Process(&host.Record(10)));
    EXPECT_EQ(host.mOutputs[1][2], -1.0f);
}

TEST_F(PlugInHandlerProcessTest, EventBeyondA64SampleHostBlockLandsOnTheLastPosition)
{
    HostBlock host(2, 2);
    host.mMidi = {NoteOn(60, 100)};
    ASSERT_TRUE(mHandler->Process(&host.Record(64)));
    ASSERT_EQ(Engine().mBlocks.size(), 2u);
    EXPECT_TRUE(Engine().mBlocks[0].mMidi.empty());
    ASSERT_EQ(Engine().mBlocks[1].mMidi.size(), 1u);
    EXPECT_EQ(Engine().mBlocks[1].mMidi[0].mSampleOffset, 31);
}

TEST_F(PlugInHandlerProcessTest, EachEngineBlockGetsItsParametersThenItsMidiThenItsProcessCall)
{
    HostBlock host(2, 2);
    const char text[] = "data";
    host.mData = {ParameterDataRecord{9, {}, 4, const_cast<char*>(text)}};
    host.mParameters = {{0, 3, 0.5f}, {2, 40, 0.1f}};
    host.mMidi = {NoteOn(60, 5), NoteOff(60, 6)};
    Engine().mOutputMidi = {NoteOn(61, 0)};
    ASSERT_TRUE(mHandler->Process(&host.Record(64)));

    const std::vector<std::string> expected = {
        "SetParameterData", "BeginParameterChanges", "SetParameter",        "EndParameterChanges",
        "ProcessMidiEvent", "ProcessMidiEvent",      "ProcessBlockV4",      "BeginParameterChanges",
        "SetParameter",     "EndParameterChanges",   "ProcessBlockV4"};
    EXPECT_EQ(Engine().mCalls, expected);
    ASSERT_EQ(Engine().mParameterData.size(), 1u);
    EXPECT_EQ(Engine().mParameterData[0], (std::pair<std::int32_t, std::string>(9, "data")));

    // Lists the engine answered are handed on; the others keep what the record had.
    BrevoniProcessData& record = host.mRecord;
    EXPECT_EQ(record.mOutputMidi, Engine().mOutputMidi.data());
    EXPECT_EQ(record.mOutputMidiCount, 1);
    EXPECT_EQ(record.mOutputParameters, nullptr);
    EXPECT_EQ(record.mOutputParameterCount, 0);
}

// Engine blocks no one hears: one without events when the engine is readied for its
// first block, and one carrying the host block's values alone before notes that were
// held during a load.
TEST_F(PlugInHandlerProcessTest, HiddenEngineBlocksCarryNothingOrTheValuesBeforeTheNotes)
{
    ASSERT_TRUE(mHandler->Settle());
    const std::vector<std::string> settled = {"BeginParameterChanges", "EndParameterChanges", "ProcessBlockV4"};
    EXPECT_EQ(Engine().mCalls, settled);
    ASSERT_EQ(Engine().mBlocks.size(), 1u);
    EXPECT_EQ(Engine().mBlocks[0].mSampleCount, 32);
    EXPECT_TRUE(Engine().mBlocks[0].mMidi.empty());
    EXPECT_FLOAT_EQ(Engine().mBlocks[0].mTransport.mSampleRate, 44100.0f);
    Engine().mCalls.clear();
    Engine().mBlocks.clear();

    HostBlock host(2, 2);
    host.mParameters = {{0, 3, 0.5f}, {2, 40, 0.1f}};
    host.mMidi = {NoteOn(60, 5)};
    ASSERT_TRUE(mHandler->ProcessValuesBeforeNotes(&host.Record(64)));
    const std::vector<std::string> expected = {
        "BeginParameterChanges", "SetParameter",          "SetParameter",     "EndParameterChanges",
        "ProcessBlockV4",        "BeginParameterChanges", "EndParameterChanges", "ProcessMidiEvent",
        "ProcessBlockV4",        "BeginParameterChanges", "EndParameterChanges", "ProcessBlockV4"};
    EXPECT_EQ(Engine().mCalls, expected);
    ASSERT_EQ(Engine().mBlocks.size(), 3u);
    EXPECT_EQ(Engine().mBlocks[0].mParameters.size(), 2u);
    EXPECT_TRUE(Engine().mBlocks[0].mMidi.empty());
    EXPECT_TRUE(Engine().mBlocks[1].mParameters.empty());
    ASSERT_EQ(Engine().mBlocks[1].mMidi.size(), 1u);
    // The hidden block is not heard: the note still starts one engine block late.
    EXPECT_EQ(host.mOutputs[0][36], 0.0f);
    EXPECT_GT(host.mOutputs[0][38], 0.0f);
}

TEST_F(PlugInHandlerProcessTest, ProcessWhileTerminateHoldsTheMutexIsSkippedInSilence)
{
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    Engine().mOnTerminate = [&entered, released] {
        entered.set_value();
        released.wait();
    };
    std::future<bool> terminated = std::async(std::launch::async, [this] { return mHandler->Terminate(); });
    entered.get_future().wait();

    HostBlock host(2, 2);
    std::fill(host.mOutputs[0].begin(), host.mOutputs[0].end(), 0.5f);
    EXPECT_FALSE(mHandler->Process(&host.Record(64)));
    EXPECT_EQ(host.mOutputs[0][0], 0.0f);
    EXPECT_EQ(host.mOutputs[0][63], 0.0f);
    EXPECT_EQ(host.mOutputs[0][64], 0.5f);

    release.set_value();
    EXPECT_TRUE(terminated.get());
    EXPECT_TRUE(mLog.Contains("process | error | Trying to process while terminating processor"));
    EXPECT_EQ(Engine().mBlocks.size(), 0u);
}

TEST_F(PlugInHandlerProcessTest, EngineThatSkipsItsBlocksLeavesSilenceNotTheLastBlock)
{
    HostBlock host(2, 2);
    std::fill(host.mInputs[0].begin(), host.mInputs[0].end(), 0.5f);
    ASSERT_TRUE(mHandler->Process(&host.Record(32)));
    Engine().mSettings.mRenders = false;
    EXPECT_FALSE(mHandler->Process(&host.Record(32)));
    EXPECT_EQ(host.mOutputs[0][0], 0.0f);
    EXPECT_FALSE(mHandler->Process(&host.Record(32)));
    EXPECT_EQ(host.mOutputs[0][31], 0.0f);
}

TEST_F(PlugInHandlerProcessTest, MissingOutputChannelsAreReportedThroughTheEnginesHandler)
{
    HostBlock host(2, 2);
    BrevoniProcessData& record = host.Record(32);
    record.mOutputs = nullptr;
    EXPECT_FALSE(mHandler->Process(&record));
    HostBlock partial(2, 2);
    partial.mOutputPointers[1] = nullptr;
    EXPECT_FALSE(mHandler->Process(&partial.Record(32)));
    EXPECT_TRUE(mLog.Contains("external | error | Ctor failed or no output channel"));
    EXPECT_TRUE(mLog.Contains("external | error | Output channel 1 empty (2 should have been allocated)"));
    EXPECT_TRUE(Engine().mBlocks.empty());
}

TEST_F(PlugInHandlerProcessTest, EnginesRunWithDenormalsFlushedAndTheHostKeepsItsMode)
{
    const unsigned original = ScopedDenormalFlush::GetControlState();
    const unsigned hostMode = (original & ~ScopedDenormalFlush::kFlushDenormals) | kRoundTowardZero;
    HostBlock host(2, 2);
    ScopedDenormalFlush::SetControlState(hostMode);
    const bool processed = mHandler->Process(&host.Record(64));
    const unsigned afterProcess = ScopedDenormalFlush::GetControlState();

    Engine().mThrowInProcess = true;
    bool threw = false;
    try
    {
        mHandler->Process(&host.Record(64));
    }
    catch (const std::runtime_error&)
    {
        threw = true;
    }
    const unsigned afterThrow = ScopedDenormalFlush::GetControlState();
    ScopedDenormalFlush::SetControlState(original);

    EXPECT_TRUE(processed);
    EXPECT_TRUE(threw);
    EXPECT_EQ(afterProcess & kControlBits, hostMode & kControlBits);
    EXPECT_EQ(afterThrow & kControlBits, hostMode & kControlBits);
    ASSERT_FALSE(Engine().mBlocks.empty());
    for (const SeenBlock& block : Engine().mBlocks)
    {
        EXPECT_EQ(block.mControlState & ScopedDenormalFlush::kFlushDenormals, ScopedDenormalFlush::kFlushDenormals);
        EXPECT_EQ(block.mControlState & kRoundTowardZero, kRoundTowardZero);
    }

    // The exception did not leave the handler locked or half-way through a block.
    Engine().mThrowInProcess = false;
    EXPECT_TRUE(mHandler->Process(&host.Record(64)));
    EXPECT_FALSE(mLog.Contains("process | error | Trying to process while terminating processor"));
}

// Events take effect in the engine block that holds them, at their offset, however the
// host cuts the stream; with a deterministic engine every sample is the same.
TEST_F(PlugInHandlerProcessTest, OutputDoesNotDependOnTheHostBlockLength)
{
    const std::int32_t total = 3 * 4096;
    const Score score = TestScore();
    std::vector<float> expected(total, 0.0f);
    const std::vector<float> direct = RenderDirectly(score, total);
    std::copy(direct.begin(), direct.end() - 32, expected.begin() + 32);
    ASSERT_GT(std::count_if(expected.begin(), expected.end(), [](float inValue) { return inValue != 0.0f; }), 1000);

    for (std::int32_t chunk : {4096, 100, 33, 31, 1})
    {
        TestEngine::Settings settings;
        settings.mInputs = 0;
        settings.mRecords = false;
        MakeHandler(settings);
        EXPECT_EQ(RenderInHostBlocks(*mHandler, score, total, chunk), expected) << "host blocks of " << chunk;
    }
}
} // namespace
} // namespace BrevoniTest
