#pragma once

#include "DeclarativeUI/smart/GuardedTimer.h"
#include <juce_events/juce_events.h>

#include <cstdint>

namespace Brevoni::JuceBrevoniLib
{
class ISlider;

// The glide of a slider back to its parameter's reset value after a release: ticks of
// at most 10 ms, each writing a value nearer the reset value, the last one exactly it.
// The glide is a gesture of its own, so that a host records it like a user's turn.
class ISliderTimerReset : public DeclarativeUI::GuardedTimer
{
public:
    explicit ISliderTimerReset(ISlider& ioOwner) : mOwner(ioOwner) {}
    ~ISliderTimerReset() override;
    ISliderTimerReset(const ISliderTimerReset&) = delete;
    ISliderTimerReset& operator=(const ISliderTimerReset&) = delete;

    // Ends a running glide first; inReleasedValue is in the parameter's orientation.
    // Nothing glides unless the reset length is above 0.
    void Start(float inReleasedValue);
    // Ends the gesture of a running glide where it stands.
    void Stop();
    void OnTimer() override;

    void SetResetMs(std::int32_t inResetMs) { mResetMs = inResetMs; }
    std::int32_t GetResetMs() const { return mResetMs; }
    bool IsGliding() const { return mGliding; }

private:
    std::int32_t TickCount() const;
    void EndGesture();

    ISlider& mOwner;
    std::int32_t mResetMs = -1;
    std::int32_t mStepsLeft = 0;
    float mReleasedValue = 0.0f;
    std::uint32_t mParamId = 0;
    bool mGliding = false;
};
} // namespace Brevoni::JuceBrevoniLib
