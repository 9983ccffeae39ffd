#pragma once

#include "DeclarativeUI/smart/GuardedTimer.h"

namespace Brevoni::WrapperLib
{
// Hands the editor the X events that wait in Xlib's queue of JUCE's display
// connection where no run loop ever sees them.
//
// JUCE reads that connection only when the host's run loop finds its socket readable.
// The OpenGL render thread shares the connection, and each of its frames waits on
// the server (making the context current, swapping): Xlib reads whatever events
// have come meanwhile into its queue, and the socket is empty again. A click that
// lands while the first frames of a freshly opened panel render waits there until
// the pointer next moves; a tap on a touchpad, which moves nothing, is lost. Every
// tick this looks at the queue without reading the socket and, when it holds
// events, runs JUCE's handler of the connection as a readable socket would.
//
// Message thread only; ticks while it lives.
class XEventQueuePump : private JuceBrevoniLib::DeclarativeUI::GuardedTimer
{
public:
    // About a frame: a click that waited is handled before the user could tell.
    static constexpr int kPumpMs = 15;

    XEventQueuePump();
    ~XEventQueuePump() override;
    XEventQueuePump(const XEventQueuePump&) = delete;
    XEventQueuePump& operator=(const XEventQueuePump&) = delete;

private:
    void OnTimer() override;
};
} // namespace Brevoni::WrapperLib
