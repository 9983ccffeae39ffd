#pragma once

#include <cstdint>

namespace tarsine
{
// The kernel's 256 block buffers that carry audio between modules. Free buffers
// form a last-in first-out list, so a buffer given back is the next one taken
// and stays warm in the cache.
class BlockBufferPool
{
public:
    static constexpr int kBufferCount = 256;
    static constexpr int kBlockSize = 32;
    static constexpr std::uint16_t kNoBuffer = 0xFFFF;

    BlockBufferPool();

    // Index of a free buffer, or kNoBuffer when all are taken.
    std::uint16_t Take();
    void Give(std::uint16_t inIndex);

    // The 32 samples of a valid buffer index (0..255).
    float* GetSamples(std::uint16_t inIndex) { return mBuffers[inIndex].mSamples; }

    static bool IsValid(std::uint16_t inIndex) { return inIndex < kBufferCount; }

private:
    struct Buffer
    {
        std::uint16_t mNext;
        std::uint16_t mIndex;
        float mSamples[kBlockSize];
    };

    std::uint32_t mHead = 0;
    Buffer mBuffers[kBufferCount];
};
} // namespace tarsine
