#pragma once

#include "IOutputMidiClock.h"

#include <cstdint>

namespace Brevoni::WrapperLib
{
// The high-resolution counter in nanoseconds: whole seconds and the remainder are
// scaled apart so that the product stays within 64 bits for any counter frequency.
int64_t GetTimeNanoseconds(int64_t inCounter, int64_t inFrequency);
int64_t GetTimeNanoseconds();

// The clock of the running plug-in: the high-resolution counter, and pauses that
// really block the calling thread.
class SystemOutputMidiClock : public IOutputMidiClock
{
public:
    int64_t NowNanoseconds() override;
    void Pause(std::chrono::milliseconds inDuration) override;
};
} // namespace Brevoni::WrapperLib
