#include "widgets/buttons/ButtonControlled.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CException.h"
#include "basictools/description/UIBuilderUtils.h"
#include "DeclarativeUI/builder/BoundWidgetHelp.h"

#include <algorithm>
#include <memory>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
using DeclarativeUI::kNoParamId;

constexpr juce::uint32 kLearnOutline = 0xFF8A2BE2u;

std::int32_t StepIndex(float inValue, std::int32_t inCount)
{
    return std::max(0, std::min(static_cast<std::int32_t>(static_cast<float>(inCount) * inValue), inCount - 1));
}

DeclarativeUI::SmartComponent* CreateButtonControlled(DeclarativeUI::ComponentCreation& ioCreation)
{
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(ioCreation.mElement, ioCreation.mTitle, context);
    const ToggleAttributes toggle = Button::GetToggleAttribute(ioCreation.mElement, context);
    auto button = std::make_unique<ButtonControlled>(ioCreation.mTitle, toggle.mIsToggle, &ioCreation.mBuilder,
                                                     parameters.mId);
    button->InitFromNode(ioCreation.mElement, ioCreation.mTitle, ioCreation.mBuilder.GetMidiAssignmentManager(),
                         context, toggle, parameters);
    return button.release();
}
} // namespace

ButtonControlled::ButtonControlled(const std::string& inTitle, bool inToggle,
                                   DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId)
    : Button(inTitle, inToggle), IViewControlled(inGenerator, inParamId, this), mResetTimer(*this)
{
}

ButtonControlled::ButtonControlled(const std::string& inTitle, bool inToggle,
                                   DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                   const ParamIds& inParamIds)
    : Button(inTitle, inToggle), IViewControlled(inGenerator, inParamIds, this), mResetTimer(*this)
{
}

ButtonControlled::~ButtonControlled()
{
    mResetTimer.stopTimer();
}

void ButtonControlled::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("buttoncontrolled", CreateButtonControlled);
    ioRegistry.Register("icon-buttoncontrolled", CreateButtonControlled);
}

void ButtonControlled::InitFromNode(XMLNode& inNode, const std::string& inTitle,
                                    WrapperLib::IMidiLearnManager* inMidiManager, UIBuildContext& ioContext,
                                    const ToggleAttributes& inToggle,
                                    const DeclarativeUI::ParametersAttributes& inParameters)
{
    SetToggleAttributes(inToggle);
    if (std::string(inNode.name()) == "icon-buttoncontrolled")
        SetIconAttributes(GetIconAttribute(inNode, ioContext));
    SetButtonControlledAttributes(inNode, inTitle, ioContext);
    GetViewControlledAttribute(inNode, inTitle, ioContext, inParameters, *this, true);
    // A button that shows its controller in its own text needs no label over it.
    for (std::size_t index = 0; index < GetEntryCount(); ++index)
        GetOverlay(index).SetOwnerShowsText(mMidiCCDisplay);
    MidiAssignable::Init(*this, inMidiManager, this);
    DeclarativeUI::BoundWidgetHelp::RegisterBoundWidget(ioContext, *this, *this, inParameters);
}

void ButtonControlled::SetButtonControlledAttributes(const XMLNode& inNode, const std::string& inTitle,
                                                     UIBuildContext& ioContext)
{
    const XMLNode* style = GetPredefinedStyleNode(GetAttributeNode("predefined-style", &inNode, nullptr),
                                                  ioContext.mPredefinedStyles, ioContext.mStringConstants);
    const auto attribute = [&](const char* inName) { return GetAttributeNode(inName, &inNode, style); };
    const auto number = [&](const char* inName) {
        return GetOptionalDoubleAttribute(inName, &inNode, style, ioContext);
    };
    const std::string prefix = "buttoncontrolled " + inTitle + ": ";

    if (attribute("invert") != nullptr)
    {
        mInvert = GetBoolAttributeOrDefault("invert", &inNode, style, false, ioContext);
        ParamChanged(kNoParamId);
    }
    if (const XMLAttribute* reset = attribute("automatic-reset-ms"))
    {
        mResetTimer.SetDuration(std::stoi(reset->value()));
        if (ioContext.mRecordUsedNames)
            ioContext.mUsedNames.insert(std::string(inNode.name()) + "_automatic-reset-ms");
    }

    // A discrete state value is an item index of the parameter.
    const auto readState = [&](const char* inPlain, const char* inDiscrete, float& outValue, const char* inNameGlue) {
        const auto plain = number(inPlain);
        const auto discrete = number(inDiscrete);
        if (plain && discrete)
            BREVONI_THROW(prefix + inPlain + " and " + inDiscrete + " are exclusive.");
        if (plain)
            outValue = static_cast<float>(*plain);
        if (!discrete)
            return;
        if (!IsDiscrete(kNoParamId))
            BREVONI_THROW(prefix + "can't use " + inDiscrete + " with non-discrete parameter" + inNameGlue
                          + GetDescriptorName(kNoParamId));
        const std::int32_t count = GetItemCount(kNoParamId);
        const auto index = static_cast<std::int32_t>(*discrete);
        if (index >= count)
            BREVONI_THROW(prefix + "using " + inDiscrete + "=\"" + std::to_string(index) + "\" but param has "
                          + std::to_string(count) + " discrete values.");
        outValue = count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 0.0f;
    };
    readState("state-on-value", "state-on-discrete-value", mOnValue, ".");
    readState("state-off-value", "state-off-discrete-value", mOffValue, " ");
    mMidiOnly = GetBoolAttributeOrDefault("midi-only", &inNode, style, mMidiOnly, ioContext);
    mMidiCCDisplay = GetBoolAttributeOrDefault("midi-cc-display", &inNode, style, mMidiCCDisplay, ioContext);
}

