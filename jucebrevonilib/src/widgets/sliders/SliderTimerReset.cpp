#include "widgets/sliders/SliderTimerReset.h"

#include "widgets/sliders/Slider.h"

#include "DeclarativeUI/smart/IParameterController.h"

#include <algorithm>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
using DeclarativeUI::kNoParamId;

constexpr std::int32_t kStepMs = 10;
} // namespace

SliderTimerReset::~SliderTimerReset()
{
    stopTimer();
}

std::int32_t SliderTimerReset::StepCount() const
{
    return (mResetMs + kStepMs - 1) / kStepMs;
}

void SliderTimerReset::Start(float inStartPosition)
{
    Stop();
    mRemainingSteps = StepCount();
    mStartPosition = inStartPosition;
    if (mResetMs > 0)
        startTimer(std::min(mResetMs, kStepMs));
}

void SliderTimerReset::Stop()
{
    stopTimer();
    EndGesture();
}

void SliderTimerReset::EndGesture()
{
    if (!mGestureOpen)
        return;
    mGestureOpen = false;
    mSlider.GetParameter(kNoParamId).EndGesture();
}

void SliderTimerReset::OnTimer()
{
    stopTimer();
    DeclarativeUI::IParameterController& parameter = mSlider.GetParameter(kNoParamId);
    if (!mGestureOpen)
    {
        parameter.BeginGesture();
        mGestureOpen = true;
    }
    const float reset = mSlider.ValueToPosition(parameter.GetResetValue());
    const auto steps = static_cast<float>(StepCount());
    mSlider.SetPosition(reset + static_cast<float>(mRemainingSteps - 1) * (mStartPosition - reset) / steps);
    if (mRemainingSteps < 2)
    {
        EndGesture();
        return;
    }
    // JUCE fires a timer of no period at its next round.
    startTimer(std::max(1, std::min(mResetMs - kStepMs * mRemainingSteps, kStepMs)));
    --mRemainingSteps;
}
} // namespace Brevoni::JuceBrevoniLib
