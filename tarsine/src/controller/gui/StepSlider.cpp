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
                               JuceBrevoniLib::IMidiLearnManager* inMidiManager,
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
    : Slider(inName, inAttributes, inGenerator, inParamId), ISmartComponentListener(inName)
{
}

StepSlider::~StepSlider()
{
    StopListeningToChildren();
}

std::vector<SmartComponent*> StepSlider::GetItemChildren() const
{
    std::vector<SmartComponent*> items;
    const std::vector<ChildEntry>& children = GetChildren();
    for (std::size_t index = mFirstItemChild; index < children.size(); ++index)
        items.push_back(children[index].mChild.get());
    return items;
}

void StepSlider::StopListeningToChildren()
{
    if (!mListening)
        return;
    for (SmartComponent* child : GetItemChildren())
        child->RemoveListener(this);
    mListening = false;
}

void StepSlider::UpdateAfterChildrenLoading()
{
    Slider::UpdateAfterChildrenLoading();
    const std::int32_t items = GetParameter(kNoParamId).GetItemCount();
    const std::vector<SmartComponent*> children = GetItemChildren();
    if (static_cast<std::int32_t>(children.size()) != items)
        throw CException("[StepSlider] The nb discrete values of the parameter and the nb of children are not equal",
                         "StepSlider", __LINE__);
    for (SmartComponent* child : children)
        child->AddListener(this);
    mListening = true;
    mUnboundedDrag = false;
}

juce::Rectangle<int> StepSlider::GetOutlineArea()
{
    const std::vector<SmartComponent*> children = GetItemChildren();
    if (children.empty())
        return {};
    const std::int32_t last = static_cast<std::int32_t>(children.size()) - 1;
    const std::int32_t index = std::clamp(GetParameter(kNoParamId).GetDiscreteIndex(), 0, last);
    const juce::Rectangle<int> first = children.front()->getBounds();
    const juce::Rectangle<int> selected = children[static_cast<std::size_t>(index)]->getBounds();
    return {first.getX(), first.getY(), selected.getRight() - first.getX(), getHeight() - first.getY()};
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

// A child's events reach the bar in the bar's own coordinates, so that the position
// under the pointer is the step of that child.
void StepSlider::onSmartComponentClicked(SmartComponent*, const juce::MouseEvent& inEvent)
{
    mouseDown(inEvent.getEventRelativeTo(this));
}

void StepSlider::OnComponentMouseUp(SmartComponent*, const juce::MouseEvent& inEvent)
{
    mouseUp(inEvent.getEventRelativeTo(this));
}

void StepSlider::OnComponentMouseDrag(SmartComponent*, const juce::MouseEvent& inEvent)
{
    mouseDrag(inEvent.getEventRelativeTo(this));
}
} // namespace Brevoni::Tarsine
