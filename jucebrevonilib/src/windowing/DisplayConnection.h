#pragma once

#include "windowing/IDisplayLossListener.h"

struct _XDisplay;

namespace Brevoni::Platform
{
// The module's connections to the X server, and what keeps their loss from ending the
// host's process.
//
// Nothing of the module connects to X until a panel is wanted (Open): a host without a
// screen never depends on one, and an empty DISPLAY is never taken to mean ":0", as
// JUCE's windowing would. Xlib ends the process when a connection breaks (the server
// stopped, the desktop logged out) unless the client's handler returns: for the
// connections of ours that handler returns, the listeners close what they showed, the
// sound goes on, and a later Open connects anew. A connection of the host's goes on to
// the handler the host had, as before.
//
// Message thread only, but for the handlers, which Xlib calls on whichever thread
// found the loss (the OpenGL render thread among them).
class DisplayConnection
{
public:
    // Connects JUCE's windowing when it has no working connection yet. False, with a
    // log line, when DISPLAY is empty or names no server that answers.
    static bool Open();
    // Whether JUCE's windowing has a working connection: nothing connects here.
    static bool IsOpen();
    // A further connection of ours, whose loss is to be survived the same way.
    static void Guard(_XDisplay* inDisplay);
    static void Forget(_XDisplay* inDisplay);
    static void AddLossListener(IDisplayLossListener* inListener);
    static void RemoveLossListener(IDisplayLossListener* inListener);
    // Gives Xlib its handlers back once no connection of ours remains: the module's code
    // may be unloaded after this.
    static void ReleaseHandlers();
};
} // namespace Brevoni::Platform
