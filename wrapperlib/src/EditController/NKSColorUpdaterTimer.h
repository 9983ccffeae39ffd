#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace Brevoni::WrapperLib
{
// One late tick on the message thread: an NKS host reads the key colours only once
// the editor has settled, so the controller tells them again then.
class NKSColorUpdaterTimer : private juce::Timer
{
public:
    static constexpr int kIntervalMs = 500;

    explicit NKSColorUpdaterTimer(std::function<void()> inTick);
    ~NKSColorUpdaterTimer() override;
    NKSColorUpdaterTimer(const NKSColorUpdaterTimer&) = delete;
    NKSColorUpdaterTimer& operator=(const NKSColorUpdaterTimer&) = delete;

    void Start() { startTimer(kIntervalMs); }
    bool IsPending() const { return isTimerRunning(); }

private:
    void timerCallback() override;

    std::function<void()> mTick;
};
} // namespace Brevoni::WrapperLib
