#include "PresetBrowser/views/PresetInfoViewer.h"

#include "DeclarativeUI/signals/SignalSlotEntry.h"
#include "Preset/ProductIdentity.h"
#include "PresetBrowser/toolbar/BrowserCombobox.h"
#include "PresetBrowser/browser/FileNameCheck.h"
#include "PresetBrowser/browser/PresetFileLookup.h"
#include "PresetBrowser/playlists/PlaylistController.h"
#include "PresetBrowser/browser/PresetBrowserController.h"
#include "PresetBrowser/schema/PresetRowReaders.h"
#include "PresetBrowser/schema/PresetRows.h"
#include "PresetBrowser/search/SmartFilledComponent.h"
#include "dialogs/MessagePopup.h"
#include "widgets/buttons/Button.h"
#include "widgets/text/TextBox.h"

#include "basictools/CLog.h"

#include <charconv>
#include <filesystem>
#include <optional>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
namespace fs = std::filesystem;

constexpr const char* kPresetChannel = "preset";
constexpr const char* kNotPermitted = "\nOperation not permitted.";
// The fields whose mixed mark an empty edit keeps: each preset keeps its own value.
constexpr int kKeptMixedFields[] = {PresetInfoRecord::kName,     PresetInfoRecord::kTypeKeyId,
                                    PresetInfoRecord::kTypeName, PresetInfoRecord::kPackKeyId,
                                    PresetInfoRecord::kPackName, PresetInfoRecord::kSoundDesignerName,
                                    PresetInfoRecord::kComment};

std::string WithoutMarker(const std::string& inName)
{
    return !inName.empty() && inName.back() == '*' ? inName.substr(0, inName.size() - 1) : inName;
}

std::string SelectorText(const BrowserCombobox& inSelector)
{
    const TextBox* box = inSelector.GetTextBox();
    return box != nullptr ? box->GetText() : inSelector.GetText();
}

} // namespace

std::string PresetInfoViewer::NameEditorText() const
{
    return WithoutMarker(mNameEditor->GetText());
}

void PresetInfoViewer::SavePreset(int32_t inPressed)
{
    if (inPressed == 0)
        return;
    if (!mEditMode || SaveEdits())
        mSave();
    const std::string name = NameEditorText();
    mPresetManager.SetInfoPanelChanged(true);
    DeclarativeUI::SignalSlotEntry entry;
    if (GetSignal("ComponentChanged", entry) && entry.mType == DeclarativeUI::SignalType::VoidString)
        (*boost::any_cast<boost::signals2::signal<void(const std::string&)>*>(entry.mValue))(name);
    mPresetManager.SetInfoPanelChanged(false);
}

void PresetInfoViewer::CommitFocusedEditors()
{
    for (TextBox* box :
         {mNameEditor, mTypeSelector->GetTextBox(), mPackSelector->GetTextBox(), mSoundDesignerEditor, mCommentsEditor})
        if (box != nullptr && box->hasKeyboardFocus(true))
        {
            box->CommitEditorText();
            box->OpenEditor(false);
        }
}

PresetInfoRecord PresetInfoViewer::BuildEditedRecord()
{
    const PresetInfoRecord& shown = mModel.GetRecord();
    PresetInfoRecord edited;
    edited.mName = NameEditorText();
    edited.mComment = mCommentsEditor->GetText();
    edited.mTypeName = SelectorText(*mTypeSelector);
    edited.mTypeKeyId = mModel.GetTypeKeyId(edited.mTypeName);
    edited.mPackName = SelectorText(*mPackSelector);
    edited.mPackKeyId = mModel.GetPackKeyId(edited.mPackName, GetController().IsSoundDesignMode());
    edited.mFavorite = mFavoriteButton->GetToggleState() ? "1" : "0";
    edited.mSoundDesignerName = mSoundDesignerEditor->GetText();
    edited.mKeyIds = shown.mKeyIds;
    edited.mInstrumentKeyId = shown.mInstrumentKeyId;
    for (const int field : kKeptMixedFields)
        if (shown.IsMixed(field) && edited.FieldText(field)->empty())
            edited.mMixedMask |= 1u << field;
    return edited;
}

