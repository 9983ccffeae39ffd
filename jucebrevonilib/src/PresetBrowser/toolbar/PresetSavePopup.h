#pragma once

#include "Preset/PresetDataId.h"
#include "widgets/windows/ATopLevelComponent.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
class BrowserCombobox;
class Button;
class EditableSmartFilledComponent;
class IPresetManager;
class MessagePopup;
class PresetBrowserController;
class SavePopupListener;
class TextBox;

// The form in which a preset is named before it is saved: name, author, bank, type,
// comment and characteristics. Its owner fills it from the identity to save and shows
// it; OK checks the fields, asks before an existing preset is overwritten and hands
// the identity to the owner, which writes the file. The popup never writes anything.
// Escape closes it, a click beside it does not. Element "preset-save-popup"; message
// thread only.
class PresetSavePopup : public ATopLevelComponent, public juce::Timer
{
public:
    static constexpr int kFocusDelayMs = 500;
    static constexpr int kNameLength = 32;
    static constexpr int kAuthorLength = 21;
    static constexpr int kBankLength = 22;
    static constexpr int kTypeLength = 16;
    static constexpr int kCommentLength = 250;

    PresetSavePopup(const std::string& inName, IPresetManager& inPresetManager, bool inDarkening);
    ~PresetSavePopup() override;

    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    // Throws CException when one of the nine children is missing.
    void UpdateAfterChildrenLoading() override;
    // Throws std::runtime_error without a "MessagePopup".
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot) override;
    void SwitchToVisible(const std::string& inText) override;
    // Tells the listener that the popup closed.
    void SwitchToNotVisible(const std::string& inText) override;

    // Fills the fields from the preset to save; inPart above 0 is the part of a multi.
    // Throws std::runtime_error without a browser controller.
    void SetupFromPreset(const PresetDataId& inId, SavePopupListener* inListener, std::int32_t inPart);
    // Checks the fields in order; the first rule that fails is shown and nothing is
    // handed over.
    virtual void OnOk();
    // The identity the fields describe, over the one given at setup.
    PresetDataId BuildPresetId();
    void ShowMessage(const std::string& inFirst, const std::string& inTitle, const std::string& inSecond);
    void ConfirmOverwrite();
    void CancelOverwrite();

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnTextReturnKeyPressed(DeclarativeUI::SmartComponent* inComponent) override;
    void timerCallback() override;

    TextBox* GetNameField() const { return mNameField; }
    TextBox* GetAuthorField() const { return mAuthorField; }
    BrowserCombobox* GetBankSelector() const { return mBankSelector; }
    BrowserCombobox* GetTypeSelector() const { return mTypeSelector; }
    TextBox* GetCommentField() const { return mCommentField; }
    EditableSmartFilledComponent* GetCharacteristics() const { return mCharacteristics; }
    Button* GetTitle() const { return mTitle; }
    const PresetDataId& GetStoredId() const { return mStoredId; }

private:
    PresetBrowserController* FindController() const;
    std::string BankText() const;
    std::string TypeText() const;
    // The first failing rule's message is shown; true when every field passes.
    bool CheckFields();
    bool IsKnownToDatabase(const PresetDataId& inId);
    void AskToOverwrite(const std::string& inTitle, const std::string& inMessage);
    void OpenNameField();
    void ApplyFieldLimits();
    void Listen(bool inListen);

    IPresetManager& mPresetManager;
    SavePopupListener* mListener = nullptr;
    TextBox* mNameField = nullptr;
    TextBox* mAuthorField = nullptr;
    BrowserCombobox* mBankSelector = nullptr;
    BrowserCombobox* mTypeSelector = nullptr;
    TextBox* mCommentField = nullptr;
    EditableSmartFilledComponent* mCharacteristics = nullptr;
    MessagePopup* mMessagePopup = nullptr;
    Button* mCancelButton = nullptr;
    Button* mOkButton = nullptr;
    Button* mTitle = nullptr;
    PresetDataId mStoredId;
};
} // namespace Brevoni::JuceBrevoniLib
