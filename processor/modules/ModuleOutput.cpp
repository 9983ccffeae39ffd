#include "processor/modules/ModuleOutput.h"

#include "processor/modules/BlockBufferPool.h"

#include <algorithm>

namespace tarsine
{
void ModuleOutput::ResetAsValue()
{
    mWord = 0;
    mValue.mState = 0;
}

void ModuleOutput::ResetAsBuffer(BlockBufferPool* inPool)
{
    // Bits 28-31 belong to whoever set them up before construction.
    mWord = (mWord & 0xF0000000u) | kBufferKind | (kBufferMask << kBufferShift);
    mValue.mPool = inPool;
}

void ModuleOutput::AddReader()
{
    const int readers = GetReaderCount();
    if (readers == 0 && IsBufferOutput() && mValue.mPool != nullptr)
    {
        const std::uint16_t index = mValue.mPool->Take();
        SetBufferIndex(index);
        if (BlockBufferPool::IsValid(index))
            std::fill_n(mValue.mPool->GetSamples(index), BlockBufferPool::kBlockSize, 0.0f);
    }
    SetReaderCount(std::min(readers + 1, static_cast<int>(kReaderMask)));
}

void ModuleOutput::RemoveReader()
{
    const int readers = GetReaderCount();
    if (readers == 0)
        return;
    SetReaderCount(readers - 1);
    if (readers == 1 && IsBufferOutput())
        ReleaseBuffer();
}

void ModuleOutput::ReleaseBuffer()
{
    if (!IsBufferOutput())
        return;
    const std::uint16_t index = GetBufferIndex();
    if (BlockBufferPool::IsValid(index) && mValue.mPool != nullptr)
        mValue.mPool->Give(index);
    SetBufferIndex(BlockBufferPool::kNoBuffer);
    SetReaderCount(0);
}

void ModuleOutput::SetReaderCount(int inCount)
{
    mWord = (mWord & ~(kReaderMask << kReaderShift)) | ((static_cast<std::uint32_t>(inCount) & kReaderMask) << kReaderShift);
}

void ModuleOutput::SetBufferIndex(std::uint16_t inIndex)
{
    mWord = (mWord & ~(kBufferMask << kBufferShift)) | (static_cast<std::uint32_t>(inIndex) << kBufferShift);
}
} // namespace tarsine
