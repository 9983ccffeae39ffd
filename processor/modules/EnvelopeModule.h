#pragma once

#include "processor/modules/KernelModule.h"
#include "processor/modules/ModuleOutput.h"
#include "processor/modules/ModuleTypeTable.h"

#include <cstdint>

namespace tarsine
{
// Module type 6, two per voice: the attack-decay-sustain-release envelope,
// one control value per block. Segments are exponential; their lengths come
// from tables in milliseconds and scale with the sample rate.
class EnvelopeModule : public KernelModule
{
public:
    static constexpr int kModuleType = 6;
    static constexpr int kControlInputCount = 7;

    enum Stage : std::uint32_t
    {
        kAttack = 0,
        kDecay = 1,
        kSustain = 2,
        kRelease = 3,
        kOff = 4
    };

    enum RecordValue
    {
        kModelValue = 0,
        kLoadedModelValue,
        kAttackValue,
        kParameter9Value,
        kDecayValue,
        kReleaseValue,
        kParameter12Value,
        kSustainValue = kParameter12Value + 3,
        kParameter16Value,
        kParameter20Value = kParameter16Value + 4,
        kPolarityValue,
        kRecordValueCount
    };

    static constexpr ModuleTypeOperations GetOperations()
    {
        ModuleTypeOperations operations;
        operations.mInit = &EnvelopeModule::Init;
        operations.mSetParameter = &EnvelopeModule::SetParameter;
        operations.mConstruct = &EnvelopeModule::Construct;
        operations.mProcess = &EnvelopeModule::Process;
        operations.mOutputs = &EnvelopeModule::Outputs;
        operations.mIsSounding = &EnvelopeModule::IsSounding;
        operations.mConstructible = true;
        operations.mOutputForm = ModuleTypeOperations::OutputForm::kValue;
        operations.mOutputCount = 1;
        return operations;
    }

    Stage GetStage() const { return static_cast<Stage>(mState & 7u); }

    ModuleOutput mOutput;
    std::uint32_t mState;
    // The fraction still to go of the running segment.
    float mLevel;
    // Samples spent in the stage before this block.
    float mCounter;
    float mReleaseStart;
    float mOffset;
    float mDecayValue;
    float mLastValue;
    std::int32_t mConstructionMarker;

private:
    static void Init(const std::int16_t* inWords, int inWordCount, ModuleParameters* ioRecord,
                     EngineContext* inContext);
    static void SetParameter(std::int16_t inValue, int inIndex, float* outDisplayValue, int* outDisplayKind,
                             ModuleParameters* ioRecord, EngineContext* inContext);
    static void Construct(KernelModule* ioModule);
    static void Process(KernelModule* ioModule, const ModuleConnection* inConnections,
                        ModuleOutput* const* inInputs, const InputCount* inInputCounts);
    static ModuleOutput* Outputs(KernelModule* ioModule);
    static bool IsSounding(const KernelModule* inModule);

    // Converts a time or sustain parameter through the model's table.
    static float Convert(std::int32_t inModel, int inParameter, float inFraction);
    float Advance(float inAttack, float inDecay, float inSamplesPerMillisecond);
    float StartRelease(float inRelease, float inSamplesPerMillisecond);
    float ContinueRelease(float inRelease, float inSamplesPerMillisecond);
};
} // namespace tarsine
