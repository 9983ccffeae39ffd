#pragma once

#include "DeclarativeUI/smart/GuardedTimer.h"
#include <juce_events/juce_events.h>

#include <cstdint>

namespace Brevoni::JuceBrevoniLib
{
class Slider;

// Slides a released slider back to its parameter's reset value in steps of at most
// 10 ms. The glide is an edit of its own: its gesture begins with its first write and
// ends after its last, or when the next release starts a new glide.
class SliderTimerReset : public DeclarativeUI::GuardedTimer
{
public:
    explicit SliderTimerReset(Slider& ioSlider) : mSlider(ioSlider) {}
    ~SliderTimerReset() override;

    void SetResetMs(std::int32_t inMilliseconds) { mResetMs = inMilliseconds; }
    std::int32_t GetResetMs() const { return mResetMs; }
    // Ends a running glide and, with a reset time, starts one from inStartPosition.
    void Start(float inStartPosition);
    // Ends a running glide, closing its gesture.
    void Stop();
    bool IsGliding() const { return mGestureOpen || isTimerRunning(); }
    void OnTimer() override;

private:
    std::int32_t StepCount() const;
    void EndGesture();

    Slider& mSlider;
    std::int32_t mResetMs = 0;
    std::int32_t mRemainingSteps = 0;
    float mStartPosition = 0.0f;
    bool mGestureOpen = false;
};
} // namespace Brevoni::JuceBrevoniLib
