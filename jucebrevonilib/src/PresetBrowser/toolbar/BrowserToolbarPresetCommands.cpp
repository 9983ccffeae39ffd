#include "PresetBrowser/toolbar/BrowserToolbarPreset.h"

#include "Preset/ProductIdentity.h"
#include "PresetBrowser/browser/PresetBrowserController.h"
#include "dialogs/MessagePopup.h"
#include "widgets/buttons/Button.h"

#include "basictools/CLog.h"

#include <juce_core/juce_core.h>

#include <set>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr int kDeleteCurrentId = -1;
constexpr int32_t kMultiMode = 1;
constexpr int32_t kTwoParts = 2;

std::string InstrumentName(int32_t inIndex)
{
    return inIndex < 0 || inIndex >= static_cast<int32_t>(kNbInstruments)
               ? std::string()
               : GetInstrumentFullName(static_cast<unsigned>(inIndex));
}

juce::String Text(const std::string& inText)
{
    return juce::String::fromUTF8(inText.c_str());
}
} // namespace

// ---------------------------------------------------------------- clicks

void BrowserToolbarPreset::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent,
                                                   const juce::MouseEvent& /*inEvent*/)
{
    if (inComponent == nullptr)
        return;
    Guarded("click", [&] {
        if (inComponent == mNextButton)
            LoadNextPreset(1.0);
        else if (inComponent == mPreviousButton)
            LoadPreviousPreset(1.0);
        else if (inComponent == mTypeButton)
            ShowTypeMenu();
        else if (inComponent == mPresetNameButton)
            ShowPresetListMenu();
        else if (inComponent == mSettingsButton)
            OnSettingsClicked();
    });
}

// ---------------------------------------------------------------- the result-row menu

void BrowserToolbarPreset::ShowPresetListMenu()
{
    const PresetBrowserModel& model = Controller().GetModel();
    const std::vector<PresetResultRow>& rows = model.GetResultRows();
    mPresetListMenu = juce::PopupMenu();
    for (size_t row = 0; row < rows.size(); ++row)
        if (!rows[row].mId.mName.empty())
            mPresetListMenu.addItem(static_cast<int>(row) + 1, Text(rows[row].mId.mName), true,
                                    static_cast<int32_t>(row) == model.GetCurrentRow());
    if (!rows.empty() && mInlineDelete)
    {
        if (mPresetListMenu.getNumItems() > 0)
            mPresetListMenu.addSeparator();
        mPresetListMenu.addItem(kDeleteCurrentId, "Delete current");
    }
    mPresetNameButton->SetToggleState(true);
    juce::Component::SafePointer<BrowserToolbarPreset> self(this);
    mPresetListMenu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(mPresetNameButton),
                                  [self](int inId) {
                                      if (self != nullptr)
                                          self->OnPresetListChoice(inId);
                                  });
}

void BrowserToolbarPreset::OnPresetListChoice(int inId)
{
    if (mPresetNameButton != nullptr)
        mPresetNameButton->SetToggleState(false);
    Guarded("preset menu", [&] {
        if (inId == kDeleteCurrentId)
        {
            AskToDelete();
            return;
        }
        PresetBrowserController& controller = Controller();
        const std::vector<PresetResultRow>& rows = controller.GetModel().GetResultRows();
        if (inId < 1 || static_cast<size_t>(inId) > rows.size() || IsLearningMidi())
            return;
        const PresetResultRow row = rows[static_cast<size_t>(inId - 1)];
        controller.GetModel().SetCurrentPreset(row.mId, row.mFilePath, -1);
        StartPreviousNextReloadTimer();
    });
}

void BrowserToolbarPreset::AskToDelete()
{
    if (mMessagePopup == nullptr)
        return;
    const PresetDataId target = GetDisplayedPresetId();
    mMessagePopup->Reset();
    mMessagePopup->SetTitle("Delete Presets");
    if (target.mIsFactory && !mPresetManager.IsSoundDesignMode())
    {
        mMessagePopup->SetMessage("You are not allowed to delete the selected preset");
        mMessagePopup->SetButton(0, "Ok", [] {}, true);
    }
    else
    {
        juce::Component::SafePointer<BrowserToolbarPreset> self(this);
        mMessagePopup->SetMessage("Are you sure you want to delete preset " + target.mName + "?");
        mMessagePopup->SetButton(0, "Ok", [self, target] {
            if (self != nullptr)
                self->Guarded("delete", [&] { self->DeletePreset(target); });
        }, true);
        mMessagePopup->SetButton(1, "Cancel", [] {}, true);
    }
    mMessagePopup->SwitchToVisible("");
}

