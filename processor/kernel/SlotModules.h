#pragma once

#include "processor/modules/ModulePositionTable.h"

#include <array>
#include <cstdint>

namespace tarsine
{
class EngineContext;
class KernelModule;
class ModulePoolBase;
class ModulePoolSet;
struct ModuleParameters;

// The modules of a program's or a voice's slots, indexed by slot, with the
// pool each owned module goes back to. An entry may also show a module owned
// elsewhere (a voice sees its program's modules there); such entries are only
// cleared, never released.
class SlotModules
{
public:
    static constexpr int kSlotCount = ModulePositionTable::kPositionCount;
    // Which new slots received an entry from an old slot.
    using SlotFlags = std::array<bool, kSlotCount>;

    // Builds the module of the position's type in a slot of pool class
    // inPoolClass: 0, -2 when the class has no pool, -1 when the pool is
    // empty. A type that cannot be built yet leaves the slot empty (0).
    int Build(int inSlot, int inPoolClass, int inPosition, ModuleParameters* inRecord, int inVoiceNumber,
              EngineContext* inContext, ModulePoolSet& ioPools);
    void Share(int inSlot, KernelModule* inModule);
    // Gives an owned module's buffers and storage back; clears the entry.
    void Release(int inSlot);
    void ReleaseAll();

    // Moves every entry of the old slots 0..inOldCount-1 to its new slot
    // (inRemap[old], 255 when the slot vanished); owned modules whose slot
    // vanished are released.
    void Remap(const std::uint8_t* inRemap, int inOldCount, SlotFlags& outCarried);

    KernelModule* Get(int inSlot) const { return mModules[static_cast<std::size_t>(inSlot)]; }
    KernelModule* const* GetData() const { return mModules.data(); }

private:
    std::array<KernelModule*, kSlotCount> mModules{};
    std::array<ModulePoolBase*, kSlotCount> mPools{};
};
} // namespace tarsine
