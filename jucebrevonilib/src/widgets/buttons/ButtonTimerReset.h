#pragma once

#include "DeclarativeUI/smart/GuardedTimer.h"
#include <juce_events/juce_events.h>

#include <cstdint>

namespace Brevoni::JuceBrevoniLib
{
class ButtonControlled;

// Fades a parameter-bound button out before it switches off, so that a short "on"
// from the parameter stays visible: the opacity falls in steps of at most 10 ms and
// the button switches off once it is below half.
class ButtonTimerReset : public DeclarativeUI::GuardedTimer
{
public:
    explicit ButtonTimerReset(ButtonControlled& ioButton) : mButton(ioButton) {}

    void SetDuration(std::int32_t inMilliseconds) { mDuration = inMilliseconds; }
    std::int32_t GetDuration() const { return mDuration; }
    // inStartFactor is the opacity the fade starts from: 1 from on, 0 from off.
    void Start(float inStartFactor);
    void OnTimer() override;

private:
    std::int32_t TotalSteps() const;

    ButtonControlled& mButton;
    std::int32_t mDuration = 0;
    std::int32_t mRemainingSteps = 0;
    float mStartFactor = 1.0f;
};
} // namespace Brevoni::JuceBrevoniLib
