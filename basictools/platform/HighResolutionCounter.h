#pragma once

#include <cstdint>

namespace Brevoni::Platform
{
// Monotonic counter for measuring intervals; never goes back, unaffected by
// changes of the wall clock.
class HighResolutionCounter
{
public:
    static std::int64_t Now();
    static std::int64_t TicksPerSecond();
    static double SecondsBetween(std::int64_t inStart, std::int64_t inStop);
};
} // namespace Brevoni::Platform
