#pragma once

// What the X server shows: the tests of widgets that draw through OpenGL read the real
// screen, where JUCE's component layer and the OpenGL surface meet, as a user sees it.

#include <juce_graphics/juce_graphics.h>

namespace TestSupport
{
// The screen's pixels in inArea (screen coordinates), opaque; invalid without a display.
juce::Image CaptureScreen(juce::Rectangle<int> inArea);
} // namespace TestSupport
