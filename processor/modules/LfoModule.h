#pragma once

#include "processor/modules/KernelModule.h"
#include "processor/modules/ModuleOutput.h"
#include "processor/modules/ModuleTypeTable.h"

#include <cstdint>

namespace tarsine
{
// Module type 8, one per program: the low-frequency oscillator. Once per
// block it advances a 32-bit phase, reads up to three wave tables, fades them
// in after each note-on, and every 51 blocks reports its value for the
// panel's lamp.
class LfoModule : public KernelModule
{
public:
    static constexpr int kModuleType = 8;
    static constexpr int kOutputCount = 3;
    // Blocks between two lamp reports, minus one.
    static constexpr int kReportInterval = 50;

    enum Waveform : std::int32_t
    {
        kNoWaveform = -1,
        kFallingRamp = 0,
        kSquare = 1,
        kSine = 2,
        kTriangle = 3,
        kSampleAndHold = 5
    };

    enum RecordValue
    {
        kModelValue = 0,
        kRateValue,
        kDivisionValue,
        kCycleLengthValue,
        kParameter9Value,
        kParameter10Value,
        kSyncValue,
        kParameter12Value,
        kFadeDelayValue,
        kFadeTimeValue,
        kFreeRunValue,
        kFirstWaveformValue,
        // The rate the cycle length was counted at.
        kCycleRateValue = kFirstWaveformValue + kOutputCount,
        kRecordValueCount
    };

    static constexpr ModuleTypeOperations GetOperations()
    {
        ModuleTypeOperations operations;
        operations.mInit = &LfoModule::Init;
        operations.mSetParameter = &LfoModule::SetParameter;
        operations.mConstruct = &LfoModule::Construct;
        operations.mProcess = &LfoModule::Process;
        operations.mOutputs = &LfoModule::Outputs;
        operations.mConstructible = true;
        operations.mOutputForm = ModuleTypeOperations::OutputForm::kValue;
        operations.mOutputCount = kOutputCount;
        return operations;
    }

    // Hz of a rate parameter when not synchronised: 0.01 at 0, 20 at 1.
    static float RateOf(float inFraction);
    // Milliseconds of the fade delay and fade time of a model.
    static float FadeDelayOf(std::int32_t inModel, float inFraction);
    static float FadeTimeOf(std::int32_t inModel, float inFraction);

    ModuleOutput mOutputs[kOutputCount];
    std::uint32_t mPhase;
    float mRate;
    std::uint32_t mSampleCounter;
    float mHeldSample;
    std::int32_t mReportCounter;
    // Milliseconds since the note-on, or since the fade started.
    float mFadeTimer;
    float mFadeStep;
    float mFadeLevel;
    // Set by the first fade of the module and never cleared, so that later
    // notes fade in over what is left of the fade time after the delay.
    std::uint8_t mFadeStarted;

private:
    static void Init(const std::int16_t* inWords, int inWordCount, ModuleParameters* ioRecord,
                     EngineContext* inContext);
    static void SetParameter(std::int16_t inValue, int inIndex, float* outDisplayValue, int* outDisplayKind,
                             ModuleParameters* ioRecord, EngineContext* inContext);
    static void Construct(KernelModule* ioModule);
    static void Process(KernelModule* ioModule, const ModuleConnection* inConnections,
                        ModuleOutput* const* inInputs, const InputCount* inInputCounts);
    static ModuleOutput* Outputs(KernelModule* ioModule);

    static void SetRate(ModuleParameters& ioRecord, float inFraction, const EngineContext& inContext);
    static void SetCycleLength(ModuleParameters& ioRecord, float inSampleRate);
    float BlockRate(float inModulation) const;
    // The value a sample-and-hold output takes when its cycle comes round.
    static float SampleSource(const ModuleOutput* const* inInputs, const InputCount* inInputCounts);
    float Waveform(std::int32_t inCode, std::uint32_t inPhase, float inSample, float inPrevious);
    void Report(float inValue);
    void AdvanceFade();
};
} // namespace tarsine
