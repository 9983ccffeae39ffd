#include "widgets/envelopes/RandomnessMarker.h"

#include <juce_graphics/juce_graphics.h>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr float kHighlightedAlpha = 0.5f;
constexpr float kRestingAlpha = 0.3f;
constexpr float kQuarterTurn = juce::MathConstants<float>::halfPi;
constexpr float kEighthTurn = juce::MathConstants<float>::pi / 4.0f;
} // namespace

RandomnessMarker::RandomnessMarker(const std::string& inName, int inIndex, juce::Point<int> inCentre)
    : SmartComponent(inName), mIndex(inIndex)
{
    setCentrePosition(inCentre);
    setInterceptsMouseClicks(false, false);
}

void RandomnessMarker::PaintComponent(juce::Graphics& inGraphics)
{
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    const auto pointSize = static_cast<float>(mPointSize);
    if (pointSize < height * mRandomY)
        FillCones(inGraphics, {width / 2.0f, (height - height * mRandomY) / 2.0f}, -kEighthTurn, kEighthTurn);
    if (pointSize < width * mRandomX)
        FillCones(inGraphics, {(width - width * mRandomX) / 2.0f, height / 2.0f}, -kQuarterTurn - kEighthTurn,
                  -kEighthTurn);
}

void RandomnessMarker::FillCones(juce::Graphics& inGraphics, juce::Point<float> inApex, float inFromAngle,
                                 float inToAngle) const
{
    const juce::Point<float> centre{static_cast<float>(getWidth()) / 2.0f, static_cast<float>(getHeight()) / 2.0f};
    const float radius = static_cast<float>(mPointSize) / 2.0f;
    juce::Path cone;
    cone.startNewSubPath(inApex);
    cone.addCentredArc(centre.x, centre.y, radius, radius, 0.0f, inFromAngle, inToAngle, false);
    cone.closeSubPath();
    const juce::Colour colour = mColour.withAlpha(mHighlighted ? kHighlightedAlpha : kRestingAlpha);
    const juce::Point<float> oppositeApex = centre * 2.0f - inApex;
    inGraphics.setGradientFill(juce::ColourGradient(colour, centre, colour.withAlpha(0.0f), inApex, true));
    inGraphics.fillPath(cone);
    inGraphics.setGradientFill(juce::ColourGradient(colour, centre, colour.withAlpha(0.0f), oppositeApex, true));
    inGraphics.fillPath(cone, juce::AffineTransform::rotation(juce::MathConstants<float>::pi, centre.x, centre.y));
}
} // namespace Brevoni::JuceBrevoniLib
