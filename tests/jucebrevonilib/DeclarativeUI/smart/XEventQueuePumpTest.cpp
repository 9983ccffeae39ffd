// A click that reaches JUCE's display connection while another thread waits on the
// server there (the OpenGL render thread's frames do) is read into Xlib's queue by
// that wait: the socket is empty again and no run loop is told. The view's pump,
// awake while frames render, hands such a click to the window under it, and sleeps
// once the frames stop.
#include "DeclarativeUI/smart/XEventQueuePump.h"

#include <gtest/gtest.h>

// After gtest: the X headers define None.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <poll.h>

namespace
{
using Brevoni::JuceBrevoniLib::DeclarativeUI::XEventQueuePump;

class ClickCounter : public juce::Component
{
public:
    void mouseDown(const juce::MouseEvent&) override { ++mPresses; }
    void mouseUp(const juce::MouseEvent&) override { ++mReleases; }

    int mPresses = 0;
    int mReleases = 0;
};

class XEventQueuePumpTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mDisplay = juce::XWindowSystem::getInstance()->getDisplay();
        ASSERT_NE(mDisplay, nullptr);
        mBox.setBounds(40, 40, 120, 80);
        mBox.addToDesktop(0);
        mBox.setVisible(true);
        // The window is mapped and its first events are handled before the click.
        RunFor(300);
    }

    static void RunFor(int inMilliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil(inMilliseconds); }

    bool RunUntilClicked(int inTimeoutMs)
    {
        const juce::uint32 start = juce::Time::getMillisecondCounter();
        while (mBox.mReleases == 0 && juce::Time::getMillisecondCounter() - start < juce::uint32(inTimeoutMs))
            RunFor(10);
        return mBox.mReleases > 0;
    }

    // A press and a release at (10, 10) of the box, sent through a connection of their
    // own as the server delivers a user's click; returns once they wait on JUCE's
    // socket. Sent events leave the display's shared pointer where it is.
    void SendClick() const
    {
        Display* sender = XOpenDisplay(nullptr);
        ASSERT_NE(sender, nullptr);
        const auto window = reinterpret_cast<::Window>(mBox.getWindowHandle());
        XEvent event{};
        event.xbutton.type = ButtonPress;
        event.xbutton.display = sender;
        event.xbutton.window = window;
        event.xbutton.root = DefaultRootWindow(sender);
        event.xbutton.x = 10;
        event.xbutton.y = 10;
        event.xbutton.button = Button1;
        event.xbutton.same_screen = True;
        XSendEvent(sender, window, True, ButtonPressMask, &event);
        event.xbutton.type = ButtonRelease;
        event.xbutton.state = Button1Mask;
        XSendEvent(sender, window, True, ButtonReleaseMask, &event);
        XSync(sender, False);
        XCloseDisplay(sender);
        pollfd socket{ConnectionNumber(mDisplay), POLLIN, 0};
        ASSERT_EQ(poll(&socket, 1, 5000), 1) << "the click never reached JUCE's connection";
    }

    // What another thread's round trip on JUCE's connection does to the events that
    // wait on its socket.
    void ReadIntoXlibQueue() const
    {
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        XSync(mDisplay, False);
        ASSERT_GT(XEventsQueued(mDisplay, QueuedAlready), 0);
    }

    ::Display* mDisplay = nullptr;
    ClickCounter mBox;
};

TEST_F(XEventQueuePumpTest, AClickReadIntoXlibsQueueByAnotherWaitReachesTheWindow)
{
    XEventQueuePump pump;
    pump.FrameRendered();
    SendClick();
    ReadIntoXlibQueue();
    ASSERT_TRUE(RunUntilClicked(5000)) << "the click still waits in Xlib's queue";
    EXPECT_EQ(mBox.mPresses, 1);
    EXPECT_EQ(mBox.mReleases, 1);
}
// A view at rest renders nothing: the pump sleeps a little after the last frame and
// wakes with the next.
TEST_F(XEventQueuePumpTest, ThePumpSleepsOnceFramesStopAndWakesWithTheNext)
{
    XEventQueuePump pump;
    EXPECT_FALSE(pump.IsAwake()) << "no frame yet";
    pump.FrameRendered();
    EXPECT_TRUE(pump.IsAwake());
    const int quiet = XEventQueuePump::kQuietTicks * XEventQueuePump::kPumpMs;
    RunFor(quiet / 2);
    pump.FrameRendered();
    RunFor(quiet / 2);
    EXPECT_TRUE(pump.IsAwake()) << "a frame came within the quiet time";
    const juce::uint32 start = juce::Time::getMillisecondCounter();
    while (pump.IsAwake() && juce::Time::getMillisecondCounter() - start < juce::uint32(10000))
        RunFor(10);
    EXPECT_FALSE(pump.IsAwake()) << "still ticking with no frame";
    pump.FrameRendered();
    EXPECT_TRUE(pump.IsAwake());
}
} // namespace
