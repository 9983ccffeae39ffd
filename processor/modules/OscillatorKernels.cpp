#include "processor/modules/OscillatorKernels.h"

#include "processor/modules/BandLimitedStepTable.h"
#include "processor/modules/EffectCurves.h"

#include <cmath>

namespace tarsine
{
namespace
{
constexpr int kRingMask = OscillatorKernelState::kRingSize - 1;
constexpr int kOversampledMask = OscillatorKernelState::kOversampledSize - 1;
constexpr float kTwoPi = 6.2831855f;
constexpr float kPhasesPerSample = 64.0f;
// The last position InsertStep accepts: just under two samples late.
constexpr float kLatestPosition = 2.0f * kPhasesPerSample - 1.0f / 1024.0f;
constexpr float kDpwSawGain = 0.125f;
// A pulse made of two saws has 0.9 times the saw's step height.
constexpr float kDpwPulseGain = 0.1125f;
constexpr float kSyncSineLevel = 0.004f;

constexpr double kAllpassA[] = {0.0457281, 0.332501, 0.663202, 0.933856};
constexpr double kAllpassB[] = {0.168088, 0.504486, 0.803781};

float Wrap(float inPhase)
{
    // A phase steps by less than a cycle, so it nearly always lies in 0 .. 2:
    // there the floor is 0 or 1 and the result is the same without it.
    if (inPhase >= 0.0f && inPhase < 1.0f)
        return inPhase;
    if (inPhase >= 1.0f && inPhase < 2.0f)
        return inPhase - 1.0f;
    return inPhase - std::floor(inPhase);
}

float Square(float inValue)
{
    return inValue * inValue;
}

// 0.1125 fs / (f (1 - f / 2fs)) or its saw counterpart: the differentiated
// parabola's step scaled back to the wave's height.
float DpwScale(float inGain, float inFrequency, float inSampleRate)
{
    const float half = inFrequency / (2.0f * inSampleRate);
    return inGain * inSampleRate / (inFrequency * (1.0f - half));
}

void AdvanceDpwPhase(float& ioPhase, float inFrequency, float inSampleRate)
{
    const float half = inFrequency / (2.0f * inSampleRate);
    ioPhase = Wrap(ioPhase + half);
    ioPhase = Wrap(ioPhase + half);
}

// A cascade of first-order allpass sections; section k's previous input is
// section k - 1's previous output.
double RunAllpassChain(double inValue, const double* inCoefficients, int inCount, float* ioOutputs, float& ioInput)
{
    double input = inValue;
    float previousInput = ioInput;
    ioInput = static_cast<float>(inValue);
    for (int section = 0; section < inCount; ++section)
    {
        const double output = inCoefficients[section] * (input - static_cast<double>(ioOutputs[section])) +
                              static_cast<double>(previousInput);
        previousInput = ioOutputs[section];
        ioOutputs[section] = static_cast<float>(output);
        input = output;
    }
    return input;
}

void SawSyncSample(OscillatorKernelState& ioState, float inIncrement, float inSync)
{
    ioState.mIncrement = inIncrement;
    ioState.mSawPhase -= inIncrement;
    ioState.mSawRing[ioState.mSawWrite] = ioState.mSawPhase;
    ioState.mSawWrite = (ioState.mSawWrite + 1) & kRingMask;
    if (inSync != 0.0f)
    {
        const float before = ioState.mSawPhase;
        ioState.mSawPhase = 0.5f - inSync * inIncrement / kPhasesPerSample;
        OscillatorKernels::InsertStep(ioState.mSawRing, ioState.mSawWrite, inSync, ioState.mSawPhase - before);
    }
    else if (ioState.mSawPhase < -0.5f)
        OscillatorKernels::AddSawWrapStep(ioState);
}

float SyncOutSample(OscillatorKernelState& ioState, float inIncrement)
{
    ioState.mSyncPhase -= inIncrement;
    if (ioState.mSyncPhase >= -0.5f)
        return 0.0f;
    const float sinceWrap = (-0.5f - ioState.mSyncPhase) * ioState.mPeriod64;
    ioState.mSyncPhase += 1.0f;
    return sinceWrap;
}
} // namespace

void OscillatorKernels::InsertStep(float* ioRing, int inWrite, float inPosition, float inAmplitude)
{
    float position = inPosition;
    if (!(position >= 0.0f))
        position = 0.0f;
    else if (position > kLatestPosition)
        position = kLatestPosition;
    const int phase = static_cast<int>(position);
    const float fraction = position - static_cast<float>(phase);
    for (int tap = 0; tap < BandLimitedStepTable::kTaps; ++tap)
    {
        const float here = BandLimitedStepTable::At(tap, phase);
        const float next = BandLimitedStepTable::At(tap, phase + 1);
        ioRing[(inWrite - BandLimitedStepTable::kTaps + tap) & kRingMask] +=
            (here + fraction * (next - here)) * inAmplitude;
    }
}

void OscillatorKernels::AddSawWrapStep(OscillatorKernelState& ioState)
{
    float position = (-0.5f - ioState.mSawPhase) * ioState.mPeriod64;
    if (position >= kPhasesPerSample)
        position = kPhasesPerSample;
    InsertStep(ioState.mSawRing, ioState.mSawWrite, position, 1.0f);
    ioState.mSawPhase += 1.0f;
}

void OscillatorKernels::RenderDpwSaw(OscillatorKernelState& ioState, const float* inFrequencies, float inSampleRate)
{
    // Only the phase is serial: the parabolas and their scaled differences are
    // worked out a block at a time, which the compiler turns into vector code.
    float parabolas[kBlockSize + 1];
    parabolas[0] = ioState.mDpwParabola1;
    float phase = ioState.mDpwPhase1;
    for (int sample = 0; sample < kBlockSize; ++sample)
    {
        AdvanceDpwPhase(phase, inFrequencies[sample], inSampleRate);
        parabolas[sample + 1] = phase;
    }
    ioState.mDpwPhase1 = phase;
    for (int sample = 1; sample <= kBlockSize; ++sample)
        parabolas[sample] = Square(2.0f * parabolas[sample] - 1.0f);
    float steps[kBlockSize];
    for (int sample = 0; sample < kBlockSize; ++sample)
        steps[sample] = DpwScale(kDpwSawGain, inFrequencies[sample], inSampleRate) *
                        (parabolas[sample + 1] - parabolas[sample]);
    ioState.mDpwParabola1 = parabolas[kBlockSize];
    for (int sample = 0; sample < kBlockSize; ++sample)
        ioState.mSawRing[(ioState.mSawWrite + sample) & kRingMask] = steps[sample];
    ioState.mSawWrite = (ioState.mSawWrite + kBlockSize) & kRingMask;
}

void OscillatorKernels::RenderSyncSawConstant(OscillatorKernelState& ioState, float inFrequency, const float* inSync,
                                              float inSampleRate)
{
    const float start = ioState.mStartFrequency;
    const float slope = (inFrequency - start) / static_cast<float>(kBlockSize);
    for (int sample = 0; sample < kBlockSize; ++sample)
    {
        const float frequency = start + static_cast<float>(sample) * slope;
        SawSyncSample(ioState, frequency / inSampleRate, inSync[sample]);
    }
}

void OscillatorKernels::RenderSyncSawAudioRate(OscillatorKernelState& ioState, const float* inFrequencies,
                                               const float* inSync, float inSampleRate)
{
    for (int sample = 0; sample < kBlockSize; ++sample)
    {
        const float frequency = inFrequencies[sample];
        ioState.mPeriod = inSampleRate / frequency;
        ioState.mPeriod64 = kPhasesPerSample * ioState.mPeriod;
        SawSyncSample(ioState, frequency / inSampleRate, inSync[sample]);
    }
}

void OscillatorKernels::AddPulseEdgeStep(OscillatorKernelState& ioState, float inPosition)
{
    InsertStep(ioState.mPulseRing, ioState.mPulseWrite, inPosition, 2.0f * ioState.mPulseLevel);
}

void OscillatorKernels::RenderDpwPulse(OscillatorKernelState& ioState, const float* inFrequencies,
                                       float inSampleRate)
{
    // A starting voice takes its width at once, as the oscillator does: a
    // glide from the stored width would move the second phase many times
    // faster than the pitch, which the differentiator turns into a spike.
    if (ioState.mRestart != 0)
        ioState.mWidthPrevious = ioState.mWidthNow;
    const float widthStart = ioState.mWidthPrevious;
    const float widthSlope = (ioState.mWidthNow - widthStart) / static_cast<float>(kBlockSize);
    if (ioState.mRestart != 0)
    {
        const float firstHalfStep = inFrequencies[0] / inSampleRate * 0.5f;
        ioState.mDpwPhase2 = Wrap(ioState.mDpwPhase1 + widthStart + firstHalfStep);
        ioState.mDpwParabola2 = Square(2.0f * ioState.mDpwPhase2 - 1.0f);
    }
    for (int sample = 0; sample < kBlockSize; ++sample)
    {
        const float frequency = inFrequencies[sample];
        const float width = widthStart + static_cast<float>(sample) * widthSlope;
        AdvanceDpwPhase(ioState.mDpwPhase1, frequency, inSampleRate);
        const float first = Square(2.0f * ioState.mDpwPhase1 - 1.0f);
        ioState.mDpwPhase2 = Wrap(ioState.mDpwPhase1 + width + frequency / (2.0f * inSampleRate));
        const float second = Square(2.0f * ioState.mDpwPhase2 - 1.0f);
        ioState.mPulseRing[ioState.mPulseWrite] =
            DpwScale(kDpwPulseGain, frequency, inSampleRate) *
            ((first - ioState.mDpwParabola1) - (second - ioState.mDpwParabola2));
        ioState.mDpwParabola1 = first;
        ioState.mDpwParabola2 = second;
        ioState.mPulseWrite = (ioState.mPulseWrite + 1) & kRingMask;
    }
    ioState.mWidthPrevious = ioState.mWidthNow;
}

void OscillatorKernels::AddSecondPulseEdgeStep(OscillatorKernelState& ioState, float inPosition)
{
    // The counter may run more than a period ahead; only the place within the
    // sample counts.
    const float whole = std::trunc(inPosition);
    const float position = (inPosition - whole) + std::fmod(whole, kPhasesPerSample);
    InsertStep(ioState.mSecondPulseRing, ioState.mSecondPulseWrite, position, 2.0f * ioState.mSecondPulseLevel);
}

void OscillatorKernels::RenderTintedSine(OscillatorKernelState& ioState, float inFrequency, float inSampleRate)
{
    const double step = 2.0 * 3.14159265358979 * static_cast<double>(inFrequency) / static_cast<double>(inSampleRate);
    const double phase = static_cast<double>(ioState.mSinePhase);
    ioState.mSineY1 = static_cast<float>(std::sin(phase - step));
    ioState.mSineY2 = static_cast<float>(std::sin(phase - 2.0 * step));
    ioState.mSineCoefficient = static_cast<float>(2.0 * std::cos(step));
    while (ioState.mSinePhase > kTwoPi)
        ioState.mSinePhase -= kTwoPi;
    const float tint = Tint(inFrequency);
    const float increment = inFrequency / inSampleRate;
    for (int sample = 0; sample < kBlockSize; ++sample)
    {
        ioState.mTintRamp -= increment;
        if (ioState.mTintRamp < -0.5f)
            ioState.mTintRamp += 1.0f;
        const float y = ioState.mSineCoefficient * ioState.mSineY1 - ioState.mSineY2;
        ioState.mSineY2 = ioState.mSineY1;
        ioState.mSineY1 = y;
        ioState.mSineBuffer[sample] = static_cast<float>(
            EffectCurves::SoftSaturate6(static_cast<double>(0.03f * tint * ioState.mTintRamp + 0.5f * y)));
        ioState.mSinePhase += static_cast<float>(step);
    }
}

void OscillatorKernels::RenderSyncSine(OscillatorKernelState& ioState, float inFrequency, const float* inSync,
                                       float inSampleRate)
{
    const float halfStep = inFrequency * 6.28318f / (2.0f * inSampleRate);
    for (int sample = 0; sample < kBlockSize; ++sample)
    {
        const float sync = inSync[sample];
        for (int half = 0; half < 2; ++half)
        {
            const bool resets = sync != 0.0f && (half == 0 ? sync < 32.0f : sync >= 32.0f);
            if (resets)
                ioState.mSinePhase = 0.0f;
            ioState.mOversampled[ioState.mOversampledWrite] = kSyncSineLevel * ioState.mSyncSum;
            ioState.mSyncSum += std::sin(ioState.mSinePhase);
            ioState.mOversampledWrite = (ioState.mOversampledWrite + 1) & kOversampledMask;
            ioState.mSinePhase += halfStep;
        }
    }
    for (int sample = 0; sample < kBlockSize; ++sample)
    {
        const float even = ioState.mOversampled[ioState.mOversampledRead];
        const float odd = ioState.mOversampled[(ioState.mOversampledRead + 1) & kOversampledMask];
        ioState.mOversampledRead = (ioState.mOversampledRead + 2) & kOversampledMask;
        const double a = RunAllpassChain(even, kAllpassA, 4, ioState.mAllpass, ioState.mAllpassInput[0]);
        const double b = RunAllpassChain(odd, kAllpassB, 3, ioState.mAllpass + 4, ioState.mAllpassInput[1]);
        const float value = static_cast<float>(a + b);
        ioState.mDcState = value * ioState.mDcInputGain + ioState.mDcStateGain * ioState.mDcState;
        ioState.mSineBuffer[sample] = value - ioState.mDcState;
    }
    ioState.mSinePhase = std::fmod(ioState.mSinePhase, kTwoPi);
}

void OscillatorKernels::RenderSine(OscillatorKernelState& ioState, const float* inFrequencies, float inSampleRate)
{
    const float scale = kTwoPi / inSampleRate;
    for (int sample = 0; sample < kBlockSize; ++sample)
    {
        ioState.mSineBuffer[sample] = std::sin(ioState.mSinePhase);
        ioState.mSinePhase += scale * inFrequencies[sample];
    }
    // Kept small so that the phase does not lose its fraction over time.
    ioState.mSinePhase = std::fmod(ioState.mSinePhase, kTwoPi);
}

void OscillatorKernels::RenderSyncOutConstant(OscillatorKernelState& ioState, float inFrequency, float* outSync,
                                              float inSampleRate)
{
    ioState.mIncrement = inFrequency / inSampleRate;
    ioState.mPeriod = inSampleRate / inFrequency;
    ioState.mPeriod64 = std::trunc(kPhasesPerSample * ioState.mPeriod);
    for (int sample = 0; sample < kBlockSize; ++sample)
        outSync[sample] = SyncOutSample(ioState, ioState.mIncrement);
}

void OscillatorKernels::RenderSyncOutAudioRate(OscillatorKernelState& ioState, const float* inFrequencies,
                                               float* outSync, float inSampleRate)
{
    // The increments first, all at once; then the serial phase, kept out of
    // memory, which the output writes would otherwise force it through.
    float increments[kBlockSize];
    for (int sample = 0; sample < kBlockSize; ++sample)
        increments[sample] = inFrequencies[sample] / inSampleRate;
    float phase = ioState.mSyncPhase;
    const float period64 = ioState.mPeriod64;
    for (int sample = 0; sample < kBlockSize; ++sample)
    {
        float value = 0.0f;
        phase -= increments[sample];
        if (!(phase >= -0.5f))
        {
            value = (-0.5f - phase) * period64;
            phase += 1.0f;
            // The block's period can be shorter than this sample's.
            const float whole = std::trunc(value);
            value = (value - whole) + std::fmod(whole, kPhasesPerSample);
        }
        outSync[sample] = value;
    }
    ioState.mSyncPhase = phase;
    ioState.mIncrement = increments[kBlockSize - 1];
}

float OscillatorKernels::Tint(float inFrequency)
{
    return 0.5f - 0.5f * static_cast<float>(EffectCurves::SoftSaturate5((inFrequency - 5000.0f) * 0.1f));
}
} // namespace tarsine
