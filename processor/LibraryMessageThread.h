#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace Brevoni::Processor
{
class AsyncUpdater;

// The library's message thread: where work handed over by other threads (a
// state to apply) is done, one update at a time in the order triggered.
// Nothing pumps a message loop inside this library, so it runs a small thread
// of its own, started on first use. There is one per loaded library; it is
// never deleted by a filter, and is stopped and joined when the library is
// unloaded (or the process ends).
class LibraryMessageThread
{
public:
    static LibraryMessageThread& GetInstance();

    ~LibraryMessageThread();
    LibraryMessageThread(const LibraryMessageThread&) = delete;
    LibraryMessageThread& operator=(const LibraryMessageThread&) = delete;

    bool IsCurrentThread() const;

    void Trigger(AsyncUpdater& ioUpdater);
    void Cancel(AsyncUpdater& ioUpdater);

private:
    LibraryMessageThread() = default;

    // With the mutex held; false when the thread could not be started.
    bool StartLocked();
    void Run();

    std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mDone;
    std::vector<AsyncUpdater*> mPending;
    AsyncUpdater* mRunning = nullptr;
    bool mStopping = false;
    std::thread mThread;
    std::atomic<std::thread::id> mThreadId{};
};
} // namespace Brevoni::Processor
