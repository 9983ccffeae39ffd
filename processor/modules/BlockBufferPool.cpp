#include "processor/modules/BlockBufferPool.h"

namespace tarsine
{
BlockBufferPool::BlockBufferPool()
{
    for (int index = 0; index < kBufferCount; ++index)
    {
        Buffer& buffer = mBuffers[index];
        buffer.mIndex = static_cast<std::uint16_t>(index);
        buffer.mNext = index + 1 < kBufferCount ? static_cast<std::uint16_t>(index + 1) : kNoBuffer;
        for (float& sample : buffer.mSamples)
            sample = 0.0f;
    }
}

std::uint16_t BlockBufferPool::Take()
{
    const auto index = static_cast<std::uint16_t>(mHead);
    if (!IsValid(index))
        return kNoBuffer;
    mHead = mBuffers[index].mNext;
    return index;
}

void BlockBufferPool::Give(std::uint16_t inIndex)
{
    if (!IsValid(inIndex))
        return;
    mBuffers[inIndex].mNext = static_cast<std::uint16_t>(mHead);
    mHead = inIndex;
}
} // namespace tarsine
