#pragma once

#include "DeclarativeUI/smart/GuardedTimer.h"
#include <juce_events/juce_events.h>

namespace Brevoni::JuceBrevoniLib
{
class XYParameterPin;

// Moves its pin one step further along its glide on every tick.
class XYParameterPinTimer : public DeclarativeUI::GuardedTimer
{
public:
    explicit XYParameterPinTimer(XYParameterPin& ioPin) : mPin(ioPin) {}
    ~XYParameterPinTimer() override { stopTimer(); }

private:
    void OnTimer() override;

    XYParameterPin& mPin;
};
} // namespace Brevoni::JuceBrevoniLib
