#include "processor/modules/StepSequencerModule.h"

#include "processor/kernel/EngineContext.h"
#include "processor/modules/DisplayKind.h"
#include "processor/modules/EffectCurves.h"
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
static_assert(sizeof(StepSequencerModule) <= sizeof(VoiceModuleWrapperC), "the sequencer must fit its pool slot");
static_assert(StepSequencerModule::kRecordValueCount <= ModuleParameters::kValueCount);

namespace
{
using Flags = StepSequencerModule::Flags;

constexpr int kGateInput = 0;
constexpr int kRateInput = 1;
constexpr float kStepLength = 512.0f;
// 512 x 117.1875 = 60000: a step of one beat at one beat per minute.
constexpr float kMillisecondsPerUnit = 117.1875f;
constexpr float kLowestTime = 0.001f;
constexpr float kLowestRate = 0.001f;
constexpr float kHighestSwing = 0.98f;
constexpr float kRatePerWord = 0.0146484375f;
constexpr float kStepsPerWord = 0.25f;
constexpr float kSemitonesPerPitchUnit = 0.020833334f;

enum Parameter
{
    kReportParameter = 7,
    kLaneCountParameter = 8,
    kRateParameter = 9,
    kStepsPerBeatParameter = 10,
    kFirstStepParameter = 11,
    kLastStepParameter = 12,
    kSwingParameter = 13,
    kModeParameter = 14,
    kFollowHostParameter = 15,
    kRestartParameter = 16,
    kStopParameter = 17
};

// Offsets within a lane's parameters.
enum LaneParameter
{
    kRangeOffset = 0,
    kGlideOffset = 1,
    kAttackOffset = 2,
    kLevelOffset = 3,
    kDecayOffset = 4,
    kFirstAccentOffset = 5,
    kFirstGlideOffset = 37,
    kFirstGateOffset = 69,
    kFirstValueOffset = 101
};

constexpr float kTimes[] = {0.0f, 7.5f, 15.0f, 30.0f, 60.0f, 120.0f, 240.0f, 480.0f, 860.0f, 1720.0f,
                            3440.0f, 6880.0f, 13600.0f};

// Falls from 1 to 0 over 32 points; the 33rd is never weighted.
constexpr float kCurve[] = {1.0f,     0.90035f, 0.81018f, 0.72859f,  0.65477f,   0.58797f,  0.52753f,  0.47284f,
                            0.42335f, 0.37857f, 0.33806f, 0.3014f,   0.26823f,   0.23821f,  0.21106f,  0.18648f,
                            0.16425f, 0.14413f, 0.12592f, 0.10945f,  0.094545f,  0.081059f, 0.068856f, 0.057814f,
                            0.047823f, 0.038783f, 0.030603f, 0.023201f, 0.016504f, 0.010445f, 0.0049614f, 0.0f,
                            1.0f};

float Curve(float inPosition)
{
    if (!(inPosition > 0.0f))
        return kCurve[0];
    const float position = std::min(inPosition, 31.0f);
    const int index = static_cast<int>(position);
    const float weight = position - static_cast<float>(index);
    return (1.0f - weight) * kCurve[index] + weight * kCurve[index + 1];
}

std::uint32_t WithField(std::uint32_t inFlags, int inShift, std::uint32_t inMask, std::int32_t inValue)
{
    return (inFlags & ~(inMask << inShift)) | ((static_cast<std::uint32_t>(inValue) & inMask) << inShift);
}

std::uint32_t WithBit(std::uint32_t inFlags, std::uint32_t inBit, std::int32_t inValue)
{
    return (inValue & 1) != 0 ? inFlags | inBit : inFlags & ~inBit;
}

std::uint32_t WithMaskBit(std::uint32_t inMask, int inStep, std::int32_t inValue)
{
    return WithBit(inMask, 1u << inStep, inValue);
}

bool HasBit(std::uint32_t inMask, int inStep)
{
    return ((inMask >> inStep) & 1u) != 0;
}

float RoundHalfAway(float inValue)
{
    return std::trunc(inValue >= 0.0f ? inValue + 0.5f : inValue - 0.5f);
}

// Applies one parameter to the record and gives its display value and kind.
struct Decoded
{
    float mDisplay;
    int mKind;
};

Decoded ApplySettingsParameter(ModuleParameters& ioRecord, int inIndex, std::int16_t inValue)
{
    using Module = StepSequencerModule;
    auto flags = static_cast<std::uint32_t>(ioRecord.Int(Module::kFlagsValue));
    Decoded decoded{static_cast<float>(inValue), kDisplayNoText};
    switch (inIndex)
    {
        case kReportParameter: flags = WithBit(flags, Flags::kReport, inValue); break;
        case kLaneCountParameter: flags = WithField(flags, Flags::kLaneCountShift, 3u, inValue); break;
        case kRateParameter:
            ioRecord.Float(Module::kRateValue) = static_cast<float>(inValue) * kRatePerWord;
            decoded = {ioRecord.Float(Module::kRateValue), kDisplayBeatsPerMinute};
            break;
        case kStepsPerBeatParameter:
            ioRecord.Float(Module::kStepsPerBeatValue) = static_cast<float>(inValue) * kStepsPerWord;
            decoded.mDisplay = ioRecord.Float(Module::kStepsPerBeatValue);
            break;
        case kFirstStepParameter: flags = WithField(flags, Flags::kFirstStepShift, 31u, inValue); break;
        case kLastStepParameter: flags = WithField(flags, Flags::kLastStepShift, 31u, inValue); break;
        case kSwingParameter:
            ioRecord.Float(Module::kSwingValue) = std::min(PatchWordToFloat(inValue), kHighestSwing);
            decoded = {100.0f * ioRecord.Float(Module::kSwingValue), kDisplayPercent};
            break;
        case kModeParameter: flags = WithField(flags, Flags::kModeShift, 15u, inValue); break;
        case kFollowHostParameter: flags = WithBit(flags, Flags::kFollowHost, inValue); break;
        case kRestartParameter: flags = WithBit(flags, Flags::kRestartOnNote, inValue); break;
        case kStopParameter: flags = WithBit(flags, Flags::kStopOnRelease, inValue); break;
        default: break;
    }
    ioRecord.Int(Module::kFlagsValue) = static_cast<std::int32_t>(flags);
    return decoded;
}

Decoded ApplyLaneParameter(ModuleParameters& ioRecord, int inLane, int inOffset, std::int16_t inValue)
{
    using Module = StepSequencerModule;
    auto value = [&](int inLaneValue) -> ModuleParameters::Value& {
        return ioRecord.mValues[Module::LaneValueIndex(inLane, inLaneValue)];
    };
    const float fraction = PatchWordToFloat(inValue);
    switch (inOffset)
    {
        case kRangeOffset: value(Module::kRangeValue).mFloat = static_cast<float>(inValue); break;
        case kGlideOffset:
        case kAttackOffset:
        case kDecayOffset:
        {
            const int target = inOffset == kGlideOffset    ? Module::kGlideTimeValue
                               : inOffset == kAttackOffset ? Module::kAttackValue
                                                           : Module::kDecayValue;
            value(target).mFloat = Module::TimeOf(fraction);
            return {value(target).mFloat, kDisplayMilliseconds};
        }
        case kLevelOffset:
            value(Module::kAccentLevelValue).mFloat = fraction;
            return {fraction, kDisplayPlainNumber};
        default:
        {
            auto setMask = [&](int inMaskValue, int inFirst) {
                auto& mask = value(inMaskValue).mInt;
                mask = static_cast<std::int32_t>(WithMaskBit(static_cast<std::uint32_t>(mask), inOffset - inFirst, inValue));
            };
            if (inOffset < kFirstGlideOffset)
                setMask(Module::kAccentMaskValue, kFirstAccentOffset);
            else if (inOffset < kFirstGateOffset)
                setMask(Module::kGlideMaskValue, kFirstGlideOffset);
            else if (inOffset < kFirstValueOffset)
                setMask(Module::kGateMaskValue, kFirstGateOffset);
            else
                value(Module::kFirstStepValue + inOffset - kFirstValueOffset).mFloat = 2.0f * fraction - 1.0f;
            break;
        }
    }
    return {static_cast<float>(inValue), kDisplayNoText};
}

Decoded ApplyParameter(ModuleParameters& ioRecord, int inIndex, std::int16_t inValue)
{
    if (inIndex < StepSequencerModule::kFirstLaneParameter)
        return ApplySettingsParameter(ioRecord, inIndex, inValue);
    const int laneIndex = inIndex - StepSequencerModule::kFirstLaneParameter;
    return ApplyLaneParameter(ioRecord, laneIndex / StepSequencerModule::kLaneParameterCount,
                              laneIndex % StepSequencerModule::kLaneParameterCount, inValue);
}
} // namespace

