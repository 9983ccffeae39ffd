#include "processor/modules/KernelModule.h"

#include "processor/kernel/EngineContext.h"
#include "processor/kernel/KernelBase.h"
#include "processor/modules/ModuleOutput.h"
#include "processor/modules/ModuleParameters.h"
#include "processor/modules/ModuleTypeTable.h"

namespace tarsine
{
namespace
{
using OutputForm = ModuleTypeOperations::OutputForm;

void ResetOutputs(KernelModule* ioModule, const ModuleTypeOperations& inOperations)
{
    if (inOperations.mOutputs == nullptr)
        return;
    ModuleOutput* outputs = inOperations.mOutputs(ioModule);
    for (int output = 0; output < inOperations.mOutputCount; ++output)
    {
        if (inOperations.mOutputForm == OutputForm::kBuffer)
            outputs[output].ResetAsBuffer(ioModule->mContext->mBlockBuffers);
        else
            outputs[output].ResetAsValue();
    }
}
} // namespace

KernelModule* KernelModule::Construct(void* inStorage, int inModuleType, ModuleParameters* inParameters,
                                      int inVoiceNumber, EngineContext* inContext)
{
    const ModuleTypeOperations& operations = ModuleTypeTable::Get(inModuleType);
    if (inStorage == nullptr || !operations.mConstructible)
        return nullptr;

    auto* module = static_cast<KernelModule*>(inStorage);
    module->mContext = inContext;
    module->mParameters = inParameters;
    module->mTypeWord = 0;
    ResetOutputs(module, operations);
    if (operations.mConstruct != nullptr)
        operations.mConstruct(module);
    module->mTypeWord = (static_cast<std::uint32_t>(inModuleType) << 3) |
                        ((static_cast<std::uint32_t>(inVoiceNumber) & 63u) << 11);
    return module;
}

void KernelModule::Process(const ModuleConnection* inConnections, ModuleOutput* const* inInputs,
                           const InputCount* inInputCounts)
{
    const ModuleTypeOperations& operations = ModuleTypeTable::Get(GetModuleType());
    if (operations.mProcess != nullptr)
        operations.mProcess(this, inConnections, inInputs, inInputCounts);
}

ModuleOutput* KernelModule::GetOutput(int inOutput)
{
    const ModuleTypeOperations& operations = ModuleTypeTable::Get(GetModuleType());
    if (operations.mOutputOf != nullptr)
        return operations.mOutputOf(this, inOutput);
    if (operations.mOutputs == nullptr || inOutput < 0 || inOutput >= operations.mOutputCount)
        return nullptr;
    return operations.mOutputs(this) + inOutput;
}

void KernelModule::ReleaseOutputs()
{
    const ModuleTypeOperations& operations = ModuleTypeTable::Get(GetModuleType());
    if (operations.mOutputForm == OutputForm::kBuffer && operations.mOutputs != nullptr)
    {
        ModuleOutput* outputs = operations.mOutputs(this);
        for (int output = 0; output < operations.mOutputCount; ++output)
            outputs[output].ReleaseBuffer();
    }
    if (operations.mRelease != nullptr)
        operations.mRelease(this);
}

void* KernelModule::PostNotification(int inSubIndex, int inPayloadSize)
{
    if (mContext == nullptr || mContext->mKernel == nullptr || mParameters == nullptr)
        return nullptr;
    const ModuleParameters& record = *mParameters;
    return mContext->mKernel->PostNotification(record.mProgramNumberPlusOne, record.mGroup, record.mModuleType,
                                               record.mInstance, inSubIndex, inPayloadSize);
}
} // namespace tarsine
