#include "processor/kernel/KernelMessageQueue.h"

#include <algorithm>

namespace tarsine
{
KernelMessageQueue::KernelMessageQueue() : mSlots(std::make_unique<Slot[]>(kSlotCount)) {}

bool KernelMessageQueue::TryPush(const KernelMessage& inMessage)
{
    std::uint32_t write = mWriteCount.load(std::memory_order_relaxed);
    do
    {
        // The read count only grows, so a stale one can only make the ring
        // look fuller than it is: the claimed slot is always free.
        if (write - mReadCount.load(std::memory_order_acquire) >= static_cast<std::uint32_t>(kCapacity))
            return false;
    } while (!mWriteCount.compare_exchange_weak(write, write + 1, std::memory_order_relaxed));

    Slot& slot = mSlots[write % kSlotCount];
    KernelMessage& message = slot.mMessage;
    message.mCount = std::clamp(inMessage.mCount, 0, KernelMessage::kMaxWords);
    message.mSizeHint = inMessage.mSizeHint;
    message.mKind = inMessage.mKind;
    std::copy_n(inMessage.mItems, message.mCount, message.mItems);
    slot.mReady.store(write + 1, std::memory_order_release);
    return true;
}

const KernelMessage* KernelMessageQueue::Front() const
{
    const std::uint32_t read = mReadCount.load(std::memory_order_relaxed);
    const Slot& slot = mSlots[read % kSlotCount];
    if (slot.mReady.load(std::memory_order_acquire) != read + 1)
        return nullptr;
    return &slot.mMessage;
}

void KernelMessageQueue::PopFront()
{
    if (Front() == nullptr)
        return;
    const std::uint32_t read = mReadCount.load(std::memory_order_relaxed);
    mReadCount.store(read + 1, std::memory_order_release);
}

int KernelMessageQueue::GetSize() const
{
    const std::uint32_t write = mWriteCount.load(std::memory_order_relaxed);
    const std::uint32_t read = mReadCount.load(std::memory_order_relaxed);
    return static_cast<int>(write - read);
}
} // namespace tarsine
