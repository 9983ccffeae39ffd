#include "GUI/XEventQueuePump.h"

// JUCE declares its display connection and its lock with the X headers alone.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <juce_events/native/juce_linux_EventLoopInternal.h>

namespace Brevoni::WrapperLib
{
XEventQueuePump::XEventQueuePump() : GuardedTimer("Handing over queued X events")
{
    startTimer(kPumpMs);
}

XEventQueuePump::~XEventQueuePump()
{
    stopTimer();
}

void XEventQueuePump::OnTimer()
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
} // namespace Brevoni::WrapperLib
