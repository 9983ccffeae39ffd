#include "PresetBrowser/views/PresetInfoViewer.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/signals/SignalSlotEntry.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "Preset/ProductIdentity.h"
#include "PresetBrowser/browser/FolderProblem.h"
#include "PresetBrowser/toolbar/BrowserCombobox.h"
#include "PresetBrowser/toolbar/EditableButton.h"
#include "PresetBrowser/toolbar/PresetWriteButton.h"
#include "PresetBrowser/playlists/PlaylistController.h"
#include "PresetBrowser/views/PresetBrowser.h"
#include "PresetBrowser/browser/PresetBrowserController.h"
#include "PresetBrowser/views/PresetBrowserResultList.h"
#include "PresetBrowser/search/SmartFilledComponent.h"
#include "dialogs/MessagePopup.h"
#include "widgets/buttons/Button.h"
#include "widgets/text/TextBox.h"

#include "basictools/CLog.h"

#include <charconv>
#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kNoController = "The preset Browser Controller hasn't been created yet";
constexpr const char* kGuiChannel = "gui";
constexpr int32_t kNextRow = 1;

template <typename Type>
Type* Find(const DeclarativeUI::SmartComponent& inRoot, const std::string& inName)
{
    return dynamic_cast<Type*>(inRoot.GetChild(inName, true));
}

PresetBrowserController& RequireController(IPresetManager& inPresetManager)
{
    auto* controller = inPresetManager.HasPresetBrowserController()
                           ? dynamic_cast<PresetBrowserController*>(&inPresetManager.GetPresetBrowserController())
                           : nullptr;
    if (controller == nullptr)
        throw std::runtime_error(kNoController);
    return *controller;
}

DeclarativeUI::SmartComponent* CreatePresetInfoViewer(DeclarativeUI::ComponentCreation& ioCreation)
{
    DeclarativeUI::UIBuilder& builder = ioCreation.mBuilder;
    if (builder.GetContext().mSlotIndex != 0)
        return new DeclarativeUI::SmartComponent(ioCreation.mTitle);
    IPresetManager* manager = builder.GetPresetManager();
    if (manager == nullptr)
        throw std::runtime_error(kNoController);
    return new PresetInfoViewer(ioCreation.mTitle, *manager);
}

// The instrument family of an instrument key: rows the table lacks are family 0.
int32_t CategoryOfInstrumentKey(const std::string& inKey)
{
    unsigned index = 0;
    std::from_chars(inKey.data(), inKey.data() + inKey.size(), index);
    return GetInstrumentTableEntry(index).mCategory;
}
} // namespace

PresetInfoViewer::PresetInfoViewer(const std::string& inName, IPresetManager& inPresetManager)
    : SmartComponent(inName)
    , ISmartComponentListener(inName + "_Listener")
    , mPresetManager(inPresetManager)
    , mModel(RequireController(inPresetManager))
{
    mModel.RefreshCharacteristicKeys();
    mPresetManager.AddListener(this);
    setWantsKeyboardFocus(true);
    RegisterSignalsAndSlots();
}

PresetInfoViewer::~PresetInfoViewer()
{
    mPresetManager.RemoveListener(this);
    for (DeclarativeUI::SmartComponent* component : std::initializer_list<DeclarativeUI::SmartComponent*>{
             mNameEditor, mSoundDesignerEditor, mCommentsEditor, mTypeSelector, mPackSelector, mFavoriteButton})
        if (component != nullptr)
            component->RemoveListener(this);
}

void PresetInfoViewer::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("preset-viewer", CreatePresetInfoViewer);
}

PresetBrowserController& PresetInfoViewer::GetController() const
{
    return RequireController(mPresetManager);
}

PlaylistController* PresetInfoViewer::GetLivePlaylists() const
{
    auto* playlists = dynamic_cast<PlaylistController*>(&GetController().GetPlaylistController());
    return playlists != nullptr && playlists->HasCurrentItem() ? playlists : nullptr;
}

