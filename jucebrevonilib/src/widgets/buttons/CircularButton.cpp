#include "widgets/buttons/CircularButton.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "DeclarativeUI/builder/BoundWidgetHelp.h"

#include "basictools/CLog.h"
#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <climits>
#include <memory>

namespace Brevoni::JuceBrevoniLib
{
using DeclarativeUI::kNoParamId;

CircularButton::CircularButton(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                               std::uint32_t inParamId)
    : Button(inTitle, false), IViewControlled(inGenerator, inParamId, this)
{
}

void CircularButton::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("circularbutton", [](DeclarativeUI::ComponentCreation& ioCreation) -> SmartComponent* {
        return Create(ioCreation.mElement, ioCreation.mTitle, ioCreation.mBuilder);
    });
}

CircularButton* CircularButton::Create(XMLNode& inNode, const std::string& inTitle, DeclarativeUI::UIBuilder& ioBuilder)
{
    UIBuildContext& context = ioBuilder.GetContext();
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(inNode, inTitle, context);
    const ToggleAttributes toggle = GetToggleAttribute(inNode, context);
    const XMLNode* style = GetPredefinedStyleNode(GetAttributeNode("predefined-style", &inNode, nullptr),
                                                  context.mPredefinedStyles, context.mStringConstants);
    auto button = std::make_unique<CircularButton>(inTitle, &ioBuilder, parameters.mId);
    button->mStep = GetIntAttribute("step", &inNode, style, 1, context, INT_MAX);
    button->SetToggleAttributes(toggle);
    GetViewControlledAttribute(inNode, inTitle, context, parameters, *button, true);
    MidiAssignable::Init(*button, ioBuilder.GetMidiAssignmentManager(), button.get());
    DeclarativeUI::BoundWidgetHelp::RegisterBoundWidget(context, *button, *button, parameters);
    return button.release();
}

void CircularButton::mouseDown(const juce::MouseEvent& inEvent)
{
    if (!IsEnabledWithAncestors())
        return;
    const bool learning = GetParameter(kNoParamId).SelectForMidiLearn(inEvent.mods.isRightButtonDown(), false);
    // The release of a press that learning took is learning's too.
    mPressTakenByLearning = learning || (GetEntryCount() > 0 && GetOverlay(0).IsActive());
    if (mPressTakenByLearning)
        return;
    Button::SetToggleState(true);
    if (TriggersOnMouseDown())
        Step();
    SmartComponent::mouseDown(inEvent);
}

void CircularButton::mouseUp(const juce::MouseEvent& inEvent)
{
    if (!IsEnabledWithAncestors() || mPressTakenByLearning || (GetEntryCount() > 0 && GetOverlay(0).IsActive()))
        return;
    Button::SetToggleState(false);
    if (!TriggersOnMouseDown())
        Step();
    SmartComponent::mouseUp(inEvent);
}

void CircularButton::Step()
{
    const std::int32_t count = GetItemCount(kNoParamId);
    if (count < 1 || !IsDiscrete(kNoParamId))
    {
        BREVONI_LOG("param", CLog::kError, "Parameter is not discrete for circular button");
        return;
    }
    const float value = std::clamp(GetNormalizedValue(kNoParamId), 0.0f, 1.0f);
    const std::int32_t index
        = std::max(0, std::min(static_cast<std::int32_t>(static_cast<float>(count) * value), count - 1));
    // In 64 bits: a step near the int range must not overflow before it wraps.
    std::int64_t next = (std::int64_t{index} + mStep) % count;
    if (next < 0)
        next += count;
    const float written = count > 1 ? static_cast<float>(next) / static_cast<float>(count - 1) : 0.0f;
    DeclarativeUI::IParameterController& controller = GetParameter(kNoParamId);
    controller.BeginGesture();
    SetActiveNormalizedValue(written, true);
    controller.EndGesture();
    if (auto* signal = GetValueChangedWithIdSignal())
        (*signal)(static_cast<int>(GetParamIdFromIdx(std::int32_t{0})), written);
}
} // namespace Brevoni::JuceBrevoniLib