// ---- Parameter ----

float ButtonControlled::ClampedValue()
{
    return std::clamp(GetNormalizedValue(kNoParamId), 0.0f, 1.0f);
}

bool ButtonControlled::ParameterSaysOn(float inValue)
{
    if (IsDiscrete(kNoParamId))
    {
        const std::int32_t count = GetItemCount(kNoParamId);
        return StepIndex(inValue, count) == StepIndex(mOnValue, count);
    }
    return inValue > 0.0f;
}

void ButtonControlled::UpdateParameterFromToggleState()
{
    const bool on = GetToggleState();
    const float target = on != mInvert ? mOnValue : mOffValue;
    if (ClampedValue() == target)
        return;
    if (!mMidiOnly)
    {
        DeclarativeUI::IParameterController& controller = GetParameter(kNoParamId);
        controller.BeginGesture();
        SetActiveNormalizedValue(target, true);
        controller.EndGesture();
    }
    if (auto* signal = GetValueChangedWithIdSignal())
        (*signal)(static_cast<int>(GetParamIdFromIdx(std::int32_t{0})), on ? mOnValue : mOffValue);
}

void ButtonControlled::SetToggleState(bool inState)
{
    Button::SetToggleState(inState);
    UpdateParameterFromToggleState();
}

void ButtonControlled::ParamChanged(std::uint32_t /*inId*/)
{
    const float value = ClampedValue();
    const bool saysOn = ParameterSaysOn(value);
    if (saysOn != GetToggleState())
        if (auto* signal = GetValueChangedSignal())
            (*signal)(value);
    if (saysOn != mInvert)
    {
        Button::SetToggleState(true);
        mResetTimer.stopTimer();
    }
    else if (mResetTimer.GetDuration() <= 0)
        Button::SetToggleState(false);
    else
        mResetTimer.Start(GetToggleState() ? 1.0f : 0.0f);
}

// ---- Mouse and painting ----

bool ButtonControlled::IsAssigning()
{
    return GetEntryCount() > 0 && GetOverlay(0).IsActive();
}

void ButtonControlled::mouseDown(const juce::MouseEvent& inEvent)
{
    if (!IsEnabledWithAncestors())
        return;
    const bool learning = GetParameter(kNoParamId).SelectForMidiLearn(inEvent.mods.isRightButtonDown(), false);
    // The release of a press that learning took is learning's too.
    mPressTakenByLearning = learning || IsAssigning();
    if (mPressTakenByLearning)
        return;
    const bool before = GetToggleState();
    Button::mouseDown(inEvent);
    // A change of state has written already; a second pass would tell a MIDI-only
    // press twice.
    if (TriggersOnMouseDown() && GetToggleState() == before)
        UpdateParameterFromToggleState();
}

void ButtonControlled::mouseUp(const juce::MouseEvent& inEvent)
{
    if (!IsEnabledWithAncestors() || mPressTakenByLearning || IsAssigning())
        return;
    const bool before = GetToggleState();
    Button::mouseUp(inEvent);
    if (!(IsToggle() && TriggersOnMouseDown()) && GetToggleState() == before)
        UpdateParameterFromToggleState();
}

void ButtonControlled::UpdateAfterChildrenLoading()
{
    Button::UpdateAfterChildrenLoading();
    ParamChanged(kNoParamId);
}

void ButtonControlled::PaintComponent(juce::Graphics& inGraphics)
{
    Button::PaintComponent(inGraphics);
    if (GetEntryCount() > 0 && GetOverlay(0).PaintOverlay(inGraphics))
        FillLearnOverlay(inGraphics);
    if (mMidiCCDisplay && IsAssigning() && GetParameter(kNoParamId).IsSelectedForMidiLearn())
    {
        inGraphics.setColour(juce::Colour(kLearnOutline).withAlpha(static_cast<juce::uint8>(127)));
        inGraphics.drawRoundedRectangle(1.0f, 1.0f, static_cast<float>(getWidth() - 2),
                                        static_cast<float>(getHeight() - 2), 1.0f, 2.0f);
    }
}

// The tint covers the button's image where it has one, so that a round button stays round.
void ButtonControlled::FillLearnOverlay(juce::Graphics& inGraphics)
{
    if (juce::Image* image = GetCurrentImage(GetToggleState()))
        inGraphics.drawImage(*image, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit, true);
    else
        inGraphics.fillAll();
}
} // namespace Brevoni::JuceBrevoniLib
