#pragma once

#include "BrevoniProcessor/ISlowTickListener.h"

#include <juce_events/juce_events.h>

namespace Brevoni::WrapperLib
{
// The one tick of all that only looks now and then while nothing is shown: the idle
// data managers and the watches of hidden editor windows. Each JUCE timer that fires
// on its own costs the timer thread about three wake-ups, so slow timers that fire
// apart would cost a host at rest several times what one tick costs them all.
//
// Shared through juce::SharedResourcePointer; the tick runs while anything listens.
// Adding and removing may happen on any thread but the audio thread; a listener
// removed is not called once Remove returned.
class SlowTick : private juce::Timer
{
public:
    static constexpr int kPeriodMs = 250;

    SlowTick() = default;
    ~SlowTick() override;
    SlowTick(const SlowTick&) = delete;
    SlowTick& operator=(const SlowTick&) = delete;

    void Add(ISlowTickListener* inListener);
    void Remove(ISlowTickListener* inListener);
    bool Contains(ISlowTickListener* inListener) const;

private:
    void timerCallback() override;

    juce::ListenerList<ISlowTickListener, juce::Array<ISlowTickListener*, juce::CriticalSection>> mListeners;
};
} // namespace Brevoni::WrapperLib
