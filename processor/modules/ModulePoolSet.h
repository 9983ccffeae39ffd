#pragma once

#include "processor/modules/ModulePool.h"
#include "processor/modules/ModuleSlotClasses.h"

#include <memory>

namespace tarsine
{
// The kernel's seven module pools, indexed by pool class. Almost all of the
// memory is in the two long-buffer classes; it is reserved here, once, so that
// nothing is allocated while the engine plays.
class ModulePoolSet
{
public:
    static constexpr int kPoolClassCount = 7;

    using OscillatorPool = ModulePool<OscillatorSlot, 64>;
    using PoolA = ModulePool<VoiceModuleWrapperA, 170>;
    using PoolB = ModulePool<VoiceModuleWrapperB, 170>;
    using PoolC = ModulePool<VoiceModuleWrapperC, 170>;
    using PoolD = ModulePool<VoiceModuleWrapperD, 170>;
    using PoolE = ModulePool<VoiceModuleWrapperE, 68>;
    using PoolF = ModulePool<VoiceModuleWrapperF, 5>;

    ModulePoolSet();
    ~ModulePoolSet();
    ModulePoolSet(const ModulePoolSet&) = delete;
    ModulePoolSet& operator=(const ModulePoolSet&) = delete;

    // The pool of a class 0..6, or null for any other class.
    ModulePoolBase* GetPool(int inPoolClass);

    // The pool class serving a module type 0..63, or -1 when the type never
    // gets pooled storage (also for types outside 0..63).
    static int PoolClassOfModuleType(int inModuleType);

    // Slot size of a pool class 0..6, 0 for any other class.
    static std::size_t SlotSizeOfPoolClass(int inPoolClass);

private:
    std::unique_ptr<OscillatorPool> mOscillators;
    std::unique_ptr<PoolA> mPoolA;
    std::unique_ptr<PoolB> mPoolB;
    std::unique_ptr<PoolC> mPoolC;
    std::unique_ptr<PoolD> mPoolD;
    std::unique_ptr<PoolE> mPoolE;
    std::unique_ptr<PoolF> mPoolF;
};
} // namespace tarsine
