#pragma once

#include <juce_graphics/juce_graphics.h>

#include <istream>

namespace TarsineTestHost
{
// A point of the editor and the colour the screen should show there, as the event
// scripts write them ("X Y AARRGGBB"). Software rendering and scaling shade a flat
// colour a little: it shows when each channel is within 8 of the wanted one.
class ColourProbe
{
public:
    // False when the next words are not two whole numbers and eight hexadecimal digits.
    bool Read(std::istream& ioWords);

    juce::Point<int> GetPoint() const { return mPoint; }
    bool IsShownBy(juce::Colour inSeen) const;

private:
    juce::Point<int> mPoint;
    juce::Colour mWanted;
};
} // namespace TarsineTestHost
