#include "Params/MappingBaseValues.h"

#include <algorithm>

namespace Brevoni::WrapperLib
{
bool MappingBaseValues::Publish(const std::vector<std::pair<int32_t, float>>& inValues) noexcept
{
    const size_t count = std::min(inValues.size(), kCapacity);
    const uint32_t generation = mGeneration.load(std::memory_order_relaxed);
    mGeneration.store(generation + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    for (size_t index = 0; index < count; ++index)
    {
        mIds[index].store(inValues[index].first, std::memory_order_relaxed);
        mValues[index].store(inValues[index].second, std::memory_order_relaxed);
    }
    mCount.store(static_cast<uint32_t>(count), std::memory_order_relaxed);
    mGeneration.store(generation + 2, std::memory_order_release);
    return count == inValues.size();
}

bool MappingBaseValues::Copy(std::vector<MappingIdValue>& outValues) const noexcept
{
    outValues.clear();
    const uint32_t before = mGeneration.load(std::memory_order_acquire);
    if ((before & 1u) != 0)
        return false;
    const uint32_t count = mCount.load(std::memory_order_relaxed);
    const bool fits = count <= outValues.capacity();
    const uint32_t copied = fits ? count : static_cast<uint32_t>(outValues.capacity());
    for (uint32_t index = 0; index < copied; ++index)
        outValues.push_back({mIds[index].load(std::memory_order_relaxed), mValues[index].load(std::memory_order_relaxed)});
    std::atomic_thread_fence(std::memory_order_acquire);
    return fits && mGeneration.load(std::memory_order_relaxed) == before;
}
} // namespace Brevoni::WrapperLib
