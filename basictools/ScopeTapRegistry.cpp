#include "basictools/ScopeTapRegistry.h"

#include <mutex>

namespace Brevoni
{
namespace
{
std::uint64_t AddressOf(const IScopeTap* inTap)
{
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(inTap));
}
} // namespace

ScopeTapRegistry& ScopeTapRegistry::GetInstance()
{
    static ScopeTapRegistry* sInstance = new ScopeTapRegistry();
    return *sInstance;
}

void ScopeTapRegistry::Add(IScopeTap* inTap)
{
    const std::unique_lock lock(mMutex);
    mTaps.insert(AddressOf(inTap));
}

void ScopeTapRegistry::Remove(IScopeTap* inTap)
{
    const std::unique_lock lock(mMutex);
    mTaps.erase(AddressOf(inTap));
}

// Called with the lock held.
IScopeTap* ScopeTapRegistry::Find(std::uint64_t inAddress) const
{
    if (inAddress == 0 || mTaps.count(inAddress) == 0)
        return nullptr;
    return reinterpret_cast<IScopeTap*>(static_cast<std::uintptr_t>(inAddress));
}

std::optional<float> ScopeTapRegistry::GetSampleRate(std::uint64_t inAddress) const
{
    const std::shared_lock lock(mMutex);
    const IScopeTap* tap = Find(inAddress);
    return tap != nullptr ? std::optional<float>(tap->GetSampleRate()) : std::nullopt;
}

std::optional<std::uint64_t> ScopeTapRegistry::GetSampleCapacity(std::uint64_t inAddress) const
{
    const std::shared_lock lock(mMutex);
    const IScopeTap* tap = Find(inAddress);
    return tap != nullptr ? std::optional<std::uint64_t>(tap->GetSampleCapacity()) : std::nullopt;
}

std::optional<std::uint64_t> ScopeTapRegistry::Read(std::uint64_t inAddress, float* outSamples,
                                                    std::uint64_t inCount) const
{
    const std::shared_lock lock(mMutex);
    IScopeTap* tap = Find(inAddress);
    return tap != nullptr ? std::optional<std::uint64_t>(tap->Read(outSamples, inCount)) : std::nullopt;
}
} // namespace Brevoni
