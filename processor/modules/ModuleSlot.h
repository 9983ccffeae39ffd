#pragma once

#include "processor/modules/KernelModule.h"
#include "processor/modules/ModuleTypeTable.h"

namespace tarsine
{
class ModulePoolBase;

// Module type 49: a position whose module is chosen while the engine runs. It
// holds one inner module (the chosen effect, or the pass-through) and stands
// for it: its outputs and its block are the inner module's.
class ModuleSlot : public KernelModule
{
public:
    static constexpr int kModuleType = 49;

    static constexpr ModuleTypeOperations GetOperations()
    {
        ModuleTypeOperations operations;
        operations.mConstruct = &ModuleSlot::Construct;
        operations.mProcess = &ModuleSlot::Process;
        operations.mRelease = &ModuleSlot::Release;
        operations.mOutputOf = &ModuleSlot::OutputOf;
        operations.mConstructible = true;
        return operations;
    }

    // Builds the inner module of inType from inPool with inRecord; false (and
    // the slot empty) when the pool has no room or the type cannot be built.
    bool SetInner(int inType, ModuleParameters* inRecord, ModulePoolBase* inPool);
    // Gives the inner module and its buffers back.
    void ReleaseInner();

    KernelModule* GetInner() const { return mInner; }
    int GetInnerType() const { return mInnerType; }

    int mInnerType;
    ModulePoolBase* mPool;
    KernelModule* mInner;

private:
    static void Construct(KernelModule* ioModule);
    static void Process(KernelModule* ioModule, const ModuleConnection* inConnections,
                        ModuleOutput* const* inInputs, const InputCount* inInputCounts);
    static void Release(KernelModule* ioModule);
    static ModuleOutput* OutputOf(KernelModule* ioModule, int inOutput);
};
} // namespace tarsine
