#pragma once

#include <cstdint>
#include <string>

namespace Brevoni
{
// Scoped probe: measures from its construction to its destruction and writes the
// time on the "timing" channel at its level (1 to 3; any other level stays silent).
// It belongs to the thread that created it.
class CTiming
{
public:
    explicit CTiming(std::string inLabel, int inLevel = 2, bool inMilliseconds = true);
    virtual ~CTiming();
    CTiming(const CTiming&) = delete;
    CTiming& operator=(const CTiming&) = delete;

    // Time since construction in the probe's unit, truncated.
    virtual std::int64_t GetElapsed();
    virtual std::string GetUnitName() const;

    // Wall clock in 100-ns ticks since 1 January 1970, shared with the logger so that
    // probe times and line times agree.
    static std::int64_t GetSystemTicks();

private:
    std::int64_t StopAndMeasure();

    std::string mLabel;
    int mLevel;
    bool mMilliseconds;
    std::int64_t mStartTicks;
    std::int64_t mStopTicks;
};
} // namespace Brevoni
