#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace Brevoni::WrapperLib
{
// Lets the control thread know when every audio block that may still use something
// it is about to free has ended. The audio thread marks each block's start and end;
// the count is odd while a block runs. Lock-free on the audio side.
class AudioBlockFence
{
public:
    // Audio thread.
    void Enter() noexcept { mBlockEdges.fetch_add(1); }
    void Leave() noexcept { mBlockEdges.fetch_add(1); }

    // Control thread: true once no block that had begun before the call is running;
    // false when one still runs after inTimeout.
    bool WaitForBlocksInFlight(std::chrono::milliseconds inTimeout) const;

private:
    std::atomic<uint64_t> mBlockEdges{0};
};
} // namespace Brevoni::WrapperLib
