#include "Params/LiveMappingRegistry.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <mutex>
#include <type_traits>

namespace Brevoni::WrapperLib
{
namespace
{
// Room for more instances than a session holds. Static storage with nothing to
// destroy: managers of instances a host leaks may go after static destruction, and an
// unloaded module leaves no allocation behind.
constexpr std::size_t kMaxLive = 1024;

struct Registry
{
    std::mutex mLock;
    std::array<const IAudioMappingAccess*, kMaxLive> mLive{};
    std::size_t mCount = 0;

    const IAudioMappingAccess** End() { return mLive.data() + mCount; }
};
static_assert(std::is_trivially_destructible_v<Registry>);

constinit Registry sRegistry;
} // namespace

// A manager beyond the room is not registered: its processor refuses its address and
// applies no mapping on the audio thread, as with a controller that offers none.
void LiveMappingRegistry::Add(const IAudioMappingAccess* inMapping)
{
    const std::lock_guard<std::mutex> lock(sRegistry.mLock);
    if (sRegistry.mCount < kMaxLive)
        sRegistry.mLive[sRegistry.mCount++] = inMapping;
}

void LiveMappingRegistry::Remove(const IAudioMappingAccess* inMapping)
{
    const std::lock_guard<std::mutex> lock(sRegistry.mLock);
    const auto found = std::find(sRegistry.mLive.data(), sRegistry.End(), inMapping);
    if (found != sRegistry.End())
        *found = sRegistry.mLive[--sRegistry.mCount];
}

bool LiveMappingRegistry::IsLive(const IAudioMappingAccess* inMapping)
{
    const std::lock_guard<std::mutex> lock(sRegistry.mLock);
    return std::find(sRegistry.mLive.data(), sRegistry.End(), inMapping) != sRegistry.End();
}
} // namespace Brevoni::WrapperLib
