#pragma once

// The test binary replaces the global operator new and delete so that a test can count
// what one thread allocates and frees while it runs a piece of the audio path; other
// threads, and the same thread outside the count, allocate as usual.

#include <cstddef>

namespace BrevoniTest
{
struct AllocationCount
{
    std::size_t mAllocations = 0;
    std::size_t mFrees = 0;

    AllocationCount& operator+=(const AllocationCount& inOther)
    {
        mAllocations += inOther.mAllocations;
        mFrees += inOther.mFrees;
        return *this;
    }
};

void BeginCountingAllocations();
AllocationCount EndCountingAllocations();

// What inWork allocates and frees on the calling thread.
template <typename Work>
AllocationCount CountAllocations(Work&& inWork)
{
    BeginCountingAllocations();
    inWork();
    return EndCountingAllocations();
}
} // namespace BrevoniTest
