#include "processor/kernel/EventRing.h"

namespace tarsine
{
std::uint8_t* EventRing::Allocate(int inSize)
{
    if (inSize <= 0 || inSize >= kRingSize)
        return nullptr;

    // A record whose size could not be queued would put the consumer out of
    // step with the ring, so a full size queue refuses the record instead.
    std::int32_t start = 0;
    if (mWritePosition < mReadPosition)
    {
        if (mWritePosition + inSize >= mReadPosition || mProduced.GetFreeSlots() < 1)
            return nullptr;
        start = mWritePosition;
    }
    else if (mWritePosition + inSize < kRingSize)
    {
        if (mProduced.GetFreeSlots() < 1)
            return nullptr;
        start = mWritePosition;
    }
    else
    {
        if (inSize >= mReadPosition || mProduced.GetFreeSlots() < 2)
            return nullptr;
        mProduced.Push(kWrapMarker);
        start = 0;
    }
    mWritePosition = start + inSize;
    mProduced.Push(inSize);
    return mRing + start;
}

void EventRing::Publish()
{
    // What the consumer cannot take yet stays queued for the next block rather
    // than being dropped, which would also put the ring out of step.
    std::int32_t size = 0;
    while (!mConsumable.IsFull() && mProduced.Pop(size))
        mConsumable.Push(size);
}

const std::uint8_t* EventRing::TakeNext()
{
    std::int32_t size = 0;
    while (mConsumable.Pop(size))
    {
        if (size == kWrapMarker)
        {
            mReadPosition = 0;
            continue;
        }
        const std::uint8_t* record = mRing + mReadPosition;
        mReadPosition += size;
        return record;
    }
    return nullptr;
}

bool EventRing::SizeQueue::Push(std::int32_t inSize)
{
    if (IsFull())
        return false;
    mSizes[mWrite] = inSize;
    mWrite = Next(mWrite);
    return true;
}

bool EventRing::SizeQueue::Pop(std::int32_t& outSize)
{
    if (mRead == mWrite)
        return false;
    outSize = mSizes[mRead];
    mRead = Next(mRead);
    return true;
}

int EventRing::SizeQueue::GetFreeSlots() const
{
    const int used = (mWrite - mRead + kQueueSlots) % kQueueSlots;
    return kQueueSlots - 1 - used;
}
} // namespace tarsine
