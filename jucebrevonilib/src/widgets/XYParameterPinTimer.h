#pragma once

#include <juce_events/juce_events.h>

namespace Brevoni::JuceBrevoniLib
{
class XYParameterPin;

// Moves its pin one step further along its glide on every tick.
class XYParameterPinTimer : public juce::Timer
{
public:
    explicit XYParameterPinTimer(XYParameterPin& ioPin) : mPin(ioPin) {}
    ~XYParameterPinTimer() override { stopTimer(); }

private:
    void timerCallback() override;

    XYParameterPin& mPin;
};
} // namespace Brevoni::JuceBrevoniLib
