// Stage use of the live list: the current (loaded) item, the keyboard highlight,
// stepping by preset and by playlist, and the names the displays show.
#include "PresetBrowser/playlists/PlaylistController.h"

#include "Preset/IPresetManager.h"
#include "PresetBrowser/playlists/PlaylistText.h"
#include "PresetBrowser/browser/PresetBrowserController.h"
#include "DeclarativeUI/signals/ScopedFlag.h"
#include "basictools/CLog.h"

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kChannel = "playlist";
} // namespace

bool PlaylistController::IsPresetItem(int32_t inPosition) const
{
    return inPosition >= 0 && static_cast<size_t>(inPosition) < mItems.size() &&
           !mItems[static_cast<size_t>(inPosition)].mIsHeader;
}

bool PlaylistController::IsHeaderItem(int32_t inPosition) const
{
    return inPosition >= 0 && static_cast<size_t>(inPosition) < mItems.size() &&
           mItems[static_cast<size_t>(inPosition)].mIsHeader;
}

// Loading the preset makes the owner clear the playlist selection, which would call
// back in here: the flag refuses that nested call and any refresh it causes.
bool PlaylistController::SelectItem(int32_t inPosition, bool)
{
    const int32_t count = static_cast<int32_t>(mItems.size());
    if (inPosition < -1 || inPosition >= count || mBusy)
        return false;
    ScopedFlag busy(mBusy);
    if (inPosition == -1)
        mCurrentItem = -1;
    else if (IsPresetItem(inPosition) && mOwner != nullptr)
    {
        mCurrentItem = inPosition;
        mOwner->LoadPresetFromFile(0, mItems[static_cast<size_t>(inPosition)].mPreset.mPath, false);
    }
    NotifyItemSelected(inPosition);
    if (mLivePanel != nullptr)
        mLivePanel->ShowSelectedItem(inPosition);
    IPresetManager* manager = mOwner != nullptr ? mOwner->GetPresetManager() : nullptr;
    if (inPosition != -1 && manager != nullptr)
        manager->SetIndexParamFromPosition(static_cast<float>(inPosition));
    if (mEditor != nullptr)
        mEditor->ShowSelectedItem(inPosition);
    return true;
}

void PlaylistController::NotifyItemSelected(int32_t inPosition)
{
    const int32_t target = inPosition == -1 ? mCurrentItem : inPosition;
    if (target < 0 || static_cast<size_t>(target) >= mItems.size())
        return;
    if (mEditor != nullptr)
        mEditor->ScrollToItem(target);
    if (mLivePanel != nullptr)
        mLivePanel->ScrollToItem(target);
}

// A program names a slot number, as the rows show it (slot + 1): after an import a
// playlist can hold gaps, and counting presets would name another one. A program past
// the playlist's last slot selects nothing rather than a preset of the next playlist.
bool PlaylistController::SelectProgramOfPlaylist(int32_t inPlaylist, int32_t inProgram)
{
    const int32_t header = GetHeaderItemOfPlaylist(inPlaylist);
    if (header < 0 || inProgram < 0)
        return false;
    int32_t target = -1;
    for (int32_t position = header + 1; target < 0 && IsPresetItem(position); ++position)
        if (mItems[static_cast<size_t>(position)].mPreset.mIndex == inProgram)
            target = position;
    if (target < 0)
    {
        BREVONI_LOG(kChannel, CLog::kNotice,
                    "Program " << inProgram << ": no preset in that slot of playlist " << GetPlaylistName(inPlaylist));
        return false;
    }
    if (!SelectItem(target, false))
        return false;
    if (mEditor != nullptr)
    {
        mEditor->UnfoldPlaylist(inPlaylist);
        mEditor->ScrollToItem(header);
    }
    if (mLivePanel != nullptr)
        mLivePanel->ScrollToItem(header);
    return true;
}

bool PlaylistController::SelectPresetOfCurrentPlaylist(int32_t inNumber)
{
    const int32_t header = GetHeaderItemOfPlaylist(GetPlaylistIdxOfItem(mCurrentItem));
    if (mCurrentItem < 0 || header < 0 || inNumber < 1 || !IsPresetItem(header + inNumber))
        return false;
    return SelectItem(header + inNumber, false);
}

