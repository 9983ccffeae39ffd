#include "BrevoniProcessor/SpinLockedSampleBuffer.h"

#include "basictools/ScopeTapRegistry.h"

#include <chrono>
#include <thread>

namespace Brevoni::WrapperLib
{
SpinLockedSampleBuffer::SpinLockedSampleBuffer()
{
    ScopeTapRegistry::GetInstance().Add(this);
}

// Leaves the registry first: that waits for a display's read in progress.
SpinLockedSampleBuffer::~SpinLockedSampleBuffer()
{
    ScopeTapRegistry::GetInstance().Remove(this);
    delete mRing.load();
}

void SpinLockedSampleBuffer::SetSampleRate(float inSampleRate)
{
    if (inSampleRate == mSampleRate.load(std::memory_order_relaxed))
        return;
    mSampleRate.store(inSampleRate, std::memory_order_relaxed);
    // One entry of the ring always stays empty.
    auto* ring = new LockFreeRingBuffer<float>(static_cast<std::uint64_t>(inSampleRate * kSeconds) + 1);
    Lock();
    LockFreeRingBuffer<float>* old = mRing.exchange(ring);
    Unlock();
    delete old;
}

std::uint64_t SpinLockedSampleBuffer::Write(const float* inSamples, std::uint64_t inCount)
{
    LockFreeRingBuffer<float>* ring = mRing.load(std::memory_order_acquire);
    return ring != nullptr ? ring->Write(inSamples, inCount) : 0;
}

std::uint64_t SpinLockedSampleBuffer::Read(float* outSamples, std::uint64_t inCount)
{
    Lock();
    LockFreeRingBuffer<float>* ring = mRing.load(std::memory_order_acquire);
    const std::uint64_t count = ring != nullptr ? ring->Read(outSamples, inCount) : 0;
    Unlock();
    return count;
}

std::uint64_t SpinLockedSampleBuffer::GetSampleCapacity() const
{
    const LockFreeRingBuffer<float>* ring = mRing.load(std::memory_order_acquire);
    return ring != nullptr ? ring->GetCapacity() - 1 : 0;
}

// The reader holds the lock only for one copy, so waiting a millisecond at a time
// costs the control thread little.
void SpinLockedSampleBuffer::Lock()
{
    while ((mLock.fetch_or(1u, std::memory_order_acquire) & 1u) != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void SpinLockedSampleBuffer::Unlock()
{
    mLock.store(0, std::memory_order_release);
}
} // namespace Brevoni::WrapperLib