void PresetInfoViewer::RegisterSignalsAndSlots()
{
    RegisterSignal("Save", &mSave);
    RegisterSignal("SaveAs", &mSaveAs);
    RegisterSignal("DisableEdit", &mDisableEdit);
    RegisterSlot<void(const std::string&, int)>(
        "AddOrRemoveCharacteristicsView", [this](const std::string& inName, int inOn)
        { SynchroniseLists(mCharacteristicsView, mCharacteristicsSet, inName, inOn, true, false); });
    RegisterSlot<void(const std::string&, int)>(
        "AddOrRemoveCharacteristicsSet", [this](const std::string& inName, int inOn)
        { SynchroniseLists(mCharacteristicsSet, mCharacteristicsView, inName, inOn, false, false); });
    RegisterSlot<void(const std::string&, int)>("AddOrRemoveTagsView", [this](const std::string& inName, int inOn)
                                                { SynchroniseLists(mTagsView, mTagsSet, inName, inOn, true, true); });
    RegisterSlot<void(const std::string&, int)>("AddOrRemoveTagsSet", [this](const std::string& inName, int inOn)
                                                { SynchroniseLists(mTagsSet, mTagsView, inName, inOn, false, true); });
    const auto update = [this]
    {
        UpdateInfo();
        UpdateEditState();
    };
    RegisterSlot<void()>("UpdateInfo", update);
    RegisterSlot<void(const std::string&, int)>("component-event", [update](const std::string&, int) { update(); });
    RegisterSlot<void(int)>("SavePreset", [this](int inPressed) { SavePreset(inPressed); });
    RegisterSlot<void(int)>("delete-preset", [this](int inPressed) { ConfirmDeletePresets(inPressed); });
}

// A click on one list shows in the other: the view lists what the set selects.
void PresetInfoViewer::SynchroniseLists(SmartFilledComponent* inClicked, SmartFilledComponent* inOther,
                                        const std::string& inName, int32_t inOn, bool inRefillView,
                                        bool inForgetOnRefill)
{
    if (inClicked != nullptr)
        inClicked->OnItemClicked(inOn > 0, inName, false, false);
    if (inOther == nullptr || inClicked == nullptr)
        return;
    if (inRefillView)
    {
        const std::vector<std::string> names = inOther->GetSelectedNames();
        inClicked->FillWithNames(names, IsMultipleSelection(), inForgetOnRefill);
        inClicked->SetSelectedNames(names, false);
        return;
    }
    inClicked->SetSelectedNames(inOther->GetSelectedNames(), false);
}

// ---- Setup

TextBox* PresetInfoViewer::SetupTextEditor(const std::string& inName, int inLength, const juce::String& inCharacters)
{
    auto* editor = Find<TextBox>(*this, inName);
    if (editor == nullptr)
        throw std::runtime_error("Mandatory component " + inName + " not found");
    editor->SetInputRestrictions(inLength, inCharacters);
    editor->SetEditable(true);
    editor->setEnabled(true);
    editor->AddListener(this);
    return editor;
}

BrowserCombobox* PresetInfoViewer::SetupComboBox(const std::string& inName, int inLength)
{
    auto* selector = Find<BrowserCombobox>(*this, inName);
    if (selector == nullptr)
        throw std::runtime_error("Mandatory component " + inName + " not found");
    selector->AddListener(this);
    selector->setEnabled(false);
    if (TextBox* box = selector->GetTextBox())
        box->SetInputRestrictions(inLength, EditableButton::kNameCharacters);
    return selector;
}

