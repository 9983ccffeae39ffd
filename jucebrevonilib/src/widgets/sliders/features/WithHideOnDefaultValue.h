#pragma once

#include "widgets/sliders/SliderFeatures.h"

namespace Brevoni::JuceBrevoniLib
{
// Covers the slider inside its border with one colour while the painted parameter
// sits exactly where a double click puts it (its reset value, else its default), so
// that an unused control recedes. The cover goes
// while a button is held on the slider or the focus is inside it (its text editor).
template <typename SC>
class WithHideOnDefaultValue : public SliderFeature<WithHideOnDefaultValue, SC>
{
public:
    void ReadFeatureAttributes(const XMLNode& inNode, UIBuildContext& ioContext, const std::string& /*inName*/,
                               const DeclarativeUI::ParametersAttributes& /*inParameters*/)
    {
        mHidingColour = GetColourAttributeOrDefault("hidding-color", &inNode,
                                                    SliderFeatures::StyleOf(inNode, ioContext), mHidingColour,
                                                    ioContext);
    }

    void PaintHook(juce::Graphics& ioGraphics)
    {
        SC& slider = this->Slider();
        if (!IsHidden())
            return;
        const float inset = slider.GetBorderInset();
        const juce::Rectangle<float> area = slider.getLocalBounds().toFloat().reduced(inset);
        const float radius = slider.GetCornerRadius();
        ioGraphics.setColour(mHidingColour);
        if (radius > 0.0f)
            ioGraphics.fillRoundedRectangle(area, radius);
        else
            ioGraphics.fillRect(area);
    }

    bool IsHidden()
    {
        SC& slider = this->Slider();
        if (slider.isMouseButtonDown(false) || (slider.hasKeyboardFocus(true) && !slider.hasKeyboardFocus(false)))
            return false;
        const std::uint32_t id = slider.GetPaintedParamId();
        return slider.GetDisplayValue(id) == slider.ControllerOf(id).GetResetValue();
    }

    juce::Colour GetHidingColour() const { return mHidingColour; }

private:
    juce::Colour mHidingColour{0xFF555555u};
};
} // namespace Brevoni::JuceBrevoniLib
