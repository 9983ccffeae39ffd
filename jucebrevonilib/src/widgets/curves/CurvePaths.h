#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// The lines of the point curve editors, from the centres of their points in order.
namespace CurvePaths
{
using Centres = std::vector<juce::Point<float>>;

// One line through all the centres.
juce::Path BuildLine(const Centres& inCentres);
// One separate segment per pair of neighbours, shortened by inGap at both ends and
// ending on whole pixels; pairs on one spot give none. False, with outLine left as
// it was, when no segment results.
bool BuildGappedLine(const Centres& inCentres, float inGap, juce::Path& outLine);
// The area under the line, held flat to both edges and closed along the bottom.
juce::Path BuildFill(const Centres& inCentres, float inWidth, float inHeight);
// The line with its glow, then the fill fading from half the colour's alpha at the top
// to nothing at inHeight.
void Paint(juce::Graphics& ioGraphics, const juce::Path& inLine, const juce::Path& inFill, juce::Colour inColour,
           float inThickness, float inGlow, float inHeight);
} // namespace CurvePaths
} // namespace Brevoni::JuceBrevoniLib
