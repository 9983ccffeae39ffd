#include "windowing/X11Connection.h"

#include "windowing/DisplayConnection.h"

#include <X11/Xlib.h>

namespace Brevoni::Platform
{
namespace
{
Display* sDisplay = nullptr;
} // namespace

// Connected only while a panel's windowing is: a query never opens the first
// connection, nor one to a display that was lost.
Display* GetX11Connection()
{
    if (sDisplay == nullptr && DisplayConnection::IsOpen())
    {
        sDisplay = XOpenDisplay(nullptr);
        DisplayConnection::Guard(sDisplay);
    }
    return sDisplay;
}

void CloseX11Connection()
{
    if (sDisplay == nullptr)
        return;
    // Still ours while it closes: a lost one may report its loss once more.
    XCloseDisplay(sDisplay);
    DisplayConnection::Forget(sDisplay);
    sDisplay = nullptr;
}
} // namespace Brevoni::Platform
