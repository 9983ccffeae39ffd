#include "PresetBrowser/browser/PresetBrowserController.h"

#include "Preset/IPresetManager.h"
#include "Preset/PresetData.h"
#include "PresetBrowser/schema/PresetDatabaseUpdate.h"
#include "PresetBrowser/schema/PresetRowReaders.h"
#include "basictools/CLog.h"

#include <chrono>
#include <iterator>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kChannel = "database";
constexpr const char* kPresetChannel = "preset";
constexpr int32_t kFeaturedKind = 6;
constexpr int32_t kNameKind = 1;
constexpr int kDragScrollMaxSpeed = 10000;

bool IsFirstColumnKind(int32_t inKind)
{
    return inKind == kNameKind || inKind == kFeaturedKind;
}

// The header's menu items as result column kinds.
int32_t ColumnKind(uint64_t inColumn, uint64_t inItem)
{
    static constexpr int32_t kFirst[] = {kFeaturedKind, kNameKind};
    static constexpr int32_t kSecond[] = {2, 3, 5, 4};
    if (inColumn == 0)
        return inItem < std::size(kFirst) ? kFirst[inItem] : 0;
    return inItem < std::size(kSecond) ? kSecond[inItem] : 0;
}

bool IsFirstColumnChoice(uint64_t inColumn, uint64_t inItem)
{
    return inColumn == 0 && inItem < 2;
}
} // namespace

void PresetBrowserController::timerCallback(int inTimerId)
{
    switch (inTimerId)
    {
    case kDatabaseWatchTimer:
        WatchDatabase();
        break;
    case kDelayedLoadTimer:
        LoadBrowsedRow();
        stopTimer(inTimerId);
        break;
    case kPlaylistsInitTimer:
        stopTimer(inTimerId);
        InitProjectAndPlaylists();
        break;
    default:
        break;
    }
}

// The browsed row, or the current one when nothing is browsed; a row that is gone
// loads nothing. The row becomes current only once its file is accepted.
void PresetBrowserController::LoadBrowsedRow()
{
    const int32_t count = static_cast<int32_t>(mModel.GetResultRows().size());
    const int32_t selected = mModel.GetHighlightedRow();
    int32_t row = selected == -1 ? mModel.GetCurrentRow() : selected;
    if (row < -1 || row >= count)
        row = -1;
    mModel.ClearHighlightedRow();
    if (row != -1)
        LoadPresetFromResultList(row);
}

// The only place where the message thread takes the update's end; it never blocks
// the interface for more than a millisecond.
void PresetBrowserController::WatchDatabase()
{
    if (mUpdateTask.valid() && mUpdateTask.wait_for(std::chrono::milliseconds(1)) == std::future_status::ready)
    {
        mUpdateTask.get();
        WriteRowsAwaitingTheUpdate();
        // This program's own update has ended and is shown now: the end of an
        // update elsewhere is no longer awaited, or the next tick would rebuild
        // the list again under a musician's click.
        mUpdateCheckArmed = false;
        UpdateSmartFilledControllers(false);
        filterResultList(true, true);
        mRefreshPending = false;
        startTimer(kDatabaseWatchTimer, kWatchMs);
        return;
    }
    if (mRefreshPending.exchange(false))
    {
        UpdateSmartFilledControllers(false);
        filterResultList(true, true);
        return;
    }
    if (mUpdateTask.valid() || IsStoreOpen())
        return;
    if (IsOnScratchDatabase())
    {
        TrySharedDatabaseAgain();
        return;
    }
    if (mUpdateCheckArmed && TakeOverStaleUpdate())
        return;
    bool updateFinished = false;
    std::string counter;
    if (!CheckSharedDatabase(updateFinished, counter))
        return;
    mLastUpdateCounter = counter;
    RegisterAllVariations();
    UpdateSmartFilledControllers(false);
    if (!updateFinished)
        return;
    mUpdateCheckArmed = false;
    filterResultList(true, true);
    InitProjectAndPlaylists();
}

