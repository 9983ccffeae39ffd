#pragma once

#include <juce_events/juce_events.h>

#include <chrono>
#include <functional>

namespace Brevoni::WrapperLib
{
// Looks on the message thread, while armed, whether a restored state is still
// waiting for the processor's confirmation: a processor that is gone, or never
// answers, must not hold back every processor-bound change for good. The check
// itself belongs to the owner, which tests drive with a time of their own.
class StateSyncWatch : private juce::Timer
{
public:
    using Check = std::function<bool(std::chrono::steady_clock::time_point)>;

    explicit StateSyncWatch(Check inCheck) : mCheck(std::move(inCheck)) {}
    ~StateSyncWatch() override { stopTimer(); }

    // On the message thread, or with its lock held.
    void Arm() { startTimer(kIntervalMs); }
    void Disarm() { stopTimer(); }

private:
    static constexpr int kIntervalMs = 250;

    void timerCallback() override;

    Check mCheck;
};
} // namespace Brevoni::WrapperLib
