#include "processor/kernel/KernelMessage.h"
#include "processor/kernel/TarsineKernel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace tarsine;
using namespace std::chrono_literals;

namespace
{
struct Executed
{
    int mProducer;
    int mSequence;
    std::thread::id mThread;
};

// Records what it is asked to execute instead of interpreting it; a poster
// other than the test's thread can be held inside until released.
class RecordingKernel : public TarsineKernel
{
public:
    std::vector<Executed> TakeExecuted()
    {
        const std::lock_guard lock(mMutex);
        return mExecuted;
    }

    std::atomic<bool> mHoldPosters{false};
    std::atomic<bool> mPosterInside{false};
    std::thread::id mTestThread = std::this_thread::get_id();

protected:
    int InterpretMessage(const std::uint16_t* inWords, int inCount) override
    {
        {
            const std::lock_guard lock(mMutex);
            mExecuted.push_back({inWords[0], inCount > 1 ? inWords[1] : -1, std::this_thread::get_id()});
        }
        if (std::this_thread::get_id() != mTestThread)
        {
            mPosterInside = true;
            while (mHoldPosters.load())
                std::this_thread::yield();
        }
        return 0;
    }

private:
    std::mutex mMutex;
    std::vector<Executed> mExecuted;
};

KernelMessage Numbered(int inProducer, int inSequence)
{
    KernelMessage message = KernelMessage::Begin(KernelMessageKind::kProgramCommand, 1);
    message.Append(static_cast<std::uint16_t>(inProducer));
    message.Append(static_cast<std::uint16_t>(inSequence));
    return message;
}

class KernelQueue : public ::testing::Test
{
protected:
    KernelQueue() { mKernel->Init(); }

    void RenderBlock()
    {
        float left[32];
        float right[32];
        float* channels[2] = {left, right};
        mKernel->Process(2, channels, 32);
    }

    void Post(int inProducer, int inFirst, int inCount)
    {
        for (int sequence = inFirst; sequence < inFirst + inCount; ++sequence)
            mKernel->PostMessage(Numbered(inProducer, sequence));
    }

    std::unique_ptr<RecordingKernel> mKernel = std::make_unique<RecordingKernel>();
};
} // namespace

TEST_F(KernelQueue, BeforeTheFirstBlockAFullQueueRunsItsOldestOnThePoster)
{
    Post(1, 0, 255);
    EXPECT_TRUE(mKernel->TakeExecuted().empty());
    Post(1, 255, 1);
    std::vector<Executed> executed = mKernel->TakeExecuted();
    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0].mSequence, 0);
    EXPECT_EQ(executed[0].mThread, std::this_thread::get_id());

    RenderBlock();
    executed = mKernel->TakeExecuted();
    ASSERT_EQ(executed.size(), 256u);
    for (int index = 0; index < 256; ++index)
        EXPECT_EQ(executed[static_cast<std::size_t>(index)].mSequence, index);
}

TEST_F(KernelQueue, TheAudioThreadRunsTheOldestMessageOfAFullQueueAtOnce)
{
    RenderBlock();
    mKernel->MarkAudioThread();
    Post(1, 0, 300);
    std::vector<Executed> executed = mKernel->TakeExecuted();
    ASSERT_EQ(executed.size(), 45u);
    EXPECT_EQ(executed[0].mSequence, 0);

    RenderBlock();
    executed = mKernel->TakeExecuted();
    ASSERT_EQ(executed.size(), 300u);
    for (int index = 0; index < 300; ++index)
        EXPECT_EQ(executed[static_cast<std::size_t>(index)].mSequence, index);
}

TEST_F(KernelQueue, OtherPostersWaitForRoomWhileBlocksAreRendered)
{
    constexpr int kPerProducer = 600;
    RenderBlock();
    std::atomic<int> finished{0};
    auto producer = [this, &finished](int inProducer) {
        Post(inProducer, 0, kPerProducer);
        ++finished;
    };
    std::thread first(producer, 1);
    std::thread second(producer, 2);
    while (finished.load() < 2 || mKernel->GetMessageQueue().GetSize() > 0)
    {
        RenderBlock();
        std::this_thread::sleep_for(100us);
    }
    first.join();
    second.join();

    // Nothing was lost, each poster's messages kept their order, and only
    // the thread rendering the blocks executed them.
    const std::vector<Executed> executed = mKernel->TakeExecuted();
    ASSERT_EQ(executed.size(), 2u * kPerProducer);
    int next[3] = {0, 0, 0};
    for (const Executed& message : executed)
    {
        EXPECT_EQ(message.mThread, std::this_thread::get_id());
        EXPECT_EQ(message.mSequence, next[message.mProducer]++);
    }
}

