#pragma once

#include "processor/modules/KernelModule.h"
#include "processor/modules/ModuleOutput.h"
#include "processor/modules/ModuleTypeTable.h"
#include "processor/modules/OscillatorKernels.h"

#include <cstdint>

namespace tarsine
{
// Module type 3, two per voice: the voice's tone source. Once per block it
// works out its frequency (per sample when an audio-rate pitch source is
// connected), renders the one waveform its first connected output carries
// and, for the other oscillator's hard sync, where its cycles begin.
class OscillatorModule : public KernelModule
{
public:
    static constexpr int kModuleType = 3;
    static constexpr int kOutputCount = 5;
    static constexpr int kSyncOutput = 4;
    static constexpr int kInputCount = 6;
    static constexpr float kLowestFrequency = 4.0f;
    static constexpr float kHighestFrequency = 17900.0f;

    // Waveform codes of outputs 0..3.
    enum Code : std::int32_t
    {
        kNoWave = -1,
        kSaw = 0,
        kPulse = 1,
        kSine = 2,
        kTriangle = 3,
        kPassThrough = 5,
        kPulseWidthReport = 6
    };

    enum RecordValue
    {
        kModelValue = 0,
        kRangeValue,
        kPulseWidthValue,
        kFineTuneValue,
        kIntervalValue,
        kIntervalFractionValue,
        kSyncValue,
        kFirstCodeValue,
        kParameter16Value = kFirstCodeValue + 4,
        kLowFrequencyValue,
        kParameter18Value,
        kLevelConstantValue,
        kFrequencyFactorValue,
        kRecordValueCount
    };

    static constexpr ModuleTypeOperations GetOperations()
    {
        ModuleTypeOperations operations;
        operations.mInit = &OscillatorModule::Init;
        operations.mSetParameter = &OscillatorModule::SetParameter;
        operations.mConstruct = &OscillatorModule::Construct;
        operations.mProcess = &OscillatorModule::Process;
        operations.mOutputs = &OscillatorModule::Outputs;
        operations.mConstructible = true;
        operations.mOutputForm = ModuleTypeOperations::OutputForm::kBuffer;
        operations.mOutputCount = kOutputCount;
        return operations;
    }

    // The block's first frequency, for the next block's glide and for tests.
    float GetFrequency() const { return mPreviousFrequency; }
    float GetSmoothedPulseWidth() const { return mSmoothedWidth; }
    std::int32_t GetPulseWidthReport() const { return mPulseWidthReport; }

    ModuleOutput mOutputs[kOutputCount];
    OscillatorKernelState mKernel;
    float mSmoothedWidth;
    float mWidthTarget;
    float mPreviousFrequency;
    float mPulseCounter;
    float mSecondPulseCounter;
    float mSecondPulseWidth;
    float mTriangleSum;
    float mTriangleLowPass;
    float mTriangleCoefficient;
    // The rate the triangle's and the synced sine's poles were taken for: a
    // note may be held through a rate change.
    float mCoefficientRate;
    float mToneLowPass;
    float mToneHighPass;
    float mPulseInUse;
    std::int32_t mPulseWidthReport;
    float mSineSamples[OscillatorKernels::kBlockSize];
    // Set once the storage has been through its first construction; phases
    // carry over every later one.
    std::int32_t mConstructionMarker;

private:
    struct Block;

    static void Init(const std::int16_t* inWords, int inWordCount, ModuleParameters* ioRecord,
                     EngineContext* inContext);
    static void SetParameter(std::int16_t inValue, int inIndex, float* outDisplayValue, int* outDisplayKind,
                             ModuleParameters* ioRecord, EngineContext* inContext);
    static void Construct(KernelModule* ioModule);
    void FollowSampleRate();
    static void Process(KernelModule* ioModule, const ModuleConnection* inConnections,
                        ModuleOutput* const* inInputs, const InputCount* inInputCounts);
    static ModuleOutput* Outputs(KernelModule* ioModule);

    static void SetModel(ModuleParameters& ioRecord, std::int32_t inModel);
    static void SetPulseWidth(ModuleParameters& ioRecord, float inFraction);
    static void SetInterval(ModuleParameters& ioRecord, float inFraction);
    static void UpdateFrequencyFactor(ModuleParameters& ioRecord);

    void ReadInputs(const ModuleConnection* inConnections, ModuleOutput* const* inInputs,
                    const InputCount* inInputCounts, Block& outBlock) const;
    void UpdatePulseWidth(const Block& inBlock);
    void ComputeFrequencies(Block& ioBlock) const;
    void RenderCounterPulse(const Block& inBlock);
    void RenderSyncedCounterPulse(const Block& inBlock);
    void RenderCounterSquare(float inFrequency);
    void RenderNaiveSaw(const Block& inBlock);
    void RenderWave(int inWave, const Block& inBlock);
    void WriteWave(int inWave, float* outSamples, const Block& inBlock);
    void ApplyToneFilter(float* ioSamples);
};
} // namespace tarsine
