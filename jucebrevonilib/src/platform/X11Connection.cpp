#include "platform/X11Connection.h"

#include <X11/Xlib.h>

namespace Brevoni::Platform
{
Display* GetX11Connection()
{
    static Display* sDisplay = XOpenDisplay(nullptr);
    return sDisplay;
}
} // namespace Brevoni::Platform
