#include "Params/LiveMappingRegistry.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <mutex>
#include <utility>

namespace Brevoni::WrapperLib
{
namespace
{
// Room for more instances than a session holds.
constexpr std::size_t kMaxLive = 1024;

struct Entry
{
    const IAudioMappingAccess* mManager = nullptr;
    std::shared_ptr<const IAudioMappingAccess> mAudioState;
};

struct Registry
{
    std::mutex mLock;
    std::array<Entry, kMaxLive> mLive{};
    std::size_t mCount = 0;

    Entry* End() { return mLive.data() + mCount; }
    Entry* Find(const IAudioMappingAccess* inManager)
    {
        return std::find_if(mLive.data(), End(), [inManager](const Entry& inEntry) { return inEntry.mManager == inManager; });
    }
};

// Static storage that is never destroyed: managers of instances a host leaks may go
// after static destruction, and as every manager removes itself, an unloaded module
// leaves no allocation behind.
union NeverDestroyed
{
    constexpr NeverDestroyed() : mRegistry() {}
    ~NeverDestroyed() {}
    Registry mRegistry;
};

constinit NeverDestroyed sStorage;
Registry& sRegistry = sStorage.mRegistry;
} // namespace

// A manager beyond the room is not registered: its processor refuses its address and
// applies no mapping on the audio thread, as with a controller that offers none.
void LiveMappingRegistry::Add(const IAudioMappingAccess* inManager,
                              std::shared_ptr<const IAudioMappingAccess> inAudioState)
{
    const std::lock_guard<std::mutex> lock(sRegistry.mLock);
    if (sRegistry.mCount < kMaxLive)
        sRegistry.mLive[sRegistry.mCount++] = {inManager, std::move(inAudioState)};
}

void LiveMappingRegistry::Remove(const IAudioMappingAccess* inManager)
{
    const std::lock_guard<std::mutex> lock(sRegistry.mLock);
    Entry* found = sRegistry.Find(inManager);
    if (found == sRegistry.End())
        return;
    --sRegistry.mCount;
    std::swap(*found, sRegistry.mLive[sRegistry.mCount]);
    sRegistry.mLive[sRegistry.mCount] = {};
}

std::shared_ptr<const IAudioMappingAccess> LiveMappingRegistry::Share(const IAudioMappingAccess* inManager)
{
    const std::lock_guard<std::mutex> lock(sRegistry.mLock);
    const Entry* found = sRegistry.Find(inManager);
    return found == sRegistry.End() ? nullptr : found->mAudioState;
}
} // namespace Brevoni::WrapperLib
