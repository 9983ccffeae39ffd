#pragma once

#include "processor/modules/KernelModule.h"
#include "processor/modules/ModuleOutput.h"
#include "processor/modules/ModuleTypeTable.h"

#include <cstdint>

namespace tarsine
{
// Module type 9, one per voice: adds up to five audio inputs into one block,
// each weighted by its connection amount and its level.
class VoiceMixerModule : public KernelModule
{
public:
    static constexpr int kModuleType = 9;
    static constexpr int kInputCount = 5;

    enum RecordValue
    {
        kModelValue = 0,
        kFirstLevelValue = 1
    };

    static constexpr ModuleTypeOperations GetOperations()
    {
        ModuleTypeOperations operations;
        operations.mInit = &VoiceMixerModule::Init;
        operations.mSetParameter = &VoiceMixerModule::SetParameter;
        operations.mProcess = &VoiceMixerModule::Process;
        operations.mOutputs = &VoiceMixerModule::Outputs;
        operations.mConstructible = true;
        operations.mOutputForm = ModuleTypeOperations::OutputForm::kBuffer;
        operations.mOutputCount = 1;
        return operations;
    }

    // The gain of a level: 0.0001 at 0, 1 at 10/19, 10 at 1.
    static float LevelGain(float inFraction);

    ModuleOutput mOutput;

private:
    static void Init(const std::int16_t* inWords, int inWordCount, ModuleParameters* ioRecord,
                     EngineContext* inContext);
    static void SetParameter(std::int16_t inValue, int inIndex, float* outDisplayValue, int* outDisplayKind,
                             ModuleParameters* ioRecord, EngineContext* inContext);
    static void Process(KernelModule* ioModule, const ModuleConnection* inConnections,
                        ModuleOutput* const* inInputs, const InputCount* inInputCounts);
    static ModuleOutput* Outputs(KernelModule* ioModule);
};
} // namespace tarsine
