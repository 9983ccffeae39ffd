#pragma once

#include "BrevoniProcessor/LockFreeRingBuffer.h"

#include "basictools/IScopeTap.h"

#include <atomic>
#include <cstdint>

namespace Brevoni::WrapperLib
{
// One feedback channel of an engine on its way to a display: the audio thread writes
// the channel's samples without any lock, the display reads them. A sample-rate change
// replaces the ring (its samples are lost) under a spin lock that only the reader
// shares, so the display never reads a ring being freed. Rings are replaced only while
// no block runs (processing set-up, engine creation), so the writer needs no lock.
// Every buffer is a registered scope tap for as long as it lives.
class SpinLockedSampleBuffer : public IScopeTap
{
public:
    // Each ring holds this many seconds of samples.
    static constexpr double kSeconds = 0.08;

    SpinLockedSampleBuffer();
    ~SpinLockedSampleBuffer() override;
    SpinLockedSampleBuffer(const SpinLockedSampleBuffer&) = delete;
    SpinLockedSampleBuffer& operator=(const SpinLockedSampleBuffer&) = delete;

    // Control thread.
    void SetSampleRate(float inSampleRate);
    float GetSampleRate() const override { return mSampleRate.load(std::memory_order_relaxed); }

    // Audio thread: writes what fits of inSamples; answers how many. Nothing without
    // a ring.
    std::uint64_t Write(const float* inSamples, std::uint64_t inCount);
    // Display: reads up to inCount samples; answers how many.
    std::uint64_t Read(float* outSamples, std::uint64_t inCount) override;
    // How many samples the ring holds at most; 0 without a ring.
    std::uint64_t GetSampleCapacity() const override;

private:
    void Lock();
    void Unlock();

    std::atomic<std::uint32_t> mLock{0};
    std::atomic<LockFreeRingBuffer<float>*> mRing{nullptr};
    std::atomic<float> mSampleRate{0.0f};
};
} // namespace Brevoni::WrapperLib
