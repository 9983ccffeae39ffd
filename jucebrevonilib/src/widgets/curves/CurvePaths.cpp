#include "widgets/curves/CurvePaths.h"

#include "look/ALookAndFeel.h"

#include <algorithm>
#include <cmath>

namespace Brevoni::JuceBrevoniLib::CurvePaths
{
juce::Path BuildLine(const Centres& inCentres)
{
    juce::Path line;
    if (inCentres.empty())
        return line;
    line.startNewSubPath(inCentres.front());
    for (std::size_t index = 1; index < inCentres.size(); ++index)
        line.lineTo(inCentres[index]);
    return line;
}

bool BuildGappedLine(const Centres& inCentres, float inGap, juce::Path& outLine)
{
    juce::Path line;
    const auto whole = [](juce::Point<float> inPoint) {
        return juce::Point<float>(std::trunc(inPoint.x), std::trunc(inPoint.y));
    };
    for (std::size_t index = 0; index + 1 < inCentres.size(); ++index)
    {
        const juce::Point<float> delta = inCentres[index + 1] - inCentres[index];
        const float length = std::hypot(delta.x, delta.y);
        if (length == 0.0f)
            continue;
        const juce::Point<float> step = delta * (inGap / length);
        line.startNewSubPath(whole(inCentres[index] + step));
        line.lineTo(whole(inCentres[index + 1] - step));
    }
    if (line.isEmpty())
        return false;
    outLine = line;
    return true;
}

juce::Path BuildFill(const Centres& inCentres, float inWidth, float inHeight)
{
    juce::Path fill;
    if (inCentres.empty())
        return fill;
    fill.startNewSubPath(0.0f, inHeight);
    fill.lineTo(0.0f, inCentres.front().y);
    for (const juce::Point<float>& centre : inCentres)
        fill.lineTo(centre);
    fill.lineTo(inWidth, inCentres.back().y);
    fill.lineTo(inWidth, inHeight);
    fill.closeSubPath();
    return fill;
}
void Paint(juce::Graphics& ioGraphics, const juce::Path& inLine, const juce::Path& inFill, juce::Colour inColour,
           float inThickness, float inGlow, float inHeight)
{
    ALookAndFeel::GetInstance()->DrawPathWithGlow(ioGraphics, inLine, inThickness, inGlow, inColour);
    if (ioGraphics.isClipEmpty() || inFill.isEmpty())
        return;
    const auto topAlpha = juce::uint8(std::min(std::nearbyint(0.5f * float(inColour.getAlpha())), 255.0f));
    ioGraphics.setGradientFill(juce::ColourGradient(inColour.withAlpha(juce::uint8(0)), 0.0f, inHeight,
                                                    inColour.withAlpha(topAlpha), 0.0f, 0.0f, false));
    ioGraphics.fillPath(inFill);
}
} // namespace Brevoni::JuceBrevoniLib::CurvePaths
