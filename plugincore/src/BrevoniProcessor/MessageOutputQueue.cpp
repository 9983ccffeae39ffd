#include "BrevoniProcessor/MessageOutputQueue.h"

#include <cstring>
#include <stdexcept>

namespace Brevoni::WrapperLib
{
MessageOutputQueue::MessageOutputQueue()
    : mRing(kRingSize)
    , mPool(std::make_unique<std::uint8_t[]>(kPoolSize))
{
}

bool MessageOutputQueue::Push(std::int32_t inId, const void* inData, std::uint64_t inSize, bool inCanLose)
{
    if (mRing.IsFull())
        return false;
    ParameterDataRecord entry;
    entry.mId = inId;
    entry.mSize = inSize;
    std::uint8_t* payload = inSize <= kMaxPoolPayload ? PlaceInPool(inSize) : nullptr;
    if (payload != nullptr)
        entry.mReserved[0] = 1;
    else if (inCanLose)
        return false;
    else
        payload = new std::uint8_t[inSize == 0 ? 1 : inSize];
    if (inSize != 0)
        std::memcpy(payload, inData, inSize);
    entry.mData = payload;
    return mRing.Push(entry);
}

// The unread payloads lie between the consumer's and the producer's cursor, so a new
// one goes after the producer's cursor, or back at the start once that passed the
// last start position, as long as it stays short of the consumer's cursor.
std::uint8_t* MessageOutputQueue::PlaceInPool(std::uint64_t inSize)
{
    const std::uint64_t next = mPoolNext;
    const std::uint64_t free = mPoolFree.load(std::memory_order_acquire);
    std::uint64_t start = 0;
    if (next < free)
    {
        if (next > kLastPoolStart || next + inSize >= free)
            return nullptr;
        start = next;
    }
    else if (next <= kLastPoolStart)
        start = next;
    else if (inSize < free)
        start = 0;
    else
        return nullptr;
    mPoolNext = start + inSize;
    return mPool.get() + start;
}

std::uint8_t* MessageOutputQueue::NextPoolPayload() const
{
    const std::uint64_t free = mPoolFree.load(std::memory_order_relaxed);
    return mPool.get() + (free <= kLastPoolStart ? free : 0);
}

bool MessageOutputQueue::Read(ParameterDataRecord& outEntry)
{
    if (!mRing.Pop(outEntry))
        return false;
    if (IsFromPool(outEntry) && outEntry.mData != NextPoolPayload())
        throw std::logic_error("forgot to free");
    return true;
}

void MessageOutputQueue::Release(ParameterDataRecord& ioEntry)
{
    if (ioEntry.mData == nullptr)
        throw std::logic_error("invalid free");
    auto* payload = static_cast<std::uint8_t*>(ioEntry.mData);
    if (IsFromPool(ioEntry))
    {
        if (payload != NextPoolPayload())
            throw std::logic_error("double free");
        mPoolFree.store(static_cast<std::uint64_t>(payload - mPool.get()) + ioEntry.mSize, std::memory_order_release);
    }
    else
        delete[] payload;
    ioEntry = ParameterDataRecord();
}
} // namespace Brevoni::WrapperLib
