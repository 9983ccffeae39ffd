#pragma once

#include "processor/modules/ModulePoolBase.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace tarsine
{
// N storage slots of class T with a last-freed-first-reused free list, so that
// modules are taken and returned in constant time without touching the heap.
// Each slot's control word follows its storage: bits 0-14 the next free slot
// (0x7FFF ends the list), bits 15-29 the slot's own index, bit 30 set while
// the slot is free.
//
// Pools live on the heap, in zeroed memory: a module decides by what its slot
// already holds whether it keeps state from an earlier use, so every byte must
// be defined before the first module is built. Zeroed pages from the system
// stay untouched, and so uncommitted, until a module uses them, which matters
// for the tens of megabytes of the long-buffer pools.
template <typename T, int N>
class ModulePool final : public ModulePoolBase
{
    static_assert(N > 0 && N < 0x7FFF, "slot indices must fit in 15 bits");

public:
    static void* operator new(std::size_t inSize)
    {
        static_assert(alignof(ModulePool) <= alignof(std::max_align_t), "calloc must align the slots");
        void* storage = std::calloc(1, inSize);
        if (storage == nullptr)
            throw std::bad_alloc();
        return storage;
    }

    static void operator delete(void* inStorage) { std::free(inStorage); }

    ModulePool()
    {
        for (int index = 0; index < N; ++index)
        {
            const int next = index + 1 < N ? index + 1 : kEndOfList;
            mSlots[index].mControl = MakeFreeControl(index, next);
        }
    }

    ModulePool(const ModulePool&) = delete;
    ModulePool& operator=(const ModulePool&) = delete;

    void* Allocate() override
    {
        if (mHead < 0)
            return nullptr;
        Slot& slot = mSlots[mHead];
        mHead = NextOf(slot.mControl);
        slot.mControl &= ~(kFreeBit | kReservedBit);
        return &slot.mStorage;
    }

    void Free(void* inStorage) override
    {
        Slot* slot = reinterpret_cast<Slot*>(inStorage);
        if ((slot->mControl & (kFreeBit | kReservedBit)) != 0)
            return;
        const int own = static_cast<int>((slot->mControl >> 15) & kIndexMask);
        slot->mControl = MakeFreeControl(own, mHead);
        mHead = own;
    }

    void Dump() override
    {
        std::printf("[Free %d] - ", mHead);
        int index = mHead;
        int walked = 0;
        while (index >= 0)
        {
            if (walked < 10)
                std::printf("%d, ", index);
            if (++walked > 10000)
            {
                std::printf("ARGGGGGGGGGHHHHH - FULL POOL \n");
                return;
            }
            index = NextOf(mSlots[index].mControl);
        }
        std::printf("%d - size %d\n", index, walked);
    }

    int CountFree() const override
    {
        int count = 0;
        // A damaged list cannot hold more than every slot.
        for (int index = mHead; index >= 0 && count <= N; index = NextOf(mSlots[index].mControl))
            ++count;
        return count;
    }

private:
    static constexpr std::uint32_t kIndexMask = 0x7FFF;
    static constexpr int kEndOfList = 0x7FFF;
    static constexpr std::uint32_t kFreeBit = 1u << 30;
    static constexpr std::uint32_t kReservedBit = 1u << 31;

    struct Slot
    {
        T mStorage;
        std::uint32_t mControl;
    };

    static std::uint32_t MakeFreeControl(int inOwn, int inNext)
    {
        return (static_cast<std::uint32_t>(inOwn) << 15) | (static_cast<std::uint32_t>(inNext) & kIndexMask) |
               kFreeBit;
    }

    // The next index is 15 bits wide and sign-extended, so the end mark reads -1.
    static int NextOf(std::uint32_t inControl)
    {
        const int next = static_cast<int>(inControl & kIndexMask);
        return next == kEndOfList ? -1 : next;
    }

    int mHead = 0;
    Slot mSlots[N];
};
} // namespace tarsine
