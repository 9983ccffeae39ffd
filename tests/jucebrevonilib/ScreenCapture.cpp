#include "ScreenCapture.h"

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
} // namespace TestSupport
