#include "BrevoniProcessor/AudioBlockFence.h"

#include <thread>

namespace Brevoni::WrapperLib
{
bool AudioBlockFence::WaitForBlocksInFlight(std::chrono::milliseconds inTimeout) const
{
    const uint64_t seen = mBlockEdges.load();
    if (seen % 2 == 0)
        return true;
    const auto deadline = std::chrono::steady_clock::now() + inTimeout;
    while (mBlockEdges.load() == seen)
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}
} // namespace Brevoni::WrapperLib