float StepSequencerModule::TimeOf(float inFraction)
{
    const float fraction = std::clamp(inFraction, 0.0f, 1.0f);
    return std::max(EffectCurves::LookupCurve(kTimes, static_cast<int>(std::size(kTimes)), fraction), kLowestTime);
}

void StepSequencerModule::Init(const std::int16_t* inWords, int inWordCount, ModuleParameters* ioRecord,
                               EngineContext*)
{
    const PatchBlockWords words(inWords, inWordCount);
    for (int index = kReportParameter; index <= kLastParameter; ++index)
        ApplyParameter(*ioRecord, index, words.Raw(index));
}

void StepSequencerModule::SetParameter(std::int16_t inValue, int inIndex, float* outDisplayValue, int* outDisplayKind,
                                       ModuleParameters* ioRecord, EngineContext*)
{
    // The report switch and the lane count come with whole blocks only.
    if (inIndex < kRateParameter || inIndex > kLastParameter)
        return;
    Decoded decoded = ApplyParameter(*ioRecord, inIndex, inValue);
    if (inIndex == kRateParameter)
    {
        ioRecord->Float(kRateValue) = std::max(ioRecord->Float(kRateValue), kLowestRate);
        decoded.mDisplay = ioRecord->Float(kRateValue);
    }
    *outDisplayValue = decoded.mDisplay;
    *outDisplayKind = decoded.mKind;
}

