#include "widgets/sliders/ISliderTimerReset.h"

#include "widgets/sliders/ISlider.h"

#include "DeclarativeUI/smart/IParameterController.h"

#include <algorithm>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr std::int32_t kTickMs = 10;
}

ISliderTimerReset::~ISliderTimerReset()
{
    stopTimer();
}

std::int32_t ISliderTimerReset::TickCount() const
{
    return (mResetMs + kTickMs - 1) / kTickMs;
}

void ISliderTimerReset::Start(float inReleasedValue)
{
    Stop();
    mStepsLeft = TickCount();
    mReleasedValue = inReleasedValue;
    if (mResetMs <= 0)
        return;
    mParamId = mOwner.GetCurrentParamId();
    mOwner.ControllerOf(mParamId).BeginGesture();
    mGliding = true;
    startTimer(std::min(mResetMs, kTickMs));
}

void ISliderTimerReset::Stop()
{
    stopTimer();
    EndGesture();
}

void ISliderTimerReset::EndGesture()
{
    if (!mGliding)
        return;
    mGliding = false;
    mOwner.ControllerOf(mParamId).EndGesture();
}

void ISliderTimerReset::OnTimer()
{
    stopTimer();
    if (!mGliding)
        return;
    const float reset = mOwner.ControllerOf(mParamId).GetResetValue();
    const float ticks = static_cast<float>(TickCount());
    const float value = reset + static_cast<float>(mStepsLeft - 1) * (mReleasedValue - reset) / ticks;
    mOwner.SetValue(mOwner.mReverse ? 1.0f - value : value);
    if (mStepsLeft > 1)
    {
        const std::int32_t before = mStepsLeft--;
        startTimer(std::max(1, std::min(mResetMs - kTickMs * before, kTickMs)));
        return;
    }
    EndGesture();
}
} // namespace Brevoni::JuceBrevoniLib
