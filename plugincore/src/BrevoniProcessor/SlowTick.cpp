#include "BrevoniProcessor/SlowTick.h"

namespace Brevoni::WrapperLib
{
SlowTick::~SlowTick()
{
    stopTimer();
}

void SlowTick::Add(ISlowTickListener* inListener)
{
    const juce::ScopedLock lock(mListeners.getListeners().getLock());
    mListeners.add(inListener);
    if (!isTimerRunning())
        startTimer(kPeriodMs);
}

void SlowTick::Remove(ISlowTickListener* inListener)
{
    const juce::ScopedLock lock(mListeners.getListeners().getLock());
    mListeners.remove(inListener);
    if (mListeners.isEmpty())
        stopTimer();
}

bool SlowTick::Contains(ISlowTickListener* inListener) const
{
    return mListeners.contains(inListener);
}

// The list stays locked while it is called, so that a listener removed on another
// thread is not called after; a listener may remove itself while called.
void SlowTick::timerCallback()
{
    mListeners.call([](ISlowTickListener& inListener) { inListener.OnSlowTick(); });
}
} // namespace Brevoni::WrapperLib
