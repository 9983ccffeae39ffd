#pragma once

#include "widgets/sliders/Slider.h"

#include "DeclarativeUI/smart/ISmartComponentListener.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
class UIBuilder;
}

namespace Brevoni::Tarsine
{
// A horizontal bar over a discrete parameter with one child per item, in item order:
// pressing, dragging and releasing on a child work as on the bar, and an outline runs
// from the first child to the child of the current item. Message thread only.
class StepSlider : public JuceBrevoniLib::Slider, public JuceBrevoniLib::DeclarativeUI::ISmartComponentListener
{
public:
    // Throws CException for a parameter that is not discrete and as the slider's
    // attributes do.
    static StepSlider* Create(XMLNode& inNode, const std::string& inName,
                              JuceBrevoniLib::IMidiLearnManager* inMidiManager,
                              JuceBrevoniLib::DeclarativeUI::UIBuilder& ioBuilder);

    StepSlider(const std::string& inName, const JuceBrevoniLib::SliderAttributes& inAttributes,
               JuceBrevoniLib::DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId);
    ~StepSlider() override;

    // Throws CException when the children do not match the parameter's items.
    void UpdateAfterChildrenLoading() override;
    void DrawOverlay(juce::Graphics& inGraphics) override;
    // The outline's area, empty without children.
    juce::Rectangle<int> GetOutlineArea();

    // ISmartComponentListener: the children's mouse
    void onSmartComponentClicked(JuceBrevoniLib::DeclarativeUI::SmartComponent* inChild,
                                 const juce::MouseEvent& inEvent) override;
    void OnComponentMouseUp(JuceBrevoniLib::DeclarativeUI::SmartComponent* inChild,
                            const juce::MouseEvent& inEvent) override;
    void OnComponentMouseDrag(JuceBrevoniLib::DeclarativeUI::SmartComponent* inChild,
                              const juce::MouseEvent& inEvent) override;

private:
    // The children the description gave, in item order: the slider's own (the MIDI-learn
    // label) come before them.
    std::vector<JuceBrevoniLib::DeclarativeUI::SmartComponent*> GetItemChildren() const;
    void StopListeningToChildren();

    std::size_t mFirstItemChild = 0;
    bool mListening = false;
};
} // namespace Brevoni::Tarsine
