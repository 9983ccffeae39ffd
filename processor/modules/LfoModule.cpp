#include "processor/modules/LfoModule.h"

#include "processor/kernel/EngineContext.h"
#include "processor/modules/DisplayKind.h"
#include "processor/modules/EffectCurves.h"
#include "processor/modules/ModuleConnection.h"
#include "processor/modules/ModuleInputs.h"
#include "processor/modules/ModuleParameters.h"
#include "processor/modules/ModuleSlotClasses.h"
#include "processor/modules/PatchBlockWords.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace tarsine
{
static_assert(sizeof(LfoModule) <= sizeof(VoiceModuleWrapperC), "the LFO must fit its pool slot");
static_assert(LfoModule::kRecordValueCount <= ModuleParameters::kValueCount);

namespace
{
constexpr std::int32_t kTableModel = 8;
constexpr int kRateInput = 2;
constexpr int kSampleInput = 5;
constexpr int kBlockSamples = 32;
constexpr float kLowestRate = 0.001f;
constexpr float kHighestRate = 20.0f;
constexpr double kPhaseUnits = 4294967296.0;

enum Parameter
{
    kModelParameter = 3,
    kRateParameter = 8,
    kParameter9 = 9,
    kParameter10 = 10,
    kSyncParameter = 11,
    kParameter12 = 12,
    kFadeDelayParameter = 13,
    kFadeTimeParameter = 14,
    kFreeRunParameter = 15,
    kFirstWaveformParameter = 16
};

constexpr float kRates[] = {0.01f, 0.03f, 0.1f, 0.4f, 0.7f, 1.0f, 1.8f, 2.9f, 5.0f, 10.0f, 20.0f};
constexpr float kParameter10Points[] = {0.01f, 0.05f, 0.1f, 0.125f, 0.2f, 0.25f, 0.3f, 0.35f, 0.4f, 0.45f, 0.5f};
// The two fade tables trade places between model 8 and the older models.
constexpr float kShortTimes[] = {1.0f,   5.0f,    13.3f,   45.0f,   109.5f,   240.0f, 4195.0f,
                                 904.0f, 15646.0f, 2293.0f, 4901.0f, 10194.0f, 11173.0f};
constexpr float kLongTimes[] = {3.5f,    3.5f,    7.0f,     35.0f,    175.0f,   770.0f,  2110.0f,
                                5950.0f, 15365.0f, 34825.0f, 38500.0f, 38500.0f, 38500.0f};
// The older models read only the first eleven points of each.
constexpr int kOlderModelPoints = 11;

template <std::size_t N>
float Lookup(const float (&inTable)[N], float inFraction, int inCount = static_cast<int>(N))
{
    return EffectCurves::LookupCurve(inTable, inCount, inFraction);
}

// Code 0 falls from 1 to -1: the ramp table read negated.
const float* TableOf(std::int32_t inCode)
{
    switch (inCode)
    {
        case LfoModule::kSquare: return EffectCurves::GetLfoTable(EffectCurves::kLfoSquare);
        case LfoModule::kSine: return EffectCurves::GetLfoTable(EffectCurves::kLfoSine);
        case LfoModule::kTriangle: return EffectCurves::GetLfoTable(EffectCurves::kLfoTriangle);
        default: return EffectCurves::GetLfoTable(EffectCurves::kLfoRamp);
    }
}

std::int32_t CycleLength(float inSampleRate, float inRate)
{
    const double length = std::trunc(static_cast<double>(inSampleRate) / static_cast<double>(inRate));
    return length >= 1.0 && length < 2147483647.0 ? static_cast<std::int32_t>(length) : 1;
}
} // namespace

float LfoModule::RateOf(float inFraction)
{
    return Lookup(kRates, inFraction);
}

float LfoModule::FadeDelayOf(std::int32_t inModel, float inFraction)
{
    return inModel == kTableModel ? Lookup(kShortTimes, inFraction) : Lookup(kLongTimes, inFraction, kOlderModelPoints);
}

float LfoModule::FadeTimeOf(std::int32_t inModel, float inFraction)
{
    return inModel == kTableModel ? Lookup(kLongTimes, inFraction) : Lookup(kShortTimes, inFraction, kOlderModelPoints);
}

void LfoModule::SetRate(ModuleParameters& ioRecord, float inFraction, const EngineContext& inContext)
{
    const float rate = RateOf(inFraction);
    ioRecord.Float(kRateValue) = rate;
    ioRecord.Float(kDivisionValue) = static_cast<float>(EffectCurves::SyncDivision(inFraction));
    SetCycleLength(ioRecord, inContext.mSampleRate);
}

void LfoModule::SetCycleLength(ModuleParameters& ioRecord, float inSampleRate)
{
    ioRecord.Int(kCycleLengthValue) = CycleLength(inSampleRate, ioRecord.Float(kRateValue));
    ioRecord.Float(kCycleRateValue) = inSampleRate;
}

void LfoModule::Init(const std::int16_t* inWords, int inWordCount, ModuleParameters* ioRecord,
                     EngineContext* inContext)
{
    const PatchBlockWords words(inWords, inWordCount);
    ModuleParameters& record = *ioRecord;
    const std::int32_t model = words.Raw(kModelParameter);
    record.Int(kModelValue) = model;
    SetRate(record, words.Fraction(kRateParameter), *inContext);
    record.Int(kParameter9Value) = words.Raw(kParameter9);
    record.Float(kParameter10Value) = Lookup(kParameter10Points, words.Fraction(kParameter10));
    record.Float(kSyncValue) = static_cast<float>(words.Raw(kSyncParameter));
    record.Float(kParameter12Value) = words.Fraction(kParameter12);
    record.Float(kFadeDelayValue) = FadeDelayOf(model, words.Fraction(kFadeDelayParameter));
    record.Float(kFadeTimeValue) = FadeTimeOf(model, words.Fraction(kFadeTimeParameter));
    record.Float(kFreeRunValue) = static_cast<float>(words.Raw(kFreeRunParameter));
    for (int output = 0; output < kOutputCount; ++output)
        record.Int(kFirstWaveformValue + output) = words.Raw(kFirstWaveformParameter + output);
}

void LfoModule::SetParameter(std::int16_t inValue, int inIndex, float* outDisplayValue, int* outDisplayKind,
                             ModuleParameters* ioRecord, EngineContext* inContext)
{
    ModuleParameters& record = *ioRecord;
    const float fraction = PatchWordToFloat(inValue);
    const float raw = static_cast<float>(inValue);
    switch (inIndex)
    {
        case kModelParameter:
            record.Int(kModelValue) = inValue;
            *outDisplayValue = raw;
            *outDisplayKind = kDisplayNumber;
            return;
        case kRateParameter:
        {
            SetRate(record, fraction, *inContext);
            const bool synced = record.Float(kSyncValue) != 0.0f;
            *outDisplayValue = synced ? record.Float(kDivisionValue) : record.Float(kRateValue);
            *outDisplayKind = synced ? kDisplayTempoDivision : kDisplayHertz;
            return;
        }
        case kParameter10:
            record.Float(kParameter10Value) = fraction;
            *outDisplayValue = fraction;
            *outDisplayKind = kDisplayPlainNumber;
            return;
        case kSyncParameter:
            record.Float(kSyncValue) = raw;
            *outDisplayValue = raw;
            *outDisplayKind = kDisplayNoText;
            return;
        case kFadeDelayParameter:
            record.Float(kFadeDelayValue) = FadeDelayOf(record.Int(kModelValue), fraction);
            *outDisplayValue = record.Float(kFadeDelayValue);
            *outDisplayKind = kDisplayMilliseconds;
            return;
        case kFadeTimeParameter:
            record.Float(kFadeTimeValue) = FadeTimeOf(record.Int(kModelValue), fraction);
            *outDisplayValue = record.Float(kFadeTimeValue);
            *outDisplayKind = kDisplayMilliseconds;
            return;
        case kFirstWaveformParameter:
        case kFirstWaveformParameter + 1:
        case kFirstWaveformParameter + 2:
            record.Int(kFirstWaveformValue + inIndex - kFirstWaveformParameter) = inValue;
            *outDisplayValue = raw;
            *outDisplayKind = kDisplayNoText;
            return;
        default: return;
    }
}

void LfoModule::Construct(KernelModule* ioModule)
{
    auto* lfo = static_cast<LfoModule*>(ioModule);
    lfo->mPhase = 0;
    lfo->mRate = 0.0f;
    lfo->mSampleCounter = 0;
    lfo->mHeldSample = 0.0f;
    lfo->mReportCounter = 0;
    lfo->mFadeTimer = 0.0f;
    lfo->mFadeStep = 0.0f;
    lfo->mFadeLevel = 0.0f;
    lfo->mFadeStarted = 0;
}

float LfoModule::BlockRate(float inModulation) const
{
    const ModuleParameters& record = *mParameters;
    const float base = record.Float(kSyncValue) != 0.0f
                           ? EffectCurves::SyncedRate(static_cast<int>(record.Float(kDivisionValue)), mContext->mTempo)
                           : record.Float(kRateValue);
    // 256 to the power 0 is exactly 1: without modulation the power is skipped.
    const float rate =
        inModulation != 0.0f ? static_cast<float>(std::pow(256.0, static_cast<double>(inModulation))) * base : base;
    if (!(static_cast<double>(rate) >= 0.0001))
        return kLowestRate;
    return rate > kHighestRate ? kHighestRate : rate;
}

float LfoModule::SampleSource(const ModuleOutput* const* inInputs, const InputCount* inInputCounts)
{
    if (inInputCounts[kSampleInput] == 0)
        return 0.0f;
    const ModuleOutput* source = inInputs[ModuleInputs::FirstConnectionOf(inInputCounts, kSampleInput)];
    if (source == nullptr)
        return 0.0f;
    if (!source->IsBufferOutput())
        return source->GetValue() * 0.5f;
    const float* samples = source->GetSamples();
    return samples != nullptr ? samples[0] * 0.5f : 0.0f;
}

float LfoModule::Waveform(std::int32_t inCode, std::uint32_t inPhase, float inSample, float inPrevious)
{
    switch (inCode)
    {
        case kFallingRamp:
        case kSquare:
        case kSine:
        case kTriangle:
        {
            const float* table = TableOf(inCode);
            const std::uint32_t index = inPhase >> 24;
            const float fraction = static_cast<float>(inPhase & 0xFFFFFFu) * (1.0f / 16777216.0f);
            const float value = (1.0f - fraction) * table[index] + fraction * table[index + 1];
            return inCode == kFallingRamp ? -value : value;
        }
        case kSampleAndHold:
        {
            const auto length = static_cast<std::uint32_t>(mParameters->Int(kCycleLengthValue));
            if (mSampleCounter % (length > 0 ? length : 1u) <= 33u)
                mHeldSample = inSample;
            return mHeldSample;
        }
        default: return inPrevious;
    }
}

void LfoModule::Process(KernelModule* ioModule, const ModuleConnection* inConnections, ModuleOutput* const* inInputs,
                        const InputCount* inInputCounts)
{
    auto* lfo = static_cast<LfoModule*>(ioModule);
    if (inInputCounts == nullptr || inInputs == nullptr)
        return;
    const ModuleParameters& record = *lfo->mParameters;
    const EngineContext& context = *lfo->mContext;
    // Counted when the rate was set; the host may have changed the sample
    // rate since.
    if (record.Float(kCycleRateValue) != context.mSampleRate)
        SetCycleLength(*lfo->mParameters, context.mSampleRate);
    if (inInputCounts[0] > 0 && inInputs[0] != nullptr && inInputs[0]->GetState() == 1)
    {
        lfo->mFadeStep = 0.0f;
        lfo->mFadeLevel = 0.0f;
        lfo->mFadeTimer = 0.0f;
        if (record.Float(kFreeRunValue) == 0.0f)
            lfo->mPhase = 0;
    }

    // Only the rate input changes anything here.
    const float rateModulation = ModuleInputs::SumOneInput(inConnections, inInputs, inInputCounts, kRateInput);
    lfo->mRate = lfo->BlockRate(rateModulation);

    const std::uint32_t phase = lfo->mPhase;
    const double increment = std::trunc(static_cast<double>(lfo->mRate) * kPhaseUnits * kBlockSamples /
                                        static_cast<double>(context.mSampleRate));
    // A block's step is nearly always less than a cycle, where the remainder
    // is the step itself.
    const double step = std::fabs(increment) < kPhaseUnits ? increment : std::fmod(increment, kPhaseUnits);
    lfo->mPhase = phase + static_cast<std::uint32_t>(static_cast<std::uint64_t>(step));

    float value = 0.0f;
    for (int output = 0; output < kOutputCount; ++output)
    {
        const std::int32_t code = record.Int(kFirstWaveformValue + output);
        ModuleOutput& out = lfo->mOutputs[output];
        if (out.GetReaderCount() == 0 || code == kNoWaveform)
            continue;
        // Only sample-and-hold reads the sample input.
        const float sample = code == kSampleAndHold ? SampleSource(inInputs, inInputCounts) : 0.0f;
        value = lfo->Waveform(code, phase, sample, value);
        out.SetValue(value * lfo->mFadeLevel);
    }

    if (++lfo->mReportCounter > kReportInterval)
    {
        lfo->mReportCounter = 0;
        lfo->Report(value);
    }
    lfo->mSampleCounter += kBlockSamples;
    lfo->AdvanceFade();
}

void LfoModule::Report(float inValue)
{
    void* payload = PostNotification(0, sizeof(std::int32_t));
    if (payload == nullptr)
        return;
    const auto lamp = static_cast<std::int32_t>(static_cast<std::int16_t>(
        static_cast<std::int32_t>(std::trunc((static_cast<double>(inValue) + 1.0) * 8192.0))));
    std::memcpy(payload, &lamp, sizeof(lamp));
}

void LfoModule::AdvanceFade()
{
    const ModuleParameters& record = *mParameters;
    const EngineContext& context = *mContext;
    const float delay = record.Float(kFadeDelayValue);
    const float time = record.Float(kFadeTimeValue);
    mFadeTimer += kBlockSamples * context.mMillisecondsPerSample;
    if (mFadeTimer >= delay)
    {
        const float perMillisecond = context.mSamplesPerMillisecond;
        if (mFadeStarted == 0)
        {
            mFadeStarted = 1;
            mFadeTimer = 0.0f;
            const float length = perMillisecond * time;
            mFadeStep = length > 0.0f ? (1.0f - mFadeLevel) * kBlockSamples / length : 1.0f;
        }
        else
        {
            // Past the fade time the level simply reaches 1.
            const float length = (time - mFadeTimer) * perMillisecond;
            mFadeStep = length > 0.0f ? (1.0f - mFadeLevel) * kBlockSamples / length : 1.0f;
        }
    }
    // The last step of a fade would overshoot 1 for a block: it stops at 1.
    if (mFadeLevel >= 1.0f || mFadeLevel < 0.0f)
        mFadeLevel = 1.0f;
    else
        mFadeLevel = std::min(mFadeLevel + mFadeStep, 1.0f);
}

ModuleOutput* LfoModule::Outputs(KernelModule* ioModule)
{
    return static_cast<LfoModule*>(ioModule)->mOutputs;
}
} // namespace tarsine
