#include "ColourProbe.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

namespace TarsineTestHost
{
bool ColourProbe::Read(std::istream& ioWords)
{
    std::string argb;
    const auto isHex = [](unsigned char inChar) { return std::isxdigit(inChar) != 0; };
    if (!(ioWords >> mPoint.x >> mPoint.y >> argb) || argb.size() != 8 ||
        !std::all_of(argb.begin(), argb.end(), isHex))
        return false;
    mWanted = juce::Colour(static_cast<juce::uint32>(std::stoul(argb, nullptr, 16)));
    return true;
}

bool ColourProbe::IsShownBy(juce::Colour inSeen) const
{
    constexpr int kTolerance = 8;
    return std::abs(inSeen.getRed() - mWanted.getRed()) <= kTolerance &&
           std::abs(inSeen.getGreen() - mWanted.getGreen()) <= kTolerance &&
           std::abs(inSeen.getBlue() - mWanted.getBlue()) <= kTolerance;
}
} // namespace TarsineTestHost
