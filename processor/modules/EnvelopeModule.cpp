#include "processor/modules/EnvelopeModule.h"

#include "processor/kernel/EngineContext.h"
#include "processor/modules/DisplayKind.h"
#include "processor/modules/EffectCurves.h"
#include "processor/modules/ModuleConnection.h"
#include "processor/modules/ModuleInputs.h"
#include "processor/modules/ModuleParameters.h"
#include "processor/modules/ModuleSlotClasses.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace tarsine
{
static_assert(sizeof(EnvelopeModule) <= sizeof(VoiceModuleWrapperB), "the envelope must fit its pool slot");
static_assert(EnvelopeModule::kRecordValueCount <= ModuleParameters::kValueCount);

namespace
{
constexpr std::int32_t kConstructed = 923824;
constexpr std::int32_t kTableModel = 8;
constexpr float kBlockSamples = 32.0f;
// The attack aims past 1 so that it reaches 1 in finite time.
constexpr double kAttackTarget = 1.111111;
constexpr float kFloor = 0.0001f;

enum Parameter
{
    kModelParameter = 3,
    kAttackParameter = 8,
    kParameter9 = 9,
    kDecayParameter = 10,
    kReleaseParameter = 11,
    kParameter12 = 12,
    kParameter14 = 14,
    kSustainParameter = 15,
    kParameter16 = 16,
    kParameter19 = 19,
    kParameter20 = 20,
    kPolarityParameter = 21
};

struct Table
{
    const float* mPoints;
    int mCount;
};

constexpr float kAttack8[] = {0.79f, 2.177f, 14.762f, 51.0f, 119.0f, 262.0f, 453.0f,
                              810.0f, 1260.0f, 2187.0f, 3940.0f, 6133.0f, 6166.0f};
constexpr float kParameter9Table8[] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
constexpr float kDecay8[] = {0.79f,      3.968f,    25.833f,    115.03f,    315.507f,   760.837f,  1569.522f,
                             3966.165f,  7946.412f, 13802.426f, 25297.787f, 36467.531f, 34625.371f};
constexpr float kRelease8[] = {0.798f, 62.0f, 697.0f, 3810.0f, 9912.0f, 37503.0f, 40194.0f};
constexpr float kSustain8[] = {0.0001f, 0.17365f, 0.33688f, 0.571f, 0.571f, 0.75221f, 0.98253f};

constexpr float kAttack0[] = {3, 12, 20, 28, 119, 322, 763, 3045, 4550, 5850, 5850};
constexpr float kAttack1To6[] = {10, 12, 20, 28, 119, 322, 763, 3045, 4550, 17549, 25900};
constexpr float kParameter9Table[] = {1.7f, 3.5f, 7, 28, 119, 322, 763, 3045, 4550, 17549, 25900};
constexpr float kDecayTable[] = {3.5f, 3.5f, 7, 35, 175, 770, 2110, 5950, 15365, 34825, 38500};
constexpr float kReleaseTable[] = {10, 12, 20, 28, 119, 322, 763, 3045, 4550, 17549, 25900};

template <std::size_t N>
constexpr Table MakeTable(const float (&inPoints)[N])
{
    return {inPoints, static_cast<int>(N)};
}

// The table a model converts a parameter through; none for models that keep v.
Table FindTable(std::int32_t inModel, int inParameter)
{
    if (inModel == kTableModel)
    {
        switch (inParameter)
        {
            case kAttackParameter: return MakeTable(kAttack8);
            case kParameter9: return MakeTable(kParameter9Table8);
            case kDecayParameter: return MakeTable(kDecay8);
            case kReleaseParameter: return MakeTable(kRelease8);
            case kSustainParameter: return MakeTable(kSustain8);
            default: return {nullptr, 0};
        }
    }
    if (inModel < 0 || inModel > 6)
        return {nullptr, 0};
    switch (inParameter)
    {
        case kAttackParameter: return inModel == 0 ? MakeTable(kAttack0) : MakeTable(kAttack1To6);
        case kParameter9: return MakeTable(kParameter9Table);
        case kDecayParameter: return MakeTable(kDecayTable);
        case kReleaseParameter: return MakeTable(kReleaseTable);
        default: return {nullptr, 0};
    }
}

int RecordValueOf(int inParameter)
{
    switch (inParameter)
    {
        case kAttackParameter: return EnvelopeModule::kAttackValue;
        case kParameter9: return EnvelopeModule::kParameter9Value;
        case kDecayParameter: return EnvelopeModule::kDecayValue;
        case kReleaseParameter: return EnvelopeModule::kReleaseValue;
        default: return EnvelopeModule::kSustainValue;
    }
}

std::int32_t Raw(const std::int16_t* inWords, int inWordCount, int inParameter)
{
    return inParameter < inWordCount ? inWords[2 + inParameter] : 0;
}

float Fraction(const std::int16_t* inWords, int inWordCount, int inParameter)
{
    return PatchWordToFloat(static_cast<std::int16_t>(Raw(inWords, inWordCount, inParameter)));
}

float Power(double inBase, double inExponent)
{
    return static_cast<float>(std::pow(inBase, inExponent));
}

} // namespace

float EnvelopeModule::Convert(std::int32_t inModel, int inParameter, float inFraction)
{
    const Table table = FindTable(inModel, inParameter);
    if (table.mPoints == nullptr)
        return inFraction;
    return EffectCurves::LookupCurve(table.mPoints, table.mCount, inFraction);
}

void EnvelopeModule::Init(const std::int16_t* inWords, int inWordCount, ModuleParameters* ioRecord, EngineContext*)
{
    ModuleParameters& record = *ioRecord;
    record.Int(kLoadedModelValue) = Raw(inWords, inWordCount, kModelParameter);
    record.Int(kModelValue) = kTableModel;
    for (int parameter : {kAttackParameter, kParameter9, kDecayParameter, kReleaseParameter, kSustainParameter})
        record.Float(RecordValueOf(parameter)) = Convert(kTableModel, parameter, Fraction(inWords, inWordCount, parameter));
    for (int parameter = kParameter12; parameter <= kParameter14; ++parameter)
        record.Float(kParameter12Value + parameter - kParameter12) = Fraction(inWords, inWordCount, parameter);
    for (int parameter = kParameter16; parameter <= kParameter19; ++parameter)
        record.Int(kParameter16Value + parameter - kParameter16) = Raw(inWords, inWordCount, parameter);
    record.Float(kParameter20Value) = 0.0f;
    record.Int(kPolarityValue) = Raw(inWords, inWordCount, kPolarityParameter);
}

void EnvelopeModule::SetParameter(std::int16_t inValue, int inIndex, float* outDisplayValue, int* outDisplayKind,
                                  ModuleParameters* ioRecord, EngineContext*)
{
    ModuleParameters& record = *ioRecord;
    const float fraction = PatchWordToFloat(inValue);
    float display = fraction;
    int kind = kDisplayPlainNumber;
    if (inIndex == kModelParameter)
    {
        record.Int(kModelValue) = inValue;
        display = static_cast<float>(inValue);
        kind = kDisplayNumber;
    }
    else if (inIndex >= kAttackParameter && inIndex <= kReleaseParameter)
    {
        display = Convert(record.Int(kModelValue), inIndex, fraction);
        record.Float(RecordValueOf(inIndex)) = display;
        kind = kDisplayMilliseconds;
    }
    else if (inIndex >= kParameter12 && inIndex <= kParameter14)
        record.Float(kParameter12Value + inIndex - kParameter12) = fraction;
    else if (inIndex == kSustainParameter)
    {
        display = record.Int(kModelValue) == kTableModel ? Convert(kTableModel, inIndex, fraction) : fraction;
        record.Float(kSustainValue) = display;
    }
    else if (inIndex >= kParameter16 && inIndex <= kParameter19)
    {
        record.Int(kParameter16Value + inIndex - kParameter16) = inValue;
        display = static_cast<float>(inValue);
        kind = kDisplayNumber;
    }
    else if (inIndex == kParameter20)
        record.Float(kParameter20Value) = fraction;
    else if (inIndex == kPolarityParameter)
    {
        record.Int(kPolarityValue) = inValue;
        display = static_cast<float>(inValue);
        kind = kDisplayNoText;
    }
    else
        return;
    *outDisplayValue = display;
    *outDisplayKind = kind;
}

void EnvelopeModule::Construct(KernelModule* ioModule)
{
    auto* envelope = static_cast<EnvelopeModule*>(ioModule);
    if (envelope->mConstructionMarker != kConstructed)
    {
        envelope->mState &= ~0x7Fu;
        envelope->mLevel = 0.0f;
        envelope->mCounter = 0.0f;
        envelope->mReleaseStart = 0.0f;
        envelope->mOffset = 0.0f;
        envelope->mDecayValue = 0.0f;
        envelope->mLastValue = 0.0f;
        envelope->mConstructionMarker = kConstructed;
    }
    envelope->mLevel = 1.0f;
}

void EnvelopeModule::Process(KernelModule* ioModule, const ModuleConnection* inConnections,
                             ModuleOutput* const* inInputs, const InputCount* inInputCounts)
{
    auto* envelope = static_cast<EnvelopeModule*>(ioModule);
    if (inInputCounts == nullptr || inConnections == nullptr || inInputs == nullptr || inInputCounts[0] == 0)
    {
        envelope->mOutput.SetValue(0.0f);
        return;
    }
    const int gate = ModuleInputs::ReduceGateState(inInputs, inInputCounts);
    const int gates = inInputCounts[0];
    float m[kControlInputCount];
    ModuleInputs::SumModuleInputs(inConnections + gates, inInputs + gates, inInputCounts + 1, kControlInputCount, m);

    const EngineContext& context = *envelope->mContext;
    float spread = 0.0f;
    if (context.mVoiceVariation != nullptr && context.mPositionVariation != nullptr)
        spread = context.mVoiceVariation[envelope->GetVoiceNumber() % EngineContext::kVoiceCount] +
                 context.mPositionVariation[inConnections[0].GetDestinationPosition() % EngineContext::kPositionCount];
    const float factor = std::fabs(1.0f + 0.5f * context.mVariationAmount * spread);
    const ModuleParameters& record = *envelope->mParameters;
    const float attack = std::max((1.0f - m[1]) * record.Float(kAttackValue), 1.0f) * factor;
    const float decay = std::max((1.0f - m[2]) * record.Float(kDecayValue), 1.0f) * factor;
    const float release = std::max((1.0f - m[4]) * record.Float(kReleaseValue), 1.0f) * factor;
    const float perMillisecond = context.mSamplesPerMillisecond;

    float value = 0.0f;
    if (gate == 3)
        value = envelope->StartRelease(release, perMillisecond);
    else if (gate == 0)
        value = envelope->ContinueRelease(release, perMillisecond);
    else
    {
        if (gate == 1)
        {
            envelope->mState &= ~0x3Fu;
            envelope->mCounter = 0.0f;
        }
        value = envelope->Advance(attack, decay, perMillisecond);
    }
    if (envelope->GetStage() == kRelease)
        envelope->mOffset = value;
    if (std::fabs(static_cast<double>(envelope->mLevel)) < 1e-30)
        envelope->mLevel = 0.0f;
    envelope->mOutput.SetValue(record.Int(kPolarityValue) != 0 ? -value : value);
    envelope->mCounter += kBlockSamples;
    envelope->mLastValue = value;
}

float EnvelopeModule::Advance(float inAttack, float inDecay, float inSamplesPerMillisecond)
{
    std::uint32_t stage = mState & 7u;
    const std::uint32_t previous = (mState >> 3) & 7u;
    if (stage != previous)
        mCounter = 0.0f;
    const float sustain = mParameters->Float(kSustainValue);
    float length = 0.0f;
    float value = 0.0f;
    switch (stage)
    {
        case kAttack:
            length = inAttack * inSamplesPerMillisecond;
            mLevel = mCounter == 0.0f ? 1.0f : mLevel * Power(0.1, kBlockSamples / length);
            value = static_cast<float>((1.0 - static_cast<double>(mLevel)) * kAttackTarget + mOffset);
            break;
        case kDecay:
            length = inDecay * inSamplesPerMillisecond;
            if (mCounter == 0.0f)
                mLevel = 1.0f;
            mLevel *= Power(0.0001, kBlockSamples / length);
            value = (1.0f - sustain) * mLevel + sustain;
            mDecayValue = value;
            break;
        case kSustain:
            mLevel = sustain;
            mCounter = 0.0f;
            value = sustain;
            break;
        default: break;
    }
    value = std::min(value, 1.0f);
    // The stage just run becomes the previous one; the next block may start
    // the following stage.
    const std::uint32_t next = length < mCounter || value >= 1.0f ? (stage + 1) & 7u : stage;
    mState = (mState & ~0x3Fu) | next | (stage << 3);
    return value;
}

float EnvelopeModule::StartRelease(float inRelease, float inSamplesPerMillisecond)
{
    switch (GetStage())
    {
        case kAttack: mReleaseStart = (1.0f - mLevel) + mOffset; break;
        case kDecay: mReleaseStart = mDecayValue; break;
        default: mReleaseStart = mLevel; break;
    }
    mState = (mState & ~7u) | kRelease;
    mCounter = 0.0f;
    mLevel = Power(0.1, kBlockSamples / (inRelease * inSamplesPerMillisecond));
    return (mReleaseStart - kFloor) * mLevel;
}

float EnvelopeModule::ContinueRelease(float inRelease, float inSamplesPerMillisecond)
{
    mState = (mState & ~7u) | kRelease;
    mLevel *= Power(0.1, kBlockSamples / (inRelease * inSamplesPerMillisecond));
    if (mLevel <= kFloor)
    {
        mState = (mState & ~7u) | kOff;
        mOffset = 0.0f;
        mLevel = 0.0f;
        mCounter = 0.0f;
        return 0.0f;
    }
    return (mReleaseStart - kFloor) * mLevel;
}

ModuleOutput* EnvelopeModule::Outputs(KernelModule* ioModule)
{
    return &static_cast<EnvelopeModule*>(ioModule)->mOutput;
}

bool EnvelopeModule::IsSounding(const KernelModule* inModule)
{
    return static_cast<const EnvelopeModule*>(inModule)->GetStage() != kOff;
}
} // namespace tarsine