std::uint32_t StepSequencerModule::GetFlags() const
{
    return static_cast<std::uint32_t>(mParameters->Int(kFlagsValue));
}

int StepSequencerModule::GetActiveLaneCount() const
{
    return std::min(static_cast<int>((GetFlags() >> Flags::kLaneCountShift) & 3u), kLaneCount);
}

int StepSequencerModule::GetLastStep() const
{
    return static_cast<int>((GetFlags() >> Flags::kLastStepShift) & 31u);
}

int StepSequencerModule::GetMode() const
{
    return static_cast<int>((GetFlags() >> Flags::kModeShift) & 15u);
}

void StepSequencerModule::Construct(KernelModule* ioModule)
{
    auto* sequencer = static_cast<StepSequencerModule*>(ioModule);
    sequencer->mAccumulator = kStepLength;
    sequencer->mStepTime = 0.0f;
    sequencer->mStep = static_cast<std::uint8_t>(sequencer->GetLastStep());
    sequencer->mPreviousStep = 0;
    sequencer->mRunning = false;
    sequencer->mGoingUp = true;
    sequencer->mSwingPhase = true;
    sequencer->mRandomState = 0x13579BDFu;
    std::memset(sequencer->mLanes, 0, sizeof(sequencer->mLanes));
    for (int lane = 0; lane < sequencer->GetActiveLaneCount(); ++lane)
        sequencer->mLanes[lane].mGlideIncrement =
            32.0f / sequencer->mParameters->Float(LaneValueIndex(lane, kGlideTimeValue));
}

void StepSequencerModule::ClearOutputs(bool inKeepGates)
{
    for (int output = 0; output < kOutputCount; ++output)
    {
        if (!inKeepGates || output % kOutputsPerLane != kGateOutput)
            mOutputs[output].SetValue(0.0f);
    }
}

