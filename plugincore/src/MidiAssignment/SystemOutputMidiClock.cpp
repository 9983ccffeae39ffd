#include "SystemOutputMidiClock.h"

#include "basictools/platform/HighResolutionCounter.h"

#include <thread>

namespace Brevoni::WrapperLib
{
namespace
{
constexpr int64_t kNanosecondsPerSecond = 1000000000;
}

int64_t GetTimeNanoseconds(int64_t inCounter, int64_t inFrequency)
{
    return inCounter / inFrequency * kNanosecondsPerSecond
           + inCounter % inFrequency * kNanosecondsPerSecond / inFrequency;
}

int64_t GetTimeNanoseconds()
{
    return GetTimeNanoseconds(Platform::HighResolutionCounter::Now(),
                              Platform::HighResolutionCounter::TicksPerSecond());
}

int64_t SystemOutputMidiClock::NowNanoseconds()
{
    return GetTimeNanoseconds();
}

void SystemOutputMidiClock::Pause(std::chrono::milliseconds inDuration)
{
    std::this_thread::sleep_for(inDuration);
}
} // namespace Brevoni::WrapperLib
