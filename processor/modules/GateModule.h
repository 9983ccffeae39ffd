#pragma once

#include "processor/modules/KernelModule.h"
#include "processor/modules/ModuleOutput.h"
#include "processor/modules/ModuleTypeTable.h"

namespace tarsine
{
// Module type 1: a gate whose state edges are visible to readers for exactly
// one block. Notes and the program's first key write its state from outside;
// its own parameter opens and closes it too.
class GateModule : public KernelModule
{
public:
    static constexpr int kModuleType = 1;
    static constexpr int kGateParameterIndex = 5;
    static constexpr int kDisplayKindOnOff = 8;

    enum GateState : std::int32_t
    {
        kClosed = 0,
        kOpening = 1,
        kOpen = 2,
        kClosing = 3
    };

    static constexpr ModuleTypeOperations GetOperations()
    {
        ModuleTypeOperations operations;
        operations.mInit = &GateModule::Init;
        operations.mSetParameter = &GateModule::SetParameter;
        operations.mConstruct = &GateModule::Construct;
        operations.mProcess = &GateModule::Process;
        operations.mRelease = &GateModule::Release;
        operations.mOutputs = &GateModule::Outputs;
        operations.mConstructible = true;
        operations.mOutputForm = ModuleTypeOperations::OutputForm::kValue;
        operations.mOutputCount = 1;
        return operations;
    }

    ModuleOutput mGate;
    float mLastGate;

private:
    static void Init(const std::int16_t* inWords, int inWordCount, ModuleParameters* ioRecord,
                     EngineContext* inContext);
    static void SetParameter(std::int16_t inValue, int inIndex, float* outDisplayValue, int* outDisplayKind,
                             ModuleParameters* ioRecord, EngineContext* inContext);
    static void Construct(KernelModule* ioModule);
    static void Process(KernelModule* ioModule, const ModuleConnection* inConnections,
                        ModuleOutput* const* inInputs, const InputCount* inInputCounts);
    static void Release(KernelModule* ioModule);
    static ModuleOutput* Outputs(KernelModule* ioModule);
};
} // namespace tarsine
