#pragma once

#include "Params/IAudioMappingAccess.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Brevoni::WrapperLib
{
// The base values of the mapped targets as the audio thread sees them: one writer
// (the message thread) republishes the whole list under a generation counter; a
// reader copies it and knows from the counter whether the copy is consistent. Neither
// side locks or allocates.
class MappingBaseValues
{
public:
    static constexpr size_t kCapacity = 512;

    // Message thread. Entries past the capacity are not published; false then.
    bool Publish(const std::vector<std::pair<int32_t, float>>& inValues) noexcept;
    // Any thread. False when a publication overlapped the copy or it did not fit.
    bool Copy(std::vector<MappingIdValue>& outValues) const noexcept;

private:
    std::atomic<uint32_t> mGeneration{0};
    std::atomic<uint32_t> mCount{0};
    std::array<std::atomic<int32_t>, kCapacity> mIds{};
    std::array<std::atomic<float>, kCapacity> mValues{};
};
} // namespace Brevoni::WrapperLib