void BrowserToolbarPreset::DeletePreset(const PresetDataId& inTarget)
{
    PresetBrowserController& controller = Controller();
    const std::string path = controller.GetPresetFilePath(inTarget);
    controller.DeletePresetByPath(path);
    controller.filterResultList(true, true);
}

// ---------------------------------------------------------------- the types menu

void BrowserToolbarPreset::ShowTypeMenu()
{
    mPresetPopupMenu.SetTargetComponent(mTypeButton);
    mPresetPopupMenu.SetCurrentPreset(Controller().GetModel().GetCurrentPreset());
    mTypeButton->SetToggleState(true);
    juce::Component::SafePointer<BrowserToolbarPreset> self(this);
    mPresetPopupMenu.ShowPopupMenu(PresetPopupMenu::kTypesMenu, true, [self](int inResult) {
        if (self != nullptr)
            self->OnTypeMenuChoice(self->mPresetPopupMenu.TakeChoice(inResult));
    });
}

void BrowserToolbarPreset::OnTypeMenuChoice(int inId)
{
    if (mTypeButton != nullptr)
        mTypeButton->SetToggleState(false);
    if (inId <= 0)
        return;
    Guarded("types menu", [&] {
        PresetBrowserController& controller = Controller();
        const PresetDataId chosen = mPresetPopupMenu.GetCurrentPreset();
        const int32_t filterRows = mPresetPopupMenu.GetFilterCount();
        const int32_t allTypes = mPresetPopupMenu.GetAllTypesCount();
        if (inId > filterRows && inId <= filterRows + allTypes)
        {
            SetTypeButtonText(kAllTypes);
            controller.ClearAllFilters(true);
        }
        else if (inId > filterRows + allTypes)
        {
            controller.ClearAllFilters(false);
            controller.GetTypes().SetSelection({chosen.mType}, false);
            controller.filterResultList(true, true);
            SetTypeButtonText(chosen.mType);
        }
        if (IsLearningMidi())
            return;
        const std::string path = controller.GetPresetFilePath(chosen);
        if (chosen.mInstrumentId != 0 && !path.empty())
            controller.GetModel().SetCurrentPreset(chosen, path, -1);
        StartPreviousNextReloadTimer();
    });
}

void BrowserToolbarPreset::UpdateTypeButtonText()
{
    PresetBrowserController& controller = Controller();
    const IPlaylistController& playlists = controller.GetPlaylistController();
    if (playlists.HasCurrentItem())
    {
        // The playlist controller answers an empty name for an item outside its list.
        SetTypeButtonText(playlists.GetCurrentPlaylistAndPresetNames().first);
        return;
    }
    // Several types alone are still "all types" to the button; any other list or a
    // search is a filter.
    const bool otherFilters = !controller.GetPacks().GetSelection().empty()
                              || !controller.GetCharacteristics().GetSelection().empty()
                              || !controller.GetVariations().GetSelection().empty()
                              || !controller.GetSearchText().empty();
    if (otherFilters)
    {
        SetTypeButtonText(kFilter);
        return;
    }
    const std::set<std::string>& types = controller.GetTypes().GetSelection();
    SetTypeButtonText(types.size() == 1 ? *types.begin() : std::string(kAllTypes));
}

void BrowserToolbarPreset::SetTypeButtonText(const std::string& inText)
{
    if (mTypeButton == nullptr)
        return;
    mTypeButton->SetText(inText);
    mTypeButton->repaint();
}

std::string BrowserToolbarPreset::GetSelectedBank() const
{
    const std::set<std::string>& banks = Controller().GetPacks().GetSelection();
    return banks.empty() ? std::string() : *banks.begin();
}

// ---------------------------------------------------------------- copy to the other part