// Headers passed on the way become current without loading anything; nothing wraps.
bool PlaylistController::SelectNextPreset()
{
    for (int32_t position = mCurrentItem + 1; static_cast<size_t>(position) < mItems.size(); ++position)
    {
        if (IsPresetItem(position))
            return SelectItem(position, false);
        mCurrentItem = position;
    }
    return false;
}

void PlaylistController::SelectPreviousPreset()
{
    for (int32_t position = mCurrentItem - 1; position >= 0 && static_cast<size_t>(position) < mItems.size();
         --position)
    {
        if (IsPresetItem(position))
        {
            SelectItem(position, false);
            return;
        }
        mCurrentItem = position;
    }
}

// From the last playlist (or from nothing) it wraps to the first preset.
void PlaylistController::SelectNextPlaylist()
{
    const int32_t count = static_cast<int32_t>(mItems.size());
    if (count == 0 || mPlaylistHeaders.empty())
        return;
    const int32_t lastHeader = static_cast<int32_t>(mPlaylistHeaders.back());
    if (count >= 2 && (mCurrentItem < 0 || mCurrentItem >= lastHeader))
    {
        SelectItem(1, false);
        return;
    }
    const int32_t playlist = GetPlaylistIdxOfItem(mCurrentItem);
    if (playlist >= GetNbPlaylists())
        return;
    const int32_t target = GetHeaderItemOfPlaylist(playlist + 1) + 1;
    if (target >= 0 && target < count)
        SelectItem(target, false);
}

// Back from the first playlist only the views move to the last header: the loaded
// preset stays.
void PlaylistController::SelectPreviousPlaylist()
{
    const int32_t playlist = GetPlaylistIdxOfItem(mCurrentItem);
    if (playlist == 0 && !mPlaylistHeaders.empty())
    {
        SelectItem(static_cast<int32_t>(mPlaylistHeaders.back()), false);
        return;
    }
    const int32_t target = GetHeaderItemOfPlaylist(playlist - 1) + 1;
    if (target >= 0 && static_cast<size_t>(target) < mItems.size())
        SelectItem(target, false);
}

void PlaylistController::ScrollToCurrentItem()
{
    NotifyItemSelected(-1);
}

void PlaylistController::SelectHighlightedItem()
{
    if (IsPresetItem(mHighlightedItem))
        SelectItem(mHighlightedItem, false);
}

// ---------------------------------------------------------------- highlight

void PlaylistController::SetHighlightedItem(int32_t inPosition, bool inSkipHeader)
{
    const int32_t count = static_cast<int32_t>(mItems.size());
    if (inPosition >= count)
        return;
    mHighlightedItem = inPosition;
    if (inSkipHeader && inPosition >= 0 && inPosition < count - 1 && IsHeaderItem(inPosition))
        mHighlightedItem = inPosition + 1;
    ShowHighlight();
}

void PlaylistController::StepHighlight(int32_t inStep)
{
    if (inStep > 0)
    {
        SetHighlightedItem(mHighlightedItem + 1, true);
        return;
    }
    if (inStep == 0 || mHighlightedItem <= 0)
        return;
    int32_t target = mHighlightedItem - 1;
    if (target > 0 && IsHeaderItem(target))
        --target;
    SetHighlightedItem(target, false);
}

std::string PlaylistController::GetHighlightedRowText() const
{
    return mEditor != nullptr && mHighlightedItem >= 0 ? mEditor->GetRowText(mHighlightedItem) : std::string();
}

void PlaylistController::ShowEditorFoldState()
{
    if (mEditor != nullptr)
        mEditor->ShowFoldState();
}

void PlaylistController::ShowHighlight()
{
    if (mEditor != nullptr)
        mEditor->ShowHighlightedItem(mHighlightedItem);
    if (mLivePanel != nullptr)
        mLivePanel->SetHighlightedItem(mHighlightedItem);
}

int32_t PlaylistController::HighlightTargetFromHeader(int32_t inHeader) const
{
    return IsPresetItem(inHeader + 1) ? inHeader + 1 : inHeader;
}

