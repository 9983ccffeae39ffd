#pragma once

#include "DeclarativeUI/smart/SmartComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace Brevoni::JuceBrevoniLib
{
// The random spread of an envelope point, drawn as soft cones around it: vertical
// cones for the level spread, horizontal ones for the time spread. The editor sets
// the fields and repaints; clicks go through to the point beneath.
class RandomnessMarker : public DeclarativeUI::SmartComponent
{
public:
    RandomnessMarker(const std::string& inName, int inIndex, juce::Point<int> inCentre);

    // SmartComponent
    void PaintComponent(juce::Graphics& inGraphics) override;

    int mIndex;
    bool mHighlighted = false;
    juce::Colour mColour{0xFFFFFFFFu};
    int mPointSize = 0;
    // Fractions of the marker's width and height.
    float mRandomX = 0.0f;
    float mRandomY = 0.0f;

private:
    // A cone from the apex to the arc of the point's circle between two angles
    // (clockwise from twelve o'clock), then the same turned half a turn.
    void FillCones(juce::Graphics& inGraphics, juce::Point<float> inApex, float inFromAngle, float inToAngle) const;
};
} // namespace Brevoni::JuceBrevoniLib
