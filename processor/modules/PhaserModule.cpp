#include "processor/modules/PhaserModule.h"

#include "processor/kernel/EngineContext.h"
#include "processor/modules/BlockBufferPool.h"
#include "processor/modules/DisplayKind.h"
#include "processor/modules/EffectCurves.h"
#include "processor/modules/ModuleConnection.h"
#include "processor/modules/ModuleInputs.h"
#include "processor/modules/ModuleParameters.h"
#include "processor/modules/ModuleSlotClasses.h"

#include <cmath>

namespace tarsine
{
static_assert(sizeof(PhaserModule) <= sizeof(VoiceModuleWrapperA), "the phaser must fit its pool slot");

namespace
{
using Phaser = PhaserModule;

constexpr float kRateTable[] = {0.001f, 0.02f, 0.05f, 0.1f, 0.5f, 1.0f, 3.5f, 9.0f, 15.0f, 30.0f, 50.0f};
constexpr int kRateTablePoints = 11;
constexpr float kHighestRate = 50.0f;
constexpr float kHighestDepth = 10.0f;
constexpr float kHighestCentre = 2000.0f;
constexpr float kFloor = 0.01f;
constexpr float kSweepGlide = 0.1f;
constexpr float kWetGlide = 0.01f;
// Phase step per block for one cycle per second, fixed to a 44.1 kHz block
// rate whatever the engine runs at.
constexpr double kPhaseStepPerHertz = 3116812.25;
constexpr double kSemitone = 1.059463094359295;
constexpr double kSweepSemitones = 110.0;
// The float nearest 2/3, as the stages have always used it.
constexpr double kTwoThirds = 0.666666659527;
constexpr int kBlockSize = BlockBufferPool::kBlockSize;
// A display kind that the set-parameter step leaves as the caller set it.
constexpr int kKeepKind = -1;

int Clamp(int inValue, int inLow, int inHigh)
{
    return inValue < inLow ? inLow : (inValue > inHigh ? inHigh : inValue);
}

// Above the ceiling gives the ceiling; not above zero (or NaN) the floor.
float Limit(float inValue, float inCeiling)
{
    if (!(inValue > 0.0f))
        return kFloor;
    return inValue > inCeiling ? inCeiling : inValue;
}

bool Decode(std::int16_t inValue, int inIndex, ModuleParameters& ioRecord, float& outDisplay, int& outKind)
{
    const float x = PatchWordToFloat(inValue);
    switch (inIndex)
    {
    case Phaser::kStages:
        ioRecord.Int(inIndex) = Clamp(inValue, 1, Phaser::kStageCount);
        outDisplay = static_cast<float>(ioRecord.Int(inIndex));
        outKind = kDisplayNumber;
        return true;
    case Phaser::kFeedback:
    case Phaser::kSweepAmount:
        outDisplay = ioRecord.Float(inIndex) = x;
        outKind = kDisplayPlainNumber;
        return true;
    case Phaser::kSweepStart:
        outDisplay = ioRecord.Float(inIndex) = x * 1000.0f + 20.0f;
        outKind = kDisplayHertz;
        return true;
    case Phaser::kRate:
        ioRecord.Float(inIndex) =
            EffectCurves::DecodeRate(kRateTable, kRateTablePoints, x, ioRecord.Int(Phaser::kSync) != 0,
                                     ioRecord.Int(Phaser::kDivision), outDisplay, outKind);
        return true;
    case Phaser::kMix:
        ioRecord.Float(inIndex) = x;
        outDisplay = 100.0f * x;
        outKind = kDisplayPercent;
        return true;
    case Phaser::kLfoShape:
        ioRecord.Int(inIndex) = Clamp(inValue, 0, 3);
        outDisplay = static_cast<float>(ioRecord.Int(inIndex));
        outKind = kDisplayNumber;
        return true;
    case Phaser::kStoredSwitch:
    case Phaser::kStoredNumber:
    case Phaser::kStoredWord:
    case Phaser::kSync:
    case Phaser::kBypass:
        ioRecord.Int(inIndex) = inValue;
        outDisplay = static_cast<float>(inValue);
        outKind = inIndex == Phaser::kStoredNumber ? kDisplayNumber
                  : inIndex == Phaser::kStoredWord ? kKeepKind
                                                   : kDisplayOnOff;
        return true;
    case Phaser::kOutputGain:
        ioRecord.Float(inIndex) = EffectCurves::DecodeOutputLevel(x, outDisplay, outKind);
        return true;
    default:
        return false;
    }
}
} // namespace

void PhaserModule::Init(const std::int16_t* inWords, int inWordCount, ModuleParameters* ioRecord, EngineContext*)
{
    auto word = [inWords, inWordCount](int inParameter) {
        return inParameter < inWordCount ? inWords[2 + inParameter] : std::int16_t{0};
    };
    float display = 0.0f;
    int kind = 0;
    // Sync first, as the rate's report depends on it.
    Decode(word(kSync), kSync, *ioRecord, display, kind);
    for (int parameter = kStages; parameter <= kBypass; ++parameter)
        Decode(word(parameter), parameter, *ioRecord, display, kind);
}

void PhaserModule::SetParameter(std::int16_t inValue, int inIndex, float* outDisplayValue, int* outDisplayKind,
                                ModuleParameters* ioRecord, EngineContext*)
{
    float display = 0.0f;
    int kind = kKeepKind;
    if (!Decode(inValue, inIndex, *ioRecord, display, kind))
        return;
    *outDisplayValue = display;
    if (kind != kKeepKind)
        *outDisplayKind = kind;
}

void PhaserModule::Construct(KernelModule* ioModule)
{
    auto* phaser = static_cast<PhaserModule*>(ioModule);
    phaser->mLfoPhase = 0;
    phaser->mRate = 0.0f;
    phaser->mCentre = 0.0f;
    phaser->mCutoff = 0.0f;
    phaser->mDepth = 0.0f;
    phaser->mWet = 0.0f;
    for (int stage = 0; stage < kStageCount; ++stage)
    {
        phaser->mStageStates[stage] = 0.0;
        phaser->mStageInputs[stage] = 0.0;
    }
    // Storage taken from the pool for the first time holds anything; a
    // fed-back sample from there could be NaN and silence the voice for good.
    phaser->mFedBack = 0.0;
}

void PhaserModule::Process(KernelModule* ioModule, const ModuleConnection* inConnections,
                           ModuleOutput* const* inInputs, const InputCount* inInputCounts)
{
    auto* phaser = static_cast<PhaserModule*>(ioModule);
    if (phaser->mOutputs[0].GetReaderCount() == 0 && phaser->mOutputs[1].GetReaderCount() == 0)
        return;
    const ModuleInputs::AudioInput input = ModuleInputs::GetAudioInput(inConnections, inInputs, inInputCounts, 0);
    float controls[4];
    ModuleInputs::SumModuleInputsFrom(inConnections, inInputs, inInputCounts, 2, 4, controls);
    phaser->UpdateSweep(controls);
    const float feedback = (1.0f + controls[2]) * phaser->mParameters->Float(kFeedback);
    // Without an input the stages run on silence and nothing is written.
    const float* in = input.mSamples;
    phaser->Render(in, input.mGain, feedback, in != nullptr ? phaser->mOutputs[0].GetSamples() : nullptr);
}

void PhaserModule::UpdateSweep(const float* inControls)
{
    const ModuleParameters& record = *mParameters;
    const float rateTarget = record.Int(kSync) != 0
                                 ? EffectCurves::SyncedRate(record.Int(kDivision), mContext->mTempo)
                                 : record.Float(kRate);
    const double rate = mRate - (mRate - (1.0 + inControls[0]) * rateTarget) * static_cast<double>(kSweepGlide);
    mRate = Limit(static_cast<float>(rate), kHighestRate);

    const float lfo = EffectCurves::ReadLfo(record.Int(kLfoShape), mLfoPhase);
    mLfoPhase += static_cast<std::uint32_t>(static_cast<std::int64_t>(mRate * kPhaseStepPerHertz));

    mDepth = Limit(inControls[3] + record.Float(kSweepAmount), kHighestDepth);
    mCentre = Limit(mCentre - (mCentre - (1.0f + inControls[1]) * record.Float(kSweepStart)) * kSweepGlide,
                    kHighestCentre);

    const auto target =
        static_cast<float>(std::pow(kSemitone, static_cast<double>(mDepth * lfo) * kSweepSemitones) * mCentre);
    mCutoff -= (mCutoff - target) * kSweepGlide;
    if (target < kLowestCutoff)
        mCutoff = kLowestCutoff;
    // From about 0.4 fs the stages' series coefficient overshoots and they ring
    // up instead of settling.
    const float highest = EffectCurves::BandCeiling(kHighestCutoff, mContext->mSampleRate);
    if (target > highest || mCutoff > highest)
        mCutoff = highest;

    const bool bypassed = record.Int(kBypass) != 0;
    mWet -= (mWet - (bypassed ? 0.0f : record.Float(kMix))) * kWetGlide;
}

void PhaserModule::Render(const float* inSamples, float inInputGain, float inFeedback, float* outSamples)
{
    const ModuleParameters& record = *mParameters;
    const double h = EffectCurves::ExponentialCoefficient(mCutoff, mContext->mInverseSampleRate);
    const double firstK = 1.5 * h;
    const double k = 1.35 * h;
    const int tapped = Clamp(record.Int(kStages), 1, kStageCount) - 1;
    const float level = record.Int(kBypass) != 0 ? 1.0f : record.Float(kOutputGain);
    const double wet = mWet;
    const double feedback = inFeedback;

    for (int n = 0; n < kBlockSize; ++n)
    {
        const double x = inSamples != nullptr ? static_cast<double>(inInputGain * inSamples[n]) : 0.0;
        double& first = mStageStates[0];
        first += firstK * EffectCurves::SoftSaturate6(-kTwoThirds * first - kTwoThirds * (x + mStageInputs[0]));
        mStageInputs[0] = x;
        double u = first + x - EffectCurves::SoftSaturate6(feedback * mFedBack);
        double tappedValue = u;
        for (int stage = 1; stage < kStageCount; ++stage)
        {
            double& state = mStageStates[stage];
            state += k * EffectCurves::SoftSaturate6(-kTwoThirds * state - kTwoThirds * (u + mStageInputs[stage]));
            mStageInputs[stage] = u;
            u = state + u;
            if (stage == tapped)
                tappedValue = u;
        }
        mFedBack = tappedValue;
        const double wetSignal = EffectCurves::FlushTiny(tappedValue);
        if (outSamples != nullptr)
            outSamples[n] = static_cast<float>((x * (1.0 - wet) + wet * wetSignal) * level);
    }
    // A silent voice lets the stages decay toward denormals.
    for (int stage = 0; stage < kStageCount; ++stage)
    {
        mStageStates[stage] = EffectCurves::FlushTiny(mStageStates[stage]);
        mStageInputs[stage] = EffectCurves::FlushTiny(mStageInputs[stage]);
    }
    mFedBack = EffectCurves::FlushTiny(mFedBack);
}

ModuleOutput* PhaserModule::Outputs(KernelModule* ioModule)
{
    return static_cast<PhaserModule*>(ioModule)->mOutputs;
}
} // namespace tarsine
