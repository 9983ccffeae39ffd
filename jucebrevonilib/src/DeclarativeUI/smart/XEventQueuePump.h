#pragma once

#include "DeclarativeUI/smart/GuardedTimer.h"

#include <atomic>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
// Hands the view the X events that wait in Xlib's queue of JUCE's display
// connection where no run loop ever sees them.
//
// JUCE reads that connection only when the host's run loop finds its socket readable.
// The OpenGL render thread shares the connection, and each of its frames waits on
// the server (making the context current, swapping): Xlib reads whatever events
// have come meanwhile into its queue, and the socket is empty again. A click that
// lands while frames render waits there until the pointer next moves; a tap on a
// touchpad, which moves nothing, is lost. While frames render, and for a short while
// after the last, every tick looks at the queue without reading the socket and, when
// it holds events, runs JUCE's handler of the connection as a readable socket would.
// A view at rest renders no frame, so the pump sleeps and wakes nothing.
class XEventQueuePump : private GuardedTimer
{
public:
    // About a frame: a click that waited is handled before the user could tell.
    static constexpr int kPumpMs = 15;
    // Ticks without a frame before the pump sleeps: the last frame's wait may still
    // have read an event.
    static constexpr int kQuietTicks = 20;

    XEventQueuePump();
    ~XEventQueuePump() override;
    XEventQueuePump(const XEventQueuePump&) = delete;
    XEventQueuePump& operator=(const XEventQueuePump&) = delete;

    // Render thread (or any): a frame has waited on the server.
    void FrameRendered();
    bool IsAwake() const { return isTimerRunning(); }

private:
    void OnTimer() override;
    void HandQueuedEvents();
    void WakeIfAsleep();

    std::atomic<int> mFrames{0};
    std::atomic<bool> mAwake{false};
    int mFramesSeen = 0;
    int mQuietTicks = 0;
};
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
