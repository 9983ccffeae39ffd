#include "processor/modules/ModulePool.h"
#include "processor/modules/ModulePoolSet.h"
#include "processor/modules/ModulePositionTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

using namespace tarsine;

namespace
{
std::string DumpOf(ModulePoolBase& ioPool)
{
    ::testing::internal::CaptureStdout();
    ioPool.Dump();
    std::fflush(stdout);
    return ::testing::internal::GetCapturedStdout();
}

struct SmallSlot
{
    int mValue;
};
} // namespace

TEST(ModulePool, OscillatorPoolRunsDryAndReusesTheLastFreedSlot)
{
    ModulePoolSet pools;
    ModulePoolBase* oscillators = pools.GetPool(0);
    ASSERT_NE(oscillators, nullptr);
    std::vector<void*> slots;
    for (int index = 0; index < 64; ++index)
    {
        void* slot = oscillators->Allocate();
        ASSERT_NE(slot, nullptr) << index;
        slots.push_back(slot);
    }
    EXPECT_EQ(oscillators->Allocate(), nullptr);
    EXPECT_EQ(DumpOf(*oscillators), "[Free -1] - -1 - size 0\n");

    oscillators->Free(slots[5]);
    EXPECT_EQ(oscillators->Allocate(), slots[5]);
    EXPECT_EQ(oscillators->Allocate(), nullptr);

    oscillators->Free(slots[9]);
    oscillators->Free(slots[2]);
    EXPECT_EQ(DumpOf(*oscillators), "[Free 2] - 2, 9, -1 - size 2\n");
}

TEST(ModulePool, FreshPoolsHandOutSlotsInOrder)
{
    auto pool = std::make_unique<ModulePool<SmallSlot, 5>>();
    EXPECT_EQ(DumpOf(*pool), "[Free 0] - 0, 1, 2, 3, 4, -1 - size 5\n");
    void* first = pool->Allocate();
    void* second = pool->Allocate();
    EXPECT_LT(first, second);
    EXPECT_EQ(DumpOf(*pool), "[Free 2] - 2, 3, 4, -1 - size 3\n");

    // Only the first ten indices are listed, the count covers them all.
    ModulePoolSet pools;
    EXPECT_EQ(DumpOf(*pools.GetPool(1)), "[Free 0] - 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1 - size 170\n");
    EXPECT_EQ(DumpOf(*pools.GetPool(6)), "[Free 0] - 0, 1, 2, 3, 4, -1 - size 5\n");
}

TEST(ModulePool, DoubleFreeKeepsOneEntry)
{
    auto pool = std::make_unique<ModulePool<SmallSlot, 5>>();
    std::vector<void*> slots;
    for (int index = 0; index < 5; ++index)
        slots.push_back(pool->Allocate());
    pool->Free(slots[3]);
    pool->Free(slots[3]);
    EXPECT_EQ(DumpOf(*pool), "[Free 3] - 3, -1 - size 1\n");
    EXPECT_EQ(pool->Allocate(), slots[3]);
    EXPECT_EQ(pool->Allocate(), nullptr);
}

TEST(ModulePool, SlotClassesMatchTheirCounts)
{
    const int counts[ModulePoolSet::kPoolClassCount] = {64, 170, 170, 170, 170, 68, 5};
    ModulePoolSet pools;
    for (int poolClass = 0; poolClass < ModulePoolSet::kPoolClassCount; ++poolClass)
    {
        ModulePoolBase* pool = pools.GetPool(poolClass);
        ASSERT_NE(pool, nullptr);
        int allocated = 0;
        while (pool->Allocate() != nullptr)
            ++allocated;
        EXPECT_EQ(allocated, counts[poolClass]) << poolClass;
    }
    EXPECT_EQ(pools.GetPool(7), nullptr);
    EXPECT_EQ(pools.GetPool(-1), nullptr);
    // The long delay lines need 705600 doubles per channel.
    EXPECT_GE(ModulePoolSet::SlotSizeOfPoolClass(6), 2 * 705600 * sizeof(double));
    EXPECT_GE(ModulePoolSet::SlotSizeOfPoolClass(5), 512u * 1024u);
}

// A module decides by what its slot holds whether it carries state over from
// an earlier use, so the first module in every slot must find it zeroed.
TEST(ModulePool, EverySlotReadsZeroBeforeItsFirstModule)
{
    ModulePoolSet pools;
    for (int poolClass = 0; poolClass < ModulePoolSet::kPoolClassCount; ++poolClass)
    {
        ModulePoolBase* pool = pools.GetPool(poolClass);
        const std::size_t size = ModulePoolSet::SlotSizeOfPoolClass(poolClass);
        int written = 0;
        for (void* slot = pool->Allocate(); slot != nullptr; slot = pool->Allocate())
        {
            const auto* bytes = static_cast<const std::byte*>(slot);
            if (std::any_of(bytes, bytes + size, [](std::byte inByte) { return inByte != std::byte{0}; }))
                ++written;
        }
        EXPECT_EQ(written, 0) << "pool class " << poolClass;
    }
}

TEST(ModulePool, PositionsTakeTheirTypesPoolClass)
{
    for (int position = 0; position < ModulePositionTable::kPositionCount; ++position)
    {
        const ModulePosition& entry = ModulePositionTable::Get(position);
        EXPECT_EQ(ModulePoolSet::PoolClassOfModuleType(entry.mModuleType), entry.mPoolClass) << position;
    }
    struct Case
    {
        int mModuleType;
        int mPoolClass;
    };
    const Case cases[] = {{3, 0},  {0, 1},  {63, 1}, {18, 2}, {35, 3},  {11, 4}, {27, 5},
                          {29, 6}, {45, -1}, {57, -1}, {64, -1}, {-1, -1}};
    for (const Case& testCase : cases)
        EXPECT_EQ(ModulePoolSet::PoolClassOfModuleType(testCase.mModuleType), testCase.mPoolClass)
            << testCase.mModuleType;
}

TEST(ModulePositionTable, FindsPositionsByGroupTypeAndInstance)
{
    struct Case
    {
        int mGroup;
        int mModuleType;
        int mInstance;
        int mPosition;
    };
    const Case cases[] = {
        {0, 1, 0, 0},   {0, 3, 1, 3},   {0, 38, 1, 19}, {1, 1, 2, 22},  {1, 62, 0, 31},
        {2, 49, 2, 37}, {2, 61, 0, 40}, {9, 49, 0, 35}, {0, 3, 2, -1},  {1, 3, 0, -1},
        {2, 1, 1, -1},  {1, 50, 0, 28}, {2, 50, 0, 38}, {0, 63, 0, -1}, {1, 41, 0, 24}, {0, 5, 0, -1},
        {0, 1, 20, -1},
    };
    for (const Case& testCase : cases)
        EXPECT_EQ(ModulePositionTable::FindModulePosition(testCase.mGroup, testCase.mModuleType, testCase.mInstance),
                  testCase.mPosition)
            << testCase.mGroup << "/" << testCase.mModuleType << "/" << testCase.mInstance;
}