void BrowserToolbarPreset::CopyToOtherPart(uint32_t inPart)
{
    if (inPart == 0 || mMessagePopup == nullptr)
        return;
    mSavePart = inPart == 1 ? 2 : 1;
    mPartPresetPath.clear();
    if (!mPresetManager.SaveSlotToTemporaryFile(mPartPresetPath, static_cast<int>(inPart)))
    {
        mPartPresetPath.clear();
        return;
    }
    juce::Component::SafePointer<BrowserToolbarPreset> self(this);
    mMessagePopup->Reset();
    mMessagePopup->SetTitle("Copy to other part ?");
    mMessagePopup->SetMessage("Are you sure you want to copy the preset "
                              + juce::File(Text(mPartPresetPath)).getFileName().toStdString()
                              + " to the other part ?");
    mMessagePopup->SetButton(0, "Ok", [self] {
        if (self != nullptr)
            self->ConfirmCopyToOtherPart();
    }, true);
    mMessagePopup->SetButton(1, "Cancel", [self] {
        if (self != nullptr)
            self->CancelCopyToOtherPart();
    }, true);
    mMessagePopup->SwitchToVisible("");
}

void BrowserToolbarPreset::ConfirmCopyToOtherPart()
{
    Guarded("copy to other part", [this] { Controller().LoadPresetFromFile(mSavePart, mPartPresetPath, false); });
    RemovePartFile();
}

void BrowserToolbarPreset::CancelCopyToOtherPart()
{
    RemovePartFile();
}

// Only what the copy wrote goes: the file, then its folder when nothing else is left
// in it.
void BrowserToolbarPreset::RemovePartFile()
{
    if (mPartPresetPath.empty())
        return;
    const juce::File file(Text(mPartPresetPath));
    mPartPresetPath.clear();
    if (!file.deleteFile())
        BREVONI_LOG("preset", CLog::kWarning, "Cannot remove the part file " << file.getFullPathName());
    const juce::File folder = file.getParentDirectory();
    if (folder.isDirectory() && folder.getNumberOfChildFiles(juce::File::findFilesAndDirectories, "*") == 0)
        folder.deleteFile();
}

// ---------------------------------------------------------------- load messages

bool BrowserToolbarPreset::IsStagedWholeMulti() const
{
    PresetLoader& loader = mPresetManager.GetPresetLoader();
    return loader.GetStagedPreset().mId.mMode == kMultiMode && loader.GetSlot() == 0;
}

void BrowserToolbarPreset::ShowPresetLoadError(int inCode)
{
    if (inCode == PresetLoader::kStaged)
    {
        for (Button* button : {mNextButton, mPreviousButton})
            if (button != nullptr)
                button->SetToggleState(false);
        IsStagedWholeMulti() ? mStartLoadPresetMulti() : mStartLoadPreset();
        return;
    }
    // A damaged file is named by the panel's notice, which stays until dismissed.
    if (inCode == PresetLoader::kDamaged || !isShowing() || mMessagePopup == nullptr)
        return;
    mMessagePopup->Reset();
    mMessagePopup->SetTitle("Error");
    mMessagePopup->SetMessage(inCode == PresetLoader::kFileMissing
                                  ? std::string("The preset can't be found.")
                                  : std::string("This preset can't be opened in this version of ") + kProductFullName
                                        + ".\nPlease update to the latest version.");
    mMessagePopup->SwitchToVisible("");
}

void BrowserToolbarPreset::ShowMessage(const std::string& inTitle, const std::string& inMessage)
{
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->Reset();
    mMessagePopup->SetTitle(inTitle);
    mMessagePopup->SetMessage(inMessage);
    mMessagePopup->SwitchToVisible("");
}

// ---------------------------------------------------------------- preset-manager notifications

void BrowserToolbarPreset::OnPresetManagerBroadcast()
{
    Guarded("broadcast", [this] { RefreshFromPresetManager(); });
}

void BrowserToolbarPreset::RefreshFromPresetManager()
{
    if (mSettingsButton != nullptr)
    {
        if (mSettingsButton->AddImage("bg-image", mSettingsIconPath, false))
            mSettingsButton->SetImage("bg-image");
        mSettingsButton->AddImage("bg-image-hover", mSettingsIconPath, false);
    }
    if (mSlot == 0)
        enablementChanged();
    OnCurrentPresetChanged();
}

