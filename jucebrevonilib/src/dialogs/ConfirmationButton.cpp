#include "dialogs/ConfirmationButton.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "dialogs/MessagePopup.h"

#include "basictools/description/UIBuilderUtils.h"

#include <memory>
#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kMessagePopupName = "MessagePopup";

DeclarativeUI::SmartComponent* CreateConfirmationButton(DeclarativeUI::ComponentCreation& ioCreation)
{
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    XMLNode& element = ioCreation.mElement;
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(element, ioCreation.mTitle, context);
    ToggleAttributes toggle = Button::GetToggleAttribute(element, context);
    toggle.mTriggerOnMouseDown = true;
    const XMLNode* style = GetPredefinedStyleNode(element.first_attribute("predefined-style"),
                                                  context.mPredefinedStyles, context.mStringConstants);
    auto button = std::make_unique<ConfirmationButton>(
        ioCreation.mTitle, toggle.mIsToggle, &ioCreation.mBuilder, parameters.mId,
        GetStringAttributeOrDefault("info-text", &element, style, "", context.mStringConstants));
    button->InitFromNode(element, ioCreation.mTitle, ioCreation.mBuilder.GetMidiAssignmentManager(), context, toggle,
                         parameters);
    return button.release();
}
} // namespace

ConfirmationButton::ConfirmationButton(const std::string& inTitle, bool inToggle,
                                       DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                       std::uint32_t inParamId, std::string inInfoText)
    : ButtonControlled(inTitle, inToggle, inGenerator, inParamId), mInfoText(std::move(inInfoText))
{
}

ConfirmationButton::~ConfirmationButton() = default;

void ConfirmationButton::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("confirmationbutton", CreateConfirmationButton);
}

void ConfirmationButton::InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot)
{
    ButtonControlled::InitAfterAllGUILoaded(inRoot);
    mMessagePopup = inRoot != nullptr ? dynamic_cast<MessagePopup*>(inRoot->GetChild(kMessagePopupName, true)) : nullptr;
    if (mMessagePopup == nullptr)
        throw std::runtime_error(std::string("Mandatory component ") + kMessagePopupName + " not found");
}

void ConfirmationButton::mouseDown(const juce::MouseEvent& inEvent)
{
    if (!IsEnabledWithAncestors() || mMessagePopup == nullptr)
        return;
    mPendingPress.reset();
    mPendingPress.emplace(inEvent);
    mMessagePopup->Reset();
    mMessagePopup->SetTitle("Warning");
    mMessagePopup->SetMessage(mInfoText);
    juce::Component::SafePointer<ConfirmationButton> self(this);
    mMessagePopup->SetButton(
        0, "Ok",
        [self] {
            if (self != nullptr)
                self->PerformPendingPress();
        },
        true);
    mMessagePopup->SetButton(1, "Cancel", [] {}, true);
    mMessagePopup->SwitchToVisible("");
}

void ConfirmationButton::PerformPendingPress()
{
    if (!mPendingPress)
        return;
    const juce::MouseEvent press = *mPendingPress;
    mPendingPress.reset();
    if (IsEnabledWithAncestors())
        ButtonControlled::mouseDown(press);
    if (IsEnabledWithAncestors())
        ButtonControlled::mouseUp(press);
}
} // namespace Brevoni::JuceBrevoniLib
