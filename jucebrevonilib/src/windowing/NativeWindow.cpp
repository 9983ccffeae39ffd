#include "windowing/NativeWindow.h"

#include "windowing/X11Connection.h"

#include <X11/Xlib.h>

#include <cstdint>

namespace Brevoni::Platform
{
namespace
{
bool sQueryFailed = false;

int RecordXError(Display*, XErrorEvent*)
{
    sQueryFailed = true;
    return 0;
}

// A mapped window that a host moved wholly off the screen shows nothing either.
bool IsOnScreen(Display* inDisplay, Window inWindow, const XWindowAttributes& inAttributes)
{
    XWindowAttributes root{};
    int x = 0;
    int y = 0;
    Window child = 0;
    if (XGetWindowAttributes(inDisplay, inAttributes.root, &root) == 0 ||
        !XTranslateCoordinates(inDisplay, inWindow, inAttributes.root, 0, 0, &x, &y, &child))
        return false;
    return x < root.width && y < root.height && x + inAttributes.width > 0 && y + inAttributes.height > 0;
}

// A window the host has just destroyed answers with an X error, which the default
// handler would turn into the end of the host's process: the query runs under a
// handler that records it. True when the query succeeded without an error.
template <typename Query>
bool QueryWindow(void* inWindow, Query&& inQuery)
{
    Display* display = GetX11Connection();
    if (inWindow == nullptr || display == nullptr)
        return false;
    sQueryFailed = false;
    XSync(display, False);
    auto* previous = XSetErrorHandler(RecordXError);
    const bool answered = inQuery(display, static_cast<Window>(reinterpret_cast<std::uintptr_t>(inWindow)));
    XSync(display, False);
    XSetErrorHandler(previous);
    return answered && !sQueryFailed;
}
} // namespace

bool IsNativeWindowViewable(void* inWindow)
{
    bool onScreen = false;
    return QueryWindow(inWindow,
                       [&](Display* inDisplay, Window inId) {
                           XWindowAttributes attributes{};
                           if (XGetWindowAttributes(inDisplay, inId, &attributes) == 0)
                               return false;
                           onScreen = attributes.map_state == IsViewable && IsOnScreen(inDisplay, inId, attributes);
                           return true;
                       }) &&
           onScreen;
}

bool GetNativeWindowScreenPosition(void* inWindow, int& outX, int& outY)
{
    return QueryWindow(inWindow, [&](Display* inDisplay, Window inId) {
        Window child = 0;
        return XTranslateCoordinates(inDisplay, inId, DefaultRootWindow(inDisplay), 0, 0, &outX, &outY, &child) != 0;
    });
}
} // namespace Brevoni::Platform
