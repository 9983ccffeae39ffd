#pragma once

#include <cstdint>

namespace tarsine
{
class BlockBufferPool;
class KernelBase;

// The kernel's record of rate, tempo and shared tables that every program,
// voice and module reads. Rate-derived fields are refreshed together by
// SetSampleRate; modules read them once per block.
class EngineContext
{
public:
    static constexpr int kVoiceCount = 32;
    static constexpr int kPositionCount = 41;

    EngineContext();

    void SetSampleRate(double inSampleRate);

    BlockBufferPool* mBlockBuffers = nullptr;
    // Monotonic counter ticks at the start of the current block.
    std::int64_t mBlockStartTime = 0;
    std::int64_t mCounterFrequency = 0;
    KernelBase* mKernel = nullptr;
    // Polyphonic pressure per voice.
    float mVoicePressure[kVoiceCount] = {};
    float mSampleRate = 44100.0f;
    float mInverseSampleRate = 1.0f / 44100.0f;
    float mDoubleSampleRate = 88200.0f;
    float mInverseDoubleSampleRate = 1.0f / 88200.0f;
    float mSamplesPerMillisecond = 44.1f;
    float mMillisecondsPerSample = 1000.0f / 44100.0f;
    // The oscillators' tone-shaping poles: fixed for a sample rate, and too
    // costly to raise to a power in every voice's every block.
    float mToneLowPole = 0.0f;
    float mToneHighPole = 0.0f;
    // Beats per minute; the processor writes the host's tempo every block.
    float mTempo = 120.0f;
    float mBlockSize = 32.0f;
    float mInverseBlockSize = 0.03125f;
    // Seconds per block.
    float mBlockDuration = 32.0f / 44100.0f;
    float mVariationAmount = 0.0f;
    // Fixed per-position and per-voice offsets that make the voices and
    // modules differ slightly, scaled by the variation amount.
    const float* mPositionVariation = nullptr;
    const float* mVoiceVariation = nullptr;
    float mReferencePitch = 440.0f;
    std::int32_t mNoiseTableSwitch = 1;
    // Counts every voice taken by a program or set playing or released: a
    // kernel that found no voice sounding need not look again until it moves.
    std::uint32_t mVoiceWakeups = 0;
};
} // namespace tarsine
