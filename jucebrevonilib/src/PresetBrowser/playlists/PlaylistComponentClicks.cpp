// The playlist editor's clicks and questions: folding, loading, renaming, deleting
// and renumbering, each run from the editor's own timers once the row that asked
// has finished its event, because the rebuild that follows deletes the rows.
#include "PresetBrowser/playlists/PlaylistComponent.h"

#include "PresetBrowser/playlists/PlaylistController.h"
#include "PresetBrowser/playlists/PlaylistDetailComponent.h"
#include "PresetBrowser/views/PresetsDetailComponent.h"
#include "dialogs/MessagePopup.h"
#include "widgets/text/TextBox.h"

#include "basictools/CLog.h"

#include <algorithm>

namespace Brevoni::JuceBrevoniLib
{
using DeclarativeUI::SmartComponent;

namespace
{
constexpr const char* kRenumberMessage = "This action will order playlist indexes contiguously.\nThis will affect "
                                         "related MSB / Program Change events.\n\nWARNING : This action cannot be undone.";
} // namespace

// ---------------------------------------------------------------- questions

void PlaylistComponent::ShowMessage(const std::string& inTitle, const std::string& inMessage)
{
    if (mMessagePopup == nullptr)
    {
        BREVONI_LOG("gui", CLog::kWarning, inTitle << ": " << inMessage);
        return;
    }
    mMessagePopup->Reset();
    mMessagePopup->SetTitle(inTitle);
    mMessagePopup->SetMessage(inMessage);
    mMessagePopup->SetButton(0, "Ok", {}, true);
    mMessagePopup->SwitchToVisible("");
}

// The popup outlives no editor: its actions check that the editor is still there.
template <typename... Buttons>
void PlaylistComponent::Ask(const std::string& inTitle, const std::string& inMessage, Buttons&&... inButtons)
{
    if (mMessagePopup == nullptr)
    {
        BREVONI_LOG("gui", CLog::kWarning, "No message popup to ask: " << inTitle);
        return;
    }
    mMessagePopup->Reset();
    mMessagePopup->SetTitle(inTitle);
    mMessagePopup->SetMessage(inMessage);
    int index = 0;
    (mMessagePopup->SetButton(index++, inButtons.first,
                              [editor = juce::Component::SafePointer<PlaylistComponent>(this),
                               action = inButtons.second] {
                                  if (editor != nullptr)
                                      action(*editor);
                              },
                              true),
     ...);
    mMessagePopup->SwitchToVisible("");
}

void PlaylistComponent::SetPendingDeletionNone()
{
    mPendingDeletion = {};
}

void PlaylistComponent::AskToDeletePlaylist(const PlaylistDetailComponent& inRow)
{
    const int32_t position = inRow.GetPosition();
    const std::vector<PlaylistRow> playlists = mPlaylistController->GetCachedPlaylists();
    if (static_cast<size_t>(position) >= playlists.size())
        return;
    mPendingDeletion = {position, playlists[static_cast<size_t>(position)].mIdx, {}};
    using Action = std::function<void(PlaylistComponent&)>;
    Ask("Delete Playlist",
        "Are you sure you want to delete the playlist " + playlists[static_cast<size_t>(position)].mName + " ?",
        std::pair<std::string, Action>{"Ok", [](PlaylistComponent& ioEditor) { ioEditor.OnDeletePlaylistOk(); }},
        std::pair<std::string, Action>{"Cancel",
                                       [](PlaylistComponent& ioEditor) { ioEditor.SetPendingDeletionNone(); }});
}

void PlaylistComponent::OnDeletePlaylistOk()
{
    if (mPlaylistController == nullptr || mPendingDeletion.mPosition < 0)
        return;
    const PendingDeletion deletion = mPendingDeletion;
    BREVONI_LOG("gui", CLog::kNotice, "Delete Playlist " << deletion.mIndex);
    if (static_cast<size_t>(deletion.mPosition) < mUnfolded.size())
        mUnfolded.erase(mUnfolded.begin() + deletion.mPosition);
    mPlaylistController->DeletePlaylist(deletion.mIndex, false);
    mPlaylistController->RenumberPlaylists();
    mPlaylistController->RefreshPlaylists();
}

void PlaylistComponent::RenumberPlaylists()
{
    using Action = std::function<void(PlaylistComponent&)>;
    Ask("Reset playlists indexes", kRenumberMessage,
        std::pair<std::string, Action>{"Ok", [](PlaylistComponent& ioEditor) { ioEditor.ConfirmRenumber(); }},
        std::pair<std::string, Action>{"Cancel", [](PlaylistComponent&) {}});
}

void PlaylistComponent::ConfirmRenumber()
{
    if (mPlaylistController == nullptr)
        return;
    mPlaylistController->RenumberPlaylists();
    mPlaylistController->RefreshPlaylists();
}

// ---------------------------------------------------------------- names

void PlaylistComponent::PlaylistButtonTextValidated(int32_t inPosition)
{
    if (mPlaylistController == nullptr)
        return;
    const bool newRow = inPosition == mPlaylistController->GetNbPlaylists();
    const PlaylistDetailComponent* row = GetHeaderRow(newRow ? RowCount() - 1 : HeaderRowOfPlaylist(inPosition));
    if (row == nullptr || row->IsNewRow() != newRow)
        return;
    const std::string name = row->GetText();
    if (name == (newRow ? NewRowText() : DisplayName(inPosition)))
        return;
    const int32_t index = newRow ? NewPlaylistIndex()
                                 : mPlaylistController->GetCachedPlaylists()[static_cast<size_t>(inPosition)].mIdx;
    BREVONI_LOG("gui", CLog::kNotice, "Update Playlist " << name << " in index " << index);
    mPendingRename = {inPosition, index, name};
    startTimer(kRenameTimer, kRenameDelayMs);
}

// A refused name leaves no row showing it.
void PlaylistComponent::RunPendingRename()
{
    const PendingRename rename = mPendingRename;
    mPendingRename = {};
    if (mPlaylistController == nullptr || rename.mIndex < 0)
        return;
    mPlaylistController->AddOrRenamePlaylist(rename.mName, rename.mIndex, true);
    const std::vector<PlaylistRow> playlists = mPlaylistController->GetCachedPlaylists();
    if (std::none_of(playlists.begin(), playlists.end(),
                     [&](const PlaylistRow& inPlaylist) { return inPlaylist.mName == rename.mName; }))
        ShowLiveList();
}

void PlaylistComponent::EditPlaylistName(PlaylistDetailComponent& ioRow)
{
    ioRow.SetEditable(true);
    ioRow.StartEditing();
    ioRow.GetTextBox()->SetTextBoxText(ioRow.GetPlaylist().mName);
    ioRow.GetTextBox()->GetEditor().grabKeyboardFocus();
}

void PlaylistComponent::RunPendingPresetRemoval()
{
    const PendingDeletion deletion = mPendingDeletion;
    if (mPlaylistController == nullptr || deletion.mIndex < 0 || deletion.mPath.empty())
        return;
    SetPendingDeletionNone();
    mPlaylistController->RemovePresetFromPlaylist(deletion.mPath, deletion.mIndex);
}

// ---------------------------------------------------------------- clicks

void PlaylistComponent::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent&)
{
    if (mPlaylistController == nullptr)
        return;
    if (auto* header = dynamic_cast<PlaylistDetailComponent*>(inComponent); header != nullptr && FindRow(header) >= 0)
    {
        HandleClick(header);
        return;
    }
    mClickedComponent = inComponent;
    mDoubleClick = false;
    startTimer(kClickTimer, kClickDelayMs);
}