TEST_F(KernelQueue, APosterThatGetsNoRoomDropsItsMessageWithALogLine)
{
    RenderBlock();
    mKernel->SetPostTimeouts(50ms, 60s);
    Post(1, 0, 255);
    ::testing::internal::CaptureStdout();
    std::thread poster([this] { Post(2, 0, 1); });
    poster.join();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Kernel message queue full : message dropped\n");
    EXPECT_TRUE(mKernel->TakeExecuted().empty());

    RenderBlock();
    const std::vector<Executed> executed = mKernel->TakeExecuted();
    ASSERT_EQ(executed.size(), 255u);
    EXPECT_EQ(executed.back().mProducer, 1);
}

TEST_F(KernelQueue, OnceBlocksStopAPosterMakesRoomItself)
{
    RenderBlock();
    mKernel->SetPostTimeouts(60s, 30ms);
    Post(1, 0, 255);
    std::thread::id posterThread;
    std::thread poster([this, &posterThread] {
        posterThread = std::this_thread::get_id();
        Post(2, 0, 1);
    });
    poster.join();
    const std::vector<Executed> executed = mKernel->TakeExecuted();
    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0].mSequence, 0);
    EXPECT_EQ(executed[0].mThread, posterThread);
}

// A host that stopped rendering and then sets a whole patch: the idle time counts
// from the last block, so once it has passed no message waits it out again (before,
// each message beyond the queue's room waited the whole idle time: minutes for a
// patch).
TEST_F(KernelQueue, AfterBlocksStoppedNoMessageBeyondTheQueuesRoomWaitsTheIdleTimeAgain)
{
    constexpr auto kIdle = 50ms;
    constexpr int kBeyondRoom = 200;
    RenderBlock();
    mKernel->SetPostTimeouts(60s, kIdle);
    std::this_thread::sleep_for(2 * kIdle);
    const auto start = std::chrono::steady_clock::now();
    std::thread poster([this] { Post(1, 0, 255 + kBeyondRoom); });
    poster.join();
    const auto taken = std::chrono::steady_clock::now() - start;

    // Waiting out the idle time for even a quarter of them would take 2.5 s.
    EXPECT_LT(taken, kBeyondRoom / 4 * kIdle);
    const std::vector<Executed> executed = mKernel->TakeExecuted();
    ASSERT_EQ(executed.size(), static_cast<std::size_t>(kBeyondRoom));
    for (int index = 0; index < kBeyondRoom; ++index)
        EXPECT_EQ(executed[static_cast<std::size_t>(index)].mSequence, index);
    RenderBlock();
    EXPECT_EQ(mKernel->TakeExecuted().size(), 255u + kBeyondRoom);
}

TEST_F(KernelQueue, ABlockThatFindsAPosterInsideTheKernelStaysSilentAndLeavesItAlone)
{
    mKernel->SetTestTone(true);
    Post(1, 0, 255);
    mKernel->mHoldPosters = true;
    std::thread poster([this] { Post(2, 0, 1); });
    while (!mKernel->mPosterInside.load())
        std::this_thread::yield();

    std::vector<float> left(32, 1.0f);
    std::vector<float> right(32, 1.0f);
    float* channels[2] = {left.data(), right.data()};
    mKernel->Process(2, channels, 32);
    mKernel->HandleMidiEvent(0x90, 60, 100);
    EXPECT_EQ(left, std::vector<float>(32, 0.0f));
    EXPECT_EQ(right, std::vector<float>(32, 0.0f));
    EXPECT_EQ(mKernel->TakeExecuted().size(), 1u);

    mKernel->mHoldPosters = false;
    poster.join();
    mKernel->Process(2, channels, 32);
    EXPECT_NE(left, std::vector<float>(32, 0.0f));
    EXPECT_EQ(mKernel->TakeExecuted().size(), 256u);
}
