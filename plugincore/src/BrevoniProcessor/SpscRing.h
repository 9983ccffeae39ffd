#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace Brevoni::WrapperLib
{
// A single-producer single-consumer ring of N entries holding at most N - 1 of them.
// The producer writes the entry before publishing the write index, the consumer reads
// it before publishing the read index, so neither side ever locks or allocates. Each
// index sits on its own cache line so that the two threads do not share one.
template <typename T>
class SpscRing
{
public:
    explicit SpscRing(std::size_t inSize)
        : mSize(inSize)
        , mEntries(std::make_unique<T[]>(inSize))
    {
    }
    SpscRing(const SpscRing&) = delete;
    SpscRing& operator=(const SpscRing&) = delete;

    // Producer side; false when full.
    bool Push(const T& inEntry)
    {
        const std::uint64_t write = mWrite.load(std::memory_order_relaxed);
        const std::uint64_t next = Next(write);
        if (next == mRead.load(std::memory_order_acquire))
            return false;
        mEntries[write] = inEntry;
        mWrite.store(next, std::memory_order_release);
        return true;
    }
    // How many entries the producer may push before the consumer takes one.
    std::size_t GetFreeCount() const
    {
        const std::uint64_t write = mWrite.load(std::memory_order_relaxed);
        const std::uint64_t read = mRead.load(std::memory_order_acquire);
        return static_cast<std::size_t>(read > write ? read - write - 1 : read + mSize - write - 1);
    }
    bool IsFull() const
    {
        return Next(mWrite.load(std::memory_order_relaxed)) == mRead.load(std::memory_order_acquire);
    }

    // Consumer side; false when empty.
    bool Pop(T& outEntry)
    {
        if (!Peek(outEntry))
            return false;
        mRead.store(Next(mRead.load(std::memory_order_relaxed)), std::memory_order_release);
        return true;
    }
    bool Peek(T& outEntry) const
    {
        const std::uint64_t read = mRead.load(std::memory_order_relaxed);
        if (read == mWrite.load(std::memory_order_acquire))
            return false;
        outEntry = mEntries[read];
        return true;
    }
    void Clear()
    {
        T entry;
        while (Pop(entry))
        {
        }
    }

    std::size_t GetCapacity() const { return mSize - 1; }

private:
    std::uint64_t Next(std::uint64_t inIndex) const { return inIndex + 1 == mSize ? 0 : inIndex + 1; }

    alignas(64) std::atomic<std::uint64_t> mWrite{0};
    alignas(64) std::atomic<std::uint64_t> mRead{0};
    alignas(64) const std::size_t mSize;
    std::unique_ptr<T[]> mEntries;
};
} // namespace Brevoni::WrapperLib
