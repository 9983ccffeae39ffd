#include "VST3/PluginMessageThread.h"

#include "basictools/CallGuard.h"

#include <juce_events/juce_events.h>

#include <condition_variable>

namespace Brevoni::WrapperLib
{
namespace
{
// Short enough that Stop never waits long, long enough to stay idle between timers.
constexpr int kDispatchSliceMs = 10;
} // namespace

// Built when the module loads, not on first use: the unload hook asks it to stop, and a
// first use there would register its destruction while the module is being finalised.
PluginMessageThread PluginMessageThread::sInstance;

PluginMessageThread& PluginMessageThread::GetInstance()
{
    return sInstance;
}

void PluginMessageThread::Acquire()
{
    PluginMessageThread& instance = GetInstance();
    const std::lock_guard<std::mutex> lock(instance.mMutex);
    ++instance.mUsers;
    if (!instance.mThread.joinable() && instance.mHostLoops == 0)
        instance.Start();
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

void PluginMessageThread::StopForUnload()
{
    PluginMessageThread& instance = GetInstance();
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
    if (instance.mUsers > 0 && !instance.mThread.joinable())
        instance.Start();
}

bool PluginMessageThread::IsHandedOverToHost()
{
    PluginMessageThread& instance = GetInstance();
    const std::lock_guard<std::mutex> lock(instance.mMutex);
    return instance.mHostLoops > 0;
}

PluginMessageThread::~PluginMessageThread()
{
    mStopping = true;
    if (mThread.joinable())
        mThread.join();
}

void PluginMessageThread::Start()
{
    // The thread must own the message-thread role before anyone posts to it.
    std::mutex startMutex;
    std::condition_variable started;
    bool ready = false;
    mStopping = false;
    mThread = std::thread([this, &startMutex, &started, &ready] {
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
        {
            const std::lock_guard<std::mutex> lock(startMutex);
            ready = true;
        }
        started.notify_one();
        Run();
    });
    std::unique_lock<std::mutex> lock(startMutex);
    started.wait(lock, [&ready] { return ready; });
    mRunning = true;
}

void PluginMessageThread::Stop()
{
    mStopping = true;
    const bool wasRunning = mThread.joinable();
    if (wasRunning)
        mThread.join();
    mRunning = false;
    // A JUCE already shut down must not be brought back to life just to be told.
    if (wasRunning)
        if (juce::MessageManager* manager = juce::MessageManager::getInstanceWithoutCreating())
            manager->setCurrentThreadAsMessageThread();
}

void PluginMessageThread::Run()
{
    juce::MessageManager* manager = juce::MessageManager::getInstance();
    // An exception leaving the thread would end the host: one that no handler under
    // the dispatch caught is logged here and the loop goes on.
    while (!mStopping.load())
        CallGuard::Run("the plug-in's message thread", "Message dispatch",
                       [manager] { manager->runDispatchLoopUntil(kDispatchSliceMs); });
}
} // namespace Brevoni::WrapperLib
