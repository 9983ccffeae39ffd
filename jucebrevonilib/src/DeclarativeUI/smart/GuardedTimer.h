#pragma once

#include <juce_events/juce_events.h>

#include <string>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
// The timer every interface class ticks with: a tick that throws is logged with the
// owner's name and the timer keeps running, where an exception would otherwise
// travel up JUCE's timer dispatch into the host's event loop. Subclasses tick in
// OnTimer.
class GuardedTimer : public juce::Timer
{
public:
    // inDoing says what a tick does, for the log line ("Timer tick" when not given).
    explicit GuardedTimer(const char* inDoing = "Timer tick") : mDoing(inDoing) {}

    void timerCallback() final;

protected:
    virtual void OnTimer() = 0;
    // The owner's name when it is a component or a listener, else its class.
    virtual std::string GetTimerOwnerName() const;

private:
    const char* mDoing;
};
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