bool PresetInfoViewer::SaveEdits()
{
    PresetBrowserController& controller = GetController();
    if (controller.GetBrowserView() == nullptr || mModel.GetRecord().mKeyIds.empty() || mNameEditor == nullptr)
        return false;
    CommitFocusedEditors();
    // A refused edit registers no bank or type: the names are checked first.
    if (!CheckEdits(BuildEditedRecord()))
    {
        ShowRecord(PresetInfoRecord(mModel.GetRecord()));
        return false;
    }
    mModel.AddComboValue(*mPackSelector, "Packs");
    mModel.AddComboValue(*mTypeSelector, "Types");
    WriteEdits(BuildEditedRecord());
    ReturnFocusToResultList();
    return true;
}

// With several presets shown, an empty name or bank is a mixed field left alone: only
// what the user gave is checked.
bool PresetInfoViewer::CheckEdits(const PresetInfoRecord& inEdited)
{
    const bool several = mModel.GetRecord().mKeyIds.size() > 1;
    if ((!several || !inEdited.mPackName.empty()) && !IsValidFileName(inEdited.mPackName))
    {
        Refuse("Action canceled", "This bank name is not allowed.");
        return false;
    }
    if ((!several || !inEdited.mName.empty()) && !IsValidFileName(inEdited.mName))
    {
        Refuse("Action canceled", "This preset name is not allowed.");
        return false;
    }
    if (several)
        return inEdited.mPackName.empty() || inEdited.mPackName == mModel.GetRecord().mPackName
               || CheckMoveOfSelection(inEdited.mPackName);
    return CheckTarget(inEdited);
}

// Every preset moved into the bank must leave no preset of the same name behind it.
bool PresetInfoViewer::CheckMoveOfSelection(const std::string& inPack)
{
    PresetBrowserController& controller = GetController();
    const bool soundDesign = controller.IsSoundDesignMode();
    for (const std::string& key : mModel.GetRecord().mKeyIds)
    {
        const std::string path = PresetRows::GetCanonicalPath(controller.GetPresetFilePathByKey(key));
        PresetDataId id = controller.GetPresetIdWhere({"pi.file_path = ?", {path}});
        id.mPack = inPack;
        if (soundDesign)
            id.mIsFactory = true;
        if (!controller.GetPresetFilePath(id).empty() || PresetFileExistsIgnoringCase(mPresetManager, id))
        {
            Refuse("Overwriting",
                   std::string("You are trying to move a multiple selection, but one of the preset is already "
                               "existing.")
                       + kNotPermitted);
            return false;
        }
    }
    return true;
}

// The shown preset may keep its own name and bank; it may not take another's.
bool PresetInfoViewer::CheckTarget(const PresetInfoRecord& inEdited)
{
    PresetBrowserController& controller = GetController();
    const bool soundDesign = controller.IsSoundDesignMode();
    const PresetDataId& current = mPresetManager.GetCurrentPreset().mId;
    PresetDataId target;
    target.mName = inEdited.mName;
    target.mPack = inEdited.mPackName;
    std::from_chars(inEdited.mInstrumentKeyId.data(),
                    inEdited.mInstrumentKeyId.data() + inEdited.mInstrumentKeyId.size(), target.mInstrumentId);
    target.mIsFactory = soundDesign;
    const bool known = !controller.GetPresetFilePath(target).empty();
    if (!known && inEdited.mPackName != current.mPack && PresetFileExistsIgnoringCase(mPresetManager, target))
    {
        Refuse("Overwriting (Case-Sensitive)",
               std::string("You are trying to update to an existing preset.") + kNotPermitted);
        return false;
    }
    if (known && soundDesign && !mModel.GetRecord().mFactory)
    {
        Refuse("Overwriting (SD Mode)",
               std::string("You are trying to save a modified USER preset under a FACTORY preset with the SAME "
                           "PRESET and BANK name.")
                   + kNotPermitted);
        return false;
    }
    if (known && (inEdited.mName != current.mName || inEdited.mPackName != current.mPack))
    {
        Refuse("Overwriting", std::string("You are trying to update to an existing preset.") + kNotPermitted);
        return false;
    }
    return true;
}


void PresetInfoViewer::Refuse(const std::string& inTitle, const std::string& inMessage)
{
    mMessagePopup->Reset();
    mMessagePopup->SetTitle(inTitle);
    mMessagePopup->ResizeToMessage(inMessage);
    mMessagePopup->SetMessage(inMessage);
    mMessagePopup->SetButton(0, "Ok", {}, true);
    mMessagePopup->SwitchToVisible("");
}

