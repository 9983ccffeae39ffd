#include "windowing/DisplayConnection.h"

#include "windowing/X11Connection.h"

#include "basictools/CLog.h"
#include "basictools/CallGuard.h"

// JUCE declares its display connection with the X headers alone.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace Brevoni::Platform
{
namespace
{
// The handlers run on any thread that found a fault: what they read is kept under this.
std::mutex sMutex;
std::vector<Display*> sGuarded;
XIOErrorHandler sPreviousIOHandler = nullptr;
XErrorHandler sPreviousErrorHandler = nullptr;
bool sHandlersInstalled = false;

// Set from the moment a loss is found until the next Open connects anew.
std::atomic<bool> sLost{false};
// The display named when the connection was made, for the log.
std::string sDisplayName;
std::vector<IDisplayLossListener*> sListeners;

// The handlers are this module's code: whatever is still open when it is unloaded,
// Xlib must not call into it afterwards.
struct HandlersAtUnload
{
    HandlersAtUnload() = default;
    HandlersAtUnload(const HandlersAtUnload&) = delete;
    HandlersAtUnload& operator=(const HandlersAtUnload&) = delete;
    ~HandlersAtUnload();
};

bool IsGuarded(Display* inDisplay)
{
    const std::lock_guard<std::mutex> lock(sMutex);
    return std::find(sGuarded.begin(), sGuarded.end(), inDisplay) != sGuarded.end();
}

// Returning lets Xlib go on to the connection's exit handler below instead of ending
// the process; a connection that is not ours is the previous handler's, as before.
int OnFatalIOError(Display* inDisplay)
{
    if (IsGuarded(inDisplay))
        return 0;
    XIOErrorHandler previous = nullptr;
    {
        const std::lock_guard<std::mutex> lock(sMutex);
        previous = sPreviousIOHandler;
    }
    return previous != nullptr ? previous(inDisplay) : 0;
}

// An error on a window or cursor of ours (one a host destroyed with its own window,
// one made on a connection since lost) is no reason to end the host; Xlib's default
// for it is exit.
int OnProtocolError(Display* inDisplay, XErrorEvent* inEvent)
{
    if (IsGuarded(inDisplay))
        return 0;
    XErrorHandler previous = nullptr;
    {
        const std::lock_guard<std::mutex> lock(sMutex);
        previous = sPreviousErrorHandler;
    }
    return previous != nullptr ? previous(inDisplay, inEvent) : 0;
}

void CloseLostWindowing();

void OnConnectionLost(Display* inDisplay, void*)
{
    // Xlib takes the display's lock for a process about to exit and keeps it: given
    // back, the render thread's next lock of it returns instead of waiting forever.
    XUnlockDisplay(inDisplay);
    if (sLost.exchange(true))
        return;
    // Xlib calls this in the middle of a read, perhaps on the render thread: the
    // windows close on the message thread, once the callback that found it is done.
    juce::MessageManager::callAsync(CallGuard::Wrap("X display", "Closing the windows of a lost display",
                                                    [] { CloseLostWindowing(); }));
}

void InstallHandlersLocked()
{
    if (sHandlersInstalled)
        return;
    sPreviousIOHandler = XSetIOErrorHandler(OnFatalIOError);
    sPreviousErrorHandler = XSetErrorHandler(OnProtocolError);
    sHandlersInstalled = true;
}

// A handler someone set after ours stays: it chains to ours or replaced it knowingly.
void RestoreHandlersLocked()
{
    if (!sHandlersInstalled)
        return;
    if (XErrorHandler current = XSetErrorHandler(sPreviousErrorHandler); current != OnProtocolError)
        XSetErrorHandler(current);
    if (XIOErrorHandler current = XSetIOErrorHandler(sPreviousIOHandler); current != OnFatalIOError)
        XSetIOErrorHandler(current);
    sPreviousIOHandler = nullptr;
    sPreviousErrorHandler = nullptr;
    sHandlersInstalled = false;
}

HandlersAtUnload::~HandlersAtUnload()
{
    const std::lock_guard<std::mutex> lock(sMutex);
    RestoreHandlersLocked();
}
const HandlersAtUnload sHandlersAtUnload;

Display* GetWindowingDisplay()
{
    juce::XWindowSystem* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    return windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
}

// Every window of the module's JUCE is on the lost server: none is left for JUCE to
// paint, poll or destroy later on a connection that is no longer there.
void CloseDesktopWindows()
{
    for (int index = juce::ComponentPeer::getNumPeers(); --index >= 0;)
        if (juce::ComponentPeer* peer = juce::ComponentPeer::getPeer(index))
            peer->getComponent().removeFromDesktop();
}

void CloseLostWindowing()
{
    BREVONI_LOG_PLAIN("gui", CLog::kError,
                      "The connection to the X display \"" << sDisplayName
                                                           << "\" was lost: the plug-in's windows closed, the sound "
                                                              "goes on");
    const std::vector<IDisplayLossListener*> listeners = sListeners;
    for (IDisplayLossListener* listener : listeners)
        if (std::find(sListeners.begin(), sListeners.end(), listener) != sListeners.end())
            CallGuard::Run("X display", "Closing a panel of a lost display", [listener] { listener->DisplayLost(); });
    CloseDesktopWindows();
    CloseX11Connection();
    // The broken socket reads as ready forever: the message loop stops watching it. The
    // connection itself is let go at the next Open, where JUCE's windowing starts anew;
    // until then every call on it returns at once.
    if (Display* display = GetWindowingDisplay())
        juce::LinuxEventLoop::unregisterFdCallback(juce::X11Symbols::getInstance()->xConnectionNumber(display));
}

bool LogRefusal(const std::string& inWhy)
{
    BREVONI_LOG_PLAIN("gui", CLog::kError, inWhy << ": the panel does not open");
    return false;
}
} // namespace

bool DisplayConnection::Open()
{
    if (IsOpen())
        return true;
    const char* named = std::getenv("DISPLAY");
    if (named == nullptr || *named == '\0')
        return LogRefusal("No X display is named (DISPLAY is empty)");
    const std::string name(named);
    // What is left of a lost connection, or of a server that did not answer, goes first:
    // JUCE's windowing connects when it is made.
    const bool replacing = juce::XWindowSystem::getInstanceWithoutCreating() != nullptr;
    if (replacing)
    {
        Display* previous = GetWindowingDisplay();
        juce::XWindowSystem::deleteInstance();
        Forget(previous);
    }
    {
        const std::lock_guard<std::mutex> lock(sMutex);
        InstallHandlersLocked();
    }
    Display* display = juce::XWindowSystem::getInstance()->getDisplay();
    if (display == nullptr)
    {
        juce::XWindowSystem::deleteInstance();
        return LogRefusal("The X display \"" + name + "\" does not answer");
    }
    Guard(display);
    sDisplayName = name;
    sLost = false;
    // Screens read from a server since lost are not this one's.
    if (replacing)
        const_cast<juce::Displays&>(juce::Desktop::getInstance().getDisplays()).refresh();
    return true;
}

bool DisplayConnection::IsOpen()
{
    return !sLost.load() && GetWindowingDisplay() != nullptr;
}

void DisplayConnection::Guard(Display* inDisplay)
{
    if (inDisplay == nullptr)
        return;
    {
        const std::lock_guard<std::mutex> lock(sMutex);
        InstallHandlersLocked();
        if (std::find(sGuarded.begin(), sGuarded.end(), inDisplay) == sGuarded.end())
            sGuarded.push_back(inDisplay);
    }
    XSetIOErrorExitHandler(inDisplay, OnConnectionLost, nullptr);
}

void DisplayConnection::Forget(Display* inDisplay)
{
    const std::lock_guard<std::mutex> lock(sMutex);
    sGuarded.erase(std::remove(sGuarded.begin(), sGuarded.end(), inDisplay), sGuarded.end());
}

void DisplayConnection::AddLossListener(IDisplayLossListener* inListener)
{
    if (std::find(sListeners.begin(), sListeners.end(), inListener) == sListeners.end())
        sListeners.push_back(inListener);
}

void DisplayConnection::RemoveLossListener(IDisplayLossListener* inListener)
{
    sListeners.erase(std::remove(sListeners.begin(), sListeners.end(), inListener), sListeners.end());
}

void DisplayConnection::ReleaseHandlers()
{
    CloseX11Connection();
    Display* windowing = GetWindowingDisplay();
    const std::lock_guard<std::mutex> lock(sMutex);
    // What JUCE's shutdown closed is no longer a connection of ours.
    sGuarded.erase(std::remove_if(sGuarded.begin(), sGuarded.end(),
                                  [windowing](Display* inDisplay) { return inDisplay != windowing; }),
                   sGuarded.end());
    if (sGuarded.empty())
        RestoreHandlersLocked();
}
} // namespace Brevoni::Platform
