#include "PresetBrowser/toolbar/PresetSavePopup.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "Preset/IPresetManager.h"
#include "Preset/ProductIdentity.h"
#include "PresetBrowser/toolbar/BrowserCombobox.h"
#include "PresetBrowser/toolbar/EditableButton.h"
#include "PresetBrowser/search/EditableSmartFilledComponent.h"
#include "PresetBrowser/browser/PresetBrowserController.h"
#include "PresetBrowser/toolbar/SavePopupListener.h"
#include "dialogs/MessagePopup.h"
#include "widgets/buttons/Button.h"
#include "widgets/text/TextBox.h"

#include "basictools/CException.h"
#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kNoController = "The preset Browser Controller hasn't been created yet";
constexpr const char* kFactoryBank = "Factory";
constexpr const char* kUserBank = "User";
// The comment takes a little punctuation on top of the names' characters.
constexpr const char* kCommentExtraCharacters = ",;:!?=<>#/\\\"";
constexpr std::int32_t kUserPacks = 1;
constexpr std::int32_t kAllPacks = 2;
constexpr std::int32_t kMultiMode = 1;

template <typename Type>
Type* Find(const DeclarativeUI::SmartComponent& inRoot, const std::string& inName)
{
    return dynamic_cast<Type*>(inRoot.GetChild(inName, true));
}

void LimitSelector(BrowserCombobox& ioSelector, int inLength)
{
    if (TextBox* box = ioSelector.GetTextBox())
        box->SetInputRestrictions(inLength, EditableButton::kNameCharacters);
}
} // namespace

PresetSavePopup::PresetSavePopup(const std::string& inName, IPresetManager& inPresetManager, bool inDarkening)
    : ATopLevelComponent(inName, false, true, inDarkening, true, true), mPresetManager(inPresetManager)
{
}

PresetSavePopup::~PresetSavePopup()
{
    stopTimer();
    Listen(false);
}

void PresetSavePopup::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("preset-save-popup",
                        [](DeclarativeUI::ComponentCreation& ioCreation) -> DeclarativeUI::SmartComponent* {
                            DeclarativeUI::UIBuilder& builder = ioCreation.mBuilder;
                            IPresetManager* manager = builder.GetPresetManager();
                            if (manager == nullptr)
                                throw std::runtime_error(kNoController);
                            const bool darkening = GetBoolAttributeOrDefault(
                                "darkening-parent", &ioCreation.mElement, nullptr, true, builder.GetContext());
                            return new PresetSavePopup(ioCreation.mTitle, *manager, darkening);
                        });
}

void PresetSavePopup::UpdateAfterChildrenLoading()
{
    ATopLevelComponent::UpdateAfterChildrenLoading();
    mNameField = Find<TextBox>(*this, "Save Preset Name Editor");
    mAuthorField = Find<TextBox>(*this, "Save Author Name Editor");
    mBankSelector = Find<BrowserCombobox>(*this, "Save Pack Selector");
    mTypeSelector = Find<BrowserCombobox>(*this, "Save Type Selector");
    mCommentField = Find<TextBox>(*this, "Save Comment Name Editor");
    mCharacteristics = Find<EditableSmartFilledComponent>(*this, "Save Viewer Characteristics");
    mCancelButton = Find<Button>(*this, "Save Buttons Cancel");
    mOkButton = Find<Button>(*this, "Save Buttons Ok");
    mTitle = Find<Button>(*this, "Toolbar_Save_Title");
    if (mNameField == nullptr || mAuthorField == nullptr || mBankSelector == nullptr || mTypeSelector == nullptr
        || mCommentField == nullptr || mCharacteristics == nullptr || mCancelButton == nullptr || mOkButton == nullptr
        || mTitle == nullptr)
        BREVONI_THROW("Missing mandatory button in PresetSavePopup");
    ApplyFieldLimits();
    Listen(true);
}

void PresetSavePopup::ApplyFieldLimits()
{
    const juce::String names = EditableButton::kNameCharacters;
    mNameField->SetInputRestrictions(kNameLength, names);
    mAuthorField->SetInputRestrictions(kAuthorLength, names);
    LimitSelector(*mBankSelector, kBankLength);
    LimitSelector(*mTypeSelector, kTypeLength);
    mCommentField->SetInputRestrictions(kCommentLength, names + kCommentExtraCharacters);
    mCharacteristics->SetItemNameConstraints();
}

void PresetSavePopup::Listen(bool inListen)
{
    for (DeclarativeUI::SmartComponent* component :
         std::initializer_list<DeclarativeUI::SmartComponent*>{mNameField, mAuthorField, mBankSelector, mTypeSelector,
                                                               mCommentField, mCharacteristics, mCancelButton,
                                                               mOkButton})
    {
        if (component == nullptr)
            continue;
        if (inListen)
            component->AddListener(this);
        else
            component->RemoveListener(this);
    }
}

