#include "EditController/NKSColorUpdaterTimer.h"

#include <utility>

namespace Brevoni::WrapperLib
{
NKSColorUpdaterTimer::NKSColorUpdaterTimer(std::function<void()> inTick)
    : mTick(std::move(inTick))
{
}

NKSColorUpdaterTimer::~NKSColorUpdaterTimer()
{
    stopTimer();
}

void NKSColorUpdaterTimer::timerCallback()
{
    stopTimer();
    mTick();
}
} // namespace Brevoni::WrapperLib
