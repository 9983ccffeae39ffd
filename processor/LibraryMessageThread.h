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
// of its own, started on first use. There is one per loaded library, never
// destroyed: an update may call into a library that ends the process from the
// thread, and exit's handlers would then tear down the thread under itself.
// The library's unload (or the process's end on another thread) stops and joins
// it; reached on the thread itself, that teardown leaves it alone.
class LibraryMessageThread
{
public:
    static LibraryMessageThread& GetInstance();

    // Stops and joins the thread; after it no update runs and triggers are ignored.
    void Shutdown();

    ~LibraryMessageThread() = delete;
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
