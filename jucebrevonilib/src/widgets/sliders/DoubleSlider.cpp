#include "widgets/sliders/DoubleSlider.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CException.h"

#include <memory>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
using DeclarativeUI::kNoParamId;

constexpr float kSensitivity = 250.0f;

DeclarativeUI::SmartComponent* CreateDoubleSlider(DeclarativeUI::ComponentCreation& ioCreation)
{
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(ioCreation.mElement, ioCreation.mTitle, context);
    const SliderAttributes attributes = Slider::GetSliderAttribute(ioCreation.mElement, ioCreation.mTitle, context);
    auto slider
        = std::make_unique<DoubleSlider>(ioCreation.mTitle, attributes, &ioCreation.mBuilder, parameters.mId);
    slider->InitFromNode(ioCreation.mElement, ioCreation.mTitle, "double slider",
                         ioCreation.mBuilder.GetMidiAssignmentManager(), context, parameters, false);
    slider->CheckParameters();
    return slider.release();
}
} // namespace

void DoubleSlider::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("double_fader", CreateDoubleSlider);
    ioRegistry.Register("double_knob", CreateDoubleSlider);
}

void DoubleSlider::CheckParameters()
{
    if (GetEntryCount() < 2)
        BREVONI_THROW("The double slider " + getName().toStdString() + " needs two parameters.");
    SelectParamIndex(1);
    SelectParamIndex(0);
}

void DoubleSlider::SelectParamIndex(std::int32_t inIndex)
{
    SelectParameterIndex(inIndex);
    ReadDiscreteCount();
}

void DoubleSlider::mouseDown(const juce::MouseEvent& inEvent)
{
    if (inEvent.mods.isRightButtonDown())
    {
        GetParameter(kNoParamId).SelectForMidiLearn(true, false);
        SelectParamIndex(1);
    }
    if (inEvent.mods.isShiftDown())
    {
        SelectParamIndex(1);
        GetParameter(kNoParamId).SelectForMidiLearn(inEvent.mods.isRightButtonDown(), false);
    }
    Slider::mouseDown(inEvent);
}

void DoubleSlider::mouseUp(const juce::MouseEvent& inEvent)
{
    Slider::mouseUp(inEvent);
    SelectParamIndex(0);
}

void DoubleSlider::mouseDoubleClick(const juce::MouseEvent& /*inEvent*/)
{
    // Each reset is an edit of its own, as a host hears every write inside a gesture.
    for (std::size_t index = 0; index < GetEntryCount(); ++index)
    {
        DeclarativeUI::IParameterController* parameter = GetController(index);
        if (parameter == nullptr)
            continue;
        parameter->BeginGesture();
        parameter->SetNormalizedValue(parameter->GetDefaultNormalizedValue(), true);
        parameter->EndGesture();
    }
}

float DoubleSlider::GetSensitivity(const juce::MouseEvent& inEvent)
{
    if (inEvent.mods.isCtrlDown())
        return Slider::GetSensitivity(inEvent);
    SetFineMode(false);
    return kSensitivity;
}
} // namespace Brevoni::JuceBrevoniLib
