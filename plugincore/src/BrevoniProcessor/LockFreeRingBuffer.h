#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>

namespace Brevoni::WrapperLib
{
// A single-producer single-consumer ring of samples holding at most capacity - 1 of
// them. Writer and reader copy in at most two pieces at the wrap and publish their
// index afterwards, so neither ever waits for the other.
template <typename T>
class LockFreeRingBuffer
{
public:
    explicit LockFreeRingBuffer(std::uint64_t inCapacity)
        : mCapacity(std::max<std::uint64_t>(inCapacity, 1))
        , mSamples(std::make_unique<T[]>(mCapacity))
    {
    }
    LockFreeRingBuffer(const LockFreeRingBuffer&) = delete;
    LockFreeRingBuffer& operator=(const LockFreeRingBuffer&) = delete;

    std::uint64_t GetCapacity() const { return mCapacity; }

    // Producer side.
    std::uint64_t GetFreeCount() const
    {
        const std::uint64_t write = mWrite.load(std::memory_order_relaxed);
        const std::uint64_t read = mRead.load(std::memory_order_acquire);
        return read > write ? read - write - 1 : read + mCapacity - write - 1;
    }
    // Writes what fits of inSamples; answers how many.
    std::uint64_t Write(const T* inSamples, std::uint64_t inCount)
    {
        const std::uint64_t count = std::min(GetFreeCount(), inCount);
        const std::uint64_t write = mWrite.load(std::memory_order_relaxed);
        const std::uint64_t first = std::min(count, mCapacity - write);
        std::copy_n(inSamples, first, mSamples.get() + write);
        std::copy_n(inSamples + first, count - first, mSamples.get());
        mWrite.store(Advance(write, count), std::memory_order_release);
        return count;
    }

    // Consumer side: answers how many samples it copied into outSamples.
    std::uint64_t Read(T* outSamples, std::uint64_t inCount)
    {
        const std::uint64_t read = mRead.load(std::memory_order_relaxed);
        const std::uint64_t write = mWrite.load(std::memory_order_acquire);
        const std::uint64_t available = write >= read ? write - read : write + mCapacity - read;
        const std::uint64_t count = std::min(available, inCount);
        if (count == 0)
            return 0;
        const std::uint64_t first = std::min(count, mCapacity - read);
        std::copy_n(mSamples.get() + read, first, outSamples);
        std::copy_n(mSamples.get(), count - first, outSamples + first);
        mRead.store(Advance(read, count), std::memory_order_release);
        return count;
    }

private:
    std::uint64_t Advance(std::uint64_t inIndex, std::uint64_t inCount) const
    {
        const std::uint64_t next = inIndex + inCount;
        return next >= mCapacity ? next - mCapacity : next;
    }

    alignas(64) std::atomic<std::uint64_t> mWrite{0};
    alignas(64) std::atomic<std::uint64_t> mRead{0};
    alignas(64) const std::uint64_t mCapacity;
    std::unique_ptr<T[]> mSamples;
};
} // namespace Brevoni::WrapperLib
