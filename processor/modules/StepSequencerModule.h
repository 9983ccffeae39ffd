#pragma once

#include "processor/modules/KernelModule.h"
#include "processor/modules/ModuleOutput.h"
#include "processor/modules/ModuleTypeTable.h"

#include <cstdint>

namespace tarsine
{
// Module type 41, one per program: up to three lanes of 32 steps played
// forward, backward, back and forth or at random, at a free tempo or the
// host's, with swing and per-step gate, accent and glide. Steps advance by
// accumulated time, so rate and tempo changes act from the next block; at
// most one step is taken per block.
class StepSequencerModule : public KernelModule
{
public:
    static constexpr int kModuleType = 41;
    static constexpr int kLaneCount = 3;
    static constexpr int kStepCount = 32;
    static constexpr int kOutputsPerLane = 4;
    static constexpr int kOutputCount = kLaneCount * kOutputsPerLane;
    static constexpr int kFirstLaneParameter = 18;
    static constexpr int kLaneParameterCount = 133;
    static constexpr int kLastParameter = kFirstLaneParameter + kLaneCount * kLaneParameterCount - 1;

    enum Mode : std::int32_t
    {
        kForward = 1,
        kBackward = 2,
        kBackAndForth = 3,
        kRandom = 4
    };

    enum LaneOutput
    {
        kStepValueOutput = 0,
        kPitchOutput = 1,
        kAccentOutput = 2,
        kGateOutput = 3
    };

    // Packed into the flags value of the record.
    struct Flags
    {
        static constexpr std::uint32_t kReport = 1u << 0;
        static constexpr int kFirstStepShift = 1;
        static constexpr int kLastStepShift = 6;
        static constexpr int kModeShift = 11;
        static constexpr std::uint32_t kFollowHost = 1u << 15;
        static constexpr std::uint32_t kRestartOnNote = 1u << 16;
        static constexpr std::uint32_t kStopOnRelease = 1u << 17;
        static constexpr int kLaneCountShift = 18;
    };

    enum RecordValue
    {
        kFlagsValue = 0,
        kRateValue,
        kStepsPerBeatValue,
        kSwingValue,
        kFirstLaneValue
    };

    // Values of one lane, from its first record value.
    enum LaneValue
    {
        kRangeValue = 0,
        kGlideTimeValue,
        kAttackValue,
        kAccentLevelValue,
        kDecayValue,
        kAccentMaskValue,
        kGlideMaskValue,
        kGateMaskValue,
        kFirstStepValue,
        kLaneValueCount = kFirstStepValue + kStepCount
    };

    static constexpr int kRecordValueCount = kFirstLaneValue + kLaneCount * kLaneValueCount;

    static constexpr ModuleTypeOperations GetOperations()
    {
        ModuleTypeOperations operations;
        operations.mInit = &StepSequencerModule::Init;
        operations.mSetParameter = &StepSequencerModule::SetParameter;
        operations.mConstruct = &StepSequencerModule::Construct;
        operations.mProcess = &StepSequencerModule::Process;
        operations.mOutputs = &StepSequencerModule::Outputs;
        operations.mConstructible = true;
        operations.mOutputForm = ModuleTypeOperations::OutputForm::kValue;
        operations.mOutputCount = kOutputCount;
        return operations;
    }

    static int LaneValueIndex(int inLane, int inValue) { return kFirstLaneValue + inLane * kLaneValueCount + inValue; }
    // Milliseconds of a glide, attack or decay parameter, at least 0.001.
    static float TimeOf(float inFraction);

    struct Lane
    {
        float mPreviousStepValue;
        float mPitch;
        float mPreviousPitch;
        float mAccentPhase;
        float mAccentIncrement;
        float mGlideIncrement;
        std::uint8_t mAccentStage;
        std::uint8_t mGlide;
    };

    ModuleOutput mOutputs[kOutputCount];
    // Milliseconds into the current step.
    float mStepTime;
    // A step is due when it reaches 512.
    float mAccumulator;
    std::uint8_t mStep;
    std::uint8_t mPreviousStep;
    bool mRunning;
    bool mGoingUp;
    bool mSwingPhase;
    std::uint32_t mRandomState;
    Lane mLanes[kLaneCount];

private:
    static void Init(const std::int16_t* inWords, int inWordCount, ModuleParameters* ioRecord,
                     EngineContext* inContext);
    static void SetParameter(std::int16_t inValue, int inIndex, float* outDisplayValue, int* outDisplayKind,
                             ModuleParameters* ioRecord, EngineContext* inContext);
    static void Construct(KernelModule* ioModule);
    static void Process(KernelModule* ioModule, const ModuleConnection* inConnections,
                        ModuleOutput* const* inInputs, const InputCount* inInputCounts);
    static ModuleOutput* Outputs(KernelModule* ioModule);

    std::uint32_t GetFlags() const;
    int GetActiveLaneCount() const;
    int GetLastStep() const;
    int GetMode() const;
    // The first step of a phrase, and the step after the current one.
    void Restart(int inMode);
    void Advance(int inMode);
    int RandomStep(int inLastStep, int inAvoid);
    void ReportStep();
    void EnterStep(int inLane, bool inRestarted);
    void RenderLane(int inLane, float inBlockTime);
    void ClearOutputs(bool inKeepGates);
};
} // namespace tarsine