// Another program may have changed the file or finished its update; rows it left
// with an unknown family or a placeholder variation are repaired here.
bool PresetBrowserController::CheckSharedDatabase(bool& outUpdateFinished, std::string& outCounter)
{
    uint64_t timestamp = 0;
    const bool counterRead = mModel.GetStatus(PresetBrowserModel::kUpdateCounterStatus, outCounter, timestamp) == 0;
    bool changed = counterRead && outCounter != mLastUpdateCounter;
    if (!counterRead)
        outCounter.clear();
    std::string marker;
    outUpdateFinished = mUpdateCheckArmed &&
                        mModel.GetStatus(PresetBrowserModel::kUpdateStatus, marker, timestamp) == 0 && marker == "0";
    Database& database = *mModel.GetDatabase();
    std::vector<std::string> instruments;
    database.execute("SELECT DISTINCT name FROM Instruments WHERE category_id IS NULL", {}, ReadTextList,
                     &instruments);
    if (!instruments.empty())
    {
        BREVONI_LOG(kChannel, CLog::kWarning, "Categories invalid, refresh instrument id on database.");
        mModel.AddInstruments(instruments, false);
        changed = true;
    }
    std::vector<std::string> paths;
    database.execute("SELECT DISTINCT pi.file_path FROM Preset_Id pi INNER JOIN Instruments i ON i.key_id = "
                     "pi.instrument_key INNER JOIN Variations v ON v.key_id = pi.instrument_variation_key_id WHERE "
                     "v.name IN ('Undefined', 'Dual', 'Split', 'Multi')",
                     {}, ReadTextList, &paths);
    if (paths.empty() && !changed && !outUpdateFinished)
        return false;
    for (const std::string& path : paths)
    {
        BREVONI_LOG(kChannel, CLog::kWarning, path << " with variations invalid : update on database.");
        OnMessageThreadConnection([&](PresetDatabaseUpdate& ioUpdate) { ioUpdate.UpdatePresetVariationFromFile(path); });
    }
    return true;
}

// ---------------------------------------------------------------- list and header

void PresetBrowserController::OnRowClicked(int32_t inRow, bool)
{
    LoadPresetFromResultList(inRow);
}

void PresetBrowserController::OnSelectionChanged(const std::vector<int32_t>& inSelectedRows)
{
    if (mBrowserView == nullptr)
        return;
    mBrowserView->ShowResultCounts(mModel.GetResultRows().size(), inSelectedRows.size());
    mBrowserView->EmitBrowserSignal("NewPresetToDisplay", 0);
}

// The list has already flipped the row's mark: the record carries the new flag.
void PresetBrowserController::OnFavouriteToggled(int32_t inRow, const SBrowserRow& inRowRecord)
{
    const std::vector<PresetResultRow>& rows = mModel.GetResultRows();
    if (inRow < 0 || static_cast<size_t>(inRow) >= rows.size())
        return;
    SetFavorites({rows[static_cast<size_t>(inRow)].mKey}, inRowRecord.mFavourite != 0);
    if (inRow == mModel.GetCurrentRow() && mPresetManager != nullptr)
        mPresetManager->NotifyListeners();
    // Shuffled rows keep their order unless favourites lead.
    if (!mShuffleResults || mFavoritesFirst)
        filterResultList(true, true);
}

void PresetBrowserController::OnColumnOptionChosen(uint64_t inColumn, uint64_t inOption)
{
    const int32_t kind = ColumnKind(inColumn, inOption);
    const bool firstColumn = IsFirstColumnChoice(inColumn, inOption);
    if (mPresetManager != nullptr)
        mPresetManager->SetPreferenceValue(firstColumn ? kColumn1Preference : kColumn2Preference,
                                           static_cast<float>(kind));
    SetColumnKind(firstColumn, kind);
    filterResultList(true, true);
}

// The first column's sort slot is whichever holds a name kind.
void PresetBrowserController::SetColumnKind(bool inFirstColumn, int32_t inKind)
{
    const bool firstInSlot1 = IsFirstColumnKind(mColumn1Kind);
    (inFirstColumn == firstInSlot1 ? mColumn1Kind : mColumn2Kind) = inKind;
}

// The clicked column becomes the primary sort.
void PresetBrowserController::OnSortRequested(uint64_t inColumn, uint64_t inOption, bool inAscending)
{
    const int32_t kind = ColumnKind(inColumn, inOption);
    const bool firstInSlot1 = IsFirstColumnKind(mColumn1Kind);
    if (inColumn == 0 && !firstInSlot1)
    {
        mColumn2Kind = mColumn1Kind;
        mColumn2Descending = mColumn1Descending;
        mColumn1Kind = kind;
    }
    else if (inColumn != 0 && firstInSlot1)
    {
        mColumn2Kind = mColumn1Kind;
        mColumn1Kind = kind;
    }
    mColumn1Descending = !inAscending;
    filterResultList(true, true);
}

void PresetBrowserController::OnFavouritesFilterToggled(bool inOn)
{
    mFavoritesFirst = inOn;
    filterResultList(true, true);
    if (mBrowserView != nullptr)
        mBrowserView->ScrollResultsToRow(inOn ? 0 : CurrentResultRow());
}

int32_t PresetBrowserController::CurrentResultRow() const
{
    return FindResultRow(mModel.GetCurrentPreset(), mModel.GetCurrentRow());
}

