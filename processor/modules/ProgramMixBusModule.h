#pragma once

#include "processor/modules/KernelModule.h"
#include "processor/modules/ModuleOutput.h"
#include "processor/modules/ModuleTypeTable.h"

namespace tarsine
{
// Module type 58: eight block buffers and nothing else. The kernel's global
// section owns one; the buffers of its first four outputs are where the voice
// amplifiers of a program add their sound.
class ProgramMixBusModule : public KernelModule
{
public:
    static constexpr int kModuleType = 58;
    static constexpr int kOutputCount = 8;

    static constexpr ModuleTypeOperations GetOperations()
    {
        ModuleTypeOperations operations;
        operations.mOutputs = &ProgramMixBusModule::Outputs;
        operations.mConstructible = true;
        operations.mOutputForm = ModuleTypeOperations::OutputForm::kBuffer;
        operations.mOutputCount = kOutputCount;
        return operations;
    }

    ModuleOutput mOutputs[kOutputCount];

private:
    static ModuleOutput* Outputs(KernelModule* ioModule);
};
} // namespace tarsine
