#pragma once

#include "widgets/sliders/SliderFeatures.h"

#include "look/AColour.h"

namespace Brevoni::JuceBrevoniLib
{
// Draws the span from the value to the position a MIDI controller would give (the
// slider's ghost value), which is shown but not applied; a negative ghost value
// hides it.
template <typename SC>
class WithGhost : public SliderFeature<WithGhost, SC>
{
public:
    void ReadFeatureAttributes(const XMLNode& inNode, UIBuildContext& ioContext, const std::string& /*inName*/,
                               const DeclarativeUI::ParametersAttributes& /*inParameters*/)
    {
        mGhostColour = GetColourAttributeOrDefault("ghost-color", &inNode, SliderFeatures::StyleOf(inNode, ioContext),
                                                   mGhostColour, ioContext);
    }

    void ControllerPositionHook() { this->Slider().repaint(); }

    void PaintHook(juce::Graphics& ioGraphics)
    {
        SC& slider = this->Slider();
        const float ghost = slider.GetGhostValue();
        if (!(ghost >= 0.0f))
            return;
        const float start = slider.GetDisplayValue(slider.GetCurrentParamId());
        slider.DrawValueSpan(ioGraphics, start, ghost - start, mGhostColour, slider.GetLearnOverlayColour(0), false);
    }

    juce::Colour GetGhostColour() const { return mGhostColour; }

private:
    juce::Colour mGhostColour{0x3FFFFFFFu};
};
} // namespace Brevoni::JuceBrevoniLib
