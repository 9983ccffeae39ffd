#include "processor/modules/OscillatorModule.h"

#include "basictools/platform/HighResolutionCounter.h"
#include "processor/kernel/EngineContext.h"
#include "processor/modules/BandLimitedStepTable.h"
#include "processor/modules/BlockSamples.h"
#include "processor/modules/DisplayKind.h"
#include "processor/modules/EffectCurves.h"
#include "processor/modules/ModuleConnection.h"
#include "processor/modules/ModuleInputs.h"
#include "processor/modules/ModuleParameters.h"
#include "processor/modules/ModuleSlotClasses.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

namespace tarsine
{
static_assert(sizeof(OscillatorModule) <= sizeof(OscillatorSlot), "the oscillator must fit its pool slot");
static_assert(OscillatorModule::kRecordValueCount <= ModuleParameters::kValueCount);

namespace
{
constexpr int kBlockSize = OscillatorKernels::kBlockSize;
constexpr int kRingMask = OscillatorKernelState::kRingSize - 1;
constexpr std::int32_t kConstructed = 923824;
constexpr std::int32_t kPulseTableModel = 8;
constexpr std::int32_t kSilentModel = 9;
// About 2^(-9/12) once doubled: key 60 sounds at K * 440 Hz.
constexpr float kLevelConstant = 0.2973f;

// log(voice + 1) for every voice number the type word can hold, worked out
// once when the library loads rather than in every block.
const std::array<float, 64> kVoiceLogs = [] {
    std::array<float, 64> logs{};
    for (std::size_t voice = 0; voice < logs.size(); ++voice)
        logs[voice] = std::log(static_cast<float>(voice + 1));
    return logs;
}();
constexpr float kLowFrequencyHertz = 26.0f;
constexpr float kAudioPitchScale = 1.7f;
constexpr float kLinearFmHertz = 10.0f;
constexpr float kWidthGlide = 0.05f;
// A wrap's step is added to the 31 samples already written, so the saw jumps
// this many samples early (half a sample more for the phase being stepped
// before it is written); the plain saw is offset against the DC error that
// causes, which grows with the frequency.
const float kSawLeadSamples =
    static_cast<float>(BandLimitedStepTable::kTaps) - 0.5f - BandLimitedStepTable::kStepPosition;
constexpr float kTriangleGain = 0.00230769231f;
// The triangle integrates its square sample by sample, so its level grows with
// the rate; its gain holds the level it has at 48 kHz at every rate.
constexpr float kTriangleRate = 48000.0f;

constexpr float kPulseWidthTable[] = {0.504086f, 0.5164f, 0.61195f, 0.7194f, 0.82095f, 0.922459f, 0.97012f};
constexpr float kIntervalTable[] = {-12.0f, 0.0f, 12.0f, 24.0f};
constexpr float kModulationDepthTable[] = {0.0f, 0.0119f, 0.1107f, 0.2164f, 0.3232f, 0.431f, 0.4671f};

enum Parameter
{
    kModelParameter = 3,
    kRangeParameter = 7,
    kPulseWidthParameter = 8,
    kFineTuneParameter = 9,
    kIntervalParameter = 10,
    kSyncParameter = 11,
    kFirstCodeParameter = 12,
    kLastCodeParameter = 15,
    kParameter16 = 16,
    kLowFrequencyParameter = 17,
    kParameter18 = 18
};

enum Input
{
    kPitchInput = 0,
    kPulseWidthInput = 2,
    kSyncInput = 3,
    kPassThroughInput = 4,
    kLinearFmInput = 5
};

enum Wave
{
    kNoWaveChosen = -1,
    kSawWave,
    kPulseWave,
    kSineWave,
    kTriangleWave,
    kPassThroughWave
};

std::int32_t RawParameter(const std::int16_t* inWords, int inWordCount, int inParameter)
{
    return inParameter < inWordCount ? inWords[2 + inParameter] : 0;
}

float FractionParameter(const std::int16_t* inWords, int inWordCount, int inParameter)
{
    return PatchWordToFloat(static_cast<std::int16_t>(RawParameter(inWords, inWordCount, inParameter)));
}

float FineTune(float inFraction)
{
    return (2.0f * inFraction - 1.0f) * 0.05f + 1.0f;
}

float ClampFrequency(float inFrequency, float inHighest)
{
    if (inFrequency >= inHighest)
        return inHighest;
    // Also catches a frequency that is not a number.
    if (!(inFrequency > OscillatorModule::kLowestFrequency))
        return OscillatorModule::kLowestFrequency;
    return inFrequency;
}

// The 32 samples of a connection's source, or null when it carries none.
const float* SourceSamples(const ModuleOutput* inSource)
{
    return inSource != nullptr && inSource->IsBufferOutput() ? inSource->GetSamples() : nullptr;
}

float Amount(const ModuleConnection& inConnection)
{
    return static_cast<float>(inConnection.mAmount) * (1.0f / 16384.0f);
}
} // namespace

struct OscillatorModule::Block
{
    float mSampleRate = 44100.0f;
    float mPitch = 0.0f;
    float mWidthModulation = 0.0f;
    bool mHasWidthModulation = false;
    float mWidthModulationAmount = 0.0f;
    bool mAudioRate = false;
    // Null unless sync is on and a sync source delivers samples.
    const float* mSync = nullptr;
    float mFrequency = 0.0f;
    float mAudioPitch[kBlockSize];
    float mPassThrough[kBlockSize];
    float mLinearFm[kBlockSize];
    float mFrequencies[kBlockSize];

