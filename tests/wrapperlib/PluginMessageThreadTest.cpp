#include "VST3/PluginMessageThread.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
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
} // namespace
} // namespace BrevoniTest
