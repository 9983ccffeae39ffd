#pragma once

#include "processor/modules/KernelModule.h"
#include "processor/modules/ModuleOutput.h"
#include "processor/modules/ModuleTypeTable.h"

#include <cstdint>

namespace tarsine
{
// Module type 59, twice per program: multiplies one control signal by a
// delay-attack-hold-release level that restarts at every note-on, so that
// modulation fades in after a key is struck.
class FadeEnvelopeModule : public KernelModule
{
public:
    static constexpr int kModuleType = 59;

    enum Stage : std::int32_t
    {
        kIdle = 0,
        kDelay = 1,
        kAttack = 2,
        kHold = 3,
        kRelease = 4
    };

    enum RecordValue
    {
        kDelayValue = 0,
        kAttackValue,
        kReleaseValue,
        kParameter9Value,
        kReleaseOnNoteOffValue,
        kParameter11Value,
        kRecordValueCount
    };

    static constexpr ModuleTypeOperations GetOperations()
    {
        ModuleTypeOperations operations;
        operations.mInit = &FadeEnvelopeModule::Init;
        operations.mSetParameter = &FadeEnvelopeModule::SetParameter;
        operations.mConstruct = &FadeEnvelopeModule::Construct;
        operations.mProcess = &FadeEnvelopeModule::Process;
        operations.mOutputs = &FadeEnvelopeModule::Outputs;
        operations.mConstructible = true;
        operations.mOutputForm = ModuleTypeOperations::OutputForm::kValue;
        operations.mOutputCount = 1;
        return operations;
    }

    // The delay and the attack share one time parameter: a third of its time
    // is delay, the rest attack.
    static void SetDelayAndAttack(ModuleParameters& ioRecord, float inFraction);
    static float ReleaseOf(float inFraction);

    ModuleOutput mOutput;
    float mGateOnMarker;
    std::int32_t mStage;
    float mLevel;
    // Milliseconds spent in the delay.
    float mElapsed;

private:
    static void Init(const std::int16_t* inWords, int inWordCount, ModuleParameters* ioRecord,
                     EngineContext* inContext);
    static void SetParameter(std::int16_t inValue, int inIndex, float* outDisplayValue, int* outDisplayKind,
                             ModuleParameters* ioRecord, EngineContext* inContext);
    static void Construct(KernelModule* ioModule);
    static void Process(KernelModule* ioModule, const ModuleConnection* inConnections,
                        ModuleOutput* const* inInputs, const InputCount* inInputCounts);
    static ModuleOutput* Outputs(KernelModule* ioModule);

    void Step();
};
} // namespace tarsine
