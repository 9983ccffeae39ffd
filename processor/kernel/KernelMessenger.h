#pragma once

#include "processor/kernel/KernelMessage.h"
#include "processor/kernel/KernelMessageQueue.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace tarsine
{
// The root of the kernel: everything that changes the engine arrives as
// kernel commands, either queued by PostMessage for the start of the next
// block or executed at once by the audio thread between blocks.
//
// Only one thread at a time executes commands. The audio thread holds the
// kernel for each block and each immediate command, without ever waiting: a
// poster that executes the oldest message of a full queue takes the kernel
// too, and a block that finds it taken is rendered silent instead.
class KernelMessenger
{
public:
    KernelMessenger(const KernelMessenger&) = delete;
    KernelMessenger& operator=(const KernelMessenger&) = delete;
    virtual ~KernelMessenger();

    // Queues a message for the start of the next block; safe from any thread
    // and from several at once. When the queue is full, the audio thread (and
    // any thread while no blocks are being rendered) executes the oldest
    // message to make room, so nothing is lost. Another thread waits for the
    // audio thread to make room and, when none comes within the post timeout,
    // drops its message with a log line.
    void PostMessage(const KernelMessage& inMessage);

    // Executes up to inMaxCount queued messages now. Audio thread.
    void ProcessMessages(int inMaxCount);

    // Executes inCount words of commands now. Audio thread, between blocks.
    // The result of the last command; -1 for an unknown opcode, which drops
    // the rest, and when a poster holds the kernel.
    int ExecuteMessage(const std::uint16_t* inWords, int inCount);

    // Called by the thread that renders blocks, before it posts anything in a
    // block: its posts must never wait for itself.
    void MarkAudioThread();

    // How long a poster waits for room while blocks are rendered, and how long
    // without a block counts as not rendering.
    void SetPostTimeouts(std::chrono::milliseconds inWaitForRoom, std::chrono::milliseconds inIdle);

    // For tests that look at what was posted.
    KernelMessageQueue& GetMessageQueue() { return mQueue; }

protected:
    KernelMessenger();

    // The interpreter: executes inCount words of commands and answers the
    // result of the last one.
    virtual int InterpretMessage(const std::uint16_t* inWords, int inCount) = 0;

    // The audio thread's hold on the kernel for one block or one command.
    class AudioWork
    {
    public:
        explicit AudioWork(KernelMessenger& inMessenger);
        ~AudioWork();
        AudioWork(const AudioWork&) = delete;
        AudioWork& operator=(const AudioWork&) = delete;

        // False while a poster executes queued messages: leave the kernel alone.
        bool IsHeld() const { return mHeld; }

    private:
        KernelMessenger& mMessenger;
        bool mHeld = false;
    };

    // Stamped before the block takes the kernel, so that posters see blocks
    // being rendered even when one of them holds it. The steady clock is read
    // without a lock or a system call.
    void NoteBlockStarted()
    {
        mLastBlockStarted.store(std::chrono::steady_clock::now().time_since_epoch().count(),
                                std::memory_order_release);
    }

    // The kernel is held by the caller.
    void DrainMessages(int inMaxCount);

private:
    enum Worker : int
    {
        kNobody = 0,
        kAudio = 1,
        kPoster = 2
    };

    bool TryTake(Worker inWorker);
    void Release();
    bool IsAudioThread() const;
    bool ExecuteOldest();
    void MakeRoomOrDrop(const KernelMessage& inMessage);
    void ReportAudioThreadDrops();

    KernelMessageQueue mQueue;
    std::atomic<int> mWorker{kNobody};
    std::atomic<std::thread::id> mAudioThread{};
    // When the last block started, on the steady clock; zero before the first.
    std::atomic<std::chrono::steady_clock::rep> mLastBlockStarted{0};
    // Dropped where no line may be written; reported by the next other poster.
    std::atomic<std::uint32_t> mAudioThreadDrops{0};
    std::chrono::milliseconds mWaitForRoom{2000};
    std::chrono::milliseconds mIdle{500};
};
} // namespace tarsine