    // Cleared with vector stores: the compiler's own clearing of the whole
    // block starts slower than these few stores take.
    Block()
    {
        BlockSamples::Clear(mAudioPitch);
        BlockSamples::Clear(mPassThrough);
        BlockSamples::Clear(mLinearFm);
        BlockSamples::Clear(mFrequencies);
    }
};

void OscillatorModule::Init(const std::int16_t* inWords, int inWordCount, ModuleParameters* ioRecord,
                            EngineContext*)
{
    ModuleParameters& record = *ioRecord;
    SetModel(record, RawParameter(inWords, inWordCount, kModelParameter));
    record.Float(kRangeValue) = 12.0f * static_cast<float>(RawParameter(inWords, inWordCount, kRangeParameter));
    SetPulseWidth(record, FractionParameter(inWords, inWordCount, kPulseWidthParameter));
    record.Float(kFineTuneValue) = FineTune(FractionParameter(inWords, inWordCount, kFineTuneParameter));
    SetInterval(record, FractionParameter(inWords, inWordCount, kIntervalParameter));
    record.Int(kSyncValue) = RawParameter(inWords, inWordCount, kSyncParameter);
    for (int parameter = kFirstCodeParameter; parameter <= kLastCodeParameter; ++parameter)
        record.Int(kFirstCodeValue + parameter - kFirstCodeParameter) = RawParameter(inWords, inWordCount, parameter);
    record.Int(kParameter16Value) = RawParameter(inWords, inWordCount, kParameter16);
    record.Int(kLowFrequencyValue) = RawParameter(inWords, inWordCount, kLowFrequencyParameter);
    record.Float(kParameter18Value) = FractionParameter(inWords, inWordCount, kParameter18);
    UpdateFrequencyFactor(record);
}

void OscillatorModule::SetParameter(std::int16_t inValue, int inIndex, float* outDisplayValue, int* outDisplayKind,
                                    ModuleParameters* ioRecord, EngineContext*)
{
    ModuleParameters& record = *ioRecord;
    const float fraction = PatchWordToFloat(inValue);
    float display = static_cast<float>(inValue);
    int kind = kDisplayNoText;
    switch (inIndex)
    {
        case kModelParameter:
            SetModel(record, inValue);
            SetInterval(record, record.Float(kIntervalFractionValue));
            kind = kDisplayNumber;
            break;
        case kRangeParameter:
            record.Float(kRangeValue) = 12.0f * static_cast<float>(inValue);
            UpdateFrequencyFactor(record);
            display = record.Float(kRangeValue);
            break;
        case kPulseWidthParameter:
            SetPulseWidth(record, fraction);
            display = record.Float(kPulseWidthValue);
            kind = kDisplayPlainNumber;
            break;
        case kFineTuneParameter:
            record.Float(kFineTuneValue) = FineTune(fraction);
            UpdateFrequencyFactor(record);
            display = record.Float(kFineTuneValue);
            kind = kDisplayPlainNumber;
            break;
        case kIntervalParameter:
            SetInterval(record, fraction);
            UpdateFrequencyFactor(record);
            display = std::trunc(std::log(record.Float(kIntervalValue)) * 17.316f);
            kind = kDisplaySemitones;
            break;
        case kSyncParameter: record.Int(kSyncValue) = inValue; break;
        case kParameter16:
            record.Int(kParameter16Value) = inValue;
            kind = kDisplayOnOff;
            break;
        case kLowFrequencyParameter: record.Int(kLowFrequencyValue) = inValue; break;
        case kParameter18:
            record.Float(kParameter18Value) = fraction;
            display = fraction;
            kind = kDisplayPlainNumber;
            break;
        default:
            if (inIndex < kFirstCodeParameter || inIndex > kLastCodeParameter)
                return;
            record.Int(kFirstCodeValue + inIndex - kFirstCodeParameter) = inValue;
            break;
    }
    *outDisplayValue = display;
    *outDisplayKind = kind;
}

void OscillatorModule::Construct(KernelModule* ioModule)
{
    auto* oscillator = static_cast<OscillatorModule*>(ioModule);
    OscillatorKernelState& kernel = oscillator->mKernel;
    std::fill(std::begin(kernel.mSawRing), std::end(kernel.mSawRing), 0.0f);
    std::fill(std::begin(kernel.mPulseRing), std::end(kernel.mPulseRing), 0.0f);
    std::fill(std::begin(kernel.mSecondPulseRing), std::end(kernel.mSecondPulseRing), 0.0f);
    kernel.mRestart = 1;
    if (oscillator->mConstructionMarker != kConstructed)
    {
        oscillator->mConstructionMarker = kConstructed;
        oscillator->mSmoothedWidth = 0.5f;
        oscillator->mWidthTarget = 0.5f;
        oscillator->mPreviousFrequency = 20.0f;
        oscillator->mPulseCounter = 0.0f;
        oscillator->mSecondPulseCounter = 0.0f;
        kernel.mSawWrite = 0;
        kernel.mPulseWrite = 0;
        kernel.mSecondPulseWrite = 0;
        kernel.mPulseLevel = -0.5f;
        kernel.mDpwPhase2 = 0.0f;
        kernel.mDpwParabola2 = 0.0f;
        kernel.mWidthPrevious = 0.5f;
        kernel.mWidthNow = 0.5f;
        kernel.mSyncPhase = 0.0f;
        kernel.mSinePhase = 0.0f;
        kernel.mTintRamp = 0.0f;
        kernel.mSineY1 = 0.0f;
        kernel.mSineY2 = 0.0f;
        kernel.mSineCoefficient = 0.0f;
        kernel.mSyncSum = 0.0f;
        std::fill(std::begin(kernel.mOversampled), std::end(kernel.mOversampled), 0.0f);
        kernel.mOversampledWrite = 0;
        kernel.mOversampledRead = 0;
        std::fill(std::begin(kernel.mAllpass), std::end(kernel.mAllpass), 0.0f);
        std::fill(std::begin(kernel.mAllpassInput), std::end(kernel.mAllpassInput), 0.0f);
        kernel.mDcState = 0.0f;
        // Voices started in the same block begin at different phases.
        const std::int64_t blockStart = oscillator->mContext->mBlockStartTime;
        const auto sinceBlock = [blockStart] {
            return static_cast<float>((Brevoni::Platform::HighResolutionCounter::Now() - blockStart) & 0xFF) * 0.0038f;
        };
        kernel.mSawPhase = sinceBlock();
        kernel.mDpwPhase1 = sinceBlock();
        // The differentiator's previous parabola must belong to the phase it
        // starts from: against any other value the first audio-rate sample
        // jumps by up to the wave's scale, tens at low pitches.
        const float bipolar = 2.0f * kernel.mDpwPhase1 - 1.0f;
        kernel.mDpwParabola1 = bipolar * bipolar;
    }
    kernel.mSecondPulseLevel = -0.5f;
    oscillator->mSecondPulseWidth = 0.5f;
    oscillator->mTriangleSum = 0.0f;
    oscillator->mTriangleLowPass = 0.0f;
    oscillator->mToneLowPass = 0.0f;
    oscillator->mToneHighPass = 0.0f;
    oscillator->mPulseInUse = 0.0f;
    oscillator->mPulseWidthReport = 0;
    kernel.mSineBuffer = oscillator->mSineSamples;
    oscillator->mCoefficientRate = 0.0f;
    oscillator->FollowSampleRate();
}

void OscillatorModule::FollowSampleRate()
{
    const float sampleRate = mContext->mSampleRate;
    if (mCoefficientRate == sampleRate)
        return;
    mCoefficientRate = sampleRate;
    mTriangleCoefficient = static_cast<float>(std::pow(20.0, -320.0 / sampleRate));
    // The synced sine's DC blocker: a one-pole low-pass at 20 Hz taken away.
    mKernel.mDcStateGain = static_cast<float>(std::exp(-2.0 * 3.14159265358979 * 20.0 / sampleRate));
    mKernel.mDcInputGain = 1.0f - mKernel.mDcStateGain;
}

void OscillatorModule::Process(KernelModule* ioModule, const ModuleConnection* inConnections,
                               ModuleOutput* const* inInputs, const InputCount* inInputCounts)
{
    auto* oscillator = static_cast<OscillatorModule*>(ioModule);
    oscillator->FollowSampleRate();
    const ModuleParameters& record = *oscillator->mParameters;
    Block block;
    block.mSampleRate = oscillator->mContext->mSampleRate;
    oscillator->ReadInputs(inConnections, inInputs, inInputCounts, block);
    oscillator->UpdatePulseWidth(block);
    oscillator->ComputeFrequencies(block);

    bool wanted[kPulseWidthReport + 1] = {};
    float* target = nullptr;
    std::int32_t targetCode = kNoWave;
    for (int output = 0; output < kSyncOutput; ++output)
    {
        float* samples = oscillator->mOutputs[output].GetSamples();
        const std::int32_t code = record.Int(kFirstCodeValue + output);
        if (samples == nullptr)
            continue;
        if (target == nullptr)
        {
            target = samples;
            targetCode = code;
        }
        if (code >= 0 && code <= kPulseWidthReport)
            wanted[code] = true;
    }
    if (wanted[kPulseWidthReport])
        oscillator->mPulseWidthReport = static_cast<std::int32_t>(95.0f * oscillator->mWidthTarget);
    oscillator->mPulseInUse = wanted[kPulse] || wanted[kTriangle] ? 1.0f : 0.0f;

    // Only the wave that is heard is rendered: the audio-rate saw and pulse
    // share one phase, which two renders per block would advance twice.
    int wave = kNoWaveChosen;
    if (wanted[kSaw])
        wave = kSawWave;
    else if (wanted[kPulse])
        wave = kPulseWave;
    else if (wanted[kTriangle])
        wave = kTriangleWave;
    else if (targetCode == kPassThrough)
        wave = kPassThroughWave;
    else if (wanted[kSine])
        wave = kSineWave;
    oscillator->RenderWave(wave, block);

    OscillatorKernelState& kernel = oscillator->mKernel;
    if (float* sync = oscillator->mOutputs[kSyncOutput].GetSamples(); sync != nullptr)
    {
        if (block.mAudioRate)
            OscillatorKernels::RenderSyncOutAudioRate(kernel, block.mFrequencies, sync, block.mSampleRate);
        else
            OscillatorKernels::RenderSyncOutConstant(kernel, block.mFrequency, sync, block.mSampleRate);
    }
    if (target != nullptr && wave != kNoWaveChosen)
        oscillator->WriteWave(wave, target, block);
    if (block.mAudioRate)
    {
        if (float* first = oscillator->mOutputs[0].GetSamples(); first != nullptr)
            oscillator->ApplyToneFilter(first);
    }
    oscillator->mPreviousFrequency = block.mFrequency;
    kernel.mRestart = 0;
}

ModuleOutput* OscillatorModule::Outputs(KernelModule* ioModule)
{
    return static_cast<OscillatorModule*>(ioModule)->mOutputs;
}

void OscillatorModule::SetModel(ModuleParameters& ioRecord, std::int32_t inModel)
{
    ioRecord.Int(kModelValue) = inModel;
    ioRecord.Float(kLevelConstantValue) = inModel >= 0 && inModel < kSilentModel ? kLevelConstant : 0.0f;
}

void OscillatorModule::SetPulseWidth(ModuleParameters& ioRecord, float inFraction)
{
    ioRecord.Float(kPulseWidthValue) =
        ioRecord.Int(kModelValue) == kPulseTableModel
            ? EffectCurves::LookupCurve(kPulseWidthTable, static_cast<int>(std::size(kPulseWidthTable)), inFraction)
            : inFraction;
}

void OscillatorModule::SetInterval(ModuleParameters& ioRecord, float inFraction)
{
    float semitones = EffectCurves::LookupCurve(kIntervalTable, static_cast<int>(std::size(kIntervalTable)), inFraction);
    if (ioRecord.Int(kModelValue) != 0)
        semitones = std::trunc(semitones);
    ioRecord.Float(kIntervalFractionValue) = inFraction;
    ioRecord.Float(kIntervalValue) = EffectCurves::SemitoneRatio(semitones);
}

void OscillatorModule::UpdateFrequencyFactor(ModuleParameters& ioRecord)
{
    ioRecord.Float(kFrequencyFactorValue) = EffectCurves::SemitoneRatio(ioRecord.Float(kRangeValue)) *
                                            (2.0f * ioRecord.Float(kLevelConstantValue)) *
                                            ioRecord.Float(kFineTuneValue) * ioRecord.Float(kIntervalValue);
}

void OscillatorModule::ReadInputs(const ModuleConnection* inConnections, ModuleOutput* const* inInputs,
                                  const InputCount* inInputCounts, Block& outBlock) const
{
    float sums[kSyncInput];
    const int summed = ModuleInputs::SumModuleInputs(inConnections, inInputs, inInputCounts, kSyncInput, sums);
    outBlock.mPitch = sums[kPitchInput];
    outBlock.mWidthModulation = sums[kPulseWidthInput];
    // An oscillator without connections reads nothing more.
    if (inInputCounts == nullptr || inConnections == nullptr || inInputs == nullptr)
        return;

    for (int index = 0; index < inInputCounts[kPitchInput]; ++index)
    {
        const ModuleOutput* source = inInputs[index];
        if (source == nullptr || !source->IsBufferOutput())
            continue;
        outBlock.mAudioRate = true;
        const float* samples = source->GetSamples();
        if (samples == nullptr)
            continue;
        const ModuleConnection& connection = inConnections[index];
        const float gain = Amount(connection) * ModuleInputs::GetScale(connection.mShape) * kAudioPitchScale;
        for (int sample = 0; sample < kBlockSize; ++sample)
            outBlock.mAudioPitch[sample] = (samples[sample] + 0.5f) * gain;
    }
    if (inInputCounts[kPulseWidthInput] > 0)
    {
        const int first = inInputCounts[kPitchInput] + inInputCounts[1];
        outBlock.mHasWidthModulation = true;
        outBlock.mWidthModulationAmount = Amount(inConnections[first]);
    }

    int first = summed;
    if (inInputCounts[kSyncInput] > 0 && mParameters->Int(kSyncValue) != 0)
        outBlock.mSync = SourceSamples(inInputs[first]);
    first += inInputCounts[kSyncInput];
    const int audioInputs[] = {kPassThroughInput, kLinearFmInput};
    float* audioTargets[] = {outBlock.mPassThrough, outBlock.mLinearFm};
    for (int which = 0; which < 2; ++which)
    {
        const int input = audioInputs[which];
        if (inInputCounts[input] > 0)
        {
            if (const float* samples = SourceSamples(inInputs[first]); samples != nullptr)
            {
                const float amount = Amount(inConnections[first]);
                for (int sample = 0; sample < kBlockSize; ++sample)
                    audioTargets[which][sample] = amount * samples[sample];
            }
        }
        first += inInputCounts[input];
    }
}

void OscillatorModule::UpdatePulseWidth(const Block& inBlock)
{
    float target = mParameters->Float(kPulseWidthValue);
    if (inBlock.mHasWidthModulation)
    {
        const float depth = EffectCurves::LookupCurve(
            kModulationDepthTable, static_cast<int>(std::size(kModulationDepthTable)), inBlock.mWidthModulationAmount);
        target = static_cast<float>(0.506 - static_cast<double>(0.5f * inBlock.mWidthModulation - 0.5f) *
                                                static_cast<double>(depth));
    }
    mWidthTarget = target;
    mSmoothedWidth = mKernel.mRestart != 0 ? target : mSmoothedWidth - (mSmoothedWidth - target) * kWidthGlide;
}

void OscillatorModule::ComputeFrequencies(Block& ioBlock) const
{
    const ModuleParameters& record = *mParameters;
    const float factor = record.Float(kFrequencyFactorValue);
    const float base = mContext->mReferencePitch * factor;
    // Below 44.1 kHz the ceiling of 17900 Hz nears or passes Nyquist: a saw whose
    // phase falls by more than a cycle per sample is raised only once per
    // sample and runs away, and the pulse counters miss their edges.
    const float highest = EffectCurves::BandCeiling(kHighestFrequency, ioBlock.mSampleRate);
    // Neighbouring voices drift apart by a fraction of a hertz.
    const int voice = GetVoiceNumber();
    const float detune = kVoiceLogs[static_cast<std::size_t>(voice)] * ((voice & 1) != 0 ? 1.0f : -1.0f) *
                         (mContext->mVariationAmount + 0.3f) * 0.14f;

    if (record.Int(kLowFrequencyValue) != 0 && record.Int(kModelValue) == kPulseTableModel)
        std::fill(std::begin(ioBlock.mFrequencies), std::end(ioBlock.mFrequencies), kLowFrequencyHertz * factor);
    else if (ioBlock.mAudioRate)
    {
        // The pitch is often the same through the block (an audio-rate input
        // at amount 0 keeps the block at audio rate): then its ratio is looked
        // up once, and equal pitches have equal ratios.
        const float first = ioBlock.mPitch + ioBlock.mAudioPitch[0];
        bool steady = true;
        for (int sample = 1; sample < kBlockSize; ++sample)
            steady = steady & (ioBlock.mPitch + ioBlock.mAudioPitch[sample] == first);
        if (steady)
        {
            const float ratio = EffectCurves::SemitoneRatio(first);
            for (int sample = 0; sample < kBlockSize; ++sample)
                ioBlock.mFrequencies[sample] =
                    ClampFrequency(base * ratio + kLinearFmHertz * ioBlock.mLinearFm[sample] + detune, highest);
        }
        else
        {
            for (int sample = 0; sample < kBlockSize; ++sample)
            {
                const float ratio = EffectCurves::SemitoneRatio(ioBlock.mPitch + ioBlock.mAudioPitch[sample]);
                ioBlock.mFrequencies[sample] =
                    ClampFrequency(base * ratio + kLinearFmHertz * ioBlock.mLinearFm[sample] + detune, highest);
            }
        }
    }
    else
    {
        const float frequency = ClampFrequency(
            base * EffectCurves::SemitoneRatio(ioBlock.mPitch) + kLinearFmHertz * ioBlock.mLinearFm[0] + detune,
            highest);
        std::fill(std::begin(ioBlock.mFrequencies), std::end(ioBlock.mFrequencies), frequency);
    }
    ioBlock.mFrequency = ioBlock.mFrequencies[0];
}

void OscillatorModule::RenderWave(int inWave, const Block& inBlock)
{
    OscillatorKernelState& kernel = mKernel;
    const float frequency = inBlock.mFrequency;
    const float sampleRate = inBlock.mSampleRate;
    const float previous = kernel.mRestart != 0 ? frequency : mPreviousFrequency;
    mPreviousFrequency = previous;
    kernel.mStartFrequency = previous;
    kernel.mIncrement = frequency / sampleRate;
    kernel.mPeriod = sampleRate / frequency;
    kernel.mPeriod64 = std::trunc(64.0f * kernel.mPeriod);
    kernel.mWidthNow = mSmoothedWidth;

    const bool synced = inBlock.mSync != nullptr;
    switch (inWave)
    {
        case kSawWave:
            if (inBlock.mAudioRate && synced)
                OscillatorKernels::RenderSyncSawAudioRate(kernel, inBlock.mFrequencies, inBlock.mSync, sampleRate);
            else if (inBlock.mAudioRate)
                OscillatorKernels::RenderDpwSaw(kernel, inBlock.mFrequencies, sampleRate);
            else if (synced)
                OscillatorKernels::RenderSyncSawConstant(kernel, frequency, inBlock.mSync, sampleRate);
            else
                RenderNaiveSaw(inBlock);
            break;
        case kPulseWave:
            if (synced)
                RenderSyncedCounterPulse(inBlock);
            else if (inBlock.mAudioRate)
                OscillatorKernels::RenderDpwPulse(kernel, inBlock.mFrequencies, sampleRate);
            else
                RenderCounterPulse(inBlock);
            break;
        case kTriangleWave:
            // Under sync the triangle integrates whatever its ring holds.
            if (!synced && inBlock.mAudioRate)
                OscillatorKernels::RenderDpwPulse(kernel, inBlock.mFrequencies, sampleRate);
            else if (!synced)
                RenderCounterSquare(frequency);
            break;
        case kSineWave:
            if (inBlock.mAudioRate)
                OscillatorKernels::RenderSine(kernel, inBlock.mFrequencies, sampleRate);
            else if (synced)
                OscillatorKernels::RenderSyncSine(kernel, frequency, inBlock.mSync, sampleRate);
            else
                OscillatorKernels::RenderTintedSine(kernel, frequency, sampleRate);
            break;
        default: break;
    }
}

void OscillatorModule::RenderNaiveSaw(const Block& inBlock)
{
    OscillatorKernelState& kernel = mKernel;
    const float start = mPreviousFrequency;
    const float slope = (inBlock.mFrequency - start) / static_cast<float>(kBlockSize);
    const float offsetPerHertz = kSawLeadSamples / inBlock.mSampleRate;
    // Phase and write index stay in registers between the wraps: the ring
    // writes would otherwise force them through memory every sample.
    float phase = kernel.mSawPhase;
    int write = kernel.mSawWrite;
    for (int sample = 0; sample < kBlockSize; ++sample)
    {
        const float frequency = start + static_cast<float>(sample) * slope;
        kernel.mIncrement = frequency / inBlock.mSampleRate;
        phase -= kernel.mIncrement;
        kernel.mSawRing[write] = phase - frequency * offsetPerHertz;
        write = (write + 1) & kRingMask;
        if (phase < -0.5f)
        {
            kernel.mPeriod = inBlock.mSampleRate / frequency;
            kernel.mPeriod64 = 64.0f * kernel.mPeriod;
            kernel.mSawPhase = phase;
            kernel.mSawWrite = write;
            OscillatorKernels::AddSawWrapStep(kernel);
            phase = kernel.mSawPhase;
        }
    }
    kernel.mSawPhase = phase;
    kernel.mSawWrite = write;
}

void OscillatorModule::RenderCounterPulse(const Block& inBlock)
{
    OscillatorKernelState& kernel = mKernel;
    const float start = mPreviousFrequency;
    const float slope = (inBlock.mFrequency - start) / static_cast<float>(kBlockSize);
    for (int sample = 0; sample < kBlockSize; ++sample)
    {
        const float period64 = 64.0f * inBlock.mSampleRate / (start + static_cast<float>(sample) * slope);
        const float threshold = kernel.mPulseLevel > 0.0f ? period64 * mSmoothedWidth : period64;
        kernel.mPulseRing[kernel.mPulseWrite] = kernel.mPulseLevel;
        kernel.mPulseWrite = (kernel.mPulseWrite + 1) & kRingMask;
        mPulseCounter += 64.0f;
        if (mPulseCounter < threshold)
            continue;
        const float overshoot = std::fmod(mPulseCounter - threshold, 128.0f);
        const float before = kernel.mPulseLevel;
        kernel.mPulseLevel = -before;
        // After the low part a whole period is taken off.
        mPulseCounter += (before - 0.5f) * period64;
        OscillatorKernels::AddPulseEdgeStep(kernel, overshoot);
    }
}

void OscillatorModule::RenderSyncedCounterPulse(const Block& inBlock)
{
    OscillatorKernelState& kernel = mKernel;
    const float start = mPreviousFrequency;
    const float slope = (inBlock.mFrequency - start) / static_cast<float>(kBlockSize);
    for (int sample = 0; sample < kBlockSize; ++sample)
    {
        const float frequency =
            inBlock.mAudioRate ? inBlock.mFrequencies[sample] : start + static_cast<float>(sample) * slope;
        const float period64 = 64.0f * inBlock.mSampleRate / frequency;
        const bool high = kernel.mPulseLevel > 0.0f;
        float threshold = high ? period64 * mSmoothedWidth : period64;
        if (inBlock.mAudioRate)
            threshold = high ? (1.0f - mSmoothedWidth) * period64 : mSmoothedWidth * period64;
        kernel.mPulseRing[kernel.mPulseWrite] = kernel.mPulseLevel;
        kernel.mPulseWrite = (kernel.mPulseWrite + 1) & kRingMask;
        mPulseCounter += 64.0f;
        if (mPulseCounter >= threshold)
        {
            const float overshoot = std::fmod(mPulseCounter - threshold, 64.0f);
            const float before = kernel.mPulseLevel;
            kernel.mPulseLevel = -before;
            mPulseCounter = inBlock.mAudioRate ? mPulseCounter - threshold : mPulseCounter + (before - 0.5f) * period64;
            OscillatorKernels::AddPulseEdgeStep(kernel, overshoot);
        }
        const float sync = inBlock.mSync[sample];
        if (sync == 0.0f)
            continue;
        if (!inBlock.mAudioRate)
        {
            mPulseCounter = sync;
            if (kernel.mPulseLevel > 0.0f)
            {
                kernel.mPulseLevel = -0.5f;
                OscillatorKernels::AddPulseEdgeStep(kernel, sync);
            }
        }
        else
        {
            mPulseCounter = 0.0f;
            if (kernel.mPulseLevel < 0.0f)
            {
                kernel.mPulseLevel = 0.5f;
                OscillatorKernels::AddPulseEdgeStep(kernel, std::fmod(sync, 64.0f));
            }
        }
    }
}

void OscillatorModule::RenderCounterSquare(float inFrequency)
{
    OscillatorKernelState& kernel = mKernel;
    const float period64 = 64.0f * mContext->mSampleRate / inFrequency;
    for (int sample = 0; sample < kBlockSize; ++sample)
    {
        const float threshold = kernel.mSecondPulseLevel > 0.0f ? period64 * mSecondPulseWidth : period64;
        kernel.mSecondPulseRing[kernel.mSecondPulseWrite] = kernel.mSecondPulseLevel;
        kernel.mSecondPulseWrite = (kernel.mSecondPulseWrite + 1) & kRingMask;
        mSecondPulseCounter += 64.0f;
        if (mSecondPulseCounter < threshold)
            continue;
        const float position = mSecondPulseCounter - threshold;
        const float before = kernel.mSecondPulseLevel;
        kernel.mSecondPulseLevel = -before;
        mSecondPulseCounter += (before - 0.5f) * period64;
        OscillatorKernels::AddSecondPulseEdgeStep(kernel, position);
    }
}

void OscillatorModule::WriteWave(int inWave, float* outSamples, const Block& inBlock)
{
    OscillatorKernelState& kernel = mKernel;
    // Rings are read one block behind their write index: the block written
    // before this one, which no later step can reach any more.
    switch (inWave)
    {
        case kSawWave:
            for (int sample = 0; sample < kBlockSize; ++sample)
                outSamples[sample] = -kernel.mSawRing[(kernel.mSawWrite + sample) & kRingMask];
            break;
        case kPulseWave:
            for (int sample = 0; sample < kBlockSize; ++sample)
                outSamples[sample] = kernel.mPulseRing[(kernel.mPulseWrite + sample) & kRingMask];
            break;
        case kTriangleWave:
        {
            const bool fromPulseRing = inBlock.mAudioRate;
            const float* ring = fromPulseRing ? kernel.mPulseRing : kernel.mSecondPulseRing;
            const int read = fromPulseRing ? kernel.mPulseWrite : kernel.mSecondPulseWrite;
            const float b = mTriangleCoefficient;
            const float gain = kTriangleGain * (kTriangleRate / inBlock.mSampleRate);
            for (int sample = 0; sample < kBlockSize; ++sample)
            {
                const float frequency = inBlock.mFrequencies[sample];
                kernel.mTintRamp -= frequency / inBlock.mSampleRate;
                if (kernel.mTintRamp < -0.5f)
                    kernel.mTintRamp += 1.0f;
                mTriangleSum += ring[(read + sample) & kRingMask] * frequency * gain;
                mTriangleLowPass = (1.0f - b) * mTriangleSum + b * mTriangleLowPass;
                outSamples[sample] = 0.05f * (mTriangleSum - mTriangleLowPass) +
                                     0.03f * OscillatorKernels::Tint(frequency) * kernel.mTintRamp;
            }
            break;
        }
        case kPassThroughWave: std::copy_n(inBlock.mPassThrough, kBlockSize, outSamples); break;
        case kSineWave: std::copy_n(mSineSamples, kBlockSize, outSamples); break;
        default: break;
    }
}

void OscillatorModule::ApplyToneFilter(float* ioSamples)
{
    const float low = mContext->mToneLowPole;
    const float high = mContext->mToneHighPole;
    // The poles' states stay in registers: written through the member, each
    // sample would wait for the previous one's store.
    float lowPass = mToneLowPass;
    float highPass = mToneHighPass;
    for (int sample = 0; sample < kBlockSize; ++sample)
    {
        const float x = ioSamples[sample];
        lowPass = (1.0f - low) * x + low * lowPass;
        highPass = (1.0f - high) * x + high * highPass;
        ioSamples[sample] = -1.088f * lowPass - 1.44f * (x - highPass);
    }
    mToneLowPass = lowPass;
    mToneHighPass = highPass;
}
} // namespace tarsine
