#include "widgets/lists/ComboboxIconItem.h"

namespace Brevoni::JuceBrevoniLib
{
ComboboxIconItem::ComboboxIconItem(const std::string& inText, const juce::Font& inFont, juce::Colour inHoverColour,
                                   juce::Colour inTextColour, juce::Colour inBackground)
    : SmartComponent(inText)
{
    SetText(inText);
    SetFont(inFont);
    SetTextColour(inTextColour);
    SetHoverColour(inHoverColour);
    mBgColour = inBackground;
    // The whole area is the entry, whatever its pixels.
    mAlphaHitTestOff = true;
    setRepaintsOnMouseActivity(inHoverColour.getAlpha() != 0);
}
} // namespace Brevoni::JuceBrevoniLib
