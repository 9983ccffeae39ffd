// The engines' feedback channels on their way to the displays.

#include "BrevoniProcessor/SpinLockedSampleBuffer.h"
#include "ProcessDataManagerTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <numeric>
#include <thread>
#include <vector>

namespace BrevoniTest
{
namespace
{
using Brevoni::WrapperLib::LockFreeRingBuffer;
using Brevoni::WrapperLib::SpinLockedSampleBuffer;

std::vector<float> Ramp(size_t inCount, float inStart)
{
    std::vector<float> samples(inCount);
    std::iota(samples.begin(), samples.end(), inStart);
    return samples;
}

TEST(LockFreeRingBufferTest, KeepsOrderAcrossTheWrapAndHoldsOneLessThanItsCapacity)
{
    LockFreeRingBuffer<float> ring(8);
    const std::vector<float> first = Ramp(10, 0.0f);
    EXPECT_EQ(ring.Write(first.data(), first.size()), 7u);
    EXPECT_EQ(ring.GetFreeCount(), 0u);
    std::vector<float> read(8, -1.0f);
    EXPECT_EQ(ring.Read(read.data(), 5), 5u);
    EXPECT_EQ(std::vector<float>(read.begin(), read.begin() + 5), Ramp(5, 0.0f));
    // Two left, five more wrap past the end.
    const std::vector<float> second = Ramp(5, 100.0f);
    EXPECT_EQ(ring.Write(second.data(), second.size()), 5u);
    EXPECT_EQ(ring.Read(read.data(), 8), 7u);
    EXPECT_EQ(std::vector<float>(read.begin(), read.begin() + 7),
              (std::vector<float>{5.0f, 6.0f, 100.0f, 101.0f, 102.0f, 103.0f, 104.0f}));
    EXPECT_EQ(ring.Read(read.data(), 8), 0u);
}

TEST(SpinLockedSampleBufferTest, RingHoldsEightyMillisecondsAndARateChangeReplacesIt)
{
    SpinLockedSampleBuffer stream;
    EXPECT_EQ(stream.GetSampleCapacity(), 0u);
    const std::vector<float> samples = Ramp(10, 1.0f);
    EXPECT_EQ(stream.Write(samples.data(), samples.size()), 0u);
    stream.SetSampleRate(48000.0f);
    EXPECT_EQ(stream.GetSampleCapacity(), 3840u);
    EXPECT_EQ(stream.Write(samples.data(), samples.size()), 10u);
    stream.SetSampleRate(48000.0f);
    std::vector<float> read(16);
    EXPECT_EQ(stream.Read(read.data(), 4), 4u);
    stream.SetSampleRate(44100.0f);
    EXPECT_EQ(stream.GetSampleCapacity(), 3528u);
    EXPECT_EQ(stream.Read(read.data(), read.size()), 0u);
}

// The audio thread writes a rising ramp while the display reads: what the display gets
// only ever rises (samples that did not fit are lost, never reordered or torn). Then
// the rate changes while the display keeps reading.
TEST(SpinLockedSampleBufferTest, DisplayReadsWhileTheAudioThreadWritesAndTheRateChanges)
{
    SpinLockedSampleBuffer stream;
    stream.SetSampleRate(8000.0f);
    std::atomic<bool> running{true};
    std::atomic<int> disorder{0};
    std::atomic<uint64_t> received{0};
    std::thread display([&] {
        std::vector<float> read(97);
        float last = -1.0f;
        while (running.load())
        {
            const uint64_t count = stream.Read(read.data(), read.size());
            for (uint64_t i = 0; i < count; ++i)
            {
                if (read[i] <= last)
                    disorder.fetch_add(1);
                last = read[i];
            }
            received.fetch_add(count);
        }
    });
    std::vector<float> block(64);
    // Stays below 2^24, where floats count exactly.
    float next = 1.0f;
    for (int i = 0; i < 20000; ++i)
    {
        for (float& sample : block)
            sample = next++;
        stream.Write(block.data(), block.size());
    }
    // On a loaded machine the display thread may not have run yet: let it take
    // what is buffered before the rate changes start, so the check below is not
    // about scheduling.
    while (received.load() == 0)
        std::this_thread::yield();
    for (int i = 0; i < 50; ++i)
        stream.SetSampleRate(i % 2 == 0 ? 44100.0f : 48000.0f);
    running.store(false);
    display.join();
    EXPECT_EQ(disorder.load(), 0);
    EXPECT_GT(received.load(), 0u);
}

TEST_F(ProcessDataManagerTest, TearDownCopiesFeedbackChannelsIntoTheSlotsStreams)
{
    mManager.SetUpFeedbackStreams(1, 2, 0.0f);
    ASSERT_NE(mManager.GetFeedbackStream(1, 1), nullptr);
    EXPECT_EQ(mManager.GetFeedbackStream(1, 2), nullptr);
    EXPECT_EQ(mManager.GetFeedbackStream(1, 0)->GetSampleCapacity(), 0u);
    mManager.SetFeedbackSampleRate(48000.0f);
    EXPECT_EQ(mManager.GetFeedbackStream(1, 1)->GetSampleCapacity(), 3840u);

    std::vector<float> left = Ramp(4096, 0.0f);
    std::vector<float> right = Ramp(4096, 10000.0f);
    std::array<float*, 2> channels{left.data(), right.data()};
    BrevoniProcessData record{};
    record.mFeedback = channels.data();
    record.mFeedbackChannelCount = 2;
    record.mSampleCount = 3000;
    mManager.TearDownBrevoniProcessData(&record, 1, mPlugIns.get());
    // The display has not read yet: only what fits of the second block is kept.
    mManager.TearDownBrevoniProcessData(&record, 1, mPlugIns.get());
    std::vector<float> read(8000);
    EXPECT_EQ(mManager.GetFeedbackStream(1, 0)->Read(read.data(), read.size()), 3840u);
    EXPECT_EQ(read[2999], 2999.0f);
    EXPECT_EQ(read[3000], 0.0f);
    EXPECT_EQ(read[3839], 839.0f);
    EXPECT_EQ(mManager.GetFeedbackStream(1, 1)->Read(read.data(), read.size()), 3840u);
    EXPECT_EQ(read[0], 10000.0f);

    // A list shorter than the engine's channels takes nothing and is logged by the timer.
    mManager.SetUpFeedbackStreams(1, 1, 48000.0f);
    mManager.TearDownBrevoniProcessData(&record, 1, mPlugIns.get());
    EXPECT_EQ(mManager.GetFeedbackStream(1, 0)->Read(read.data(), read.size()), 0u);
    EXPECT_FALSE(mLog.Contains("Too many feedback streams in the engine"));
    mManager.timerCallback();
    EXPECT_TRUE(mLog.Contains("Too many feedback streams in the engine"));
}
} // namespace
} // namespace BrevoniTest
