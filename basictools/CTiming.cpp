#include "CTiming.h"

#include "CLog.h"

#include <chrono>

namespace Brevoni
{
namespace
{
constexpr std::int64_t kTicksPerMillisecond = 10000;
constexpr std::int64_t kTicksPerMicrosecond = 10;
} // namespace

CTiming::CTiming(std::string inLabel, int inLevel, bool inMilliseconds)
    : mLabel(std::move(inLabel)), mLevel(inLevel), mMilliseconds(inMilliseconds), mStartTicks(GetSystemTicks()),
      mStopTicks(mStartTicks)
{
}

CTiming::~CTiming()
{
    const auto elapsed = static_cast<std::int32_t>(StopAndMeasure());
    if (mLevel >= CLog::kInfo && mLevel <= CLog::kWarning)
        CLog::GetInstance()->LogTiming(mLevel, mLabel, elapsed, GetUnitName());
}

std::int64_t CTiming::GetElapsed()
{
    return StopAndMeasure();
}

std::string CTiming::GetUnitName() const
{
    return mMilliseconds ? "ms" : "micros";
}

std::int64_t CTiming::GetSystemTicks()
{
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;
    return std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::int64_t CTiming::StopAndMeasure()
{
    mStopTicks = GetSystemTicks();
    return (mStopTicks - mStartTicks) / (mMilliseconds ? kTicksPerMillisecond : kTicksPerMicrosecond);
}
} // namespace Brevoni
