#pragma once

#include "DeclarativeUI/smart/GuardedTimer.h"
#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include "basictools/XMLTools.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>

namespace Brevoni::WrapperLib
{
class IMidiLearnManager;
}

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
class UIBuilder;
} // namespace DeclarativeUI

class Button;
class MessagePopup;
class TextBox;

// The toolbar's MIDI configuration corner: the name of the current user table and
// the menu "MIDI Controller Configs" that selects a table, saves the current one under
// a new name, deletes it, imports tables from a file and exports the current one.
// Every change of the active assignments is announced through the assignment record
// parameter it is bound to, so that the widgets' overlays and the processor follow.
// Its save popup ("MidiSavePopup") and the panel's "MessagePopup" are found once the
// whole interface exists. Element "toolbar_midiconfig"; message thread only.
class BrevoniToolbarMidiConfig : public DeclarativeUI::SmartComponent,
                                 public DeclarativeUI::IViewControlled,
                                 public DeclarativeUI::ISmartComponentListener,
                                 private DeclarativeUI::GuardedTimer
{
public:
    enum MenuItem
    {
        kMenuDismissed = 0,
        kMenuSave = 1,
        kMenuDelete = 2,
        kMenuImport = 3,
        kMenuExport = 4,
        kMenuFirstConfig = 5
    };
    static constexpr int kEditorActivationMs = 500;

    BrevoniToolbarMidiConfig(const std::string& inTitle, const std::string& inExtension,
                             WrapperLib::IMidiLearnManager& ioManager,
                             DeclarativeUI::IParameterControllerGenerator* inGenerator);
    ~BrevoniToolbarMidiConfig() override;

    // Throws CException for a bad description.
    static BrevoniToolbarMidiConfig* Create(XMLNode& inElement, const std::string& inTitle,
                                            DeclarativeUI::UIBuilder& ioBuilder);
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    // SmartComponent
    void UpdateAfterChildrenLoading() override;
    // Throws std::runtime_error when the save popup or the message popup is missing.
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot) override;
    // IViewControlled: the toolbar only writes the record.
    void ParamChanged(std::uint32_t /*inId*/) override {}
    // ISmartComponentListener
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnTextReturnKeyPressed(DeclarativeUI::SmartComponent* inComponent) override;
    void OnTextEditionEnded(DeclarativeUI::SmartComponent* inComponent, bool inValidated) override;
    void OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent) override;

    // The menu as it stands now, and the work of the item chosen from it.
    juce::PopupMenu BuildMenu() const;
    void OpenMenu();
    void OnMenuItemChosen(int inItem);
    // The file choosers' callbacks; an empty file is a cancelled chooser.
    void OnImportFileChosen(const juce::File& inFile);
    void OnExportFileChosen(const juce::File& inFile);
    // "*." and the extension, or "*" for any file.
    std::string GetFileWildcard() const;

    void ConfirmSave();
    void CancelSave();
    void ShowConfigName();
    void AnnounceCurrentAssignments();
    void AnnounceRemovalOfCurrentAssignments();

    DeclarativeUI::SmartComponent* GetSavePopup() const { return mSavePopup; }
    TextBox* GetNameEditor() const { return mNameEditor; }
    MessagePopup* GetMessagePopup() const { return mMessagePopup; }
    bool IsEditorActivationPending() const { return isTimerRunning(); }

private:
    void OnTimer() override;
    void StartSave();
    void AskToDeleteCurrentConfig();
    void LaunchImportChooser();
    void LaunchExportChooser();
    void SaveCurrentConfigAs(const std::string& inName);
    void ShowSaveMessage(const std::string& inMessage, bool inAskToOverwrite, const std::string& inName);
    void LogCurrentAssignments() const;
    void Announce(std::int32_t inParamId, std::int32_t inController, std::int32_t inChannel, float inMin,
                  float inMax, bool inRelative);

    std::string mExtension;
    WrapperLib::IMidiLearnManager& mManager;
    Button* mMenuButton = nullptr;
    DeclarativeUI::SmartComponent* mNameDisplay = nullptr;
    DeclarativeUI::SmartComponent* mSavePopup = nullptr;
    Button* mCancelButton = nullptr;
    Button* mOkButton = nullptr;
    TextBox* mNameEditor = nullptr;
    MessagePopup* mMessagePopup = nullptr;
    std::unique_ptr<juce::FileChooser> mFileChooser;
};
} // namespace Brevoni::JuceBrevoniLib
