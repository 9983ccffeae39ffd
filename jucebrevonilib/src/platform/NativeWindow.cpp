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
    XWindowAttributes attributes{};
    const Status status =
        XGetWindowAttributes(display, static_cast<Window>(reinterpret_cast<std::uintptr_t>(inWindow)), &attributes);
    XSync(display, False);
    XSetErrorHandler(previous);
    return status != 0 && !sQueryFailed && attributes.map_state == IsViewable;
}
} // namespace Brevoni::Platform
