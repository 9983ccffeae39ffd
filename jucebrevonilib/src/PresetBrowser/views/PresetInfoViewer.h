#pragma once

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "Preset/IPresetManager.h"
#include "PresetBrowser/browser/PresetInfoModel.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
class BrowserCombobox;
class Button;
class MessagePopup;
class PlaylistController;
class PresetBrowserController;
class SmartFilledComponent;
class TextBox;
namespace DeclarativeUI
{
class ComponentRegistry;
}

// The details of the current preset, or of the presets selected together in the
// result list: name, sound designer, comment, type, bank, favourite, characteristics
// and tags. The user edits them here; the panel checks the names and has the browser
// controller rewrite every shown preset's file and row. It also deletes the shown
// presets. Element "preset-viewer", built only in view slot 0; message thread only.
class PresetInfoViewer : public DeclarativeUI::SmartComponent,
                         public DeclarativeUI::ISmartComponentListener,
                         public IPresetManager::IListener
{
public:
    static constexpr int kNameLength = 32;
    static constexpr int kSoundDesignerLength = 21;
    static constexpr int kCommentLength = 250;
    static constexpr int kTypeLength = 16;
    static constexpr int kPackLength = 22;
    static constexpr const char* kMultipleSelection = "Multiple Selection";
    // The comment takes a little punctuation on top of the names' characters.
    static constexpr const char* kCommentExtraCharacters = ",;:!?=<>#/\\\"";

    // Throws std::runtime_error when the preset manager has no browser controller.
    PresetInfoViewer(const std::string& inName, IPresetManager& inPresetManager);
    ~PresetInfoViewer() override;

    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    // ---- SmartComponent: std::runtime_error for a missing mandatory child
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot) override;
    void InitAsynchronouslyAtTheEnd() override;
    // The sound designers' keys: q edits, z saves and leaves editing, d moves on.
    bool keyPressed(const juce::KeyPress& inKey) override;

    // ---- listeners
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnTextEditionEnded(DeclarativeUI::SmartComponent* inComponent, bool inValidated) override;
    void OnCurrentPresetChanged() override {}
    void OnPresetToDisplayChanged(const PresetDataId& inId, int inSlot, int inState) override;

    // Reads what to show from the selection or the current preset; nothing while a
    // hotswap slot is set.
    void UpdateInfo();
    void ShowRecord(const PresetInfoRecord& inRecord);
    void UpdateEditState();
    void UpdateButtons();
    // Checks the edits and writes them to every shown preset; false, with the shown
    // values back in the editors, when refused or when there is nothing to write.
    bool SaveEdits();
    void SavePreset(int32_t inPressed);
    void ConfirmDeletePresets(int32_t inPressed);
    void DeleteShownPresets();
    // Throws std::runtime_error without a browser controller.
    bool IsMultipleSelection() const;
    // Sound-design mode, no factory preset shown, or a playlist copy.
    bool IsEditableSelection() const;
    void ReturnFocusToResultList();
    void ShowCharacteristics(bool inEditable);
    void ShowCharacteristicChoices();
    void ShowTags(bool inEditable);
    void ShowTagChoices();

    PresetInfoModel& GetModel() { return mModel; }
    bool IsEditMode() const { return mEditMode; }

private:
    PresetBrowserController& GetController() const;
    // The browser's playlists while one of their items is current; null otherwise.
    PlaylistController* GetLivePlaylists() const;
    TextBox* SetupTextEditor(const std::string& inName, int inLength, const juce::String& inCharacters);
    BrowserCombobox* SetupComboBox(const std::string& inName, int inLength);
    void RegisterSignalsAndSlots();
    void SynchroniseLists(SmartFilledComponent* inClicked, SmartFilledComponent* inOther, const std::string& inName,
                          int32_t inOn, bool inRefillView, bool inForgetOnRefill);
    void SetEditorsEnabled(bool inEnabled);
    int32_t GetShownCategory() const;
    bool IsCurrentFromPlaylist() const;
    PresetInfoRecord BuildCurrentPresetRecord();
    PresetInfoRecord BuildEditedRecord();
    bool CheckEdits(const PresetInfoRecord& inEdited);
    bool CheckMoveOfSelection(const std::string& inPack);
    bool CheckTarget(const PresetInfoRecord& inEdited);
    void WriteEdits(const PresetInfoRecord& inEdited);
    void CommitFocusedEditors();
    void Refuse(const std::string& inTitle, const std::string& inMessage);
    std::string NameEditorText() const;

    IPresetManager& mPresetManager;
    Button* mFavoriteButton = nullptr;
    Button* mSaveButton = nullptr;
    Button* mDeleteButton = nullptr;
    std::string mSaveHelp;
    std::string mDeleteHelp;
    SmartFilledComponent* mCharacteristicsView = nullptr;
    SmartFilledComponent* mCharacteristicsSet = nullptr;
    SmartFilledComponent* mTagsView = nullptr;
    SmartFilledComponent* mTagsSet = nullptr;
    MessagePopup* mMessagePopup = nullptr;
    PresetInfoModel mModel;
    bool mEditMode = false;
    DeclarativeUI::SmartComponent* mPlaylistTitle = nullptr;
    TextBox* mNameEditor = nullptr;
    TextBox* mSoundDesignerEditor = nullptr;
    TextBox* mCommentsEditor = nullptr;
    BrowserCombobox* mTypeSelector = nullptr;
    BrowserCombobox* mPackSelector = nullptr;
    boost::signals2::signal<void()> mSaveAs;
    boost::signals2::signal<void()> mSave;
    boost::signals2::signal<void()> mDisableEdit;
};
} // namespace Brevoni::JuceBrevoniLib
