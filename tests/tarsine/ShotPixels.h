#pragma once
// Reading the test host's screenshots: a pixel near an expected colour, and how many
// pixels of an area are, so that antialiasing and the renderer's rounding do not count.
#include <juce_graphics/juce_graphics.h>

#include <cstdlib>

namespace TarsineTest
{
inline bool IsNear(juce::Colour inActual, juce::uint32 inExpected, int inTolerance = 8)
{
    const juce::Colour expected(inExpected);
    return std::abs(inActual.getRed() - expected.getRed()) <= inTolerance &&
           std::abs(inActual.getGreen() - expected.getGreen()) <= inTolerance &&
           std::abs(inActual.getBlue() - expected.getBlue()) <= inTolerance;
}

inline int CountNear(const juce::Image& inImage, juce::Rectangle<int> inArea, juce::uint32 inArgb, int inTolerance)
{
    int count = 0;
    for (int y = inArea.getY(); y < inArea.getBottom(); ++y)
        for (int x = inArea.getX(); x < inArea.getRight(); ++x)
            count += IsNear(inImage.getPixelAt(x, y), inArgb, inTolerance) ? 1 : 0;
    return count;
}
} // namespace TarsineTest
