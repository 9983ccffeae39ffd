#include "VST3/PluginMessageThread.h"

#include "basictools/CallGuard.h"

#include <juce_events/juce_events.h>

// The descriptors JUCE's event loop watches (its message queue, the display), as a
// host's run loop reads them for an editor view.
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace Brevoni::WrapperLib
{
namespace
{
// How long the thread sleeps at most before it reads JUCE's descriptors again: one
// registered by another thread meanwhile waits no longer for its first event.
constexpr int kRewatchMs = 100;

alignas(PluginMessageThread) unsigned char sStorage[sizeof(PluginMessageThread)];
} // namespace

// Built when the module loads, not on first use in the unload hook. It lives in the
// module's own storage, unmapped with it, and is never destroyed, so that no exit
// handler tears it down under the thread (see the class).
PluginMessageThread& PluginMessageThread::sInstance = *new (sStorage) PluginMessageThread();

PluginMessageThread& PluginMessageThread::GetInstance()
{
    return sInstance;
}

void PluginMessageThread::Acquire()
{
    PluginMessageThread& instance = GetInstance();
    const std::lock_guard<std::mutex> lock(instance.mMutex);
    ++instance.mUsers;
    if (instance.mHostLoops == 0)
        instance.EnsureRunning();
}

void PluginMessageThread::Release()
{
    PluginMessageThread& instance = GetInstance();
    const std::lock_guard<std::mutex> lock(instance.mMutex);
    if (--instance.mUsers == 0)
        instance.Stop();
}

bool PluginMessageThread::IsRunning()
{
    return GetInstance().mRunning.load();
}

bool PluginMessageThread::IsCurrentThread()
{
    return GetInstance().IsOwnThread();
}

void PluginMessageThread::StopForUnload()
{
    PluginMessageThread& instance = GetInstance();
    if (instance.IsOwnThread())
    {
        instance.mStopping = true;
        return;
    }
    const std::lock_guard<std::mutex> lock(instance.mMutex);
    if (instance.mThread.joinable())
        instance.Stop();
}

void PluginMessageThread::HandOverToHost()
{
    PluginMessageThread& instance = GetInstance();
    const std::lock_guard<std::mutex> lock(instance.mMutex);
    if (++instance.mHostLoops > 1)
        return;
    if (instance.mThread.joinable())
        instance.Stop();
    else
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
}

void PluginMessageThread::TakeBackFromHost()
{
    PluginMessageThread& instance = GetInstance();
    const std::lock_guard<std::mutex> lock(instance.mMutex);
    if (instance.mHostLoops == 0 || --instance.mHostLoops > 0)
        return;
    if (instance.mUsers > 0)
        instance.EnsureRunning();
}

bool PluginMessageThread::IsHandedOverToHost()
{
    PluginMessageThread& instance = GetInstance();
    const std::lock_guard<std::mutex> lock(instance.mMutex);
    return instance.mHostLoops > 0;
}

bool PluginMessageThread::IsOwnThread() const
{
    return mThreadId.load() == std::this_thread::get_id();
}

// A thread that stopped itself is joined before a new one starts; asked from the thread
// itself, still in the message that stopped it, it simply goes on running.
void PluginMessageThread::EnsureRunning()
{
    if (mThread.joinable() && !mStopping.load())
        return;
    if (mThread.joinable() && IsOwnThread())
    {
        mStopping = false;
        mRunning = true;
        return;
    }
    if (mThread.joinable())
        Stop();
    Start();
}

// Without the descriptor the thread still ends within kRewatchMs.
void PluginMessageThread::Wake() const
{
    if (mWakeFd < 0)
        return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(mWakeFd, &one, sizeof(one));
}

void PluginMessageThread::Start()
{
    // The thread must own the message-thread role before anyone posts to it.
    std::mutex startMutex;
    std::condition_variable started;
    bool ready = false;
    mStopping = false;
    mWakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    mThread = std::thread([this, &startMutex, &started, &ready] {
        // Named, so that what it costs in a host can be told from the host's own threads.
        juce::Thread::setCurrentThreadName(kThreadName);
        mThreadId = std::this_thread::get_id();
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
        {
            // Told under the lock: the waiter may return as soon as it sees the flag,
            // and the condition lives in its frame.
            const std::lock_guard<std::mutex> lock(startMutex);
            ready = true;
            started.notify_one();
        }
        Run();
    });
    std::unique_lock<std::mutex> lock(startMutex);
    started.wait(lock, [&ready] { return ready; });
    mRunning = true;
}

void PluginMessageThread::Stop()
{
    mStopping = true;
    Wake();
    mRunning = false;
    if (IsOwnThread())
        return;
    const bool wasRunning = mThread.joinable();
    if (wasRunning)
        mThread.join();
    mThreadId = std::thread::id();
    if (mWakeFd >= 0)
        close(std::exchange(mWakeFd, -1));
    // A JUCE already shut down must not be brought back to life just to be told.
    if (wasRunning)
        if (juce::MessageManager* manager = juce::MessageManager::getInstanceWithoutCreating())
            manager->setCurrentThreadAsMessageThread();
}

// JUCE's own dispatch loop wakes every millisecond to look for work; this one sleeps
// in the kernel until one of JUCE's descriptors (a posted message, a timer's call, the
// display) or Stop wakes it, and then runs what became ready, as a host's run loop
// does for an editor view.
void PluginMessageThread::Run()
{
    std::vector<pollfd> watched;
    while (!mStopping.load())
    {
        watched.clear();
        watched.push_back({mWakeFd, POLLIN, 0});
        for (const int fd : juce::LinuxEventLoopInternal::getRegisteredFds())
            watched.push_back({fd, POLLIN, 0});
        if (poll(watched.data(), watched.size(), kRewatchMs) <= 0)
            continue;
        if (watched.front().revents != 0)
        {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t read = ::read(mWakeFd, &count, sizeof(count));
        }
        // An exception leaving the thread would end the host: one that no handler under
        // the dispatch caught is logged here and the loop goes on.
        for (auto each = watched.begin() + 1; each != watched.end() && !mStopping.load(); ++each)
        {
            if (each->revents == 0)
                continue;
            CallGuard::Run("the plug-in's message thread", "Message dispatch", [fd = each->fd] {
                juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(fd);
            });
        }
    }
}
} // namespace Brevoni::WrapperLib
