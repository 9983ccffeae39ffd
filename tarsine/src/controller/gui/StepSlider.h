#pragma once

#include "widgets/sliders/Slider.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
class UIBuilder;
}

namespace Brevoni::Tarsine
{
// A row of options over a discrete parameter, one child per item in item order: the
// children only draw the options, the row takes the pointer itself. A press chooses
// the option under the pointer and a drag the ones it crosses, all in one edit
// gesture that writes each new choice once; an outline frames the chosen option.
// Message thread only.
class StepSlider : public JuceBrevoniLib::Slider
{
public:
    // Throws CException for a parameter that is not discrete and as the slider's
    // attributes do.
    static StepSlider* Create(XMLNode& inNode, const std::string& inName,
                              WrapperLib::IMidiLearnManager* inMidiManager,
                              JuceBrevoniLib::DeclarativeUI::UIBuilder& ioBuilder);

    StepSlider(const std::string& inName, const JuceBrevoniLib::SliderAttributes& inAttributes,
               JuceBrevoniLib::DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId);

    // Throws CException when the children do not match the parameter's items.
    void UpdateAfterChildrenLoading() override;
    // The options are the row's whole drawing: no bar runs under them. MIDI learn and
    // map assignment tint the chosen option alone, so that the row shows one choice.
    void PaintComponent(juce::Graphics& inGraphics) override;
    void DrawOverlay(juce::Graphics& inGraphics) override;
    // The chosen option's box, empty without children.
    juce::Rectangle<int> GetOutlineArea();

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseDoubleClick(const juce::MouseEvent& inEvent) override;

private:
    // The children the description gave, in item order: the slider's own (the MIDI-learn
    // label) come before them.
    std::vector<JuceBrevoniLib::DeclarativeUI::SmartComponent*> GetItemChildren() const;
    // The item of the option at that x, the nearest one beside the row.
    std::int32_t ItemAt(float inX) const;
    void ChooseItemAt(float inX);

    std::size_t mFirstItemChild = 0;
};
} // namespace Brevoni::Tarsine
