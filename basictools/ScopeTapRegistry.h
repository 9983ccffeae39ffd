#pragma once

#include "basictools/IScopeTap.h"

#include <cstdint>
#include <optional>
#include <shared_mutex>
#include <unordered_set>

namespace Brevoni
{
// The taps alive in the process. A display learns a tap's address from a data
// parameter, whose bytes may as well come from a preset or a host's state: it never
// dereferences them itself, but reads through here, where only an address that names
// a registered tap reaches a tap. A tap leaves before it is destroyed, and waits for
// a read in progress, so a display never reads a tap being freed.
class ScopeTapRegistry
{
public:
    // Lives until the process ends, so that taps destroyed late still find it.
    static ScopeTapRegistry& GetInstance();

    void Add(IScopeTap* inTap);
    void Remove(IScopeTap* inTap);

    // Nothing when inAddress names no registered tap.
    std::optional<float> GetSampleRate(std::uint64_t inAddress) const;
    std::optional<std::uint64_t> GetSampleCapacity(std::uint64_t inAddress) const;
    std::optional<std::uint64_t> Read(std::uint64_t inAddress, float* outSamples, std::uint64_t inCount) const;

private:
    ScopeTapRegistry() = default;
    IScopeTap* Find(std::uint64_t inAddress) const;

    mutable std::shared_mutex mMutex;
    std::unordered_set<std::uint64_t> mTaps;
};
} // namespace Brevoni
