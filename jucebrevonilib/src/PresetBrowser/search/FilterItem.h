#pragma once

#include "PresetBrowser/toolbar/EditableButton.h"

#include <string>

namespace Brevoni::JuceBrevoniLib
{
// One value of a filter list: an editable toggle with a lit top edge and shaded
// bottom edge around dark sides, drawn only while it can be clicked.
class FilterItem : public EditableButton
{
public:
    FilterItem(const std::string& inName, bool inEditable) : EditableButton(inName, inEditable) {}

    // Adds the creator of "filteritem".
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    // An item is clicked anywhere in its box, drawn background or not.
    bool hitTest(int inX, int inY) override { return juce::Component::hitTest(inX, inY); }
    // The text colour while disabled: an unavailable value is drawn dimmed.
    void SetDisabledTextColour(juce::Colour inColour);
    // The colour laid over a disabled item; the unset colour lays none, so that a
    // dimmed label shows as it is.
    void SetDisabledColour(juce::Colour inColour);
    // Stops drawing the picture registered under the key.
    void RemoveNamedImage(const std::string& inKey);

    void DrawBevelOutline(juce::Graphics& inGraphics, float inX, float inY, float inWidth, float inHeight,
                          float inRadius, juce::Colour inLight, juce::Colour inDark, bool inPressed) override;
};
} // namespace Brevoni::JuceBrevoniLib
