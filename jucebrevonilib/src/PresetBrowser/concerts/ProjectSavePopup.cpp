#include "PresetBrowser/concerts/ProjectSavePopup.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "PresetBrowser/toolbar/EditableButton.h"
#include "PresetBrowser/concerts/IProjectSaveAs.h"
#include "widgets/buttons/Button.h"
#include "widgets/text/TextBox.h"

#include "basictools/CException.h"
#include "basictools/description/UIBuilderUtils.h"

#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
ProjectSavePopup::ProjectSavePopup(const std::string& inName, bool inDarkening)
    : ATopLevelComponent(inName, true, true, inDarkening, true, true)
{
}

ProjectSavePopup::~ProjectSavePopup()
{
    for (DeclarativeUI::SmartComponent* component :
         std::initializer_list<DeclarativeUI::SmartComponent*>{mCancelButton, mOkButton, mNameEditor})
        if (component != nullptr)
            component->RemoveListener(this);
    stopTimer();
}

void ProjectSavePopup::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("project-save-popup",
                        [](DeclarativeUI::ComponentCreation& ioCreation) -> DeclarativeUI::SmartComponent* {
                            const bool darkening
                                = GetBoolAttributeOrDefault("darkening-parent", &ioCreation.mElement, nullptr, true,
                                                            ioCreation.mBuilder.GetContext());
                            return new ProjectSavePopup(ioCreation.mTitle, darkening);
                        });
}

void ProjectSavePopup::UpdateAfterChildrenLoading()
{
    ATopLevelComponent::UpdateAfterChildrenLoading();
    mNameEditor = dynamic_cast<TextBox*>(GetChild("Project Save Name Editor", true));
    mCancelButton = dynamic_cast<Button*>(GetChild("Project Save Button Cancel", true));
    mOkButton = dynamic_cast<Button*>(GetChild("Project Save Button Ok", true));
    mTitleButton = dynamic_cast<Button*>(GetChild("Project Save Title", true));
    if (mNameEditor == nullptr || mCancelButton == nullptr || mOkButton == nullptr || mTitleButton == nullptr)
        BREVONI_THROW("Missing mandatory button in ProjectSavePopup");
    mNameEditor->SetInputRestrictions(kNameLength, EditableButton::kNameCharacters);
    mNameEditor->AddListener(this);
    mCancelButton->AddListener(this);
    mOkButton->AddListener(this);
}

void ProjectSavePopup::InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot)
{
    mProjectPanel = inRoot == nullptr ? nullptr : dynamic_cast<IProjectSaveAs*>(inRoot->GetChild(kPanelName, true));
    if (mProjectPanel == nullptr)
        throw std::runtime_error(std::string("Mandatory component ") + kPanelName + " not found");
}

void ProjectSavePopup::SwitchToVisible(const std::string& inText)
{
    ATopLevelComponent::SwitchToVisible(inText);
    startTimer(kFocusDelayMs);
}

void ProjectSavePopup::SwitchToNotVisible(const std::string& inText)
{
    stopTimer();
    ATopLevelComponent::SwitchToNotVisible(inText);
}

void ProjectSavePopup::timerCallback()
{
    stopTimer();
    // A user quicker than the timer has already clicked into the name, perhaps
    // selected it to type over it: the caret stays where they put it.
    if (HoldsKeyboardFocus())
        return;
    mNameEditor->OpenEditor(true);
    mNameEditor->MoveCaretToEnd();
}

void ProjectSavePopup::SaveAndClose()
{
    mProjectPanel->SaveProjectAs(mNameEditor->GetText());
    SwitchToNotVisible("");
}

void ProjectSavePopup::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent,
                                               const juce::MouseEvent& inEvent)
{
    // The press that ends a typed edit on a button arrives after the popup may have
    // closed: a hidden popup does nothing more.
    if (!isVisible())
        return;
    if (inComponent == mCancelButton)
        SwitchToNotVisible("");
    else if (inComponent == mOkButton)
        SaveAndClose();
    else
        ATopLevelComponent::onSmartComponentClicked(inComponent, inEvent);
}

void ProjectSavePopup::OnTextEditionEnded(DeclarativeUI::SmartComponent* inComponent, bool inValidated)
{
    // A validated end is a Return only when the Return notification follows it; an
    // edit that ends because the user pressed elsewhere (Cancel among others) is
    // left to that press.
    if (inComponent == mNameEditor && !inValidated && isVisible())
        SwitchToNotVisible("");
}

void ProjectSavePopup::OnTextReturnKeyPressed(DeclarativeUI::SmartComponent* inComponent)
{
    if (inComponent == mNameEditor && isVisible())
        SaveAndClose();
}
} // namespace Brevoni::JuceBrevoniLib
