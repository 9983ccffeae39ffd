#pragma once

#include "widgets/windows/ATopLevelComponent.h"

#include <juce_events/juce_events.h>

#include <string>

namespace Brevoni::JuceBrevoniLib
{
class Button;
class IProjectSaveAs;
class TextBox;

// Asks for the name the current concert is saved under and hands it to the concert
// panel "Project Main Panel", which saves. OK or Return in the name saves; Cancel,
// Escape and a click beside the popup close it without saving. Element
// "project-save-popup"; message thread only.
class ProjectSavePopup : public ATopLevelComponent, public juce::Timer
{
public:
    static constexpr int kFocusDelayMs = 500;
    static constexpr int kNameLength = 40;
    static constexpr const char* kPanelName = "Project Main Panel";

    ProjectSavePopup(const std::string& inName, bool inDarkening);
    ~ProjectSavePopup() override;

    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    // Throws CException when one of the four children is missing.
    void UpdateAfterChildrenLoading() override;
    // Throws std::runtime_error without the concert panel.
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot) override;
    void SwitchToVisible(const std::string& inText) override;
    void SwitchToNotVisible(const std::string& inText) override;
    void timerCallback() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnTextEditionEnded(DeclarativeUI::SmartComponent* inComponent, bool inValidated) override;
    void OnTextReturnKeyPressed(DeclarativeUI::SmartComponent* inComponent) override;

    TextBox* GetNameEditor() const { return mNameEditor; }

private:
    void SaveAndClose();

    TextBox* mNameEditor = nullptr;
    IProjectSaveAs* mProjectPanel = nullptr;
    Button* mCancelButton = nullptr;
    Button* mOkButton = nullptr;
    Button* mTitleButton = nullptr;
};
} // namespace Brevoni::JuceBrevoniLib
