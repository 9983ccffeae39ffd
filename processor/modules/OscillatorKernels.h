#pragma once

#include <cstdint>

namespace tarsine
{
// What the waveform kernels of one oscillator keep between blocks.
struct OscillatorKernelState
{
    static constexpr int kRingSize = 64;
    static constexpr int kOversampledSize = 128;
    static constexpr int kAllpassStates = 7;

    // Falling saw phase in [-0.5, 0.5), its per-sample step, the period in
    // samples and in 1/64 samples, and the frequency the block starts from.
    float mSawPhase;
    float mIncrement;
    float mPeriod;
    float mPeriod64;
    float mStartFrequency;

    // Saw, pulse and second pulse: written one block ahead of what is read,
    // so that band-limited steps can still be added behind the write index.
    float mSawRing[kRingSize];
    float mPulseRing[kRingSize];
    float mSecondPulseRing[kRingSize];
    int mSawWrite;
    int mPulseWrite;
    int mSecondPulseWrite;
    float mPulseLevel;
    float mSecondPulseLevel;

    // Differentiated parabolic waves.
    float mDpwPhase1;
    float mDpwParabola1;
    float mDpwPhase2;
    float mDpwParabola2;
    float mWidthPrevious;
    float mWidthNow;
    std::int32_t mRestart;

    float mSyncPhase;

    float mSinePhase;
    float mTintRamp;
    float mSineY1;
    float mSineY2;
    float mSineCoefficient;

    // The synced sine runs at twice the rate and is decimated back.
    float mSyncSum;
    float mOversampled[kOversampledSize];
    int mOversampledWrite;
    int mOversampledRead;
    float mAllpass[kAllpassStates];
    float mAllpassInput[2];
    float mDcState;
    float mDcInputGain;
    float mDcStateGain;

    // The block's 32 sine samples.
    float* mSineBuffer;
};

// The waveform renderers of the oscillator, one 32-sample block per call. Jumps
// of the saw and pulse waves are added as band-limited steps; the audio-rate
// cases use differentiated parabolic waves. No allocation, no locks.
class OscillatorKernels
{
public:
    static constexpr int kBlockSize = 32;

    // Adds inAmplitude times the band-limited step to the 31 samples before
    // inWrite, placed inPosition / 64 samples late (0 <= inPosition < 128;
    // anything outside is held at the nearer end).
    static void InsertStep(float* ioRing, int inWrite, float inPosition, float inAmplitude);

    static void AddSawWrapStep(OscillatorKernelState& ioState);
    static void RenderDpwSaw(OscillatorKernelState& ioState, const float* inFrequencies, float inSampleRate);
    static void RenderSyncSawConstant(OscillatorKernelState& ioState, float inFrequency, const float* inSync,
                                      float inSampleRate);
    static void RenderSyncSawAudioRate(OscillatorKernelState& ioState, const float* inFrequencies,
                                       const float* inSync, float inSampleRate);
    static void AddPulseEdgeStep(OscillatorKernelState& ioState, float inPosition);
    static void RenderDpwPulse(OscillatorKernelState& ioState, const float* inFrequencies, float inSampleRate);
    static void AddSecondPulseEdgeStep(OscillatorKernelState& ioState, float inPosition);
    static void RenderTintedSine(OscillatorKernelState& ioState, float inFrequency, float inSampleRate);
    static void RenderSyncSine(OscillatorKernelState& ioState, float inFrequency, const float* inSync,
                               float inSampleRate);
    static void RenderSine(OscillatorKernelState& ioState, const float* inFrequencies, float inSampleRate);
    static void RenderSyncOutConstant(OscillatorKernelState& ioState, float inFrequency, float* outSync,
                                      float inSampleRate);
    static void RenderSyncOutAudioRate(OscillatorKernelState& ioState, const float* inFrequencies, float* outSync,
                                       float inSampleRate);

    // The high-frequency tint of the sines and the triangle: 1 for low notes,
    // 0.5 at 5 kHz, nearly 0 from 10 kHz.
    static float Tint(float inFrequency);
};
} // namespace tarsine
