#pragma once

#include "DeclarativeUI/smart/SmartComponent.h"

#include <string>

namespace Brevoni::JuceBrevoniLib
{
// One entry of a combo box's pop-up drawn as a component, in the combo box's own
// font and colours rather than the menu's text style.
class ComboboxIconItem : public DeclarativeUI::SmartComponent
{
public:
    // An unset background leaves the menu's own background visible.
    ComboboxIconItem(const std::string& inText, const juce::Font& inFont, juce::Colour inHoverColour,
                     juce::Colour inTextColour, juce::Colour inBackground);
};
} // namespace Brevoni::JuceBrevoniLib
