// The library's message thread and the states handed to it.
#include "processor/AsyncUpdater.h"
#include "processor/LibraryMessageThread.h"
#include "processor/OrvelleAudioFilter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

using namespace Brevoni::Processor;

namespace
{
class CallbackUpdater : public AsyncUpdater
{
public:
    explicit CallbackUpdater(std::function<void()> inCallback) : mCallback(std::move(inCallback)) {}
    ~CallbackUpdater() override { CancelPendingUpdate(); }

private:
    void HandleAsyncUpdate() override { mCallback(); }

    std::function<void()> mCallback;
};

// Runs inWork on the message thread and waits for it; everything triggered
// before has run by then.
void RunOnMessageThread(const std::function<void()>& inWork)
{
    std::promise<void> done;
    CallbackUpdater updater([&] {
        inWork();
        done.set_value();
    });
    updater.TriggerAsyncUpdate();
    done.get_future().wait();
}

// Keeps the message thread busy until released.
class BusyMessageThread
{
public:
    BusyMessageThread()
    {
        mUpdater.TriggerAsyncUpdate();
        mStarted.get_future().wait();
    }
    ~BusyMessageThread() { Release(); }

    void Release()
    {
        if (!mReleased.exchange(true))
            mRelease.set_value();
    }

private:
    std::promise<void> mStarted;
    std::promise<void> mRelease;
    std::atomic<bool> mReleased{false};
    CallbackUpdater mUpdater{[this] {
        mStarted.set_value();
        mRelease.get_future().wait();
    }};
};

std::vector<std::uint8_t> StateWithHeader(std::int32_t inHeaderWord)
{
    OrvelleAudioFilter source;
    std::vector<std::uint8_t> state;
    source.GetFullState(state);
    std::memcpy(state.data(), &inHeaderWord, sizeof(inHeaderWord));
    return state;
}

std::int32_t HeaderWord(const OrvelleAudioFilter& inFilter)
{
    std::vector<std::uint8_t> state;
    inFilter.GetFullState(state);
    std::int32_t headerWord = 0;
    std::memcpy(&headerWord, state.data(), sizeof(headerWord));
    return headerWord;
}

void Apply(OrvelleAudioFilter& ioFilter, const std::vector<std::uint8_t>& inState)
{
    ioFilter.SetFullStateAsync(inState.data(), static_cast<std::int32_t>(inState.size()));
}
} // namespace

TEST(LibraryMessageThread, TriggersWhileBusyAreServedOnceAfterTheLast)
{
    std::atomic<int> calls{0};
    CallbackUpdater counter([&] { ++calls; });
    {
        BusyMessageThread busy;
        EXPECT_FALSE(LibraryMessageThread::GetInstance().IsCurrentThread());
        for (int trigger = 0; trigger < 3; ++trigger)
            counter.TriggerAsyncUpdate();
    }
    RunOnMessageThread([] { EXPECT_TRUE(LibraryMessageThread::GetInstance().IsCurrentThread()); });
    EXPECT_EQ(calls.load(), 1);
}

TEST(LibraryMessageThread, CancellingWaitsForARunningUpdateAndDropsAPendingOne)
{
    std::promise<void> started;
    std::atomic<bool> finished{false};
    CallbackUpdater slow([&] {
        started.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        finished = true;
    });
    slow.TriggerAsyncUpdate();
    started.get_future().wait();
    slow.CancelPendingUpdate();
    EXPECT_TRUE(finished.load());

    std::atomic<int> calls{0};
    CallbackUpdater dropped([&] { ++calls; });
    {
        BusyMessageThread busy;
        dropped.TriggerAsyncUpdate();
        dropped.CancelPendingUpdate();
    }
    RunOnMessageThread([] {});
    EXPECT_EQ(calls.load(), 0);
}

// An update may call into a library that ends the process from the thread (a
// database's fatal error path): exit's handlers then run there, the library's
// unload teardown among them, and the process still ends with the code it was given,
// as it does when another thread exits while an update runs.
TEST(LibraryMessageThread, AProcessExitingWithTheThreadRunningEndsWithItsCode)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr int kCode = 3;
    for (const bool fromTheThread : {true, false})
    {
        SCOPED_TRACE(fromTheThread ? "exit in an update" : "exit while an update waits");
        EXPECT_EXIT(
            {
                // Left to exit, as a filter in a host is.
                static CallbackUpdater* const sUpdater = new CallbackUpdater([fromTheThread] {
                    if (fromTheThread)
                        std::exit(kCode);
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                });
                sUpdater->TriggerAsyncUpdate();
                if (!fromTheThread)
                    std::exit(kCode);
                std::this_thread::sleep_for(std::chrono::seconds(5));
                std::_Exit(100);
            },
            testing::ExitedWithCode(kCode), "");
    }
}

TEST(StateHandOver, OnTheMessageThreadAStateIsAppliedAtOnce)
{
    OrvelleAudioFilter filter;
    const std::vector<std::uint8_t> state = StateWithHeader(7);
    RunOnMessageThread([&] {
        Apply(filter, state);
        EXPECT_EQ(HeaderWord(filter), 7);
    });
}

TEST(StateHandOver, OfTwoStatesFromAnotherThreadOnlyTheLatestIsApplied)
{
    OrvelleAudioFilter filter;
    std::atomic<int> loadingSeen{0};
    {
        BusyMessageThread busy;
        Apply(filter, StateWithHeader(3));
        Apply(filter, StateWithHeader(9));
        // Nothing is applied on the caller's thread.
        EXPECT_EQ(HeaderWord(filter), 0);
    }
    RunOnMessageThread([&] { loadingSeen = filter.IsLoading() ? 1 : 0; });
    EXPECT_EQ(HeaderWord(filter), 9);
    EXPECT_EQ(loadingSeen.load(), 0);
}

TEST(StateHandOver, DeletingOneFilterLeavesTheMessageThreadToTheOthers)
{
    auto first = std::make_unique<OrvelleAudioFilter>();
    OrvelleAudioFilter second;
    ASSERT_TRUE(first->Init());
    {
        BusyMessageThread busy;
        Apply(*first, StateWithHeader(4));
        // Its pending state goes with it.
        first.reset();
    }
    Apply(second, StateWithHeader(5));
    RunOnMessageThread([] {});
    EXPECT_EQ(HeaderWord(second), 5);
}

TEST(StateHandOver, AShortOrMissingStateChangesNothing)
{
    OrvelleAudioFilter filter;
    const std::uint8_t bytes[3] = {1, 2, 3};
    filter.SetFullState(bytes, 3);
    filter.SetFullState(nullptr, 8);
    filter.SetFullStateAsync(nullptr, 8);
    filter.SetFullStateAsync(bytes, -1);
    RunOnMessageThread([] {});
    EXPECT_EQ(HeaderWord(filter), 0);
    EXPECT_FALSE(filter.IsLoading());
}
