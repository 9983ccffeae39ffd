#include "processor/modules/FadeEnvelopeModule.h"

#include "processor/kernel/EngineContext.h"
#include "processor/modules/DisplayKind.h"
#include "processor/modules/EffectCurves.h"
#include "processor/modules/ModuleInputs.h"
#include "processor/modules/ModuleParameters.h"
#include "processor/modules/ModuleSlotClasses.h"
#include "processor/modules/PatchBlockWords.h"

#include <algorithm>
#include <iterator>

namespace tarsine
{
static_assert(sizeof(FadeEnvelopeModule) <= sizeof(VoiceModuleWrapperA), "the fade envelope must fit its pool slot");
static_assert(FadeEnvelopeModule::kRecordValueCount <= ModuleParameters::kValueCount);

namespace
{
constexpr int kSignalInput = 0;
constexpr int kGateInput = 1;
constexpr float kPerSecond = 999.99994f;

enum Parameter
{
    kTimeParameter = 7,
    kReleaseParameter = 8,
    kParameter9 = 9,
    kReleaseOnNoteOffParameter = 10,
    kParameter11 = 11
};

constexpr float kTimes[] = {0.1f, 10.0f, 106.0f, 747.0f, 1440.0f, 6455.0f, 11842.0f};

// The first source of an input; null when it has none.
const ModuleOutput* FirstSource(ModuleOutput* const* inInputs, const InputCount* inInputCounts, int inInput)
{
    if (inInputCounts[inInput] == 0)
        return nullptr;
    return inInputs[ModuleInputs::FirstConnectionOf(inInputCounts, inInput)];
}
} // namespace

void FadeEnvelopeModule::SetDelayAndAttack(ModuleParameters& ioRecord, float inFraction)
{
    const double time = EffectCurves::LookupCurve(kTimes, static_cast<int>(std::size(kTimes)), inFraction);
    ioRecord.Float(kDelayValue) = static_cast<float>(time / 3.0);
    ioRecord.Float(kAttackValue) = static_cast<float>(2.0 * time / 3.0);
}

float FadeEnvelopeModule::ReleaseOf(float inFraction)
{
    if (inFraction >= 1.0f)
        return 1000.0f;
    if (!(inFraction >= 0.0f))
        return 0.01f;
    return 0.01f + inFraction * (1000.0f - 0.01f);
}

void FadeEnvelopeModule::Init(const std::int16_t* inWords, int inWordCount, ModuleParameters* ioRecord,
                              EngineContext*)
{
    const PatchBlockWords words(inWords, inWordCount);
    ModuleParameters& record = *ioRecord;
    SetDelayAndAttack(record, words.Fraction(kTimeParameter));
    record.Float(kReleaseValue) = ReleaseOf(words.Fraction(kReleaseParameter));
    record.Float(kParameter9Value) = words.Fraction(kParameter9);
    record.Int(kReleaseOnNoteOffValue) = words.Raw(kReleaseOnNoteOffParameter);
    record.Int(kParameter11Value) = words.Raw(kParameter11);
}

void FadeEnvelopeModule::SetParameter(std::int16_t inValue, int inIndex, float* outDisplayValue, int* outDisplayKind,
                                      ModuleParameters* ioRecord, EngineContext*)
{
    ModuleParameters& record = *ioRecord;
    switch (inIndex)
    {
        case kTimeParameter:
            SetDelayAndAttack(record, PatchWordToFloat(inValue));
            *outDisplayValue = record.Float(kAttackValue);
            *outDisplayKind = kDisplayMilliseconds;
            return;
        case kReleaseParameter:
            record.Float(kReleaseValue) = ReleaseOf(PatchWordToFloat(inValue));
            *outDisplayValue = record.Float(kReleaseValue);
            *outDisplayKind = kDisplayMilliseconds;
            return;
        case kParameter11:
            record.Int(kParameter11Value) = inValue;
            *outDisplayValue = static_cast<float>(inValue);
            *outDisplayKind = kDisplayOnOff;
            return;
        default: return;
    }
}

void FadeEnvelopeModule::Construct(KernelModule* ioModule)
{
    auto* envelope = static_cast<FadeEnvelopeModule*>(ioModule);
    envelope->mGateOnMarker = 1.0f;
    envelope->mStage = kIdle;
    // Idle makes the level 0 before it is read; starting from 0 keeps the
    // storage's previous contents out of it altogether.
    envelope->mLevel = 0.0f;
    envelope->mElapsed = 0.0f;
}

void FadeEnvelopeModule::Process(KernelModule* ioModule, const ModuleConnection*, ModuleOutput* const* inInputs,
                                 const InputCount* inInputCounts)
{
    auto* envelope = static_cast<FadeEnvelopeModule*>(ioModule);
    const ModuleOutput* gate =
        inInputCounts != nullptr && inInputs != nullptr ? FirstSource(inInputs, inInputCounts, kGateInput) : nullptr;
    if (inInputCounts == nullptr || inInputs == nullptr || inInputCounts[kGateInput] == 0)
    {
        envelope->mOutput.SetValue(0.0f);
        return;
    }
    const std::int32_t state = gate != nullptr ? gate->GetState() : 0;
    if (state == 1)
    {
        envelope->mStage = kDelay;
        envelope->mLevel = 0.0f;
        envelope->mElapsed = 0.0f;
        envelope->mGateOnMarker = 1.0f;
    }
    else if (state == 3 && envelope->mParameters->Int(kReleaseOnNoteOffValue) != 0)
        envelope->mStage = kRelease;

    envelope->Step();

    const ModuleOutput* signal = FirstSource(inInputs, inInputCounts, kSignalInput);
    const float value = signal != nullptr ? signal->GetValue() : 0.0f;
    if (envelope->mLevel < 0.0f)
    {
        envelope->mLevel = 0.0f;
        envelope->mOutput.SetValue(0.0f * value);
        return;
    }
    envelope->mLevel = std::min(envelope->mLevel, 1.0f);
    envelope->mOutput.SetValue(envelope->mLevel * value);
}

void FadeEnvelopeModule::Step()
{
    if (mStage == kAttack && mLevel >= 1.0f)
        mStage = kHold;
    else if (mStage == kRelease && mLevel <= 0.0f)
        mStage = kIdle;

    const ModuleParameters& record = *mParameters;
    const EngineContext& context = *mContext;
    switch (mStage)
    {
        case kIdle: mLevel = 0.0f; break;
        case kDelay:
            mElapsed += context.mInverseSampleRate * 32000.0f;
            if (mElapsed >= record.Float(kDelayValue))
                mStage = kAttack;
            break;
        case kAttack: mLevel += kPerSecond / record.Float(kAttackValue) * context.mBlockDuration; break;
        case kHold: mLevel = 1.0f; break;
        case kRelease: mLevel -= kPerSecond / record.Float(kReleaseValue) * context.mBlockDuration; break;
        default: break;
    }
}

ModuleOutput* FadeEnvelopeModule::Outputs(KernelModule* ioModule)
{
    return &static_cast<FadeEnvelopeModule*>(ioModule)->mOutput;
}
} // namespace tarsine
