#include "X11TestWindow.h"

#include <X11/Xlib.h>

#include <cstdint>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
Display* AsDisplay(void* inDisplay)
{
    return static_cast<Display*>(inDisplay);
}

// A headless server lacks properties a window manager would offer, which JUCE's windows
// ask for; as in a host, such errors must not end the process.
int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

X11TestWindow::X11TestWindow(int inWidth, int inHeight) : mDisplay(XOpenDisplay(nullptr))
{
    XSetErrorHandler(IgnoreXError);
    if (mDisplay == nullptr)
        return;
    Display* display = AsDisplay(mDisplay);
    mWindow = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(inWidth),
                                  static_cast<unsigned>(inHeight), 0, 0, 0);
    Map();
}

X11TestWindow::~X11TestWindow()
{
    if (mDisplay == nullptr)
        return;
    XDestroyWindow(AsDisplay(mDisplay), mWindow);
    XCloseDisplay(AsDisplay(mDisplay));
}

void* X11TestWindow::GetHandle() const
{
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(mWindow));
}

void X11TestWindow::Map()
{
    XMapWindow(AsDisplay(mDisplay), mWindow);
    XSync(AsDisplay(mDisplay), False);
}

void X11TestWindow::Unmap()
{
    XUnmapWindow(AsDisplay(mDisplay), mWindow);
    XSync(AsDisplay(mDisplay), False);
}
} // namespace Brevoni::WrapperLib::Testing