void PlaylistComponent::OnComponentDoubleClick(SmartComponent* inComponent, const juce::MouseEvent&)
{
    mDoubleClick = true;
    stopTimer(kClickTimer);
    if (auto* preset = dynamic_cast<PresetsDetailComponent*>(inComponent); preset != nullptr && FindRow(preset) >= 0)
        preset->StartRenaming();
}

// Rows die with every rebuild: a click they recorded dies with them.
void PlaylistComponent::ForgetPendingClick()
{
    stopTimer(kClickTimer);
    mClickedComponent = nullptr;
    mDoubleClick = false;
}

void PlaylistComponent::HandleClick(SmartComponent* inComponent)
{
    mClickedComponent = nullptr;
    if (PlaylistDetailComponent* header = GetHeaderRow(FindRow(inComponent)))
    {
        if (!header->IsNewRow())
            HandleHeaderClick(*header);
        return;
    }
    if (const int32_t row = FindRow(inComponent); GetPresetRow(row) != nullptr)
    {
        mPlaylistController->SelectItem(row, false);
        return;
    }
    HandleSideButtonClick(inComponent);
}

// A header is no toggle: its click folds or unfolds its presets.
void PlaylistComponent::HandleHeaderClick(PlaylistDetailComponent& ioRow)
{
    ioRow.SetToggleState(false);
    TogglePlaylistFold(ioRow.GetPosition());
    ShowHeaderTextColours();
}

