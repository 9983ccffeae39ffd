#include "Params/LiveMappingRegistry.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace Brevoni::WrapperLib
{
namespace
{
// Never destroyed: managers of instances the host leaks may leave after static
// destruction began.
struct Registry
{
    std::mutex mLock;
    std::vector<const IAudioMappingAccess*> mLive;
};

Registry& TheRegistry()
{
    static Registry* sRegistry = new Registry();
    return *sRegistry;
}
} // namespace

void LiveMappingRegistry::Add(const IAudioMappingAccess* inMapping)
{
    Registry& registry = TheRegistry();
    const std::lock_guard<std::mutex> lock(registry.mLock);
    registry.mLive.push_back(inMapping);
}

void LiveMappingRegistry::Remove(const IAudioMappingAccess* inMapping)
{
    Registry& registry = TheRegistry();
    const std::lock_guard<std::mutex> lock(registry.mLock);
    const auto found = std::find(registry.mLive.begin(), registry.mLive.end(), inMapping);
    if (found != registry.mLive.end())
        registry.mLive.erase(found);
}

bool LiveMappingRegistry::IsLive(const IAudioMappingAccess* inMapping)
{
    Registry& registry = TheRegistry();
    const std::lock_guard<std::mutex> lock(registry.mLock);
    return std::find(registry.mLive.begin(), registry.mLive.end(), inMapping) != registry.mLive.end();
}
} // namespace Brevoni::WrapperLib
