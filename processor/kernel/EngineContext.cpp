#include "processor/kernel/EngineContext.h"

#include "basictools/platform/HighResolutionCounter.h"

#include <cmath>

namespace tarsine
{
namespace
{
constexpr float kPositionVariation[EngineContext::kPositionCount] = {
    0.0028f,  0.2095f,  -0.0711f, -0.1954f, -0.3103f, -0.3066f, 0.1822f,  -0.1972f, 0.0417f,
    -0.3491f, 0.1979f,  -0.1216f, 0.36f,    0.3537f,  0.0936f,  -0.0034f, 0.3998f,  0.3216f,
    0.1449f,  0.318f,   0.1602f,  -0.158f,  -0.2103f, -0.1588f, 0.0341f,  0.2271f,  -0.1907f,
    0.3385f,  0.0681f,  -0.1296f, 0.2027f,  0.0466f,  -0.0551f, 0.1946f,  0.1213f,  0.2948f,
    0.4568f,  0.0226f,  0.3801f,  -0.327f,  0.4797f};

constexpr float kVoiceVariation[EngineContext::kVoiceCount] = {
    -0.0467f, 0.1814f,  -0.1471f, 0.5458f,  -0.0341f, 0.0285f, 0.2667f,  0.0148f,
    -0.0239f, -0.2081f, 0.0736f,  -0.334f,  0.1786f,  0.4059f, -0.1729f, 0.2145f,
    0.3135f,  -0.3984f, -0.3602f, 0.1428f,  -0.1f,    0.1725f, 0.2039f,  0.178f,
    0.3226f,  0.1672f,  0.2977f,  -0.3006f, -0.0049f, -0.0392f, -0.401f, 0.0643f};
} // namespace

EngineContext::EngineContext()
    : mBlockStartTime(Brevoni::Platform::HighResolutionCounter::Now()),
      mCounterFrequency(Brevoni::Platform::HighResolutionCounter::TicksPerSecond()),
      mPositionVariation(kPositionVariation),
      mVoiceVariation(kVoiceVariation)
{
    SetSampleRate(44100.0);
}

void EngineContext::SetSampleRate(double inSampleRate)
{
    mSampleRate = static_cast<float>(inSampleRate);
    // From the rate as the oscillators read it, so the poles are the same values.
    const double rate = mSampleRate;
    mToneLowPole = static_cast<float>(std::pow(150.0, -2400.0 / rate));
    mToneHighPole = static_cast<float>(std::pow(250.0, -4000.0 / rate));
    mInverseSampleRate = static_cast<float>(1.0 / inSampleRate);
    mDoubleSampleRate = static_cast<float>(2.0 * inSampleRate);
    mInverseDoubleSampleRate = static_cast<float>(1.0 / (2.0 * inSampleRate));
    mSamplesPerMillisecond = static_cast<float>(inSampleRate * 0.001);
    mMillisecondsPerSample = static_cast<float>(1000.0 / inSampleRate);
    mBlockDuration = static_cast<float>(32.0 / inSampleRate);
    mBlockSize = 32.0f;
    mInverseBlockSize = 1.0f / 32.0f;
}
} // namespace tarsine