void BrowserToolbarPreset::OnCurrentPresetChanged()
{
    Guarded("current preset", [this] {
        const PresetDataId displayed = GetDisplayedPresetId();
        if (mPresetNameButton != nullptr)
        {
            mPresetNameButton->SetText(DisplayedName());
            mPresetNameButton->repaint();
        }
        if (mSlot == 0 && mPresetBrowser != nullptr)
            if (IPresetBrowserView* view = Controller().GetBrowserView())
                view->OnCurrentPresetChanged();
        IsStagedWholeMulti() ? mStopLoadPresetMulti() : mStopLoadPreset();
        displayed.mMode == kMultiMode ? mLoadPresetMulti() : mLoadPreset();
        mLoadPresetFromPlaylist(displayed.mPlaylistPreset);
        mLoadAnyPreset();
        UpdateNameDisplays();
        // A host state brings its parts without the loads that tell the panel which
        // part plays.
        if (mSlot == 0 && mPresetManager.GetCurrentPreset().mId.IsRestoredFromHostState())
            UpdatePart2Active();
        for (Button* button : {mNextButton, mPreviousButton})
            if (button != nullptr)
                button->setEnabled(true);
        setEnabled(true);
        ShowSaveAllowed();
    });
}

void BrowserToolbarPreset::ShowCurrentPresetName()
{
    if (mPresetNameButton == nullptr || mPresetNameButton->GetText() == DisplayedName())
        return;
    mPresetNameButton->SetText(DisplayedName());
    mPresetNameButton->repaint();
}

void BrowserToolbarPreset::OnPresetToDisplayChanged(const PresetDataId& inId, int inSlot, int inState)
{
    Guarded("preset to display", [&] {
        if (mPresetNameButton != nullptr)
        {
            const PresetDataId shown = inSlot == 0 && inState == -1 ? inId : GetDisplayedPresetId();
            const std::string text = shown.mName + mPresetManager.GetModifiedMarker();
            if (mPresetNameButton->GetText() != text)
            {
                mPresetNameButton->SetText(text);
                mPresetNameButton->repaint();
            }
        }
        UpdateNameDisplays();
    });
}

PresetDataId BrowserToolbarPreset::GetDisplayedPresetId() const
{
    const PresetData& current = mPresetManager.GetCurrentPreset();
    if (mSlot >= 1 && current.mParts.size() >= static_cast<size_t>(mSlot))
        return current.mParts[static_cast<size_t>(mSlot - 1)];
    return current.mId;
}

std::string BrowserToolbarPreset::DisplayedName() const
{
    return GetDisplayedPresetId().mName + mPresetManager.GetModifiedMarker();
}

void BrowserToolbarPreset::UpdateNameDisplays()
{
    const PresetDataId displayed = GetDisplayedPresetId();
    displayed.mMode != 0 ? mChangeCurrentPresetMultiName(DisplayedName()) : mChangeCurrentPresetName(DisplayedName());
    if (mSlot != 0)
        return;
    const PresetData& current = mPresetManager.GetCurrentPreset();
    if (current.mId.mMode == 0)
        mChangeCurrentInstrumentName(InstrumentName(current.GetSingleInstrumentId()));
    for (size_t part = 0; part < current.mParts.size(); ++part)
    {
        const int index = static_cast<int>(part);
        mSlotPresetNameChanged(current.mParts[part].mName, index);
        mSlotInstrumentNameChanged(InstrumentName(current.mParts[part].mInstrumentId), index);
    }
    const std::vector<std::string>& instruments = Controller().GetInstrumentList();
    for (size_t part = 0; part < current.mParts.size(); ++part)
    {
        const PresetDataId& id = current.mParts[part];
        const auto [variation, name] = GetInstrumentVariationIndexAndName(instruments, id.mInstrumentId, id.mVariation);
        mSlotVariationChanged(variation, static_cast<int>(part));
        mSlotVariationNameChanged(name, static_cast<int>(part));
    }
}

void BrowserToolbarPreset::UpdatePart2Active()
{
    if (mSlot != 0)
        return;
    const PresetData& current = mPresetManager.GetCurrentPreset();
    if (current.mId.mMode == 0)
    {
        mPart2Active(0);
        return;
    }
    if (current.mParts.size() != kTwoParts)
        return;
    const bool active = current.mParts[1].mInstrumentId != 0 || Controller().GetHotswapSlot() != 0
                        || mNewPresetRequested;
    mPart2Active(active ? 1 : 0);
}
} // namespace Brevoni::JuceBrevoniLib