void PresetInfoViewer::UpdateAfterChildrenLoading()
{
    mCharacteristicsView = Find<SmartFilledComponent>(*this, "preset_viewer_characteristics");
    if (mCharacteristicsView == nullptr)
        throw std::runtime_error("Mandatory component preset_viewer_characteristics for the characteristics not found");
    mCharacteristicsSet = Find<SmartFilledComponent>(*this, "Characteristics Set");
    if (mCharacteristicsSet == nullptr)
        throw std::runtime_error("Mandatory component Characteristics Set for the characteristics not found");
    mTagsView = Find<SmartFilledComponent>(*this, "preset_viewer_tags");
    if (mTagsView == nullptr)
        BREVONI_LOG(kGuiChannel, CLog::kNotice, "Component preset_viewer_tags not found. Tags will not be displayed.");
    mTagsSet = Find<SmartFilledComponent>(*this, "Tags Set");
    if (mTagsSet == nullptr)
        BREVONI_LOG(kGuiChannel, CLog::kNotice, "Component Tags Set not found. Tags will not be displayed.");
    const juce::String names = EditableButton::kNameCharacters;
    mCommentsEditor = SetupTextEditor("Preset Comments Editor", kCommentLength, names + kCommentExtraCharacters);
    mNameEditor = SetupTextEditor("Preset Name Editor", kNameLength, names);
    mSoundDesignerEditor = SetupTextEditor("Preset Sound Designer Editor", kSoundDesignerLength, names);
    mTypeSelector = SetupComboBox("Preset Type Selector", kTypeLength);
    mPackSelector = SetupComboBox("Preset Pack Selector", kPackLength);
    mFavoriteButton = Find<Button>(*this, "Preset Favorite Selector");
    if (mFavoriteButton == nullptr)
        throw std::runtime_error("Mandatory component Preset Favorite Selector for the favorite button not found");
    mFavoriteButton->setEnabled(true);
    mFavoriteButton->AddListener(this);
    mSaveButton = Find<Button>(*this, "edit save preset view button");
    if (mSaveButton == nullptr)
        throw std::runtime_error("Mandatory component edit save preset view button not found");
    mDeleteButton = Find<Button>(*this, "delete cancel preset button");
    if (mDeleteButton == nullptr)
        throw std::runtime_error("Mandatory component delete cancel preset button not found");
    mSaveHelp = mSaveButton->GetTooltip();
    mDeleteHelp = mDeleteButton->GetTooltip();
    mCharacteristicsSet->SetItemNameConstraints();
    if (mTagsSet != nullptr)
        mTagsSet->SetItemNameConstraints();
    mPlaylistTitle = GetChild("Preset Playlist Title", true);
}

void PresetInfoViewer::InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot)
{
    mMessagePopup = inRoot == nullptr ? nullptr : Find<MessagePopup>(*inRoot, "MessagePopup");
    if (mMessagePopup == nullptr)
        throw std::runtime_error(std::string("Mandatory component ") + "MessagePopup" + " not found");
    mModel.RefreshCharacteristicKeys();
}

void PresetInfoViewer::InitAsynchronouslyAtTheEnd()
{
    UpdateInfo();
    UpdateEditState();
}

// ---- What is shown

bool PresetInfoViewer::IsMultipleSelection() const
{
    auto* panel = dynamic_cast<PresetBrowser*>(GetController().GetBrowserView());
    const PresetBrowserResultList* list = panel != nullptr ? panel->GetResultList() : nullptr;
    return list != nullptr && list->GetSelectedRows().size() > 1;
}

bool PresetInfoViewer::IsCurrentFromPlaylist() const
{
    return mPresetManager.GetCurrentPreset().mId.mPlaylistPreset != 0;
}

bool PresetInfoViewer::IsEditableSelection() const
{
    return GetController().IsSoundDesignMode() || !mModel.GetRecord().mFactory || IsCurrentFromPlaylist();
}

int32_t PresetInfoViewer::GetShownCategory() const
{
    return CategoryOfInstrumentKey(mModel.GetRecord().mInstrumentKeyId);
}

void PresetInfoViewer::UpdateInfo()
{
    if (mSaveButton == nullptr || mDeleteButton == nullptr)
        return;
    PresetBrowserController& controller = GetController();
    if (controller.GetBrowserView() == nullptr)
        return;
    if (mEditMode)
        mSaveButton->SetToggleState(false);
    if (controller.GetHotswapSlot() != 0)
        return;
    if (IsMultipleSelection())
    {
        auto* panel = dynamic_cast<PresetBrowser*>(controller.GetBrowserView());
        mModel.LoadSelection(panel->GetResultList()->GetSelectedRows());
    }
    else
        mModel.FindPresetKey(BuildCurrentPresetRecord());
    ShowRecord(PresetInfoRecord(mModel.GetRecord()));
    if (IsEditableSelection() && !mEditMode)
    {
        mEditMode = true;
        UpdateEditState();
    }
    UpdateEditState();
}

