#include "processor/modules/ModuleSlot.h"

#include "processor/modules/ModulePoolBase.h"
#include "processor/modules/ModuleSlotClasses.h"

namespace tarsine
{
static_assert(sizeof(ModuleSlot) <= sizeof(VoiceModuleWrapperA), "the module slot must fit its pool slot");

namespace
{
// Inner modules run as if they belonged to voice 1.
constexpr int kInnerVoice = 1;
} // namespace

bool ModuleSlot::SetInner(int inType, ModuleParameters* inRecord, ModulePoolBase* inPool)
{
    ReleaseInner();
    if (inPool == nullptr)
        return false;
    void* storage = inPool->Allocate();
    if (storage == nullptr)
        return false;
    KernelModule* inner = KernelModule::Construct(storage, inType, inRecord, kInnerVoice, mContext);
    if (inner == nullptr)
    {
        inPool->Free(storage);
        return false;
    }
    mInner = inner;
    mInnerType = inType;
    mPool = inPool;
    return true;
}

void ModuleSlot::ReleaseInner()
{
    if (mInner != nullptr && mPool != nullptr)
    {
        mInner->ReleaseOutputs();
        mPool->Free(mInner);
    }
    mInner = nullptr;
    mInnerType = -1;
}

void ModuleSlot::Construct(KernelModule* ioModule)
{
    auto* slot = static_cast<ModuleSlot*>(ioModule);
    slot->mInnerType = -1;
    slot->mPool = nullptr;
    slot->mInner = nullptr;
}

void ModuleSlot::Process(KernelModule* ioModule, const ModuleConnection* inConnections, ModuleOutput* const* inInputs,
                         const InputCount* inInputCounts)
{
    auto* slot = static_cast<ModuleSlot*>(ioModule);
    if (slot->mInner != nullptr)
        slot->mInner->Process(inConnections, inInputs, inInputCounts);
}

void ModuleSlot::Release(KernelModule* ioModule)
{
    static_cast<ModuleSlot*>(ioModule)->ReleaseInner();
}

ModuleOutput* ModuleSlot::OutputOf(KernelModule* ioModule, int inOutput)
{
    auto* slot = static_cast<ModuleSlot*>(ioModule);
    return slot->mInner != nullptr ? slot->mInner->GetOutput(inOutput) : nullptr;
}
} // namespace tarsine
