#pragma once

#include "processor/modules/KernelModule.h"
#include "processor/modules/ModuleOutput.h"
#include "processor/modules/ModuleTypeTable.h"

namespace tarsine
{
// Module type 22: the inner module of an effect slot that holds no effect. It
// copies its stereo input to its outputs bit for bit.
class EffectPassThroughModule : public KernelModule
{
public:
    static constexpr int kModuleType = 22;

    static constexpr ModuleTypeOperations GetOperations()
    {
        ModuleTypeOperations operations;
        operations.mProcess = &EffectPassThroughModule::Process;
        operations.mOutputs = &EffectPassThroughModule::Outputs;
        operations.mConstructible = true;
        operations.mOutputForm = ModuleTypeOperations::OutputForm::kBuffer;
        operations.mOutputCount = 2;
        return operations;
    }

    ModuleOutput mOutputs[2];

private:
    static void Process(KernelModule* ioModule, const ModuleConnection* inConnections,
                        ModuleOutput* const* inInputs, const InputCount* inInputCounts);
    static ModuleOutput* Outputs(KernelModule* ioModule);
};
} // namespace tarsine
