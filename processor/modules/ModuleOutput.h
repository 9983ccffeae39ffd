#pragma once

#include "processor/modules/BlockBufferPool.h"

#include <cstdint>

namespace tarsine
{

// One output of a module: either a control value (or integer state) computed
// once per block, or an audio-rate block buffer taken from the kernel's pool.
// The output word says which: a nonzero low nibble marks a buffer output; bits
// 5-11 count the readers; bits 12-27 hold the buffer index (0xFFFF: none).
class ModuleOutput
{
public:
    // Value output: no readers, value 0.
    void ResetAsValue();
    // Buffer output: no readers, no buffer, served by inPool.
    void ResetAsBuffer(BlockBufferPool* inPool);

    bool IsBufferOutput() const { return (mWord & kKindMask) != 0; }
    int GetReaderCount() const { return static_cast<int>((mWord >> kReaderShift) & kReaderMask); }

    // The first reader of a buffer output takes a buffer (cleared); the last
    // one's removal gives it back.
    void AddReader();
    void RemoveReader();
    // Gives a held buffer back and forgets every reader.
    void ReleaseBuffer();

    float GetValue() const { return mValue.mFloat; }
    void SetValue(float inValue) { mValue.mFloat = inValue; }
    std::int32_t GetState() const { return mValue.mState; }
    void SetState(std::int32_t inState) { mValue.mState = inState; }

    std::uint16_t GetBufferIndex() const { return static_cast<std::uint16_t>((mWord >> kBufferShift) & kBufferMask); }
    // The 32 samples of the output's buffer, or null when it has none.
    float* GetSamples() const
    {
        const std::uint16_t index = GetBufferIndex();
        if (!IsBufferOutput() || !BlockBufferPool::IsValid(index) || mValue.mPool == nullptr)
            return nullptr;
        return mValue.mPool->GetSamples(index);
    }
    // The samples to write: null when nobody reads the output or it has no
    // buffer, so that an effect skips work nobody hears.
    float* GetWritableSamples() const { return GetReaderCount() > 0 ? GetSamples() : nullptr; }

private:
    static constexpr std::uint32_t kKindMask = 0xF;
    static constexpr std::uint32_t kBufferKind = 5;
    static constexpr int kReaderShift = 5;
    static constexpr std::uint32_t kReaderMask = 0x7F;
    static constexpr int kBufferShift = 12;
    static constexpr std::uint32_t kBufferMask = 0xFFFF;

    void SetReaderCount(int inCount);
    void SetBufferIndex(std::uint16_t inIndex);

    std::uint32_t mWord = 0;
    union
    {
        float mFloat;
        std::int32_t mState;
        BlockBufferPool* mPool;
    } mValue{};
};
} // namespace tarsine
