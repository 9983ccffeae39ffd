#include "processor/modules/ChorusFlangerModule.h"

#include "processor/kernel/EngineContext.h"
#include "processor/modules/BlockBufferPool.h"
#include "processor/modules/DisplayKind.h"
#include "processor/modules/EffectCurves.h"
#include "processor/modules/ModuleConnection.h"
#include "processor/modules/ModuleInputs.h"
#include "processor/modules/ModuleParameters.h"
#include "processor/modules/ModuleSlotClasses.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

namespace tarsine
{
static_assert(sizeof(ChorusFlangerModule) <= sizeof(VoiceModuleWrapperE),
              "the chorus flanger must fit its pool slot");

namespace
{
using Chorus = ChorusFlangerModule;

constexpr float kDelayTable[] = {1.0f,   10.0f,  50.0f,  100.0f,  150.0f,  200.0f,  250.0f,
                                 300.0f, 400.0f, 500.0f, 1000.0f, 1500.0f, 2250.0f, 3500.0f};
constexpr float kRateTable[] = {0.01f, 0.03f, 0.1f, 0.4f, 0.7f, 1.0f, 1.8f, 2.9f, 5.0f};
constexpr float kFeedbackScale = 0.9f;
constexpr float kDepthSamples = 800.0f;
constexpr double kTapBase = 5.0;
constexpr double kTapSpacing = 1.9895347141858912;
constexpr double kSpreadBase = 1.059;
constexpr float kSmallestSpread = 0.00001f;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr int kBlockSize = BlockBufferPool::kBlockSize;
// The delay table's longest entry.
constexpr double kLongestSetDelay = 3500.0;

static_assert((Chorus::kLineLength & (Chorus::kLineLength - 1)) == 0, "line positions wrap by masking");

int ClampTaps(int inValue)
{
    return inValue < 0 ? 0 : (inValue > 3 ? 3 : inValue);
}

// Offsets beyond a line (reachable through strong modulation, or above
// 192 kHz) or NaN would read outside it.
float ClampDelay(float inDelay, float inLongest)
{
    if (!(inDelay >= 0.0f))
        return 0.0f;
    return inDelay > inLongest ? inLongest : inDelay;
}

int LineLengthAt(double inTimeScale)
{
    return kLongestSetDelay * inTimeScale < Chorus::kLongestDelay ? Chorus::kLineLength : Chorus::kLongLineLength;
}

bool Decode(std::int16_t inValue, int inIndex, ModuleParameters& ioRecord, float& outDisplay, int& outKind)
{
    const float x = PatchWordToFloat(inValue);
    switch (inIndex)
    {
    case Chorus::kTapCount:
        ioRecord.Int(inIndex) = ClampTaps(inValue);
        outDisplay = static_cast<float>(ioRecord.Int(inIndex));
        outKind = kDisplayNumber;
        return true;
    case Chorus::kDelay:
        outDisplay = ioRecord.Float(inIndex) = EffectCurves::LookupCurve(kDelayTable, 14, x);
        outKind = kDisplayMilliseconds;
        return true;
    case Chorus::kRate:
        ioRecord.Float(inIndex) = EffectCurves::DecodeRate(kRateTable, 9, x, ioRecord.Int(Chorus::kSync) != 0,
                                                           ioRecord.Int(Chorus::kDivision), outDisplay, outKind);
        return true;
    case Chorus::kAmount:
    case Chorus::kSpread:
        outDisplay = ioRecord.Float(inIndex) = x;
        outKind = kDisplayPlainNumber;
        return true;
    case Chorus::kFeedback:
        outDisplay = ioRecord.Float(inIndex) = x * kFeedbackScale;
        outKind = kDisplayPlainNumber;
        return true;
    case Chorus::kStoredNumber:
    case Chorus::kStoredSwitch:
    case Chorus::kSync:
    case Chorus::kBypass:
        ioRecord.Int(inIndex) = inValue;
        outDisplay = static_cast<float>(inValue);
        outKind = inIndex == Chorus::kStoredNumber ? kDisplayNumber : kDisplayOnOff;
        return true;
    case Chorus::kMix:
        ioRecord.Float(inIndex) = x;
        outDisplay = 100.0f * x;
        outKind = kDisplayPercent;
        return true;
    case Chorus::kOutputGain:
        ioRecord.Float(inIndex) = EffectCurves::DecodeOutputLevel(x, outDisplay, outKind);
        return true;
    default:
        return false;
    }
}

// A sine by the two-multiply recurrence, seeded once per block.
struct SineRecurrence
{
    SineRecurrence(double inPhase, double inStep)
        : mFactor(2.0 * std::cos(inStep)), mPrevious(std::sin(inPhase - inStep)),
          mBeforePrevious(std::sin(inPhase - 2.0 * inStep))
    {
    }

