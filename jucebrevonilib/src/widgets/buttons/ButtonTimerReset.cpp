#include "widgets/buttons/ButtonTimerReset.h"

#include "widgets/buttons/ButtonControlled.h"

#include <algorithm>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr std::int32_t kStepMs = 10;
}

std::int32_t ButtonTimerReset::TotalSteps() const
{
    return (mDuration + kStepMs - 1) / kStepMs;
}

void ButtonTimerReset::Start(float inStartFactor)
{
    stopTimer();
    mRemainingSteps = TotalSteps();
    mStartFactor = inStartFactor;
    mButton.SetAlpha(1.0f, false);
    startTimer(std::min(mDuration, kStepMs));
}

void ButtonTimerReset::OnTimer()
{
    stopTimer();
    const std::int32_t remaining = mRemainingSteps;
    const float factor = static_cast<float>(remaining - 1) * mStartFactor / static_cast<float>(TotalSteps());
    mButton.SetAlpha(factor, false);
    if (factor < 0.5f)
    {
        // Once off, the later steps would show nothing: the fade ends here.
        mButton.SetToggleState(false);
        mButton.SetAlpha(1.0f, false);
        return;
    }
    if (remaining > 1)
    {
        mRemainingSteps = remaining - 1;
        // JUCE fires a timer of no period at its next pass.
        startTimer(std::max(1, std::min(mDuration - kStepMs * remaining, kStepMs)));
    }
}
} // namespace Brevoni::JuceBrevoniLib
