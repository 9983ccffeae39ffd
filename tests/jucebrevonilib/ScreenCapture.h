#pragma once

// What the X server shows: the tests of widgets that draw through OpenGL read the real
// screen, where JUCE's component layer and the OpenGL surface meet, as a user sees it.

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace TestSupport
{
// The screen's pixels in inArea (screen coordinates), opaque; invalid without a display.
juce::Image CaptureScreen(juce::Rectangle<int> inArea);
// The screen's inArea once inShown holds for it, or the last capture after inTimeoutMs
// of wall time (a capture is slow under the sanitizers); the message loop runs between.
juce::Image CaptureScreenWhen(juce::Rectangle<int> inArea, const std::function<bool(const juce::Image&)>& inShown,
                              int inTimeoutMs = 10000);
} // namespace TestSupport
