#include "HighResolutionCounter.h"

#include <time.h>

namespace Brevoni::Platform
{
namespace
{
constexpr std::int64_t kNanosecondsPerSecond = 1000000000;
}

std::int64_t HighResolutionCounter::Now()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}

std::int64_t HighResolutionCounter::TicksPerSecond()
{
    return kNanosecondsPerSecond;
}

double HighResolutionCounter::SecondsBetween(std::int64_t inStart, std::int64_t inStop)
{
    return static_cast<double>(inStop - inStart) / static_cast<double>(kNanosecondsPerSecond);
}
} // namespace Brevoni::Platform