void PlaylistController::HighlightNextPlaylist()
{
    if (mItems.empty() || mPlaylistHeaders.empty() || mHighlightedItem >= mPlaylistHeaders.back())
        return;
    const std::string name = GetHighlightedPlaylistName();
    int32_t target = -1;
    for (int32_t position = mHighlightedItem + 1; target < 0 && static_cast<size_t>(position) < mItems.size();
         ++position)
        if (IsHeaderItem(position) && mItems[static_cast<size_t>(position)].mPlaylist.mName != name)
            target = HighlightTargetFromHeader(position);
    mHighlightedItem = target;
    ShowHighlight();
}

void PlaylistController::HighlightPreviousPlaylist()
{
    if (mHighlightedItem <= 0)
        return;
    const std::string name = GetHighlightedPlaylistName();
    int32_t target = -1;
    for (int32_t position = mHighlightedItem - 1; target < 0 && position >= 0; --position)
        if (IsHeaderItem(position) && mItems[static_cast<size_t>(position)].mPlaylist.mName != name)
            target = HighlightTargetFromHeader(position);
    mHighlightedItem = target;
    ShowHighlight();
}

// ---------------------------------------------------------------- lookups

int32_t PlaylistController::GetPlaylistIdxOfItem(int32_t inPosition) const
{
    if (inPosition < 0)
        return -1;
    if (static_cast<size_t>(inPosition) >= mItems.size())
        return GetNbPlaylists();
    for (int32_t position = inPosition; position >= 0; --position)
        if (IsHeaderItem(position))
            return mItems[static_cast<size_t>(position)].mPlaylist.mIndex;
    return -1;
}

int32_t PlaylistController::GetHeaderItemOfPlaylist(int32_t inPlaylist) const
{
    if (inPlaylist < 0 || static_cast<size_t>(inPlaylist) >= mPlaylistHeaders.size())
        return -1;
    return static_cast<int32_t>(mPlaylistHeaders[static_cast<size_t>(inPlaylist)]);
}

int32_t PlaylistController::GetPlaylistOfHeaderItem(int32_t inPosition) const
{
    return IsHeaderItem(inPosition) ? mItems[static_cast<size_t>(inPosition)].mPlaylist.mIndex : -1;
}

int32_t PlaylistController::GetCurrentPresetIdxInPlaylist() const
{
    return IsPresetItem(mCurrentItem) ? mItems[static_cast<size_t>(mCurrentItem)].mPreset.mIndex : -1;
}

SPresetInfo PlaylistController::GetCurrentPresetInfo() const
{
    return IsPresetItem(mCurrentItem) ? mItems[static_cast<size_t>(mCurrentItem)].mPreset : SPresetInfo{};
}

// The preset named is the current item itself: counting slots from the header would
// name another preset as soon as a slot before it is empty.
std::pair<std::string, std::string> PlaylistController::GetCurrentPlaylistAndPresetNames() const
{
    if (mCurrentItem < 0)
        return {};
    const int32_t header = GetHeaderItemOfPlaylist(GetPlaylistIdxOfItem(mCurrentItem));
    std::string playlist = header >= 0 ? mItems[static_cast<size_t>(header)].mPlaylist.mName : std::string();
    if (!IsPresetItem(mCurrentItem))
        return {std::move(playlist), kNoPreset};
    return {std::move(playlist), LastPathPart(mItems[static_cast<size_t>(mCurrentItem)].mPreset.mPath)};
}

std::pair<std::string, std::string> PlaylistController::GetPlaylistDisplayInfo() const
{
    const int32_t header = mCurrentItem < 0 ? -1 : GetHeaderItemOfPlaylist(GetPlaylistIdxOfItem(mCurrentItem));
    return {"Playlist", header >= 0 ? mItems[static_cast<size_t>(header)].mPlaylist.mName : kNoPlaylist};
}

std::string PlaylistController::GetHighlightedPlaylistName() const
{
    return mHighlightedItem < 0 ? std::string() : GetPlaylistName(GetPlaylistIdxOfItem(mHighlightedItem));
}

std::string PlaylistController::GetPlaylistName(int32_t inPlaylist) const
{
    if (inPlaylist < 0 || inPlaylist >= GetNbPlaylists())
        return {};
    return mPlaylists[static_cast<size_t>(inPlaylist)].mName;
}
} // namespace Brevoni::JuceBrevoniLib
