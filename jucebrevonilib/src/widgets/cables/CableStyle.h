#pragma once

#include "DeclarativeUI/smart/SmartComponent.h"
#include "widgets/cables/CablePoint.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <span>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// The view of a patch cable: its chain drawn as a shaded tube. The component wraps
// the chain with a margin and repaints only what the chain left and entered, and
// lets every click through to what lies below.
class CableStyle : public DeclarativeUI::SmartComponent
{
public:
    // One stroke of the tube: the widest, darkest one first.
    struct TubeStroke
    {
        juce::Colour mColour;
        float mWidth = 0.0f;
    };

    explicit CableStyle(const std::string& inName);

    // Redraws the chain at the points' pixel positions (a chain has kCablePointCount
    // points), re-placing the component around it.
    void UpdateFromPoints(std::span<const CablePoint, kCablePointCount> inPoints);
    // The tube's shading, from a dark shade of inColour to a light, paler one.
    void SetColour(juce::Colour inColour);
    // The tube's thickness; the component's own width follows the chain, not this.
    void SetWidth(int inValue) override;
    void PaintComponent(juce::Graphics& inGraphics) override;

    // The strokes PaintComponent draws at the current thickness: none below 1.
    std::vector<TubeStroke> GetTubeStrokes() const;
    juce::Colour GetShade(std::size_t inIndex) const { return mShades.at(inIndex); }
    int GetThickness() const { return mThickness; }
    const std::array<juce::Point<int>, kCablePointCount>& GetDrawnPositions() const { return mDrawnPositions; }
    const juce::Path& GetPath() const { return mPath; }

    // The pixel a point is drawn at. A simulation that diverged is kept to a finite
    // position, so that it cannot overflow the pixel arithmetic.
    static juce::Point<int> ToPixel(const CablePoint& inPoint);

private:
    // The rectangles of the drawn segments, widened by the thickness, in component
    // coordinates.
    juce::Rectangle<int> GetSegmentsArea() const;
    void PlaceAroundDrawnPositions();
    void RebuildPath();

    std::array<juce::Colour, 256> mShades{};
    int mThickness = 5;
    std::array<juce::Point<int>, kCablePointCount> mDrawnPositions{};
    juce::Path mPath;
};
} // namespace Brevoni::JuceBrevoniLib
