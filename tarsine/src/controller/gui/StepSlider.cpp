#include "controller/gui/StepSlider.h"

#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CException.h"

#include <algorithm>
#include <memory>

namespace Brevoni::Tarsine
{
using JuceBrevoniLib::DeclarativeUI::kNoParamId;
using JuceBrevoniLib::DeclarativeUI::SmartComponent;

StepSlider* StepSlider::Create(XMLNode& inNode, const std::string& inName,
                               WrapperLib::IMidiLearnManager* inMidiManager,
                               JuceBrevoniLib::DeclarativeUI::UIBuilder& ioBuilder)
{
    UIBuildContext& context = ioBuilder.GetContext();
    const JuceBrevoniLib::DeclarativeUI::ParametersAttributes parameters
        = JuceBrevoniLib::DeclarativeUI::GetParametersAttributes(inNode, inName, context);
    JuceBrevoniLib::SliderAttributes attributes = Slider::GetSliderAttribute(inNode, inName, context);
    // Whatever the description says, the steps lie side by side.
    attributes.mStyle = JuceBrevoniLib::kHorizontalBar;
    auto slider = std::make_unique<StepSlider>(inName, attributes, &ioBuilder, parameters.mId);
    if (!slider->GetParameter(kNoParamId).IsDiscrete())
        throw CException("[StepSlider] The assigned parameter is not discrete", "StepSlider", __LINE__);
    slider->InitFromNode(inNode, inName, "StepSlider", inMidiManager, context, parameters, false);
    slider->mFirstItemChild = slider->GetChildren().size();
    return slider.release();
}

StepSlider::StepSlider(const std::string& inName, const JuceBrevoniLib::SliderAttributes& inAttributes,
                       JuceBrevoniLib::DeclarativeUI::IParameterControllerGenerator* inGenerator,
                       std::uint32_t inParamId)
    : Slider(inName, inAttributes, inGenerator, inParamId)
{
}

std::vector<SmartComponent*> StepSlider::GetItemChildren() const
{
    std::vector<SmartComponent*> items;
    const std::vector<ChildEntry>& children = GetChildren();
    for (std::size_t index = mFirstItemChild; index < children.size(); ++index)
        items.push_back(children[index].mChild.get());
    return items;
}

void StepSlider::UpdateAfterChildrenLoading()
{
    Slider::UpdateAfterChildrenLoading();
    const std::int32_t items = GetParameter(kNoParamId).GetItemCount();
    const std::vector<SmartComponent*> children = GetItemChildren();
    if (static_cast<std::int32_t>(children.size()) != items)
        throw CException("[StepSlider] The nb discrete values of the parameter and the nb of children are not equal",
                         "StepSlider", __LINE__);
    // The options are the row's drawing: the row itself is under the pointer, so its
    // help and value tag show while it is hovered and every press and drag is its own.
    for (SmartComponent* child : children)
        child->setInterceptsMouseClicks(false, false);
    mUnboundedDrag = false;
}

juce::Rectangle<int> StepSlider::GetOutlineArea()
{
    const std::vector<SmartComponent*> children = GetItemChildren();
    if (children.empty())
        return {};
    const std::int32_t last = static_cast<std::int32_t>(children.size()) - 1;
    const std::int32_t index = std::clamp(GetParameter(kNoParamId).GetDiscreteIndex(), 0, last);
    return children[static_cast<std::size_t>(index)]->getBounds();
}

void StepSlider::PaintComponent(juce::Graphics& inGraphics)
{
    if (!IsBound())
        return;
    if (GetEntryCount() == 0 || !IsEnabledWithAncestors())
        return;
    const juce::Colour tint(GetOverlay(0).GetOverlayArgb());
    const juce::Rectangle<int> chosen = GetOutlineArea();
    if (tint.isTransparent() || chosen.isEmpty())
        return;
    inGraphics.setColour(tint);
    inGraphics.fillRect(chosen);
}

// A slider without a border draws an outline of no thickness: nothing.
void StepSlider::DrawOverlay(juce::Graphics& inGraphics)
{
    const juce::Rectangle<int> area = GetOutlineArea();
    if (area.isEmpty() || !mBorder)
        return;
    const float thickness = BorderThicknessInPixels();
    if (thickness <= 0.0f)
        return;
    inGraphics.setColour(mBorderColour);
    inGraphics.drawRect(area.toFloat(), thickness);
}

std::int32_t StepSlider::ItemAt(float inX) const
{
    const std::vector<SmartComponent*> children = GetItemChildren();
    std::int32_t item = 0;
    while (item + 1 < static_cast<std::int32_t>(children.size())
           && inX >= static_cast<float>(children[static_cast<std::size_t>(item)]->getRight()))
        ++item;
    return item;
}

// Only a new choice is written: a host hears each option the pointer reaches once.
void StepSlider::ChooseItemAt(float inX)
{
    JuceBrevoniLib::DeclarativeUI::IParameterController& parameter = GetParameter(kNoParamId);
    const std::int32_t items = parameter.GetItemCount();
    const std::int32_t item = ItemAt(inX);
    if (items < 2 || GetItemChildren().empty() || item == parameter.GetDiscreteIndex())
        return;
    SetPosition(ValueToPosition(static_cast<float>(item) / static_cast<float>(items - 1)));
}

// The slider's press opens the gesture (or selects the row for MIDI learn); the
// option under the pointer is chosen inside it.
void StepSlider::mouseDown(const juce::MouseEvent& inEvent)
{
    Slider::mouseDown(inEvent);
    if (IsEnabledWithAncestors() && !IsAssigning())
        ChooseItemAt(inEvent.position.x);
}

// The option under the pointer, not the distance dragged, is the choice.
void StepSlider::mouseDrag(const juce::MouseEvent& inEvent)
{
    if (!IsEnabledWithAncestors())
        return;
    if (!mDragLocked && !IsAssigning())
        ChooseItemAt(inEvent.position.x);
    SmartComponent::mouseDrag(inEvent);
}

// A double click on an option is two clicks on it: it keeps that option rather than
// going back to the default.
void StepSlider::mouseDoubleClick(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDoubleClick(inEvent);
}
} // namespace Brevoni::Tarsine
