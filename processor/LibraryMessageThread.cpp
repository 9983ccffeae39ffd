#include "processor/LibraryMessageThread.h"

#include "processor/AsyncUpdater.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <system_error>

namespace Brevoni::Processor
{
namespace
{
// Trivially destructible, so it can still be read once the instance is gone:
// a filter destroyed after the library's statics must not touch it.
constinit std::atomic<bool> sGone{false};
} // namespace

LibraryMessageThread& LibraryMessageThread::GetInstance()
{
    static LibraryMessageThread sInstance;
    return sInstance;
}

LibraryMessageThread::~LibraryMessageThread()
{
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mStopping = true;
        mPending.clear();
    }
    mWake.notify_all();
    // exit called from an update on the thread itself runs this there: it cannot join
    // itself, and ends at its next look at the stop flag.
    if (mThread.joinable() && IsCurrentThread())
        mThread.detach();
    else if (mThread.joinable())
        mThread.join();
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
