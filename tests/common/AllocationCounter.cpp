#include "common/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
thread_local bool tCounting = false;
thread_local BrevoniTest::AllocationCount tCount;

void* Allocate(std::size_t inSize)
{
    if (tCounting)
        ++tCount.mAllocations;
    if (void* memory = std::malloc(inSize == 0 ? 1 : inSize))
        return memory;
    throw std::bad_alloc();
}

void Free(void* inMemory) noexcept
{
    if (tCounting && inMemory != nullptr)
        ++tCount.mFrees;
    std::free(inMemory);
}
} // namespace

namespace BrevoniTest
{
void BeginCountingAllocations()
{
    tCount = AllocationCount{};
    tCounting = true;
}

AllocationCount EndCountingAllocations()
{
    tCounting = false;
    return tCount;
}
} // namespace BrevoniTest

void* operator new(std::size_t inSize)
{
    return Allocate(inSize);
}

void* operator new[](std::size_t inSize)
{
    return Allocate(inSize);
}

void* operator new(std::size_t inSize, const std::nothrow_t&) noexcept
{
    try
    {
        return Allocate(inSize);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

void* operator new[](std::size_t inSize, const std::nothrow_t& inNoThrow) noexcept
{
    return operator new(inSize, inNoThrow);
}

void operator delete(void* inMemory) noexcept
{
    Free(inMemory);
}

void operator delete(void* inMemory, std::size_t) noexcept
{
    Free(inMemory);
}

void operator delete[](void* inMemory) noexcept
{
    Free(inMemory);
}

void operator delete[](void* inMemory, std::size_t) noexcept
{
    Free(inMemory);
}

void operator delete(void* inMemory, const std::nothrow_t&) noexcept
{
    Free(inMemory);
}

void operator delete[](void* inMemory, const std::nothrow_t&) noexcept
{
    Free(inMemory);
}
