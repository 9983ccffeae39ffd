#pragma once

#include "widgets/sliders/Slider.h"

namespace Brevoni::JuceBrevoniLib
{
// A knob or fader over two parameters: it shows and edits the first, a press with
// Shift or the right button edits the second for that one gesture, and a double
// click sets both to their defaults. Message thread only.
class DoubleSlider : public Slider
{
public:
    using Slider::Slider;

    // Adds the creator of "double_fader" and "double_knob".
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    // Makes the first (0) or the second (1) parameter the one shown and edited.
    void SelectParamIndex(std::int32_t inIndex);
    // Both parameters must exist, and a discrete value offset needs both discrete:
    // found at creation rather than inside a press. Throws CException.
    void CheckParameters();

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void mouseDoubleClick(const juce::MouseEvent& inEvent) override;
    float GetSensitivity(const juce::MouseEvent& inEvent) override;
};
} // namespace Brevoni::JuceBrevoniLib
