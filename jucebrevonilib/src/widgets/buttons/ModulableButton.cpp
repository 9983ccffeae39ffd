#include "widgets/buttons/ModulableButton.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "look/AColour.h"
#include "basictools/CException.h"
#include "basictools/description/UIBuilderUtils.h"

#include <memory>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
using DeclarativeUI::kNoParamId;

DeclarativeUI::SmartComponent* CreateModulableButton(DeclarativeUI::ComponentCreation& ioCreation)
{
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    XMLNode& element = ioCreation.mElement;
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(element, ioCreation.mTitle, context);
    const ToggleAttributes toggle = Button::GetToggleAttribute(element, context);
    auto button = std::make_unique<ModulableButton>(ioCreation.mTitle, toggle.mIsToggle, &ioCreation.mBuilder,
                                                    DeclarativeUI::ListedParamIds(parameters));
    button->InitFromNode(element, ioCreation.mTitle, ioCreation.mBuilder.GetMidiAssignmentManager(), context, toggle,
                         parameters);
    const XMLNode* style = GetPredefinedStyleNode(element.first_attribute("predefined-style"),
                                                  context.mPredefinedStyles, context.mStringConstants);
    button->SetModColour(GetColourAttributeOrDefault("mod-color", &element, style,
                                                     juce::Colour(ModulableButton::kDefaultModColour), context));
    for (const char* key : {"img-assigned-on", "img-assigned-off"})
    {
        const std::string path = GetStringAttributeOrDefault(key, &element, style, "", context.mStringConstants);
        if (!path.empty())
            button->AddImage(key, path, true);
    }
    return button.release();
}
} // namespace

ModulableButton::ModulableButton(const std::string& inTitle, bool inToggle,
                                 DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                 const ParamIds& inParamIds)
    : ButtonControlled(inTitle, inToggle, inGenerator, inParamIds)
{
    CheckParameters();
    RegisterSignal("HasModulation", &mHasModulation);
    if (mHasFeedback)
        ParamChanged(GetParamIdFromIdx(kFeedbackIndex));
}

ModulableButton::~ModulableButton() = default;

void ModulableButton::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("modbutton", CreateModulableButton);
}

// The binding answers for its selected entry only; the amount and the feedback are
// read from their own entries.
DeclarativeUI::IParameterController& ModulableButton::Entry(std::int32_t inIndex)
{
    DeclarativeUI::IParameterController* controller = GetController(static_cast<std::size_t>(inIndex));
    if (controller == nullptr)
        BREVONI_THROW("ModulableButton " + getName().toStdString() + ": no controller for parameter "
                      + std::to_string(inIndex));
    return *controller;
}

void ModulableButton::CheckParameters()
{
    if (GetEntryCount() < 2)
        BREVONI_THROW("ModulableButton need a param for the on/off value and a param for the modulation.");
    if (!Entry(kAmountIndex).IsDiscrete() || Entry(kAmountIndex).GetItemCount() != 2)
        BREVONI_THROW("ModulableButton: Mod Amount must be a On/Off parameter.");
    mHasFeedback = GetEntryCount() > 2;
    if (!mHasFeedback)
        return;
    if (!Entry(kFeedbackIndex).IsDiscrete() || Entry(kFeedbackIndex).GetItemCount() != 4)
        BREVONI_THROW("ModulableButton: Feedback param must have 4 discrete values: Off, Not Assigned Off, Note "
                      "Assigned On, and On.");
}

void ModulableButton::UpdateEnablement()
{
    setEnabled(mAssigned || mFeedbackState == 0 || mFeedbackState == 3);
}

bool ModulableButton::AmountIsOn()
{
    return Entry(kAmountIndex).GetNormalizedValue() > 0.0f;
}

void ModulableButton::SetAssigned(bool inAssigned)
{
    if (inAssigned == mAssigned)
        return;
    mAssigned = inAssigned;
    ParamChanged(GetParamIdFromIdx(kAmountIndex));
    UpdateEnablement();
    repaint();
    if (!mAssigned)
        mHasModulation(0);
}

