#include "LogChannelTable.h"

namespace Brevoni
{
int LogChannelTable::Find(std::string_view inChannel) const
{
    const std::size_t index = FindIndex(inChannel);
    return index < kCapacity ? mEntries[index].mThreshold.load(std::memory_order_relaxed) : kUnset;
}

int LogChannelTable::FindOrInsert(std::string_view inChannel, int inDefault)
{
    const int threshold = Find(inChannel);
    if (threshold != kUnset)
        return threshold;
    int current = inDefault;
    Insert(inChannel, inDefault, current);
    return current;
}

LogChannelTable::InsertResult LogChannelTable::InsertIfAbsent(std::string_view inChannel, int inThreshold)
{
    int current = inThreshold;
    return Insert(inChannel, inThreshold, current);
}

void LogChannelTable::Clear()
{
    std::lock_guard<std::mutex> lock(mWriterMutex);
    const std::size_t count = mCount.load(std::memory_order_relaxed);
    for (std::size_t index = 0; index < count; ++index)
        mEntries[index].mThreshold.store(kUnset, std::memory_order_relaxed);
}

std::size_t LogChannelTable::FindIndex(std::string_view inChannel) const
{
    const std::size_t count = mCount.load(std::memory_order_acquire);
    for (std::size_t index = 0; index < count; ++index)
    {
        if (mEntries[index].mName == inChannel)
            return index;
    }
    return kCapacity;
}

LogChannelTable::InsertResult LogChannelTable::Insert(std::string_view inChannel, int inThreshold, int& outThreshold)
{
    std::lock_guard<std::mutex> lock(mWriterMutex);
    // Another writer may have added the channel since the caller looked.
    if (const std::size_t found = FindIndex(inChannel); found < kCapacity)
    {
        auto& threshold = mEntries[found].mThreshold;
        int expected = kUnset;
        if (threshold.compare_exchange_strong(expected, inThreshold, std::memory_order_relaxed))
        {
            outThreshold = inThreshold;
            return InsertResult::Inserted;
        }
        outThreshold = expected;
        return InsertResult::AlreadyPresent;
    }

    const std::size_t count = mCount.load(std::memory_order_relaxed);
    if (count == kCapacity)
    {
        outThreshold = inThreshold;
        return InsertResult::TableFull;
    }
    Entry& entry = mEntries[count];
    entry.mName.assign(inChannel);
    entry.mThreshold.store(inThreshold, std::memory_order_relaxed);
    mCount.store(count + 1, std::memory_order_release);
    outThreshold = inThreshold;
    return InsertResult::Inserted;
}
} // namespace Brevoni