void StepSequencerModule::Process(KernelModule* ioModule, const ModuleConnection* inConnections,
                                  ModuleOutput* const* inInputs, const InputCount* inInputCounts)
{
    auto* sequencer = static_cast<StepSequencerModule*>(ioModule);
    if (inInputCounts == nullptr || inInputs == nullptr || inInputCounts[kGateInput] == 0)
        return;
    for (int lane = 0; lane < kLaneCount; ++lane)
    {
        ModuleOutput& gate = sequencer->mOutputs[lane * kOutputsPerLane + kGateOutput];
        if (gate.GetState() == 3)
            gate.SetState(0);
        else if (gate.GetState() == 1)
            gate.SetState(2);
    }

    const std::uint32_t flags = sequencer->GetFlags();
    const std::int32_t state = inInputs[0] != nullptr ? inInputs[0]->GetState() : 0;
    const bool stopOnRelease = (flags & Flags::kStopOnRelease) != 0;
    bool restarted = false;
    if (state == 0 && stopOnRelease)
    {
        sequencer->mRunning = false;
        sequencer->ClearOutputs(false);
        return;
    }
    if (state == 1)
    {
        sequencer->mRunning = true;
        if ((flags & Flags::kRestartOnNote) != 0)
        {
            sequencer->mGoingUp = true;
            sequencer->mStep = 0;
            for (Lane& lane : sequencer->mLanes)
            {
                lane.mAccentStage = 0;
                lane.mAccentPhase = 0.0f;
            }
            restarted = true;
        }
    }
    else if (state == 3 && stopOnRelease)
    {
        sequencer->mRunning = false;
        sequencer->ClearOutputs(true);
        return;
    }
    if (!sequencer->mRunning)
        return;

    const ModuleParameters& record = *sequencer->mParameters;
    const EngineContext& context = *sequencer->mContext;
    const float blockTime = 32000.0f * context.mInverseSampleRate;
    const int lanes = sequencer->GetActiveLaneCount();
    const float tempo = (flags & Flags::kFollowHost) != 0 ? context.mTempo : record.Float(kRateValue);
    for (int lane = 0; lane < lanes; ++lane)
        sequencer->mLanes[lane].mGlideIncrement = 32.0f / record.Float(LaneValueIndex(lane, kGlideTimeValue));
    float rate = 0.0f;
    ModuleInputs::SumModuleInputsFrom(inConnections, inInputs, inInputCounts, kRateInput, 1, &rate);
    const float swing = record.Float(kSwingValue);
    const float swingFactor = sequencer->mSwingPhase ? 1.0f + swing : 1.0f - swing;
    // A step lasts 60000 / (tempo x steps per beat x (rate + 1) x swing) ms.
    const float advance = blockTime * tempo * record.Float(kStepsPerBeatValue) * (rate + 1.0f) * swingFactor /
                          kMillisecondsPerUnit;
    if (std::isfinite(advance))
        sequencer->mAccumulator += advance;

    const int mode = sequencer->GetMode();
    bool changed = restarted;
    if (restarted)
        sequencer->Restart(mode);
    else if (sequencer->mAccumulator >= kStepLength)
    {
        sequencer->mStepTime = 0.0f;
        sequencer->mSwingPhase = !sequencer->mSwingPhase;
        sequencer->mAccumulator -= kStepLength;
        sequencer->mPreviousStep = sequencer->mStep;
        sequencer->Advance(mode);
        changed = true;
    }
    if (changed)
    {
        sequencer->ReportStep();
        for (int lane = 0; lane < lanes; ++lane)
            sequencer->EnterStep(lane, restarted);
    }
    for (int lane = 0; lane < lanes; ++lane)
        sequencer->RenderLane(lane, blockTime);
    sequencer->mStepTime += blockTime;
}

void StepSequencerModule::Restart(int inMode)
{
    const int last = GetLastStep();
    mStepTime = 0.0f;
    mAccumulator = 0.0f;
    mSwingPhase = true;
    switch (inMode)
    {
        case kForward:
        case kBackAndForth:
            mStep = 0;
            mPreviousStep = static_cast<std::uint8_t>(last);
            mGoingUp = true;
            break;
        case kBackward:
            mPreviousStep = 0;
            mStep = static_cast<std::uint8_t>(last);
            mGoingUp = false;
            break;
        case kRandom:
            mStep = static_cast<std::uint8_t>(RandomStep(last, -1));
            mPreviousStep = mStep;
            break;
        default: break;
    }
}

void StepSequencerModule::Advance(int inMode)
{
    const int last = GetLastStep();
    const int step = mStep;
    switch (inMode)
    {
        case kForward:
            mStep = static_cast<std::uint8_t>(step < last ? step + 1 : (GetFlags() >> Flags::kFirstStepShift) & 31u);
            break;
        case kBackward: mStep = static_cast<std::uint8_t>(step == 0 ? last : step - 1); break;
        case kBackAndForth:
            // A single step, or a step left beyond a shortened end, must not
            // walk below 0 or past the 32 steps.
            if (last == 0)
                mStep = 0;
            else if (mGoingUp)
            {
                if (step >= last)
                {
                    mStep = static_cast<std::uint8_t>(step - 1);
                    mGoingUp = false;
                }
                else
                    mStep = static_cast<std::uint8_t>(step + 1);
            }
            else if (step == 0)
            {
                mStep = 1;
                mGoingUp = true;
            }
            else
                mStep = static_cast<std::uint8_t>(step - 1);
            break;
        case kRandom: mStep = static_cast<std::uint8_t>(last == 0 ? 0 : RandomStep(last, step)); break;
        default: break;
    }
}