    double Next()
    {
        const double value = mFactor * mPrevious - mBeforePrevious;
        mBeforePrevious = mPrevious;
        mPrevious = value;
        return value;
    }

    double mFactor;
    double mPrevious;
    double mBeforePrevious;
};

double WrapPhase(double inPhase)
{
    double phase = std::fmod(inPhase, kTwoPi);
    if (phase < 0.0)
        phase += kTwoPi;
    return phase;
}
} // namespace

struct ChorusFlangerModule::BlockSettings
{
    float mInputGain[2];
    // Engine samples per sample at 44.1 kHz.
    double mTimeScale;
    double mRate;
    double mSpreadFactor;
    double mTapSpacing;
    float mLevel;
};

void ChorusFlangerModule::Init(const std::int16_t* inWords, int inWordCount, ModuleParameters* ioRecord,
                               EngineContext*)
{
    auto word = [inWords, inWordCount](int inParameter) {
        return inParameter < inWordCount ? inWords[2 + inParameter] : std::int16_t{0};
    };
    constexpr int kParameters[] = {kSync,     kTapCount, kDelay, kRate, kAmount,     kStoredNumber,
                                   kFeedback, kSpread,   kStoredSwitch, kMix, kOutputGain, kBypass};
    for (const int parameter : kParameters)
    {
        float display = 0.0f;
        int kind = 0;
        Decode(word(parameter), parameter, *ioRecord, display, kind);
    }
}

void ChorusFlangerModule::SetParameter(std::int16_t inValue, int inIndex, float* outDisplayValue,
                                       int* outDisplayKind, ModuleParameters* ioRecord, EngineContext*)
{
    float display = 0.0f;
    int kind = 0;
    if (!Decode(inValue, inIndex, *ioRecord, display, kind))
        return;
    *outDisplayValue = display;
    *outDisplayKind = kind;
}

void ChorusFlangerModule::Construct(KernelModule* ioModule)
{
    auto* chorus = static_cast<ChorusFlangerModule*>(ioModule);
    const ModuleParameters& record = *chorus->mParameters;
    chorus->mLineLength = LineLengthAt(EffectCurves::TimeScale(chorus->mContext->mSampleRate));
    chorus->StartLines();
    for (double& phase : chorus->mLfoPhase)
        phase = 0.0;
    chorus->mDelay = ClampDelay(record.Float(kDelay), kLongestDelay);
    chorus->mRate = record.Float(kRate);
    chorus->mAmount = record.Float(kAmount);
    chorus->mFeedback = record.Float(kFeedback);
    if (chorus->mMarker != kSetUpMarker)
    {
        chorus->mSpread = 0.0f;
        chorus->mWet = 0.0f;
        chorus->mMarker = kSetUpMarker;
    }
}

void ChorusFlangerModule::Process(KernelModule* ioModule, const ModuleConnection* inConnections,
                                  ModuleOutput* const* inInputs, const InputCount* inInputCounts)
{
    auto* chorus = static_cast<ChorusFlangerModule*>(ioModule);
    float* out[2] = {chorus->mOutputs[0].GetSamples(), chorus->mOutputs[1].GetSamples()};
    if (inInputCounts == nullptr || inConnections == nullptr || inInputs == nullptr || inInputCounts[0] == 0 ||
        out[0] == nullptr)
        return;
    const bool stereo = inInputCounts[1] != 0;
    const ModuleInputs::AudioInput left = ModuleInputs::GetAudioInput(inConnections, inInputs, inInputCounts, 0);
    const ModuleInputs::AudioInput right = ModuleInputs::GetAudioInput(inConnections, inInputs, inInputCounts, 1);
    const float* in[2] = {left.mSamples, right.mSamples};
    if (in[0] == nullptr || (stereo && (in[1] == nullptr || out[1] == nullptr)))
        return;

    float controls[4];
    ModuleInputs::SumModuleInputsFrom(inConnections, inInputs, inInputCounts, 2, 4, controls);
    chorus->FollowRate();
    chorus->UpdateGlides(controls);

    const ModuleParameters& record = *chorus->mParameters;
    BlockSettings settings{};
    settings.mInputGain[0] = left.mGain;
    settings.mInputGain[1] = right.mGain;
    settings.mTimeScale = EffectCurves::TimeScale(chorus->mContext->mSampleRate);
    settings.mRate = record.Int(kSync) != 0
                         ? EffectCurves::SyncedRate(record.Int(kDivision), chorus->mContext->mTempo)
                         : chorus->mRate;
    settings.mSpreadFactor = std::pow(kSpreadBase, 10.0 * static_cast<double>(chorus->mSpread));
    settings.mTapSpacing = kTapSpacing * settings.mSpreadFactor * settings.mTimeScale;
    settings.mLevel = record.Int(kBypass) != 0 ? 1.0f : record.Float(kOutputGain);
    if (stereo && left.IsSilent() && right.IsSilent() && chorus->IsAtRest())
        chorus->AdvanceAtRest(settings, out);
    else if (stereo)
        chorus->RenderStereo(settings, in, out);
    else
        chorus->RenderMono(settings, in[0], out[0]);
}

void ChorusFlangerModule::FollowRate()
{
    const int length = LineLengthAt(EffectCurves::TimeScale(mContext->mSampleRate));
    if (length == mLineLength)
        return;
    mLineLength = length;
    StartLines();
}

void ChorusFlangerModule::StartLines()
{
    for (int line = 0; line < kLineCount; ++line)
    {
        mWriteIndex[line] = 0;
        mWritten[line] = 0;
        mAllpassState[line] = 0.0;
        mDampingInput[line] = 0.0;
        mDampingOutput[line] = 0.0;
        mZeroRun[line] = 0;
    }
}

void ChorusFlangerModule::UpdateGlides(const float* inControls)
{
    const ModuleParameters& record = *mParameters;
    const float wetTarget = record.Int(kBypass) != 0 ? 0.0f : record.Float(kMix);
    mWet -= (mWet - wetTarget) * 0.01f;
    mDelay = ClampDelay(mDelay - (mDelay - (1.0f + inControls[0]) * record.Float(kDelay)) * 0.01f, kLongestDelay);
    mRate -= (mRate - (1.0f + inControls[1]) * record.Float(kRate)) * 0.005f;
    mAmount -= (mAmount - (1.0f + inControls[2]) * record.Float(kAmount)) * 0.001f;
    mFeedback -= (mFeedback - (1.0f + inControls[3]) * record.Float(kFeedback)) * 0.01f;
    // Both signs are bounded: a strongly negative modulation would otherwise
    // let the squared feedback run away.
    if (!(mFeedback <= kLargestFeedback))
        mFeedback = kLargestFeedback;
    if (mFeedback < -kLargestFeedback)
        mFeedback = -kLargestFeedback;
    mSpread -= (mSpread - record.Float(kSpread)) * 0.01f;
    if (!(mSpread > kSmallestSpread))
        mSpread = 0.0f;
}

double ChorusFlangerModule::ReadLine(int inLine, int inPosition) const
{
    const int age = (mWriteIndex[inLine] - 1 - inPosition) & (mLineLength - 1);
    return age < mWritten[inLine] ? mLines[inLine][inPosition] : 0.0;
}

double ChorusFlangerModule::ReadAllpass(int inLine, float inDelay)
{
    const float delay = ClampDelay(inDelay, static_cast<float>(mLineLength - 1));
    const int whole = static_cast<int>(delay);
    const double fraction = static_cast<double>(delay) - whole;
    int position = mWriteIndex[inLine] - whole;
    if (position < 0)
        position += mLineLength;
    const int before = position == 0 ? mLineLength - 1 : position - 1;
    double& state = mAllpassState[inLine];
    state = (1.0 - fraction) * (ReadLine(inLine, position) - state) + ReadLine(inLine, before);
    return state;
}

double ChorusFlangerModule::ReadFeedback(int inLine, double inTimeScale) const
{
    const float delay = ClampDelay(static_cast<float>(mDelay * inTimeScale), static_cast<float>(mLineLength - 1));
    int position = static_cast<int>(static_cast<float>(mWriteIndex[inLine]) - delay);
    if (position < 0)
        position += mLineLength;
    return ReadLine(inLine, position);
}

void ChorusFlangerModule::WriteLine(int inLine, double inValue)
{
    std::int32_t& index = mWriteIndex[inLine];
    mLines[inLine][index] = inValue;
    index = (index + 1) & (mLineLength - 1);
    if (mWritten[inLine] < mLineLength)
        ++mWritten[inLine];
}

void ChorusFlangerModule::RenderMono(const BlockSettings& inSettings, const float* inSamples, float* outSamples)
{
    const double b = inSettings.mSpreadFactor;
    const double spacing = inSettings.mTapSpacing;
    const double depth = static_cast<double>(mAmount) * kDepthSamples * inSettings.mTimeScale;
    const double base = kTapBase * inSettings.mTimeScale;
    const double step1 = kTwoPi * inSettings.mRate * mContext->mInverseSampleRate;
    const double step2 = step1 * b;
    mLfoPhase[0] = WrapPhase(mLfoPhase[0]);
    mLfoPhase[1] = WrapPhase(mLfoPhase[1]);
    SineRecurrence lfo1(mLfoPhase[0], step1);
    SineRecurrence lfo2(mLfoPhase[1], step2);
    const int taps = ClampTaps(mParameters->Int(kTapCount));
    const double wet = mWet;
    const float feedback = mFeedback;

    for (int n = 0; n < kBlockSize; ++n)
    {
        const float x = inSettings.mInputGain[0] * inSamples[n];
        const double s1 = lfo1.Next();
        const double s2 = lfo2.Next();
        const double sweep1 = (0.25 * s1 + 0.5) * depth;
        const double sweep2 = (0.25 * s2 + 0.5) * depth * b;
        const double offsets[4] = {base + sweep1, base + spacing + sweep2, base + 2.0 * spacing + sweep1,
                                   base + 3.0 * spacing + sweep2};
        double sum = 0.0;
        for (int line = 0; line < 4; ++line)
        {
            const double tap = ReadAllpass(line, static_cast<float>(offsets[line]));
            // Without damping the fed-back sample is scaled twice.
            const float fedBack = EffectCurves::FlushTiny(static_cast<float>(ReadFeedback(line, inSettings.mTimeScale)) * feedback) * feedback;
            WriteLine(line, static_cast<double>(x - fedBack));
            if (line <= taps)
                sum += tap;
        }
        outSamples[n] = static_cast<float>(((1.0 - wet) * x + wet * sum) * inSettings.mLevel);
    }
    mLfoPhase[0] += step1 * kBlockSize;
    mLfoPhase[1] += step2 * kBlockSize;
    // Counted only where the stereo chorus writes its lines.
    std::fill(std::begin(mZeroRun), std::end(mZeroRun), 0);
}

void ChorusFlangerModule::RenderStereo(const BlockSettings& inSettings, const float* const* inSamples,
                                       float* const* outSamples)
{
    const double b = inSettings.mSpreadFactor;
    const double spacing = inSettings.mTapSpacing;
    const double depth = static_cast<double>(mAmount) * kDepthSamples * inSettings.mTimeScale;
    const double base = kTapBase * inSettings.mTimeScale;
    const double spreadDepth = depth * b;
    double steps[kLfoCount];
    StereoSteps(inSettings, steps);
    SineRecurrence lfos[kLfoCount] = {{0.0, 0.0}, {0.0, 0.0}, {0.0, 0.0}, {0.0, 0.0}};
    for (int lfo = 0; lfo < kLfoCount; ++lfo)
    {
        mLfoPhase[lfo] = WrapPhase(mLfoPhase[lfo]);
        lfos[lfo] = SineRecurrence(mLfoPhase[lfo], steps[lfo]);
    }
    bool silentLines[kLineCount];
    std::fill(std::begin(silentLines), std::end(silentLines), true);
    const double wet = mWet;
    const double feedback = mFeedback;

    for (int n = 0; n < kBlockSize; ++n)
    {
        double s[kLfoCount];
        for (int lfo = 0; lfo < kLfoCount; ++lfo)
            s[lfo] = lfos[lfo].Next();
        const double x[2] = {inSettings.mInputGain[0] * inSamples[0][n], inSettings.mInputGain[1] * inSamples[1][n]};
        double sums[2] = {0.0, 0.0};
        for (int line = 0; line < kLineCount; ++line)
        {
            const int tap = line & 3;
            const int side = line >> 2;
            const double lineDepth = tap == 0 && side == 0 ? depth : spreadDepth;
            // The right side sweeps against the left.
            const double sweep = side == 0 ? (0.25 * s[tap] + 0.5) : (0.5 - 0.25 * s[tap]);
            const double offset = base + tap * spacing + sweep * lineDepth;
            double tapValue = EffectCurves::FlushTiny(ReadAllpass(line, static_cast<float>(offset)));
            if (tapValue == 0.0)
                mAllpassState[line] = 0.0;
            sums[side] += tapValue;

            const double delayed = EffectCurves::FlushTiny(ReadFeedback(line, inSettings.mTimeScale));
            const double damped =
                EffectCurves::FlushTiny(0.5 * (delayed + mDampingInput[line]) - 0.7 * mDampingOutput[line]);
            mDampingInput[line] = delayed;
            mDampingOutput[line] = damped;
            const double fedBack = EffectCurves::FlushTiny(feedback * damped * 1.6);
            const double written = x[side] - feedback * fedBack;
            WriteLine(line, written);
            silentLines[line] &= written == 0.0;
        }
        for (int side = 0; side < 2; ++side)
        {
            const double mixed = EffectCurves::FlushTiny(0.5 * sums[side]);
            outSamples[side][n] = static_cast<float>(((1.0 - wet) * x[side] + wet * mixed) * inSettings.mLevel);
        }
    }
    for (int lfo = 0; lfo < kLfoCount; ++lfo)
        mLfoPhase[lfo] += steps[lfo] * kBlockSize;
    for (int line = 0; line < kLineCount; ++line)
        mZeroRun[line] = silentLines[line] ? std::min(mZeroRun[line] + kBlockSize, mLineLength) : 0;
}

void ChorusFlangerModule::StereoSteps(const BlockSettings& inSettings, double* outSteps) const
{
    double rate = inSettings.mRate;
    for (int lfo = 0; lfo < kLfoCount; ++lfo)
    {
        outSteps[lfo] = kTwoPi * rate * mContext->mInverseSampleRate;
        rate *= inSettings.mSpreadFactor;
    }
}

bool ChorusFlangerModule::IsAtRest() const
{
    for (int line = 0; line < kLineCount; ++line)
    {
        if (mZeroRun[line] < mWritten[line] || mAllpassState[line] != 0.0 || mDampingInput[line] != 0.0 ||
            mDampingOutput[line] != 0.0)
            return false;
    }
    return true;
}

// What a block of silence does to a stereo chorus at rest: zeros out, zeros
// written over zeros (and over memory not yet written, which an earlier
// module left behind, as processing would), and the sweeps moved on.
void ChorusFlangerModule::AdvanceAtRest(const BlockSettings& inSettings, float* const* outSamples)
{
    double steps[kLfoCount];
    StereoSteps(inSettings, steps);
    for (int lfo = 0; lfo < kLfoCount; ++lfo)
        mLfoPhase[lfo] = WrapPhase(mLfoPhase[lfo]) + steps[lfo] * kBlockSize;
    for (int line = 0; line < kLineCount; ++line)
    {
        for (int n = 0; n < kBlockSize; ++n)
        {
            if (mWritten[line] < mLineLength)
                WriteLine(line, 0.0);
            else
                mWriteIndex[line] = (mWriteIndex[line] + 1) & (mLineLength - 1);
        }
        mZeroRun[line] = std::min(mZeroRun[line] + kBlockSize, mLineLength);
    }
    for (int side = 0; side < 2; ++side)
        std::fill_n(outSamples[side], kBlockSize, 0.0f);
}

ModuleOutput* ChorusFlangerModule::Outputs(KernelModule* ioModule)
{
    return static_cast<ChorusFlangerModule*>(ioModule)->mOutputs;
}
} // namespace tarsine