// ---------------------------------------------------------------- rows and favourites

int32_t PresetBrowserController::FindResultRow(const PresetDataId& inId, int32_t inHint) const
{
    const std::vector<PresetResultRow>& rows = mModel.GetResultRows();
    const auto matches = [&](size_t inRow)
    { return rows[inRow].mId.mPack == inId.mPack && rows[inRow].mId.mName == inId.mName; };
    if (inHint >= 0 && static_cast<size_t>(inHint) < rows.size() && matches(static_cast<size_t>(inHint)))
        return inHint;
    for (size_t row = 0; row < rows.size(); ++row)
        if (matches(row))
            return static_cast<int32_t>(row);
    return -1;
}

void PresetBrowserController::SelectRowAtOrAfter(int32_t inRow)
{
    const std::vector<PresetResultRow>& rows = mModel.GetResultRows();
    for (int32_t row = std::max(inRow, 0); inRow >= 0 && static_cast<size_t>(row) < rows.size(); ++row)
    {
        const PresetResultRow& candidate = rows[static_cast<size_t>(row)];
        if (!candidate.mFilePath.empty())
            return mModel.SetCurrentPreset(candidate.mId, candidate.mFilePath, row);
    }
}

void PresetBrowserController::SelectRowAtOrBefore(int32_t inRow)
{
    const std::vector<PresetResultRow>& rows = mModel.GetResultRows();
    if (inRow < 0 || static_cast<size_t>(inRow) >= rows.size())
        return;
    for (int32_t row = inRow; row >= 0; --row)
    {
        const PresetResultRow& candidate = rows[static_cast<size_t>(row)];
        if (!candidate.mFilePath.empty())
            return mModel.SetCurrentPreset(candidate.mId, candidate.mFilePath, row);
    }
}

void PresetBrowserController::SetFavorites(const std::vector<int64_t>& inKeys, bool inFavorite)
{
    if (inKeys.empty())
        return;
    std::string sql = "UPDATE Preset_Id SET favorite = ? WHERE key_id IN (";
    SqlValues values{int64_t{inFavorite ? 1 : 0}};
    for (const int64_t key : inKeys)
    {
        sql += values.size() == 1 ? "?" : ", ?";
        values.emplace_back(key);
    }
    mModel.GetDatabase()->execute(sql + ")", values, nullptr, nullptr);
    for (const int64_t key : inKeys)
        SetFavorite(std::to_string(key), inFavorite);
}

// A factory file is never rewritten: its favourite mark goes to its side file.
void PresetBrowserController::SetFavorite(const std::string& inKey, bool inFavorite)
{
    const std::string path = GetPresetFilePathByKey(inKey);
    PresetData preset;
    if (path.empty() || !PresetData::ReadPresetFile(path, preset, false, false))
    {
        BREVONI_LOG(kPresetChannel, CLog::kError, "[PresetBrowserController::SetFavorite] Cannot read preset " << path);
        return;
    }
    preset.mId.mIsFavorite = inFavorite;
    if (mBrowserView != nullptr)
        mBrowserView->SetDisplayedFavourite(preset.mId.mName, inFavorite);
    const bool written = preset.mId.mIsFactory ? PresetData::WriteFactoryEditInfo(path, preset.mId)
                                               : PresetData::WritePresetFile(path, preset);
    if (!written)
        BREVONI_LOG(kPresetChannel, CLog::kError, "[PresetBrowserController::SetFavorite] Cannot write preset " << path);
}

// ---------------------------------------------------------------- drags

void PresetBrowserController::AutoScrollDuringDrag(const juce::DragAndDropTarget::SourceDetails& inDetails)
{
    if (mBrowserView != nullptr)
        AutoScrollAreaDuringDrag(mBrowserView->GetResultViewport(), inDetails);
}

void PresetBrowserController::AutoScrollAreaDuringDrag(juce::Viewport* ioArea,
                                                       const juce::DragAndDropTarget::SourceDetails& inDetails)
{
    if (ioArea == nullptr)
        return;
    const juce::Component* item = inDetails.sourceComponent.get();
    const juce::Component* content = ioArea->getViewedComponent();
    juce::Point<int> point = inDetails.localPosition;
    if (item != nullptr && content != nullptr)
        point.y += content->getLocalPoint(item, juce::Point<int>()).y;
    const int border = item != nullptr ? 2 * item->getHeight() : 0;
    ioArea->autoScroll(point.x - ioArea->getViewPositionX(), point.y - ioArea->getViewPositionY(), border,
                       kDragScrollMaxSpeed);
}
} // namespace Brevoni::JuceBrevoniLib