// A playlist copy being played is shown with its own file.
PresetInfoRecord PresetInfoViewer::BuildCurrentPresetRecord()
{
    const PresetData& current = mPresetManager.GetCurrentPreset();
    const PresetDataId& id = current.mId;
    const bool soundDesign = GetController().IsSoundDesignMode();
    PresetInfoRecord record;
    record.mName = id.mName;
    record.mComment = id.mComment;
    record.mTypeName = id.mType;
    record.mPackName = id.mPack;
    record.mSoundDesignerName = id.mSoundDesigner;
    record.mFactory = id.mIsFactory;
    record.mInstrumentKeyId = std::to_string(current.GetSingleInstrumentId());
    record.mTypeKeyId = mModel.GetTypeKeyId(id.mType);
    record.mPackKeyId = mModel.GetPackKeyId(id.mPack, soundDesign);
    record.mFavorite = id.mIsFavorite ? "1" : "0";
    const PlaylistController* playlists = GetLivePlaylists();
    const SPresetInfo item = playlists != nullptr ? playlists->GetCurrentPresetInfo() : SPresetInfo();
    if (playlists != nullptr && !item.mName.empty() && item.mName == id.mName)
    {
        record.mFilePath = item.mPath;
        if (mPlaylistTitle != nullptr)
        {
            const auto [playlist, preset] = playlists->GetCurrentPlaylistAndPresetNames();
            mPlaylistTitle->SetText(playlist + ": " + preset);
        }
    }
    return record;
}

void PresetInfoViewer::ShowRecord(const PresetInfoRecord& inRecord)
{
    const std::string placeholder = inRecord.mKeyIds.size() >= 2 ? kMultipleSelection : "";
    for (TextBox* box :
         {mNameEditor, mSoundDesignerEditor, mCommentsEditor, mTypeSelector->GetTextBox(), mPackSelector->GetTextBox()})
        if (box != nullptr)
            box->SetEmptyText(placeholder);
    mNameEditor->SetTextBoxText(inRecord.mName);
    mSoundDesignerEditor->SetTextBoxText(inRecord.mSoundDesignerName);
    mCommentsEditor->SetTextBoxText(inRecord.mComment);
    ShowCharacteristics(false);
    const int32_t category = CategoryOfInstrumentKey(inRecord.mInstrumentKeyId);
    mTypeSelector->SetCategory(category);
    mPackSelector->SetCategory(category);
    mTypeSelector->SetText(inRecord.IsMixed(PresetInfoRecord::kTypeKeyId) ? "" : inRecord.mTypeName);
    mPackSelector->SetText(inRecord.IsMixed(PresetInfoRecord::kPackKeyId) ? "" : inRecord.mPackName);
    mFavoriteButton->SetToggleState(inRecord.mFavorite == "1");
}

void PresetInfoViewer::SetEditorsEnabled(bool inEnabled)
{
    for (juce::Component* component : std::initializer_list<juce::Component*>{
             mCommentsEditor, mTypeSelector, mPackSelector, mCharacteristicsView, mTagsView, mSoundDesignerEditor})
        if (component != nullptr)
            component->setEnabled(inEnabled);
}

// Several presets never get one name together.
void PresetInfoViewer::UpdateEditState()
{
    if (mNameEditor == nullptr)
        return;
    if (IsEditableSelection())
    {
        mNameEditor->SetInputRestrictions(kNameLength, EditableButton::kNameCharacters);
        mNameEditor->setEnabled(mModel.GetRecord().mKeyIds.size() == 1);
        SetEditorsEnabled(true);
        ShowCharacteristics(true);
        ShowCharacteristicChoices();
        ShowTags(true);
        ShowTagChoices();
    }
    else
    {
        mNameEditor->setEnabled(false);
        SetEditorsEnabled(false);
        ShowCharacteristics(false);
        ShowCharacteristicChoices();
        ShowTags(false);
        ShowTagChoices();
        mDisableEdit();
    }
    UpdateButtons();
    // A playlist copy keeps its bank.
    if (IsCurrentFromPlaylist())
        mPackSelector->setEnabled(false);
}

void PresetInfoViewer::UpdateButtons()
{
    if (mSaveButton == nullptr || mDeleteButton == nullptr)
        return;
    mDeleteButton->SetText("Delete");
    mSaveButton->SetText("Save");
    const bool allowed = IsEditableSelection();
    // A preset the user may edit, in a folder that cannot be written: the buttons
    // stay in view, disabled, and say why.
    const std::string refusal = DescribePresetWriteRefusal(mPresetManager);
    ShowPresetWriteAllowed(*mSaveButton, refusal, mSaveHelp);
    ShowPresetWriteAllowed(*mDeleteButton, refusal, mDeleteHelp);
    for (Button* button : {mSaveButton, mDeleteButton})
    {
        if (!allowed)
            button->setEnabled(false);
        button->setVisible(allowed);
    }
    mFavoriteButton->setVisible(true);
    juce::Component* commentHolder = mCommentsEditor->getParentComponent();
    if (commentHolder != nullptr && commentHolder != this)
        commentHolder->setVisible(allowed || !mPresetManager.GetCurrentPreset().mId.mComment.empty());
}

