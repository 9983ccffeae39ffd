// A host that hides the editor's window keeps the view, whose watch looks at that
// window four times a second on the host's own thread. Every answer of the X server
// the look waits for puts that thread to sleep and wakes it again: a hidden window's
// look waits once, and an error the module's other requests earned is not taken for
// the window's.
#include "windowing/NativeWindow.h"
#include "windowing/X11Connection.h"
#include "look/JuceGuiLifetime.h"
#include "GuiTestSupport.h"

#include <gtest/gtest.h>

// After gtest: the X headers define None.
#include <X11/Xlib.h>

#include <sys/resource.h>

#include <cstdint>

namespace
{
using Brevoni::JuceBrevoniLib::OpenJuceDesktop;
using Brevoni::Platform::GetX11Connection;
using Brevoni::Platform::IsNativeWindowViewable;

long VoluntarySwitchesOfThisThread()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

int sForeignErrors = 0;

int CountForeignError(Display*, XErrorEvent*)
{
    ++sForeignErrors;
    return 0;
}

// The host's window (mHost) and, inside it, the window the editor is given (mParent),
// made on a connection of the test's own as a host makes them.
class NativeWindowTest : public TestSupport::InterfaceTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenJuceDesktop());
        mDisplay = XOpenDisplay(nullptr);
        ASSERT_NE(mDisplay, nullptr);
        mHost = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 20, 20, 300, 200, 0, 0, 0);
        mParent = XCreateSimpleWindow(mDisplay, mHost, 0, 0, 300, 200, 0, 0, 0);
        XMapWindow(mDisplay, mParent);
        XMapWindow(mDisplay, mHost);
        XSync(mDisplay, False);
    }

    void TearDown() override
    {
        if (mDisplay == nullptr)
            return;
        XDestroyWindow(mDisplay, mHost);
        XCloseDisplay(mDisplay);
    }

    void* Parent() const { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(mParent)); }

    Display* mDisplay = nullptr;
    Window mHost = 0;
    Window mParent = 0;
};

TEST_F(NativeWindowTest, AWindowWhoseHostHidItsOwnIsToldWithOneWaitOnTheServer)
{
    ASSERT_TRUE(IsNativeWindowViewable(Parent()));
    XUnmapWindow(mDisplay, mHost);
    XSync(mDisplay, False);

    constexpr int kLooks = 40;
    const long before = VoluntarySwitchesOfThisThread();
    for (int look = 0; look < kLooks; ++look)
        ASSERT_FALSE(IsNativeWindowViewable(Parent()));
    const long woke = VoluntarySwitchesOfThisThread() - before;
    // One wait each; a reply already read when the wait begins costs none.
    EXPECT_LE(woke, kLooks + kLooks / 4) << "wake-ups of the looking thread over " << kLooks << " looks";

    XMapWindow(mDisplay, mHost);
    XSync(mDisplay, False);
    EXPECT_TRUE(IsNativeWindowViewable(Parent()));
    XMoveWindow(mDisplay, mHost, -1000, 20);
    XSync(mDisplay, False);
    EXPECT_FALSE(IsNativeWindowViewable(Parent())) << "a window moved off the screen shows nothing";
}

TEST_F(NativeWindowTest, ErrorsAreTheQueriedWindowsOnly)
{
    Display* module = GetX11Connection();
    ASSERT_NE(module, nullptr);
    XErrorHandler previous = XSetErrorHandler(CountForeignError);
    sForeignErrors = 0;
    // A request of the module's that the server refuses, still unanswered when the
    // look begins: its error is not the window's, and goes to the handler in place.
    XMapWindow(module, 0x1fffffff);
    const bool viewable = IsNativeWindowViewable(Parent());
    XSync(module, False);
    EXPECT_TRUE(viewable);
    EXPECT_EQ(sForeignErrors, 1);

    XDestroyWindow(mDisplay, mParent);
    XSync(mDisplay, False);
    EXPECT_FALSE(IsNativeWindowViewable(Parent())) << "a window the host destroyed";
    int x = 0;
    int y = 0;
    EXPECT_FALSE(Brevoni::Platform::GetNativeWindowScreenPosition(Parent(), x, y));
    EXPECT_EQ(sForeignErrors, 1) << "the destroyed window's errors reached the handler in place";
    XSetErrorHandler(previous);
}
} // namespace
