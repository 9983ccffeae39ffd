#include "processor/LibraryMessageThread.h"

#include "processor/AsyncUpdater.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <new>
#include <system_error>

namespace Brevoni::Processor
{
namespace
{
// Trivially destructible, so it can still be read while the library is being
// finalised: a filter destroyed after the thread's shutdown must not touch it.
constinit std::atomic<bool> sGone{false};

// Runs when the library is unloaded, and from exit's handlers on whichever thread
// called exit, before the filters' statics go.
__attribute__((destructor)) void ShutDownOnUnload()
{
    LibraryMessageThread::GetInstance().Shutdown();
}
} // namespace

LibraryMessageThread& LibraryMessageThread::GetInstance()
{
    // In the library's own storage: unmapped with it, and no exit handler destroys it.
    alignas(LibraryMessageThread) static unsigned char sStorage[sizeof(LibraryMessageThread)];
    static LibraryMessageThread& sInstance = *new (sStorage) LibraryMessageThread();
    return sInstance;
}

void LibraryMessageThread::Shutdown()
{
    // Only exit called from an update gets here on the thread: the process is ending,
    // and the thread can neither join itself nor be let go from under its own feet.
    if (IsCurrentThread())
        return;
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mStopping = true;
        std::vector<AsyncUpdater*>().swap(mPending);
    }
    mWake.notify_all();
    if (mThread.joinable())
        mThread.join();
    mThreadId.store(std::thread::id(), std::memory_order_release);
    sGone.store(true, std::memory_order_release);
}

bool LibraryMessageThread::IsCurrentThread() const
{
    return mThreadId.load(std::memory_order_acquire) == std::this_thread::get_id();
}

void LibraryMessageThread::Trigger(AsyncUpdater& ioUpdater)
{
    if (sGone.load(std::memory_order_acquire))
        return;
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        if (mStopping)
            return;
        if (std::find(mPending.begin(), mPending.end(), &ioUpdater) == mPending.end())
            mPending.push_back(&ioUpdater);
        if (!StartLocked())
            return;
    }
    mWake.notify_one();
}

void LibraryMessageThread::Cancel(AsyncUpdater& ioUpdater)
{
    if (sGone.load(std::memory_order_acquire))
        return;
    std::unique_lock<std::mutex> lock(mMutex);
    mPending.erase(std::remove(mPending.begin(), mPending.end(), &ioUpdater), mPending.end());
    if (IsCurrentThread())
        return;
    mDone.wait(lock, [this, &ioUpdater] { return mRunning != &ioUpdater; });
}

bool LibraryMessageThread::StartLocked()
{
    if (mThread.joinable())
        return true;
    try
    {
        mThread = std::thread(&LibraryMessageThread::Run, this);
        mThreadId.store(mThread.get_id(), std::memory_order_release);
        return true;
    }
    catch (const std::system_error& inError)
    {
        std::printf("Library message thread could not start: %s\n", inError.what());
        return false;
    }
}

void LibraryMessageThread::Run()
{
    std::unique_lock<std::mutex> lock(mMutex);
    for (;;)
    {
        mWake.wait(lock, [this] { return mStopping || !mPending.empty(); });
        if (mStopping)
            return;
        AsyncUpdater* updater = mPending.front();
        mPending.erase(mPending.begin());
        mRunning = updater;
        lock.unlock();
        try
        {
            updater->HandleAsyncUpdate();
        }
        catch (const std::exception& inError)
        {
            std::printf("Asynchronous update failed: %s\n", inError.what());
        }
        catch (...)
        {
            std::printf("Asynchronous update failed\n");
        }
        lock.lock();
        mRunning = nullptr;
        mDone.notify_all();
    }
}
} // namespace Brevoni::Processor
