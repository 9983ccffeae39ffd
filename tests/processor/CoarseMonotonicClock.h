// Oscillators start at a phase taken from the nanoseconds between the block's
// start and the note, so two renders of the same notes differ by chance. A
// program that includes this header (in one of its files) has its own
// clock_gettime, which its code and a library it loads bind to: the monotonic
// clock still runs, but in steps of 256 ns, which puts every start phase at 0.
#pragma once

#include <dlfcn.h>
#include <time.h>

extern "C" __attribute__((visibility("default"))) int clock_gettime(clockid_t inClock, timespec* outTime)
{
    using ClockFunction = int (*)(clockid_t, timespec*);
    static const auto sSystemClock = reinterpret_cast<ClockFunction>(dlsym(RTLD_NEXT, "clock_gettime"));
    const int result = sSystemClock(inClock, outTime);
    if (result == 0 && inClock == CLOCK_MONOTONIC)
        outTime->tv_nsec &= ~0xFFL;
    return result;
}
