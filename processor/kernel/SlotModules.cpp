#include "processor/kernel/SlotModules.h"

#include "processor/modules/KernelModule.h"
#include "processor/modules/ModulePoolSet.h"

namespace tarsine
{
namespace
{
constexpr std::uint8_t kNoSlot = 255;
} // namespace

int SlotModules::Build(int inSlot, int inPoolClass, int inPosition, ModuleParameters* inRecord, int inVoiceNumber,
                       EngineContext* inContext, ModulePoolSet& ioPools)
{
    Release(inSlot);
    ModulePoolBase* pool = ioPools.GetPool(inPoolClass);
    if (pool == nullptr)
        return -2;
    void* storage = pool->Allocate();
    if (storage == nullptr)
        return -1;
    const int moduleType = ModulePositionTable::Get(inPosition).mModuleType;
    KernelModule* module = KernelModule::Construct(storage, moduleType, inRecord, inVoiceNumber, inContext);
    // Nothing reads from a position without a module and it runs no block.
    if (module == nullptr)
    {
        pool->Free(storage);
        return 0;
    }
    mModules[static_cast<std::size_t>(inSlot)] = module;
    mPools[static_cast<std::size_t>(inSlot)] = pool;
    return 0;
}

void SlotModules::Share(int inSlot, KernelModule* inModule)
{
    Release(inSlot);
    mModules[static_cast<std::size_t>(inSlot)] = inModule;
}

void SlotModules::Release(int inSlot)
{
    KernelModule*& module = mModules[static_cast<std::size_t>(inSlot)];
    ModulePoolBase*& pool = mPools[static_cast<std::size_t>(inSlot)];
    if (module != nullptr && pool != nullptr)
    {
        module->ReleaseOutputs();
        pool->Free(module);
    }
    module = nullptr;
    pool = nullptr;
}

void SlotModules::ReleaseAll()
{
    for (int slot = 0; slot < kSlotCount; ++slot)
        Release(slot);
}

void SlotModules::Remap(const std::uint8_t* inRemap, int inOldCount, SlotFlags& outCarried)
{
    std::array<KernelModule*, kSlotCount> modules{};
    std::array<ModulePoolBase*, kSlotCount> pools{};
    outCarried.fill(false);
    for (int oldSlot = 0; oldSlot < inOldCount; ++oldSlot)
    {
        const std::uint8_t newSlot = inRemap[oldSlot];
        if (newSlot == kNoSlot || newSlot >= kSlotCount)
        {
            Release(oldSlot);
            continue;
        }
        modules[newSlot] = mModules[static_cast<std::size_t>(oldSlot)];
        pools[newSlot] = mPools[static_cast<std::size_t>(oldSlot)];
        outCarried[newSlot] = true;
    }
    mModules = modules;
    mPools = pools;
}
} // namespace tarsine
