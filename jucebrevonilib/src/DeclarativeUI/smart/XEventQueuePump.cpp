#include "DeclarativeUI/smart/XEventQueuePump.h"

// JUCE declares its display connection and its lock with the X headers alone.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <juce_events/native/juce_linux_EventLoopInternal.h>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
XEventQueuePump::XEventQueuePump() : GuardedTimer("Handing over queued X events") {}

XEventQueuePump::~XEventQueuePump()
{
    stopTimer();
}

// JUCE's timers may be started from any thread.
void XEventQueuePump::FrameRendered()
{
    mFrames.fetch_add(1, std::memory_order_relaxed);
    WakeIfAsleep();
}

void XEventQueuePump::WakeIfAsleep()
{
    if (!mAwake.exchange(true))
        startTimer(kPumpMs);
}

void XEventQueuePump::OnTimer()
{
    HandQueuedEvents();
    const int frames = mFrames.load(std::memory_order_relaxed);
    if (frames != mFramesSeen)
    {
        mFramesSeen = frames;
        mQuietTicks = 0;
        return;
    }
    if (++mQuietTicks < kQuietTicks)
        return;
    mQuietTicks = 0;
    stopTimer();
    mAwake = false;
    // A frame that came between the count and the sleep found the pump still awake.
    if (mFrames.load(std::memory_order_relaxed) != frames)
        WakeIfAsleep();
}

void XEventQueuePump::HandQueuedEvents()
{
    juce::XWindowSystem* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    ::Display* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    if (display == nullptr)
        return;
    int connection = 0;
    {
        // QueuedAlready counts what Xlib holds and neither reads nor flushes the socket.
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        if (juce::X11Symbols::getInstance()->xEventsQueued(display, QueuedAlready) <= 0)
            return;
        connection = juce::X11Symbols::getInstance()->xConnectionNumber(display);
    }
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(connection);
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
