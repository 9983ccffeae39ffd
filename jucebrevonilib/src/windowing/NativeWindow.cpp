#include "windowing/NativeWindow.h"

#include "windowing/X11Connection.h"

#include <X11/Xlib.h>
// For the one request that Xlib only sends together with a second: an editor's
// hidden window is looked at every quarter of a second on the host's thread, and
// each answer waited for wakes that thread once more.
#include <X11/Xlibint.h>

#include <cstdint>

namespace Brevoni::Platform
{
namespace
{
// The query under way: its connection and its first request, so that an error of a
// request sent before it, by another part of the module, goes where it would have gone.
Display* sQueried = nullptr;
unsigned long sFirstRequest = 0;
bool sQueryFailed = false;
XErrorHandler sPrevious = nullptr;

int RecordXError(Display* inDisplay, XErrorEvent* inError)
{
    if (inDisplay == sQueried && inError->serial >= sFirstRequest)
    {
        sQueryFailed = true;
        return 0;
    }
    return sPrevious != nullptr ? sPrevious(inDisplay, inError) : 0;
}

// The window's map state (IsViewable only when it and every ancestor are mapped) in
// one round trip; -1 when the server refused the request.
int QueryMapState(Display* dpy, Window inWindow)
{
    xGetWindowAttributesReply reply{};
    xResourceReq* req = nullptr;
    LockDisplay(dpy);
    GetResReq(GetWindowAttributes, inWindow, req);
    const Status answered = _XReply(dpy, reinterpret_cast<xReply*>(&reply),
                                    (SIZEOF(xGetWindowAttributesReply) - SIZEOF(xReply)) >> 2, xTrue);
    UnlockDisplay(dpy);
    SyncHandle();
    return answered != 0 ? reply.mapState : -1;
}

// A mapped window that a host moved wholly off the screen shows nothing either.
bool IsOnScreen(Display* inDisplay, Window inWindow)
{
    XWindowAttributes attributes{};
    XWindowAttributes root{};
    int x = 0;
    int y = 0;
    Window child = 0;
    if (XGetWindowAttributes(inDisplay, inWindow, &attributes) == 0 ||
        XGetWindowAttributes(inDisplay, attributes.root, &root) == 0 ||
        !XTranslateCoordinates(inDisplay, inWindow, attributes.root, 0, 0, &x, &y, &child))
        return false;
    return x < root.width && y < root.height && x + attributes.width > 0 && y + attributes.height > 0;
}

// A window the host has just destroyed answers with an X error, which the default
// handler would turn into the end of the host's process: the query runs under a
// handler that records it. Every request of a query has a reply, so its errors come
// while Xlib waits for that reply, and no round trip of the server's is added to
// collect them. True when the query succeeded without an error.
template <typename Query>
bool QueryWindow(void* inWindow, Query&& inQuery)
{
    Display* display = GetX11Connection();
    if (inWindow == nullptr || display == nullptr)
        return false;
    sQueried = display;
    sFirstRequest = NextRequest(display);
    sQueryFailed = false;
    sPrevious = XSetErrorHandler(RecordXError);
    const bool answered = inQuery(display, static_cast<Window>(reinterpret_cast<std::uintptr_t>(inWindow)));
    XSetErrorHandler(sPrevious);
    sQueried = nullptr;
    return answered && !sQueryFailed;
}
} // namespace

bool IsNativeWindowViewable(void* inWindow)
{
    bool onScreen = false;
    return QueryWindow(inWindow,
                       [&](Display* inDisplay, Window inId) {
                           const int mapState = QueryMapState(inDisplay, inId);
                           if (mapState < 0)
                               return false;
                           onScreen = mapState == IsViewable && IsOnScreen(inDisplay, inId);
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
