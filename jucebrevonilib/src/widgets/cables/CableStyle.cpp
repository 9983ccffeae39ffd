#include "widgets/cables/CableStyle.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr int kMargin = 10;
// The component is re-placed once the chain's extent strays this far from its edges.
constexpr int kPlacementSlack = 5;
// Far beyond any panel, and small enough that sums of pixel distances stay in range.
constexpr double kPixelLimit = 1.0e6;
constexpr juce::uint8 kOuterStrokeAlpha = 127;

int ToPixelCoordinate(double inValue)
{
    if (!std::isfinite(inValue))
        return 0;
    return static_cast<int>(std::clamp(inValue, -kPixelLimit, kPixelLimit) + 0.5);
}

juce::uint8 ShadeChannel(juce::uint8 inLight, juce::uint8 inDark, float inTowardsDark)
{
    const int light = inLight;
    const int shade = light - static_cast<int>(static_cast<float>(light - inDark) * inTowardsDark);
    return static_cast<juce::uint8>(std::clamp(shade, 0, 255));
}
} // namespace

CableStyle::CableStyle(const std::string& inName) : SmartComponent(inName)
{
    setInterceptsMouseClicks(false, false);
}

juce::Point<int> CableStyle::ToPixel(const CablePoint& inPoint)
{
    return {ToPixelCoordinate(inPoint.mX), ToPixelCoordinate(inPoint.mY)};
}

void CableStyle::UpdateFromPoints(std::span<const CablePoint, kCablePointCount> inPoints)
{
    juce::Rectangle<int> dirty = GetSegmentsArea();
    std::transform(inPoints.begin(), inPoints.end(), mDrawnPositions.begin(), &CableStyle::ToPixel);
    PlaceAroundDrawnPositions();
    RebuildPath();
    dirty = dirty.getUnion(GetSegmentsArea());
    if (isVisible())
        repaint(dirty);
}

juce::Rectangle<int> CableStyle::GetSegmentsArea() const
{
    juce::Rectangle<int> area;
    for (std::size_t i = 1; i < mDrawnPositions.size(); ++i)
    {
        const juce::Point<int> from = mDrawnPositions[i - 1];
        const juce::Point<int> to = mDrawnPositions[i];
        const juce::Rectangle<int> segment(std::min(from.x, to.x) - getX() - mThickness,
                                           std::min(from.y, to.y) - getY() - mThickness,
                                           std::abs(to.x - from.x) + 2 * mThickness,
                                           std::abs(to.y - from.y) + 2 * mThickness);
        area = area.getUnion(segment);
    }
    return area;
}

void CableStyle::PlaceAroundDrawnPositions()
{
    const auto [minX, maxX] = std::minmax_element(mDrawnPositions.begin(), mDrawnPositions.end(),
                                                  [](auto inA, auto inB) { return inA.x < inB.x; });
    const auto [minY, maxY] = std::minmax_element(mDrawnPositions.begin(), mDrawnPositions.end(),
                                                  [](auto inA, auto inB) { return inA.y < inB.y; });
    const bool strayed = std::abs(minX->x - getX()) > kPlacementSlack || std::abs(minY->y - getY()) > kPlacementSlack
                         || std::abs(maxX->x - getRight()) > kPlacementSlack
                         || std::abs(maxY->y - getBottom()) > kPlacementSlack;
    if (strayed)
        setBounds(minX->x - kMargin, minY->y - kMargin, maxX->x - minX->x + 2 * kMargin,
                  maxY->y - minY->y + 2 * kMargin);
}

void CableStyle::RebuildPath()
{
    const juce::Point<int> origin = getPosition();
    mPath.clear();
    mPath.startNewSubPath((mDrawnPositions.front() - origin).toFloat());
    for (std::size_t i = 1; i < mDrawnPositions.size(); ++i)
        mPath.lineTo((mDrawnPositions[i] - origin).toFloat());
}

void CableStyle::SetColour(juce::Colour inColour)
{
    const float hue = inColour.getHue();
    const float saturation = inColour.getSaturation();
    const float brightness = inColour.getBrightness();
    const juce::uint8 alpha = inColour.getAlpha();
    const juce::Colour light = juce::Colour(hue, saturation, std::min(2.0f * brightness, 1.0f), alpha)
                                   .withSaturation(std::min(saturation * 0.5f, 1.0f));
    const juce::Colour dark(hue, saturation, std::min(brightness * 0.5f, 1.0f), alpha);
    for (std::size_t i = 0; i < mShades.size(); ++i)
    {
        const float towardsDark = static_cast<float>(255 - i) / 255.0f;
        mShades[i] = juce::Colour(ShadeChannel(light.getRed(), dark.getRed(), towardsDark),
                                  ShadeChannel(light.getGreen(), dark.getGreen(), towardsDark),
                                  ShadeChannel(light.getBlue(), dark.getBlue(), towardsDark), light.getAlpha());
    }
}

void CableStyle::SetWidth(int inValue)
{
    mThickness = inValue;
    repaint();
}

std::vector<CableStyle::TubeStroke> CableStyle::GetTubeStrokes() const
{
    std::vector<TubeStroke> strokes;
    const double thickness = mThickness;
    for (int k = 0; k < thickness / 2.0; ++k)
    {
        // A thickness of 2 would divide by zero: its single stroke takes the lightest shade.
        const int shade = mThickness == 2 ? 255 : static_cast<int>(k * 512.0 / (thickness - 2.0));
        juce::Colour colour = mShades[static_cast<std::size_t>(std::clamp(shade, 0, 255))];
        if (k == 0)
            colour = colour.withAlpha(kOuterStrokeAlpha);
        strokes.push_back({colour, static_cast<float>(2.0 / 3.0 * thickness - k)});
    }
    return strokes;
}

void CableStyle::PaintComponent(juce::Graphics& inGraphics)
{
    for (const TubeStroke& stroke : GetTubeStrokes())
    {
        inGraphics.setColour(stroke.mColour);
        inGraphics.strokePath(mPath, juce::PathStrokeType(stroke.mWidth, juce::PathStrokeType::beveled,
                                                          juce::PathStrokeType::rounded));
    }
}
} // namespace Brevoni::JuceBrevoniLib
