#include "FakeKeyboard.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace TestSupport
{
namespace
{
Display* AsDisplay(void* inDisplay)
{
    return static_cast<Display*>(inDisplay);
}
} // namespace

FakeKeyboard::FakeKeyboard() : mDisplay(XOpenDisplay(nullptr)) {}

FakeKeyboard::~FakeKeyboard()
{
    if (mDisplay != nullptr)
        XCloseDisplay(AsDisplay(mDisplay));
}

bool FakeKeyboard::IsAvailable() const
{
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    return mDisplay != nullptr && XTestQueryExtension(AsDisplay(mDisplay), &event, &error, &major, &minor) != 0;
}

bool FakeKeyboard::Tap(const std::string& inKeyName)
{
    const KeySym symbol = XStringToKeysym(inKeyName.c_str());
    const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(AsDisplay(mDisplay), symbol);
    if (code == 0)
        return false;
    XTestFakeKeyEvent(AsDisplay(mDisplay), code, True, CurrentTime);
    XTestFakeKeyEvent(AsDisplay(mDisplay), code, False, CurrentTime);
    XSync(AsDisplay(mDisplay), False);
    return true;
}
} // namespace TestSupport
