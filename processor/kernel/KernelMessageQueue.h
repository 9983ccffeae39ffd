#pragma once

#include "processor/kernel/KernelMessage.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace tarsine
{
// The kernel's ring of 256 messages, of which 255 are used. Any number of
// threads may push at once without a lock: each claims a slot by advancing the
// write index, fills it and then marks it ready. One consumer at a time takes
// messages in the order their slots were claimed, so the messages of one
// poster keep their order. A slot claimed but not yet filled holds the
// consumer up until it is ready; nothing behind it is lost.
class KernelMessageQueue
{
public:
    static constexpr int kSlotCount = 256;
    static constexpr int kCapacity = kSlotCount - 1;

    KernelMessageQueue();
    KernelMessageQueue(const KernelMessageQueue&) = delete;
    KernelMessageQueue& operator=(const KernelMessageQueue&) = delete;

    // Copies the used words of inMessage into the ring; false when it is
    // full. Any thread.
    bool TryPush(const KernelMessage& inMessage);

    // The oldest message, or null when none is ready. Consumer only; the
    // message stays valid until PopFront.
    const KernelMessage* Front() const;
    void PopFront();

    // Messages pushed and not yet popped (an estimate while others push).
    int GetSize() const;

private:
    struct Slot
    {
        // Write count + 1 of the message the slot holds, once it is ready.
        std::atomic<std::uint32_t> mReady{0};
        KernelMessage mMessage;
    };

    std::unique_ptr<Slot[]> mSlots;
    std::atomic<std::uint32_t> mWriteCount{0};
    std::atomic<std::uint32_t> mReadCount{0};
};
} // namespace tarsine
