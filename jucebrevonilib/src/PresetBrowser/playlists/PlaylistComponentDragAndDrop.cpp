// The playlist editor as a drop target: rows of the result list copied into a
// playlist, a playlist's preset moved, a playlist moved to another index; the line
// that shows where a drop goes, the playlists that can take the dragged presets, and
// the warning that a playlist holds copies.
#include "PresetBrowser/playlists/PlaylistComponent.h"

#include "Preset/IPresetManager.h"
#include "Preset/ProductIdentity.h"
#include "PresetBrowser/playlists/PlaylistController.h"
#include "PresetBrowser/playlists/PlaylistDetailComponent.h"
#include "PresetBrowser/browser/PresetBrowserController.h"
#include "PresetBrowser/views/PresetBrowserResultList.h"
#include "PresetBrowser/views/PresetsDetailComponent.h"
#include "dialogs/MessagePopup.h"
#include "widgets/windows/ZoomableComponent.h"

#include "basictools/CLog.h"

#include <algorithm>
#include <cstdlib>

namespace Brevoni::JuceBrevoniLib
{
using DeclarativeUI::SmartComponent;

namespace
{
constexpr int32_t kSlots = 128;

std::string PlaylistWord()
{
    return GetCurrentInstrumentIndex() == kPresetPlayerIndex ? "concert" : "playlist";
}

// The byte a step of the flash truncates the active colour's alpha to.
juce::uint8 FlashAlpha(juce::Colour inColour, int32_t inStep)
{
    const float share = std::clamp(inColour.getFloatAlpha() * static_cast<float>(inStep)
                                       / static_cast<float>(PlaylistComponent::kFlashSteps),
                                   0.0f, 1.0f);
    return static_cast<juce::uint8>(share * 255.996f);
}
} // namespace

// ---------------------------------------------------------------- the flash

void PlaylistComponent::StartDraggingPresetList(int inCount)
{
    if (mPlaylistController == nullptr)
        return;
    const int32_t playlists = mPlaylistController->GetNbPlaylists();
    mFlashFlags.assign(static_cast<size_t>(std::max(0, playlists)), false);
    for (int32_t position = 0; position < playlists; ++position)
    {
        const int32_t used = mPlaylistController->GetUsedSlotCount(position);
        mFlashFlags[static_cast<size_t>(position)] = used >= 0 && inCount + used < kSlots;
    }
    mFlashCounter = kFlashSteps;
    startTimer(kFlashTimer, kFlashFirstMs);
}

void PlaylistComponent::FlashStep()
{
    if (mFlashCounter <= 0)
    {
        RestoreHeaderBackgrounds();
        return;
    }
    const juce::Colour colour = mBgColour.withAlpha(FlashAlpha(mAttributes.mHoverColour, mFlashCounter));
    for (int32_t row = 0; row < RowCount(); ++row)
    {
        const PlaylistDetailComponent* header = GetHeaderRow(row);
        if (header == nullptr || header->IsNewRow())
            continue;
        const auto position = static_cast<size_t>(header->GetPosition());
        if (position < mFlashFlags.size() && mFlashFlags[position])
            GetHeaderRow(row)->SetBackgroundColour(colour);
    }
    repaint();
    --mFlashCounter;
    startTimer(kFlashTimer, kFlashStepMs);
}

// The flash belongs to the drag: once it has left or ended on the editor, a later
// step would paint over the backgrounds just restored.
void PlaylistComponent::EndFlash()
{
    stopTimer(kFlashTimer);
    mFlashCounter = 0;
}

void PlaylistComponent::RestoreHeaderBackgrounds()
{
    for (int32_t row = 0; row < RowCount(); ++row)
        if (PlaylistDetailComponent* header = GetHeaderRow(row))
            header->SetBackgroundColours(mBgColour, mBgColour);
    repaint();
}

// ---------------------------------------------------------------- where a drop goes

int32_t PlaylistComponent::RowAt(int inY) const
{
    for (int32_t row = 0; row < RowCount(); ++row)
    {
        const SmartComponent* item = Row(row);
        if (item->isVisible() && inY >= item->getY() && inY < item->getBottom())
            return row;
    }
    return -1;
}

std::optional<PlaylistComponent::DropPlace> PlaylistComponent::DropPlaceAt(int inY) const
{
    const int32_t row = RowAt(inY);
    if (row < 0)
        return std::nullopt;
    return DropPlace{row, inY - Row(row)->getY() > Row(row)->getHeight() / 2};
}

// Where the preset of row inSource would land: none when it would stay where it is.
std::optional<PlaylistComponent::DropPlace> PlaylistComponent::PresetMovePlace(int32_t inSource, int inY) const
{
    const int32_t target = RowAt(inY);
    if (target < 0 || Row(inSource) == nullptr)
        return std::nullopt;
    const int32_t header = HeaderRowOfPlaylist(mPlaylistController->GetPlaylistIdxOfItem(inSource));
    int32_t last = header;
    while (GetPresetRow(last + 1) != nullptr)
        ++last;
    const bool after = target == last && inY - Row(target)->getY() > Row(inSource)->getHeight() / 2;
    const int32_t landing = after ? target : target - 1;
    const int32_t distance = std::abs(inSource - landing);
    const bool moves = inSource < target || after ? distance > 0 : distance > 1;
    if (!moves)
        return std::nullopt;
    return DropPlace{target, after};
}

// The index a dragged playlist would take over the header under the pointer.
std::optional<int32_t> PlaylistComponent::PlaylistTarget(int32_t inSource, int inY) const
{
    const int32_t row = RowAt(inY);
    const PlaylistDetailComponent* header = GetHeaderRow(row);
    const PlaylistDetailComponent* source = GetHeaderRow(inSource);
    if (header == nullptr || header->IsNewRow() || source == nullptr || source->IsNewRow())
        return std::nullopt;
    const std::vector<PlaylistRow> playlists = mPlaylistController->GetCachedPlaylists();
    const auto count = static_cast<int32_t>(playlists.size());
    if (header->GetPosition() >= count || source->GetPosition() >= count)
        return std::nullopt;
    const int32_t target = playlists[static_cast<size_t>(header->GetPosition())].mIdx;
    const int32_t dragged = playlists[static_cast<size_t>(source->GetPosition())].mIdx;
    const int height = header->getHeight();
    const int y = inY - header->getY();
    if (y < height / 3)
    {
        if (dragged < target - 1)
            return target - 1;
        if (dragged > target)
            return target;
        return std::nullopt;
    }
    if (dragged != target && header->GetPosition() == count - 1 && y > 2 * height / 3)
        return target + 1;
    return std::nullopt;
}

// ---------------------------------------------------------------- feedback

bool PlaylistComponent::isInterestedInDragSource(const SourceDetails& inDetails)
{
    const juce::String description = inDetails.description.toString();
    return description == kResultRowDrag || description == PresetsDetailComponent::kDragDescription
           || description == PlaylistDetailComponent::kDragDescription;
}

void PlaylistComponent::itemDragMove(const SourceDetails& inDetails)
{
    if (mPlaylistController == nullptr)
        return;
    if (inDetails.description.toString() == PlaylistDetailComponent::kDragDescription)
        PlaylistFeedback(inDetails);
    else
        PresetFeedback(inDetails);
    AutoScrollTo(inDetails);
}

void PlaylistComponent::AutoScrollTo(const SourceDetails& inDetails)
{
    if (mZoomable != nullptr)
        mZoomable->ChildDraggedY(mZoomable->getLocalPoint(this, inDetails.localPosition).y);
}

void PlaylistComponent::PresetFeedback(const SourceDetails& inDetails)
{
    mFlashFlags.assign(static_cast<size_t>(RowCount()), false);
    if (RowCount() > 0)
        mFlashFlags.back() = true;
    const int y = inDetails.localPosition.y;
    if (const auto* list = dynamic_cast<PresetBrowserResultList*>(inDetails.sourceComponent.get()))
    {
        HideDraggingLine();
        const auto dragged = static_cast<int32_t>(list->GetDraggedRows().size());
        const int32_t pointed = RowAt(y);
        for (int32_t row = 0; row < RowCount(); ++row)
        {
            PlaylistDetailComponent* header = GetHeaderRow(row);
            if (header == nullptr)
                continue;
            if (!header->IsNewRow())
            {
                const int32_t used = mPlaylistController->GetUsedSlotCount(header->GetPosition());
                mFlashFlags[static_cast<size_t>(row)] = used >= 0 && dragged + used <= kSlots;
            }
            const bool takes = row == pointed && mFlashFlags[static_cast<size_t>(row)];
            header->SetBackgroundColour(takes || !header->isEnabled() ? mAttributes.mHoverColour : mBgColour);
        }
        if (const auto place = DropPlaceAt(y); place.has_value() && GetPresetRow(place->mRow) != nullptr)
            ShowDraggingLine(place->mAfter ? place->mRow + 1 : place->mRow);
    }
    else if (const int32_t source = FindRow(inDetails.sourceComponent.get()); GetPresetRow(source) != nullptr)
    {
        const auto place = PresetMovePlace(source, y);
        if (place.has_value() && place->mRow > 0)
            ShowDraggingLine(place->mAfter ? place->mRow + 1 : place->mRow);
        else
            HideDraggingLine();
    }
    repaint();
}

void PlaylistComponent::PlaylistFeedback(const SourceDetails& inDetails)
{
    const int y = inDetails.localPosition.y;
    const auto target = PlaylistTarget(FindRow(inDetails.sourceComponent.get()), y);
    if (!target.has_value())
    {
        HideDraggingLine();
        return;
    }
    const int32_t row = RowAt(y);
    const int32_t pointed = mPlaylistController->GetCachedPlaylists()[static_cast<size_t>(
        GetHeaderRow(row)->GetPosition())].mIdx;
    ShowDraggingLine(*target > pointed ? row + 1 : row);
}

void PlaylistComponent::ShowDraggingLine(int32_t inRow)
{
    const SmartComponent* row = Row(inRow);
    int top = 0;
    if (row != nullptr && row->isVisible())
        top = row->getY();
    else if (Row(inRow - 1) != nullptr)
        top = Row(inRow - 1)->getBottom();
    mDraggingLine->setBounds(0, top - 2, getWidth(), kDraggingLineHeight);
    mDraggingLine->setVisible(true);
    mDraggingLine->toFront(false);
}

void PlaylistComponent::HideDraggingLine()
{
    mDraggingLine->setVisible(false);
}

void PlaylistComponent::itemDragExit(const SourceDetails&)
{
    EndFlash();
    RestoreHeaderBackgrounds();
    HideDraggingLine();
    repaint();
}

// ---------------------------------------------------------------- drops

// The handlers call the controller, which rebuilds the rows: no row is kept across.
void PlaylistComponent::itemDropped(const SourceDetails& inDetails)
{
    if (mPlaylistController == nullptr)
        return;
    const juce::String description = inDetails.description.toString();
    if (description == kResultRowDrag)
        DropResultRows(inDetails);
    else if (description == PresetsDetailComponent::kDragDescription)
        DropPreset(inDetails);
    else if (description == PlaylistDetailComponent::kDragDescription)
        DropPlaylist(inDetails);
    HideDraggingLine();
    EndFlash();
    RestoreHeaderBackgrounds();
}

void PlaylistComponent::DropResultRows(const SourceDetails& inDetails)
{
    const auto* list = dynamic_cast<PresetBrowserResultList*>(inDetails.sourceComponent.get());
    const auto place = DropPlaceAt(inDetails.localPosition.y);
    if (list == nullptr || !place.has_value())
        return;
    const std::vector<int32_t> rows = list->GetDraggedRows();
    const PlaylistDetailComponent* header = GetHeaderRow(place->mRow);
    if (header != nullptr && header->IsNewRow())
    {
        const int32_t before = mPlaylistController->GetNbPlaylists();
        mPlaylistController->AddOrRenamePlaylist(NewRowText(), NewPlaylistIndex(), true);
        if (mPlaylistController->GetNbPlaylists() != before + 1)
            return;
        const std::vector<std::string> paths = DraggedPresetPaths(rows);
        ShowDuplicationWarning();
        mPlaylistController->AppendPresetToPlaylist(paths, before, true);
        return;
    }
    const int32_t playlist = mPlaylistController->GetPlaylistIdxOfItem(place->mRow);
    if (playlist < 0)
        return;
    int32_t target = place->mRow;
    bool append = header != nullptr;
    if (!append && place->mAfter)
    {
        ++target;
        append = mPlaylistController->GetPlaylistIdxOfItem(target) != playlist;
    }
    const int32_t used = mPlaylistController->GetUsedSlotCount(playlist);
    if (used < 0 || static_cast<int32_t>(rows.size()) + used > kSlots)
        return;
    const std::vector<std::string> paths = DraggedPresetPaths(rows);
    ShowDuplicationWarning();
    if (!IsPlaylistUnfolded(playlist))
        TogglePlaylistFold(playlist);
    if (append)
        mPlaylistController->AppendPresetToPlaylist(paths, playlist, true);
    else
        mPlaylistController->InsertPresetInPlaylist(paths, target, true);
    repaint();
}

void PlaylistComponent::DropPreset(const SourceDetails& inDetails)
{
    const int32_t source = FindRow(inDetails.sourceComponent.get());
    if (GetPresetRow(source) == nullptr)
        return;
    const auto place = PresetMovePlace(source, inDetails.localPosition.y);
    if (!place.has_value() || place->mRow >= RowCount())
        return;
    const int32_t target = place->mAfter ? place->mRow + 1 : place->mRow;
    const auto items = static_cast<int32_t>(mPlaylistController->GetItems().size());
    const bool onPreset = target < items && !mPlaylistController->GetItems()[static_cast<size_t>(target)].mIsHeader;
    if (mPlaylistController->GetPlaylistIdxOfItem(onPreset ? target - 1 : target) < 0)
        return;
    mPlaylistController->MovePresetItem(source, target);
}

void PlaylistComponent::DropPlaylist(const SourceDetails& inDetails)
{
    const int32_t source = FindRow(inDetails.sourceComponent.get());
    const auto target = PlaylistTarget(source, inDetails.localPosition.y);
    if (!target.has_value())
        return;
    const std::vector<PlaylistRow> playlists = mPlaylistController->GetCachedPlaylists();
    const auto count = static_cast<int32_t>(playlists.size());
    const int32_t position = GetHeaderRow(source)->GetPosition();
    const int32_t index = std::min(*target, count - 1);
    if (index >= 0 && static_cast<size_t>(index) < mUnfolded.size() && static_cast<size_t>(position) < mUnfolded.size())
    {
        const bool unfolded = mUnfolded[static_cast<size_t>(position)];
        mUnfolded.erase(mUnfolded.begin() + position);
        mUnfolded.insert(mUnfolded.begin() + index, unfolded);
    }
    const PlaylistRow& dragged = playlists[static_cast<size_t>(position)];
    mPlaylistController->MovePlaylist(dragged.mName, dragged.mIdx, index);
}

// Rows gone from the results since the drag started, or without name or bank, are skipped.
std::vector<std::string> PlaylistComponent::DraggedPresetPaths(const std::vector<int32_t>& inRows) const
{
    std::vector<std::string> paths;
    if (mBrowser == nullptr)
        return paths;
    const std::vector<PresetResultRow>& results = mBrowser->GetModel().GetResultRows();
    for (const int32_t row : inRows)
    {
        if (row < 0 || static_cast<size_t>(row) >= results.size())
            continue;
        const PresetDataId& id = results[static_cast<size_t>(row)].mId;
        if (id.mName.empty() || id.mPack.empty())
            continue;
        try
        {
            std::string path = mBrowser->GetPresetFilePath(id);
            if (!path.empty())
                paths.push_back(std::move(path));
        }
        catch (const std::exception& inError)
        {
            BREVONI_LOG("gui", CLog::kError, "No file for the dropped preset " << id.mName << ": " << inError.what());
        }
    }
    return paths;
}

// It does not wait for an answer: the presets are added right after it shows.
void PlaylistComponent::ShowDuplicationWarning()
{
    IPresetManager* manager = mBrowser != nullptr ? mBrowser->GetPresetManager() : nullptr;
    float warn = 1.0f;
    if (manager != nullptr && manager->GetPreferenceValue(kDuplicationPreference, warn) && warn == 0.0f)
        return;
    if (mMessagePopup == nullptr)
        return;
    const std::string word = PlaylistWord();
    mMessagePopup->Reset();
    mMessagePopup->SetTitle("Add to " + word);
    mMessagePopup->SetMessage("Adding a preset to a " + word + " will make a copy.\nAny change you make in the " + word
                              + " won't affect the original preset.");
    mMessagePopup->SetButton(0, "Ok", {}, true);
    mMessagePopup->SetCheckbox(
        "Do not warn me again",
        [manager] {
            if (manager != nullptr)
                manager->SetPreferenceValue(kDuplicationPreference, 0.0f);
        },
        {0});
    mMessagePopup->SwitchToVisible("");
}
} // namespace Brevoni::JuceBrevoniLib
