#include "widgets/displays/LiveClock.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include <algorithm>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr float kStrokeShare = 0.11f;
constexpr float kInsetShare = 0.1f;

// The marker at 12 o'clock: the face's colour, darker.
juce::Colour Darkened(juce::Colour inColour)
{
    const auto dim = [](juce::uint8 inByte) { return juce::uint8(int(inByte) * 5 / 7); };
    return juce::Colour(dim(inColour.getRed()), dim(inColour.getGreen()), dim(inColour.getBlue()),
                        inColour.getAlpha());
}
} // namespace

void LiveClock::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("liveclock", [](DeclarativeUI::ComponentCreation& ioCreation) -> DeclarativeUI::SmartComponent* {
        const DeclarativeUI::ParametersAttributes parameters = DeclarativeUI::GetParametersAttributes(
            ioCreation.mElement, ioCreation.mTitle, ioCreation.mBuilder.GetContext());
        return new LiveClock(ioCreation.mTitle, &ioCreation.mBuilder, parameters.mId);
    });
}

LiveClock::LiveClock(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                     std::uint32_t inParamId)
    : SmartComponent(inName), IViewControlled(inGenerator, inParamId, this)
{
}

// A hand that goes back is taken to have passed 12 o'clock: the older positions move
// a turn back, so that the trail stays continuous behind it.
void LiveClock::ParamChanged(std::uint32_t /*inId*/)
{
    const float angle = GetParameter(DeclarativeUI::kNoParamId).GetNormalizedValue()
                        * juce::MathConstants<float>::twoPi;
    mAngles.push_front(angle);
    if (mAngles.size() > kTrailLength)
        mAngles.pop_back();
    if (mAngles.size() > 1 && mAngles[1] > angle)
        std::for_each(mAngles.begin() + 1, mAngles.end(),
                      [](float& ioAngle) { ioAngle -= juce::MathConstants<float>::twoPi; });
    repaint();
}

void LiveClock::PaintComponent(juce::Graphics& inGraphics)
{
    const float width = float(getWidth());
    const float height = float(getHeight());
    const float centreX = width / 2.0f;
    const float centreY = height / 2.0f;
    const juce::PathStrokeType stroke(width * kStrokeShare, juce::PathStrokeType::mitered,
                                      juce::PathStrokeType::butt);
    inGraphics.setColour(mBgColour);
    inGraphics.fillEllipse(0.0f, 0.0f, width, height);
    juce::Path marker;
    marker.addLineSegment({centreX, 1.0f, centreX, centreY}, 0.0f);
    inGraphics.setColour(Darkened(mBgColour));
    inGraphics.strokePath(marker, stroke);
    // Before the first value there is no hand to show.
    if (mAngles.empty())
        return;
    const float inset = kInsetShare * width;
    PaintTrail(inGraphics, inset);
    const float angle = mAngles.front();
    const float sine = std::sin(juce::MathConstants<float>::halfPi - angle);
    const float cosine = std::cos(juce::MathConstants<float>::halfPi - angle);
    juce::Path hand;
    hand.addLineSegment({centreX, centreY, centreX + cosine * (centreX - inset), centreY - sine * (centreY - inset)},
                        0.0f);
    inGraphics.setColour(mForegroundColour);
    inGraphics.strokePath(hand, stroke);
}

// Segment i joins positions n - i and n - 1 - i; the older, the fainter.
void LiveClock::PaintTrail(juce::Graphics& inGraphics, float inInset) const
{
    const std::size_t count = mAngles.size();
    const float boxWidth = float(getWidth()) - 2.0f * inInset;
    const float boxHeight = float(getHeight()) - 2.0f * inInset;
    for (std::size_t index = 1; index < count; ++index)
    {
        const int alpha = std::min(255, juce::roundToInt(float(mForegroundColour.getAlpha()) * float(index)
                                                         / float(count)));
        juce::Path segment;
        segment.addPieSegment(inInset, inInset, boxWidth, boxHeight, mAngles[count - index],
                              mAngles[count - 1 - index], 0.0f);
        inGraphics.setColour(mForegroundColour.withAlpha(juce::uint8(alpha)));
        inGraphics.fillPath(segment);
    }
}
} // namespace Brevoni::JuceBrevoniLib