void PresetInfoViewer::ShowCharacteristics(bool inEditable)
{
    if (mCharacteristicsView == nullptr)
        return;
    std::vector<std::string> names;
    mModel.GetCharacteristicsOfPresets(names, -1);
    mCharacteristicsView->FillWithNames(names, IsMultipleSelection(), true);
    mCharacteristicsView->SetSelectedNames(names, true);
    mCharacteristicsView->ShowLastElement(inEditable);
}

void PresetInfoViewer::ShowCharacteristicChoices()
{
    if (mCharacteristicsSet == nullptr)
        return;
    std::vector<std::string> names = GetController().GetCharacteristicNames(GetShownCategory());
    names.push_back(mCharacteristicsSet->GetAddItemText());
    mCharacteristicsSet->FillWithNames(names, IsMultipleSelection(), true);
    std::vector<std::string> shown;
    mModel.GetCharacteristicsOfPresets(shown, -1);
    mCharacteristicsSet->SetSelectedNames(shown, true);
}

void PresetInfoViewer::ShowTags(bool inEditable)
{
    if (mTagsView == nullptr)
        return;
    std::vector<std::string> names;
    mModel.GetTagsOfPresets(names, -1);
    mTagsView->FillWithNames(names, IsMultipleSelection(), true);
    mTagsView->SetSelectedNames(names, true);
    mTagsView->ShowLastElement(inEditable);
}

void PresetInfoViewer::ShowTagChoices()
{
    if (mTagsSet == nullptr)
        return;
    std::vector<std::string> names = GetController().GetTagNames(GetShownCategory());
    names.push_back(mTagsSet->GetAddItemText());
    mTagsSet->FillWithNames(names, IsMultipleSelection(), true);
    std::vector<std::string> shown;
    mModel.GetTagsOfPresets(shown, -1);
    mTagsSet->SetSelectedNames(shown, true);
}

// ---- Notifications and keys

void PresetInfoViewer::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&)
{
    if (inComponent == mFavoriteButton && mFavoriteButton != nullptr)
        GetController().SetFavoriteOfPresets(mModel.GetRecord().mKeyIds, mFavoriteButton->GetToggleState());
}

void PresetInfoViewer::OnTextEditionEnded(DeclarativeUI::SmartComponent*, bool inValidated)
{
    if (inValidated)
        SaveEdits();
    else
        ReturnFocusToResultList();
}

// A renamed current preset shows its modified marker.
void PresetInfoViewer::OnPresetToDisplayChanged(const PresetDataId&, int, int)
{
    if (mNameEditor == nullptr)
        return;
    mNameEditor->SetInputRestrictions(kNameLength + 1, juce::String(EditableButton::kNameCharacters) + "*");
    mNameEditor->SetTextBoxText(mPresetManager.GetCurrentPreset().mId.mName + mPresetManager.GetModifiedMarker());
    mNameEditor->repaint();
}

bool PresetInfoViewer::keyPressed(const juce::KeyPress& inKey)
{
    if (!GetController().IsSoundDesignMode() || !isShowing())
        return false;
    switch (inKey.getTextCharacter())
    {
    case 'q':
        if (IsEditableSelection() && !mEditMode)
        {
            mEditMode = true;
            UpdateEditState();
        }
        if (TextBox* box = mPackSelector->GetTextBox())
            box->OpenEditor(false);
        return true;
    case 'z':
        SaveEdits();
        if (mEditMode || IsEditableSelection())
        {
            mEditMode = false;
            UpdateEditState();
        }
        return true;
    case 'd':
        GetController().SelectPresetWithDelay(kNextRow, false);
        return true;
    default:
        return false;
    }
}

void PresetInfoViewer::ReturnFocusToResultList()
{
    auto* panel = dynamic_cast<PresetBrowser*>(GetController().GetBrowserView());
    PresetBrowserResultList* list = panel != nullptr ? panel->GetResultList() : nullptr;
    if (list != nullptr && hasKeyboardFocus(true) && list->isShowing())
        list->grabKeyboardFocus();
}
} // namespace Brevoni::JuceBrevoniLib