void PlaylistComponent::HandleSideButtonClick(SmartComponent* inComponent)
{
    for (int32_t row = 0; row < RowCount(); ++row)
    {
        if (PlaylistDetailComponent* header = GetHeaderRow(row); header != nullptr && !header->IsNewRow())
        {
            if (inComponent == header->GetDeleteButton())
                return AskToDeletePlaylist(*header);
            if (inComponent == header->GetEditButton())
                return EditPlaylistName(*header);
        }
        else if (PresetsDetailComponent* preset = GetPresetRow(row); preset != nullptr &&
                                                                     inComponent == preset->GetDeleteButton())
        {
            mPendingDeletion = {preset->GetPlaylistPosition(), preset->GetPlaylistIndex(),
                                preset->GetPresetInfo().mPath};
            startTimer(kRemovePresetTimer, kRemovePresetDelayMs);
            return;
        }
    }
}

void PlaylistComponent::OnComponentMouseEnter(SmartComponent* inComponent, const juce::MouseEvent&)
{
    if (const PlaylistDetailComponent* header = GetHeaderRow(FindRow(inComponent)); header != nullptr)
        FireTooltipText(kHeaderTooltip);
}

void PlaylistComponent::OnComponentMouseExit(SmartComponent* inComponent, const juce::MouseEvent&)
{
    if (const PlaylistDetailComponent* header = GetHeaderRow(FindRow(inComponent)); header != nullptr)
        FireTooltipText("");
}

void PlaylistComponent::OnComponentDeleted(SmartComponent* inComponent)
{
    if (inComponent == mClickedComponent)
        ForgetPendingClick();
    const auto button = std::find(mSideButtons.begin(), mSideButtons.end(), inComponent);
    if (button != mSideButtons.end())
    {
        mSideButtons.erase(button);
        return;
    }
    SCList::OnComponentDeleted(inComponent);
}

// ---------------------------------------------------------------- timers

void PlaylistComponent::timerCallback(int inTimerId)
{
    stopTimer(inTimerId);
    switch (inTimerId)
    {
    case kFlashTimer:
        FlashStep();
        break;
    case kRenameTimer:
        RunPendingRename();
        break;
    case kRemovePresetTimer:
        RunPendingPresetRemoval();
        break;
    case kClickTimer:
        if (!mDoubleClick && mClickedComponent != nullptr && mPlaylistController != nullptr)
            HandleClick(mClickedComponent);
        mClickedComponent = nullptr;
        break;
    default:
        break;
    }
}
} // namespace Brevoni::JuceBrevoniLib