void ModulableButton::ParamChanged(std::uint32_t inId)
{
    if (inId != kNoParamId && inId == GetParamIdFromIdx(kAmountIndex))
    {
        if (!mAssigned)
            return;
        mHasModulation(AmountIsOn() ? 1 : 0);
        repaint();
        return;
    }
    if (mHasFeedback && inId != kNoParamId && inId == GetParamIdFromIdx(kFeedbackIndex))
    {
        const std::int32_t state = Entry(kFeedbackIndex).GetDiscreteIndex();
        if (state == mFeedbackState)
            return;
        mFeedbackState = state;
        UpdateEnablement();
        repaint();
        return;
    }
    ButtonControlled::ParamChanged(inId);
}

void ModulableButton::AppendParamDisplayInfo(DeclarativeUI::ParamDisplayInfos& outList)
{
    ButtonControlled::AppendParamDisplayInfo(outList);
    if ((mFeedbackState == 1 || mFeedbackState == 2) && !outList.empty())
        outList.front().mText = std::string(mFeedbackState == 1 ? "Off" : "On")
                                + (mAssigned ? "" : " (Controlled by an ASSIGN source)");
    if (!mAssigned)
        return;
    const std::uint32_t amount = GetParamIdFromIdx(kAmountIndex);
    outList.push_back({static_cast<std::int32_t>(amount), Entry(kAmountIndex).GetParamName(), AmountIsOn() ? "On" : "Off"});
}

// ---- Mouse ----

bool ModulableButton::TakenByLearning(const juce::MouseEvent& inEvent)
{
    const bool learning = GetParameter(kNoParamId).SelectForMidiLearn(inEvent.mods.isRightButtonDown(), false);
    return learning || GetOverlay(0).IsActive();
}

void ModulableButton::ToggleAmount()
{
    DeclarativeUI::IParameterController& controller = Entry(kAmountIndex);
    const float toggled = AmountIsOn() ? 0.0f : 1.0f;
    controller.BeginGesture();
    controller.SetNormalizedValue(toggled, true);
    controller.EndGesture();
}

void ModulableButton::mouseDown(const juce::MouseEvent& inEvent)
{
    if (!mAssigned)
    {
        ButtonControlled::mouseDown(inEvent);
        return;
    }
    if (!IsEnabledWithAncestors())
        return;
    mPressTaken = TakenByLearning(inEvent);
    if (mPressTaken)
        return;
    if (TriggersOnMouseDown())
        ToggleAmount();
    SmartComponent::mouseDown(inEvent);
}

void ModulableButton::mouseUp(const juce::MouseEvent& inEvent)
{
    if (!mAssigned)
    {
        ButtonControlled::mouseUp(inEvent);
        return;
    }
    if (!IsEnabledWithAncestors() || mPressTaken || GetOverlay(0).IsActive())
        return;
    if (!TriggersOnMouseDown())
        ToggleAmount();
    SmartComponent::mouseUp(inEvent);
}

// ---- Painting ----

void ModulableButton::PaintComponent(juce::Graphics& inGraphics)
{
    juce::Image* picture = nullptr;
    if (mFeedbackState == 2)
        picture = GetImage("img-assigned-on");
    else if (mFeedbackState == 1)
        picture = GetImage("img-assigned-off");
    if (picture == nullptr)
        picture = GetCurrentImage(GetToggleState());
    PaintStateImage(inGraphics, picture);
    if (mAssigned && AmountIsOn())
    {
        const bool enabled = IsEnabledWithAncestors();
        const juce::Colour fill = enabled ? mModColour : mModColour.overlaidWith(mDisabledVeilColour);
        DrawBackground(inGraphics, isMouseButtonDown(false), enabled && IsHovered(), fill, false);
        DrawBorder(inGraphics);
    }
    if (!GetOverlay(0).PaintOverlay(inGraphics))
        return;
    if (picture != nullptr && picture->isValid())
        inGraphics.drawImage(*picture, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit, true);
    else
        inGraphics.fillAll();
}
} // namespace Brevoni::JuceBrevoniLib