void PresetSavePopup::InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot)
{
    mMessagePopup = inRoot == nullptr ? nullptr : Find<MessagePopup>(*inRoot, "MessagePopup");
    if (mMessagePopup == nullptr)
        throw std::runtime_error(std::string("Mandatory component ") + "MessagePopup" + " not found");
}

PresetBrowserController* PresetSavePopup::FindController() const
{
    return mPresetManager.HasPresetBrowserController()
               ? dynamic_cast<PresetBrowserController*>(&mPresetManager.GetPresetBrowserController())
               : nullptr;
}

void PresetSavePopup::SetupFromPreset(const PresetDataId& inId, SavePopupListener* inListener, std::int32_t inPart)
{
    PresetBrowserController* controller = FindController();
    if (controller == nullptr)
        throw std::runtime_error(kNoController);
    mListener = inListener;
    mStoredId = inId;
    mStoredId.mPlaylistPreset = 0;

    const std::int32_t category = GetInstrumentTableEntry(static_cast<unsigned>(inId.mInstrumentId)).mCategory;
    mBankSelector->SetCategory(category);
    mTypeSelector->SetCategory(category);

    const bool soundDesign = controller->IsSoundDesignMode();
    const std::vector<std::string> banks = controller->GetPackNames(soundDesign ? kAllPacks : kUserPacks);
    const bool listed = std::find(banks.begin(), banks.end(), inId.mPack) != banks.end();
    // A preset saved from one of the factory's is the user's own: it is not credited to
    // the factory's designer, the user names themselves.
    const bool usersOwn = soundDesign || (listed && inId.mPack != kFactoryBank);
    mAuthorField->SetTextBoxText(usersOwn ? inId.mSoundDesigner : std::string());
    if (listed && inId.mPack != kFactoryBank)
        mBankSelector->SetText(inId.mPack);
    else
        mBankSelector->SetText(inId.mPack == kFactoryBank && soundDesign ? kFactoryBank : kUserBank);

    if (inPart > 0)
        mTitle->SetText("Save As (" + GetPartNames(inPart - 1, inId.mInstrumentId).second + ")");
    else
        mTitle->SetText(inId.mMode == kMultiMode && inId.mInstrumentId == static_cast<std::int32_t>(kPresetPlayerIndex)
                            ? "Save As Patchdeck Preset"
                            : "Save As");
    mTitle->repaint();

    mTypeSelector->SetText(inId.mType);
    mCommentField->SetTextBoxText(inId.mComment);
    mNameField->SetTextBoxText(inId.mName);

    std::vector<std::string> characteristics = controller->GetCharacteristicNames(category);
    characteristics.push_back(mCharacteristics->GetAddItemText());
    mCharacteristics->FillWithNames(characteristics, false, true);
    mCharacteristics->SetSelectedNames(inId.mCharacteristics, true);
    OpenNameField();
}

void PresetSavePopup::OpenNameField()
{
    // Only a field on screen can take the keyboard focus.
    mNameField->SetTakesKeyboardFocus(mNameField->isShowing());
    mNameField->OpenEditor(true);
    mNameField->SetTakesKeyboardFocus(true);
}

void PresetSavePopup::SwitchToVisible(const std::string& inText)
{
    ATopLevelComponent::SwitchToVisible(inText);
    startTimer(kFocusDelayMs);
}

void PresetSavePopup::timerCallback()
{
    stopTimer();
    // A user quicker than the timer has already clicked into a field, or selected the
    // name to type over it: what they chose keeps the focus and the caret.
    if (HoldsKeyboardFocus())
        return;
    OpenNameField();
    mNameField->MoveCaretToEnd();
}

void PresetSavePopup::SwitchToNotVisible(const std::string& inText)
{
    stopTimer();
    const bool wasVisible = isVisible();
    ATopLevelComponent::SwitchToNotVisible(inText);
    if (wasVisible && mListener != nullptr)
        mListener->PopupSaveClosed();
}

void PresetSavePopup::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent,
                                              const juce::MouseEvent& /*inEvent*/)
{
    // A click beside the popup, on its darkened panel, leaves it open.
    if (!isVisible())
        return;
    if (inComponent == mCancelButton)
        SwitchToNotVisible("");
    else if (inComponent == mOkButton)
        OnOk();
}

void PresetSavePopup::OnTextReturnKeyPressed(DeclarativeUI::SmartComponent* inComponent)
{
    // Return in a selector only ends the editing of its value.
    if (isVisible() && inComponent != mBankSelector && inComponent != mTypeSelector)
        OnOk();
}
} // namespace Brevoni::JuceBrevoniLib
