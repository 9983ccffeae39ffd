#include "ScreenCapture.h"

#include <juce_events/juce_events.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace TestSupport
{
juce::Image CaptureScreen(juce::Rectangle<int> inArea)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr || inArea.isEmpty())
    {
        if (display != nullptr)
            XCloseDisplay(display);
        return {};
    }
    XImage* shot = XGetImage(display, DefaultRootWindow(display), inArea.getX(), inArea.getY(),
                             unsigned(inArea.getWidth()), unsigned(inArea.getHeight()), AllPlanes, ZPixmap);
    juce::Image image;
    if (shot != nullptr)
    {
        image = juce::Image(juce::Image::RGB, inArea.getWidth(), inArea.getHeight(), false);
        for (int y = 0; y < inArea.getHeight(); ++y)
            for (int x = 0; x < inArea.getWidth(); ++x)
                image.setPixelAt(x, y, juce::Colour(juce::uint32(XGetPixel(shot, x, y)) | 0xff000000u));
        XDestroyImage(shot);
    }
    XCloseDisplay(display);
    return image;
}

juce::Image CaptureScreenWhen(juce::Rectangle<int> inArea, const std::function<bool(const juce::Image&)>& inShown,
                              int inTimeoutMs)
{
    const juce::uint32 deadline = juce::Time::getMillisecondCounter() + juce::uint32(inTimeoutMs);
    for (;;)
    {
        juce::Image shot = CaptureScreen(inArea);
        if ((shot.isValid() && inShown(shot)) || juce::Time::getMillisecondCounter() >= deadline)
            return shot;
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    }
}
} // namespace TestSupport