void PresetInfoViewer::WriteEdits(const PresetInfoRecord& inEdited)
{
    PresetBrowserController& controller = GetController();
    const std::vector<std::string> keys = mModel.GetRecord().mKeyIds;
    const bool single = keys.size() == 1;
    bool characteristics = false;
    if (single || !mCharacteristicsView->GetRememberedChanges().empty())
    {
        characteristics = mModel.SaveCharacteristics(mCharacteristicsView->GetSelectedNames(),
                                                     mCharacteristicsView->GetRememberedChanges());
        ShowCharacteristics(true);
        ShowCharacteristicChoices();
    }
    bool tags = false;
    if (mTagsSet != nullptr && mTagsView != nullptr && (single || !mTagsView->GetRememberedChanges().empty()))
    {
        tags = mModel.SaveTags(mTagsView->GetSelectedNames(), mTagsView->GetRememberedChanges());
        ShowTags(true);
        ShowTagChoices();
    }
    const PresetDataId& current = mPresetManager.GetCurrentPreset().mId;
    PlaylistController* playlists = GetLivePlaylists();
    if (single && IsCurrentFromPlaylist() && inEdited.mName != current.mName && playlists != nullptr)
        playlists->RenamePresetInPlaylist(playlists->GetPlaylistIdxOfItem(playlists->GetCurrentItem()),
                                          playlists->GetCurrentPresetIdxInPlaylist(), inEdited.mName);
    const bool comment = !inEdited.mComment.empty() || single;
    for (const std::string& key : keys)
    {
        if (key.empty())
            continue;
        try
        {
            controller.updatePreset(inEdited, key, comment, characteristics, tags);
        }
        catch (const std::filesystem::filesystem_error& inError)
        {
            BREVONI_LOG(kPresetChannel, CLog::kError, "Cannot rename preset key_id=" << key << ": " << inError.what());
        }
    }
    controller.RemoveUnusedFilterValues(false);
    controller.UpdateSmartFilledControllers(true);
    controller.GetPlaylistController().SaveToFile(false);
    controller.RemoveUnusedFilterValues(true);
    if (inEdited.IsMixed(PresetInfoRecord::kName))
    {
        controller.filterResultList(true, true);
        return;
    }
    mPresetManager.SetInfoPanelChanged(true);
    controller.filterResultList(true, true);
    mPresetManager.SetInfoPanelChanged(false);
    mPresetManager.NotifyListeners();
}

// ---- Deletion

void PresetInfoViewer::ConfirmDeletePresets(int32_t inPressed)
{
    if (inPressed == 0 || GetController().GetBrowserView() == nullptr || mMessagePopup == nullptr)
        return;
    if (mEditMode)
    {
        ShowRecord(PresetInfoRecord(mModel.GetRecord()));
        mEditMode = false;
        UpdateEditState();
    }
    mMessagePopup->Reset();
    mMessagePopup->SetTitle("Delete Presets");
    if (!IsEditableSelection())
    {
        mMessagePopup->SetMessage("You are not allowed to delete the selected presets");
        mMessagePopup->SetButton(0, "Ok", {}, true);
        mMessagePopup->SwitchToVisible("");
        return;
    }
    const size_t count = mModel.GetRecord().mKeyIds.size();
    if (count == 0)
        return;
    mMessagePopup->SetMessage("Are you sure you want to delete " + std::to_string(count)
                              + (count == 1 ? " preset ?" : " presets ?"));
    mMessagePopup->SetButton(
        0, "Ok", [this] { DeleteShownPresets(); }, true);
    mMessagePopup->SetButton(1, "Cancel", {}, true);
    mMessagePopup->SwitchToVisible("");
}

// In live mode only the playlist's copy goes.
void PresetInfoViewer::DeleteShownPresets()
{
    PresetBrowserController& controller = GetController();
    if (PlaylistController* playlists = GetLivePlaylists())
    {
        const SPresetInfo item = playlists->GetCurrentPresetInfo();
        const int32_t playlist = playlists->GetPlaylistIdxOfItem(playlists->GetCurrentItem());
        if (!item.mPath.empty() && playlist >= 0)
            playlists->RemovePresetFromPlaylist(item.mPath, playlist);
        controller.RemoveUnusedFilterValues(true);
        return;
    }
    for (const std::string& key : std::vector<std::string>(mModel.GetRecord().mKeyIds))
        if (!key.empty())
            controller.DeletePreset(key, controller.GetPresetFilePathByKey(key));
    controller.RemoveUnusedFilterValues(true);
    if (controller.GetHotswapSlot() != 0)
        controller.SetHotswapSlot(0);
    controller.UpdateSmartFilledControllers(true);
    controller.filterResultList(true, true);
    controller.LoadPresetFromResultList(0);
}
} // namespace Brevoni::JuceBrevoniLib
