#include "platform/NativeWindow.h"

#include "platform/X11Connection.h"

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
} // namespace

bool IsNativeWindowViewable(void* inWindow)
{
    Display* display = GetX11Connection();
    if (inWindow == nullptr || display == nullptr)
        return false;
    // A window the host has just destroyed answers with an X error, which the default
    // handler would turn into the end of the host's process.
    sQueryFailed = false;
    XSync(display, False);
    auto* previous = XSetErrorHandler(RecordXError);
    const Window window = static_cast<Window>(reinterpret_cast<std::uintptr_t>(inWindow));
    XWindowAttributes attributes{};
    const bool mapped = XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
    const bool onScreen = mapped && IsOnScreen(display, window, attributes);
    XSync(display, False);
    XSetErrorHandler(previous);
    return onScreen && !sQueryFailed;
}
} // namespace Brevoni::Platform
