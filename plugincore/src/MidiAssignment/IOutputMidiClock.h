#pragma once

#include <chrono>
#include <cstdint>

namespace Brevoni::WrapperLib
{
// Time as the hardware output sees it: the echo guard compares times, and actions are
// spaced so that a controller's input buffer keeps up.
class IOutputMidiClock
{
public:
    virtual ~IOutputMidiClock() = default;
    // Monotonic nanoseconds.
    virtual int64_t NowNanoseconds() = 0;
    virtual void Pause(std::chrono::milliseconds inDuration) = 0;
};
} // namespace Brevoni::WrapperLib
