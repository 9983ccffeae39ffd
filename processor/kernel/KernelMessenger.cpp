#include "processor/kernel/KernelMessenger.h"

#include <cstdio>
#include <thread>

namespace tarsine
{
namespace
{
using Clock = std::chrono::steady_clock;

constexpr std::chrono::microseconds kRetryPause{200};

// Thread-local storage of a library loaded at run time may be allocated on a
// thread's first use; the audio thread's identity must cost nothing.
static_assert(std::atomic<std::thread::id>::is_always_lock_free);
// The audio thread stamps each block's start.
static_assert(std::atomic<Clock::rep>::is_always_lock_free);
} // namespace

KernelMessenger::KernelMessenger() = default;

KernelMessenger::~KernelMessenger() = default;

void KernelMessenger::PostMessage(const KernelMessage& inMessage)
{
    if (mAudioThreadDrops.load(std::memory_order_relaxed) != 0 && !IsAudioThread())
        ReportAudioThreadDrops();
    if (!mQueue.TryPush(inMessage))
        MakeRoomOrDrop(inMessage);
}

void KernelMessenger::ProcessMessages(int inMaxCount)
{
    const AudioWork work(*this);
    if (work.IsHeld())
        DrainMessages(inMaxCount);
}

int KernelMessenger::ExecuteMessage(const std::uint16_t* inWords, int inCount)
{
    const AudioWork work(*this);
    return work.IsHeld() ? InterpretMessage(inWords, inCount) : -1;
}

void KernelMessenger::MarkAudioThread()
{
    mAudioThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
}

void KernelMessenger::SetPostTimeouts(std::chrono::milliseconds inWaitForRoom, std::chrono::milliseconds inIdle)
{
    mWaitForRoom = inWaitForRoom;
    mIdle = inIdle;
}

KernelMessenger::AudioWork::AudioWork(KernelMessenger& inMessenger) : mMessenger(inMessenger)
{
    mMessenger.MarkAudioThread();
    mHeld = mMessenger.TryTake(kAudio);
}

KernelMessenger::AudioWork::~AudioWork()
{
    if (mHeld)
        mMessenger.Release();
}

void KernelMessenger::DrainMessages(int inMaxCount)
{
    int executed = 0;
    while (executed < inMaxCount && ExecuteOldest())
        ++executed;
}

bool KernelMessenger::TryTake(Worker inWorker)
{
    int expected = kNobody;
    return mWorker.compare_exchange_strong(expected, inWorker, std::memory_order_acquire,
                                           std::memory_order_relaxed);
}

void KernelMessenger::Release()
{
    mWorker.store(kNobody, std::memory_order_release);
}

bool KernelMessenger::IsAudioThread() const
{
    return mAudioThread.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

bool KernelMessenger::ExecuteOldest()
{
    const KernelMessage* message = mQueue.Front();
    if (message == nullptr)
        return false;
    InterpretMessage(message->mItems, message->mCount);
    mQueue.PopFront();
    return true;
}

void KernelMessenger::MakeRoomOrDrop(const KernelMessage& inMessage)
{
    const bool audioThread = IsAudioThread();
    const Clock::time_point start = Clock::now();
    for (;;)
    {
        const Clock::time_point now = Clock::now();
        // Between blocks the audio thread may run the oldest message itself;
        // so may anyone once no block has started for the idle time, the
        // kernel being taken so that a block starting meanwhile keeps out of
        // it. The idle time runs from the last block, not from this post: a
        // host that stopped rendering and sets a whole patch would otherwise
        // wait it out for every message beyond the queue's room.
        const Clock::rep lastBlock = mLastBlockStarted.load(std::memory_order_acquire);
        const bool rendering = lastBlock != 0 && now - Clock::time_point(Clock::duration(lastBlock)) < mIdle;
        if ((audioThread || !rendering) && TryTake(kPoster))
        {
            ExecuteOldest();
            Release();
        }
        if (mQueue.TryPush(inMessage))
            return;
        if (audioThread)
        {
            // Another poster holds the kernel just as blocks resume; the audio
            // thread must not wait for it.
            mAudioThreadDrops.fetch_add(1, std::memory_order_relaxed);
            return;
        }
        if (now - start >= mWaitForRoom)
        {
            std::printf("Kernel message queue full : message dropped\n");
            std::fflush(stdout);
            return;
        }
        std::this_thread::sleep_for(kRetryPause);
    }
}

void KernelMessenger::ReportAudioThreadDrops()
{
    const std::uint32_t dropped = mAudioThreadDrops.exchange(0, std::memory_order_relaxed);
    if (dropped != 0)
        std::printf("Kernel message queue full : %u messages dropped on the audio thread\n", dropped);
}
} // namespace tarsine