int StepSequencerModule::RandomStep(int inLastStep, int inAvoid)
{
    mRandomState = mRandomState * 1664525u + 1013904223u;
    const std::uint32_t bits = mRandomState >> 8;
    // Drawing among the steps other than the one to avoid never repeats it
    // and needs no retries.
    if (inAvoid < 0 || inAvoid > inLastStep)
        return static_cast<int>(bits % static_cast<std::uint32_t>(inLastStep + 1));
    const int drawn = static_cast<int>(bits % static_cast<std::uint32_t>(inLastStep));
    return drawn >= inAvoid ? drawn + 1 : drawn;
}

void StepSequencerModule::ReportStep()
{
    if ((GetFlags() & Flags::kReport) == 0)
        return;
    void* payload = PostNotification(0, sizeof(std::int32_t));
    if (payload == nullptr)
        return;
    const std::int32_t step = mStep;
    std::memcpy(payload, &step, sizeof(step));
}

void StepSequencerModule::EnterStep(int inLane, bool inRestarted)
{
    const ModuleParameters& record = *mParameters;
    Lane& lane = mLanes[inLane];
    auto value = [&](int inLaneValue) { return record.mValues[LaneValueIndex(inLane, inLaneValue)]; };
    const int step = mStep;
    const int previous = mPreviousStep;
    lane.mPreviousStepValue = value(kFirstStepValue + previous).mFloat;
    lane.mPreviousPitch = inRestarted ? 0.0f : lane.mPitch;
    lane.mGlide = HasBit(static_cast<std::uint32_t>(value(kGlideMaskValue).mInt), previous) ? 1 : 0;
    lane.mPitch = RoundHalfAway(value(kRangeValue).mFloat * value(kFirstStepValue + step).mFloat) *
                  kSemitonesPerPitchUnit;
    if (HasBit(static_cast<std::uint32_t>(value(kAccentMaskValue).mInt), step))
    {
        const float blockTime = 32000.0f * mContext->mInverseSampleRate;
        const float attack = value(kAttackValue).mFloat;
        const bool skipAttack = attack <= blockTime;
        lane.mAccentStage = skipAttack ? 2 : 1;
        lane.mAccentIncrement = 32.0f / (skipAttack ? value(kDecayValue).mFloat : attack);
        lane.mAccentPhase = 0.0f;
    }
    const bool gated = HasBit(static_cast<std::uint32_t>(value(kGateMaskValue).mInt), step);
    mOutputs[inLane * kOutputsPerLane + kGateOutput].SetState(gated ? 1 : 0);
}

void StepSequencerModule::RenderLane(int inLane, float inBlockTime)
{
    const ModuleParameters& record = *mParameters;
    Lane& lane = mLanes[inLane];
    ModuleOutput* outputs = mOutputs + inLane * kOutputsPerLane;
    const float target = record.Float(LaneValueIndex(inLane, kFirstStepValue + mStep));
    float stepValue = target;
    float pitch = lane.mPitch;
    if (lane.mGlide != 0)
    {
        const float weight = Curve(lane.mGlideIncrement * mStepTime);
        stepValue = target + weight * (lane.mPreviousStepValue - target);
        pitch = lane.mPitch + weight * (lane.mPreviousPitch - lane.mPitch);
    }
    outputs[kStepValueOutput].SetValue(stepValue);
    outputs[kPitchOutput].SetValue(pitch);

    const float attack = record.Float(LaneValueIndex(inLane, kAttackValue));
    const float decay = record.Float(LaneValueIndex(inLane, kDecayValue));
    float envelope = 0.0f;
    switch (lane.mAccentStage)
    {
        case 1:
            envelope = 1.0f - Curve(lane.mAccentIncrement * lane.mAccentPhase);
            if (lane.mAccentPhase < attack)
                lane.mAccentPhase += inBlockTime;
            else
            {
                lane.mAccentStage = 2;
                lane.mAccentPhase = 0.0f;
                lane.mAccentIncrement = 32.0f / decay;
            }
            break;
        case 2:
            envelope = Curve(lane.mAccentIncrement * lane.mAccentPhase);
            if (lane.mAccentPhase < decay)
                lane.mAccentPhase += inBlockTime;
            else
            {
                lane.mAccentStage = 0;
                lane.mAccentPhase = 0.0f;
            }
            break;
        default: return;
    }
    outputs[kAccentOutput].SetValue(envelope * record.Float(LaneValueIndex(inLane, kAccentLevelValue)));
}

ModuleOutput* StepSequencerModule::Outputs(KernelModule* ioModule)
{
    return static_cast<StepSequencerModule*>(ioModule)->mOutputs;
}
} // namespace tarsine
