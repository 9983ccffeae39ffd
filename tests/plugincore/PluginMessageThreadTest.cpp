#include "VST3/ModuleLifetime.h"
#include "VST3/PluginMessageThread.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>

namespace BrevoniTest
{
namespace
{
using Brevoni::WrapperLib::PluginMessageThread;

constexpr auto kPatience = std::chrono::seconds(5);

class OneShot : public juce::Timer
{
public:
    void timerCallback() override
    {
        stopTimer();
        mFired.set_value(std::this_thread::get_id());
    }
    std::promise<std::thread::id> mFired;
};

// The thread sleeps until JUCE has work for it, and every kind of work wakes it: a
// posted message, a timer, a descriptor another thread registered; a release ends it.
TEST(PluginMessageThreadTest, PostedMessagesTimersAndDescriptorsWakeItAndReleaseEndsIt)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    PluginMessageThread::Acquire();
    ASSERT_TRUE(PluginMessageThread::IsRunning());

    std::promise<std::thread::id> posted;
    juce::MessageManager::callAsync([&posted] { posted.set_value(std::this_thread::get_id()); });
    auto postedOn = posted.get_future();
    ASSERT_EQ(postedOn.wait_for(kPatience), std::future_status::ready);
    const std::thread::id pluginThread = postedOn.get();
    EXPECT_NE(pluginThread, std::this_thread::get_id());

    OneShot timer;
    auto firedOn = timer.mFired.get_future();
    timer.startTimer(30);
    ASSERT_EQ(firedOn.wait_for(kPatience), std::future_status::ready);
    EXPECT_EQ(firedOn.get(), pluginThread);

    int ends[2] = {-1, -1};
    ASSERT_EQ(pipe(ends), 0);
    std::promise<void> readable;
    juce::LinuxEventLoop::registerFdCallback(ends[0], [&readable](int inFd) {
        char byte = 0;
        if (read(inFd, &byte, 1) == 1)
            readable.set_value();
    });
    ASSERT_EQ(write(ends[1], "x", 1), 1);
    EXPECT_EQ(readable.get_future().wait_for(kPatience), std::future_status::ready);
    juce::LinuxEventLoop::unregisterFdCallback(ends[0]);
    close(ends[0]);
    close(ends[1]);

    PluginMessageThread::Release();
    EXPECT_FALSE(PluginMessageThread::IsRunning());
}

// A component released from one of the thread's own messages stops the thread there,
// and one acquired in the same message keeps it: the thread neither joins itself nor
// ends the process, and it still dispatches afterwards.
TEST(PluginMessageThreadTest, ReleasedAndAcquiredAgainFromItsOwnMessageItGoesOn)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    PluginMessageThread::Acquire();
    std::promise<void> released;
    juce::MessageManager::callAsync([&released] {
        PluginMessageThread::Release();
        PluginMessageThread::Acquire();
        released.set_value();
    });
    ASSERT_EQ(released.get_future().wait_for(kPatience), std::future_status::ready);
    EXPECT_TRUE(PluginMessageThread::IsRunning());
    std::promise<void> later;
    juce::MessageManager::callAsync([&later] { later.set_value(); });
    EXPECT_EQ(later.get_future().wait_for(kPatience), std::future_status::ready);
    PluginMessageThread::Release();
    EXPECT_FALSE(PluginMessageThread::IsRunning());
}

struct ExitCase
{
    const char* mName;
    bool mFromTheThread;
};

// A library the thread calls into may end the process from it (Xlib's default handler
// of a lost display calls exit): exit's handlers, the module's unload hook among them,
// then run on the thread itself. The process ends with the code it was given, as it
// does when the host's own thread exits with the thread running.
TEST(PluginMessageThreadTest, AProcessExitingWithTheThreadRunningEndsWithItsCode)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr int kCode = 3;
    for (const ExitCase& each : {ExitCase{"exit on the message thread", true}, ExitCase{"exit on the host's thread", false}})
    {
        SCOPED_TRACE(each.mName);
        EXPECT_EXIT(
            {
                // Left to exit, as in a host: nothing of the test's own tears JUCE down.
                static const auto* const sJuce = new juce::ScopedJuceInitialiser_GUI();
                static_cast<void>(sJuce);
                PluginMessageThread::Acquire();
                std::atexit([] { Brevoni::WrapperLib::ModuleLifetime::Exit(); });
                if (each.mFromTheThread)
                    juce::MessageManager::callAsync([] { std::exit(kCode); });
                else
                    std::exit(kCode);
                std::this_thread::sleep_for(kPatience);
                std::_Exit(100);
            },
            testing::ExitedWithCode(kCode), "");
    }
}
} // namespace
} // namespace BrevoniTest
