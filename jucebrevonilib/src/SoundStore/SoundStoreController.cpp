#include "SoundStore/SoundStoreController.h"

#include "Preset/IPresetManager.h"
#include "Preset/ProductIdentity.h"
#include "PresetBrowser/database/DatabaseRows.h"
#include "PresetBrowser/schema/PresetRows.h"
#include "SoundStore/IPackGridView.h"
#include "SoundStore/IStoreView.h"
#include "SoundStore/StoreFolders.h"
#include "SoundStore/StoreStatements.h"
#include "basictools/CLog.h"
#include "basictools/CTiming.h"

#include <array>
#include <cstdlib>

namespace Brevoni::JuceBrevoniLib
{
namespace fs = std::filesystem;

namespace
{
constexpr const char* kPackTable = "Purchasable_Packs";
constexpr const char* kPackAlias = "pp";
constexpr const char* kSearchOrder = " search_found ASC";
constexpr std::array<const char*, 4> kSortColumns{"pi.name", "sd.name", "i.name", "t.name"};
constexpr int kFirstStoreRowColumns = 17;
constexpr int kLastStoreRowColumns = 19;

std::string InstrumentDisplayName(int64_t inKey)
{
    if (inKey <= 0 || inKey >= static_cast<int64_t>(kNbInstruments))
        return {};
    return std::string(GetInstrumentTableEntry(static_cast<unsigned>(inKey)).mBaseName);
}

int ReadStoreRow(void* ioRows, int inColumns, char** inTexts, char**)
{
    if (inColumns < kFirstStoreRowColumns || inColumns > kLastStoreRowColumns)
        return 0;
    const auto text = [&](int inColumn) { return std::string(inTexts[inColumn] != nullptr ? inTexts[inColumn] : ""); };
    StoreResultListRow row;
    row.mName = text(1);
    row.mType = text(2);
    row.mPack = text(3);
    row.mKey = static_cast<int32_t>(std::strtol(text(4).c_str(), nullptr, 10));
    row.mFilePath = text(5);
    row.mDesigner = text(6);
    row.mInstrument = InstrumentDisplayName(std::strtoll(text(11).c_str(), nullptr, 10));
    row.mAllowed = inTexts[16] == nullptr || text(16) == "1";
    static_cast<std::vector<StoreResultListRow>*>(ioRows)->push_back(std::move(row));
    return 0;
}

int ReadCount(void* ioCount, int inColumns, char** inTexts, char**)
{
    if (inColumns >= 1 && inTexts[0] != nullptr)
        *static_cast<unsigned long*>(ioCount) = std::strtoul(inTexts[0], nullptr, 10);
    return 0;
}
} // namespace

SoundStoreController::SoundStoreController(const std::string& inDatabasePath, IPresetManager* inOwner,
                                           const std::vector<std::string>& inInstrumentNames,
                                           bool inCheckDatabaseUpdate, bool inUpdateInBackground,
                                           std::unique_ptr<IPlaylistController> inPlaylists)
    : PresetBrowserController(inDatabasePath, inOwner, inInstrumentNames, inCheckDatabaseUpdate,
                              inUpdateInBackground, std::move(inPlaylists))
{
    InitPackLists();
    mStagingFolder = CreateStagingFolder();
}

// The browser's update and timers too: this class's members go before the
// browser's destructor stops them.
SoundStoreController::~SoundStoreController()
{
    StopBackgroundWork({kStoreClosedTimer, kPreviewTimer});
    if (mStoreWasOpened)
    {
        try
        {
            RunStoreStatement(*GetDatabase(), "UPDATE `Purchasable_Packs` SET is_new=0");
        }
        catch (const DatabaseError& inError)
        {
            BREVONI_LOG("exit", CLog::kError, "Packs still marked new: " << inError.what());
        }
    }
    RemoveStagingFolder(mStagingFolder);
}

void SoundStoreController::InitPackLists()
{
    const SmartFilledControllerConfig config{kPackTable, "", "Banks", "instrument_id",
                                             std::to_string(GetOwnInstrumentKey())};
    const std::array<std::pair<PurchasablePacksController*, uint32_t>, 3> lists{
        {{&mLatestPacks, PurchasablePacksController::kLatestPacks},
         {&mAllPacks, PurchasablePacksController::kOlderPacks},
         {&mLibraryPacks, PurchasablePacksController::kAllPacks}}};
    for (const auto& [list, flags] : lists)
    {
        list->Init(config, this);
        list->SetStore(this);
        list->SetListFlags(flags);
        list->SetExpanded(false);
    }
    mCurrentList = &mAllPacks;
}

fs::path SoundStoreController::GetDatabaseFolder()
{
    return fs::path(GetDatabase()->GetPath()).parent_path();
}

// ---------------------------------------------------------------- views

void SoundStoreController::AttachStoreViews(IStoreView* inStore)
{
    mStoreView = inStore;
    if (inStore == nullptr)
        return;
    mLatestPacks.AttachGrid(inStore->FindPackGrid(kLatestListName));
    mAllPacks.AttachGrid(inStore->FindPackGrid(kAllListName));
    mLibraryPacks.AttachGrid(inStore->FindPackGrid(kLibraryListName));
}

// ---------------------------------------------------------------- opening and closing

void SoundStoreController::SetStoreOpened(bool inOpened)
{
    if (!inOpened)
    {
        startTimer(kStoreClosedTimer, kStoreClosedDelayMs);
        return;
    }
    // A close still pending means the sound saved at the first opening is still the
    // user's: the one playing now is a preview.
    const bool closePending = isTimerRunning(kStoreClosedTimer);
    stopTimer(kStoreClosedTimer);
    mStoreOpened = true;
    mStoreWasOpened = true;
    if (mStoreView != nullptr)
        mStoreView->EmitStoreSignal("ShowHomePage");
    RefreshPackLists();
    if (!closePending)
        SaveSoundInUse();
    CountViewedPacks();
    ClearCurrentListSelection();
}

void SoundStoreController::SaveSoundInUse()
{
    mSavedPresetPath.clear();
    IPresetManager* manager = GetPresetManager();
    if (manager == nullptr)
        return;
    mSavedPresetModified = manager->IsCurrentPresetModified();
    try
    {
        std::string path;
        if (manager->SaveSlotToTemporaryFile(path, 0))
            mSavedPresetPath = path;
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG("preset", CLog::kError, "The sound in use cannot be saved for the store: " << inError.what());
    }
}

void SoundStoreController::CountViewedPacks()
{
    unsigned long count = 0;
    RunStoreStatement(*GetDatabase(), "SELECT COUNT(DISTINCT pp.product_id) FROM Purchasable_Packs pp", {},
                      ReadCount, &count);
    if (IPresetManager* manager = GetPresetManager())
        manager->SetPreferenceValue(kPacksViewedPreference, static_cast<float>(count));
    if (mStoreView != nullptr)
        mStoreView->EmitStoreSignal("StoreInitializing", count == 0 ? 1 : 0);
}

void SoundStoreController::ClearCurrentListSelection()
{
    if (mCurrentList != nullptr && !mCurrentList->GetSelection().empty())
        mCurrentList->ClearSelection(true);
}

void SoundStoreController::timerCallback(int inTimerId)
{
    if (inTimerId == kStoreClosedTimer)
        OnStoreClosedTimer();
    else if (inTimerId == kPreviewTimer)
        OnPreviewTimer();
    else
        PresetBrowserController::timerCallback(inTimerId);
}

void SoundStoreController::OnStoreClosedTimer()
{
    stopTimer(kStoreClosedTimer);
    SetPackPageState(kPageNoPack);
    mStoreOpened = false;
    mSearchText.clear();
    if (mStoreView != nullptr)
        mStoreView->ClearSearchBar();
    ClearCurrentListSelection();
    RestoreSavedSound();
}

// Nothing saved (a sound without name or pack) means nothing to restore or remove.
void SoundStoreController::RestoreSavedSound()
{
    if (mSavedPresetPath.empty())
        return;
    if (IPresetManager* manager = GetPresetManager())
    {
        PresetLoader& loader = manager->GetPresetLoader();
        const unsigned code = loader.InitPresetToLoad(0, mSavedPresetPath, 0, GetOwnInstrumentKey(), true,
                                                      mSavedPresetModified);
        if (code == PresetLoader::kStaged && loader.IsLoadRunning())
            loader.timerCallback();
    }
    std::error_code error;
    fs::remove_all(mSavedPresetPath, error);
    if (error)
        BREVONI_LOG("preset", CLog::kError, "Cannot remove " << mSavedPresetPath << ": " << error.message());
    mSavedPresetPath.clear();
}

// ---------------------------------------------------------------- pack lists

void SoundStoreController::BuildPackSearchRank(const std::string& inSearchText, const std::string& inAlias,
                                               SqlFragment& outRank, SqlFragment& outCondition)
{
    if (inSearchText.empty())
        return;
    const std::string pattern = "%" + EscapeLikePattern(inSearchText) + "%";
    outCondition = {" search_found ", {}};
    outRank = {", CASE", {}};
    const std::array<const char*, 5> columns{"name", "baseline", "sound_designer", "description", "parents"};
    for (size_t i = 0; i < columns.size(); ++i)
    {
        outRank.mSql += " WHEN REPLACE(LOWER(" + inAlias + "." + columns[i] +
                        "), ' ', '') LIKE REPLACE(LOWER(?), ' ', '') ESCAPE '\\' THEN " + std::to_string(i + 1);
        outRank.mValues.emplace_back(pattern);
    }
    outRank.mSql += " END search_found ";
}

void SoundStoreController::RefreshPackLists()
{
    if (IsDatabaseUpdateRunning())
    {
        if (mStoreView != nullptr)
        {
            mStoreView->EmitStoreSignal("ShowLatest", 0);
            mStoreView->SetCollectionView(false, false);
        }
        return;
    }
    const bool searching = !mSearchText.empty();
    mAllPacks.SetListFlags(searching ? PurchasablePacksController::kAllPacks : PurchasablePacksController::kOlderPacks);
    mAllPacks.SetExtraOrder(searching ? kSearchOrder : "");
    mLibraryPacks.SetExtraOrder(searching ? kSearchOrder : "");
    SqlFragment rank;
    SqlFragment condition;
    BuildPackSearchRank(mSearchText, kPackAlias, rank, condition);
    for (PurchasablePacksController* list : {&mAllPacks, &mLatestPacks, &mLibraryPacks})
        list->FillValues(list->GetValuesQuery("", condition, kPackAlias, rank));
    if (mStoreView != nullptr)
    {
        mStoreView->EmitStoreSignal("ShowLatest", !searching && !mLatestPacks.GetValues().empty() ? 1 : 0);
        mStoreView->SetCollectionView(searching || !mAllPacks.GetValues().empty(), searching);
    }
    RefreshStorePresetList();
}

bool SoundStoreController::IsPackList(const SmartFilledController& inList) const
{
    return &inList == &mLatestPacks || &inList == &mAllPacks || &inList == &mLibraryPacks;
}

void SoundStoreController::Refilter(SmartFilledController& inSource)
{
    if (IsPackList(inSource))
        PurchasablePackSelected(inSource);
    else
        PresetBrowserController::Refilter(inSource);
}

void SoundStoreController::PurchasablePackSelected(SmartFilledController& inList)
{
    CTiming timing("[SoundStore] PurchasablePackSelected");
    if (inList.GetSelection().empty())
    {
        RefreshStorePresetList();
        SetPackPageState(kPageNoPack);
        return;
    }
    if (mCurrentList != &inList)
    {
        mCurrentList->ClearSelection(false);
        mCurrentList = &inList;
    }
    if (!mStoreOpened)
    {
        inList.ClearSelection(false);
        return;
    }
    const std::string first = *inList.GetSelection().begin();
    const bool otherPack = first != mCurrentPackName;
    if (otherPack)
    {
        mCurrentPackName = first;
        LoadTestPack();
        InitCurrentPresetPackInfo();
        if (mPackPageState != kPageSelected)
            MoveTo(kPageSelected);
    }
    RefreshStorePresetList();
    if (mStoreView != nullptr)
    {
        mStoreView->OpenPackPage();
        mStoreView->SelectFirstPreset();
    }
    if (otherPack)
        ProcessPackState();
}

void SoundStoreController::SelectSearchResult(const std::string& inPackName)
{
    if (mStoreView == nullptr)
        return;
    RefreshPackLists();
    if (!mStoreView->OpenFromToolbarButton())
        SetStoreOpened(true);
    for (PurchasablePacksController* list : {&mAllPacks, &mLibraryPacks, &mLatestPacks})
    {
        if (list->HasValue(inPackName))
        {
            list->SetSelection({inPackName}, true);
            return;
        }
    }
}

// ---------------------------------------------------------------- preset list

void SoundStoreController::SetSort(int inColumn, bool inAscending)
{
    mSortColumn = inColumn;
    mSortAscending = inAscending;
    RefreshStorePresetList();
}

std::string SoundStoreController::BuildStorePresetQueryOrder() const
{
    const size_t index = mSortColumn >= 0 && static_cast<size_t>(mSortColumn) < kSortColumns.size()
                             ? static_cast<size_t>(mSortColumn)
                             : 0;
    const std::string column = std::string(kSortColumns[index]) + (mSortAscending ? " ASC" : " DESC");
    if (index == 0)
        return " ORDER BY is_allowed.value DESC, " + column;
    return " ORDER BY " + column + ", is_allowed.value DESC";
}

void SoundStoreController::RefreshStorePresetList()
{
    if (IsDatabaseUpdateRunning())
        return;
    if (mCurrentList->GetSelection().empty() && mStoreView != nullptr)
    {
        ShowStorePresetRows({});
        return;
    }
    SqlFragment clause;
    std::string joins;
    mCurrentList->GetFilterClause(" OR ", clause, joins);
    SqlFragment query = PresetBrowserModel::BuildSearchSelect("");
    query.mSql += std::string(kResultJoins) + joins;
    if (!clause.mSql.empty())
    {
        query.mSql += " WHERE ";
        query.Append(clause);
    }
    query.mSql += (clause.mSql.empty() ? " WHERE " : " AND ") + GetVisibilityClause(false);
    query.mSql += BuildStorePresetQueryOrder();
    std::vector<StoreResultListRow> rows;
    RunStoreStatement(*GetDatabase(), query.mSql, query.mValues, ReadStoreRow, &rows);
    ShowStorePresetRows(std::move(rows));
}

void SoundStoreController::ShowStorePresetRows(std::vector<StoreResultListRow> inRows)
{
    mStorePresetRows = std::move(inRows);
    if (mStoreView != nullptr && mStoreView->HasPresetList())
        mStoreView->SetPresetRows(mStorePresetRows);
}

std::string SoundStoreController::GetPresetComment(const std::string& inFilePath)
{
    return ReadLastStoreText(*GetDatabase(), "SELECT comment FROM `Preset_Id` WHERE file_path=?",
                             {PresetRows::GetCanonicalPath(inFilePath)});
}

// ---------------------------------------------------------------- previews

void SoundStoreController::PreviousPreset(bool inPressed, bool inStepPresets)
{
    if (!mStoreOpened)
    {
        PresetBrowserController::PreviousPreset(inPressed, inStepPresets);
        return;
    }
    SetPreviousHeld(inPressed);
    if (!inPressed || mStoreView == nullptr || !mStoreView->HasPresetList())
        return;
    const int active = mStoreView->GetActiveRow();
    const int row = active >= 0 ? active : mStoreView->GetFirstSelectedRow();
    if (row - 1 >= 0)
        StartPreview(row - 1);
}

void SoundStoreController::NextPreset(bool inPressed, bool inStepPresets)
{
    if (!mStoreOpened)
    {
        PresetBrowserController::NextPreset(inPressed, inStepPresets);
        return;
    }
    if (mStoreView == nullptr || mStoreView->GetCurrentPage() != IStoreView::kOtherPage)
        return;
    SetNextHeld(inPressed);
    if (!inPressed || !mStoreView->HasPresetList())
        return;
    const int active = mStoreView->GetActiveRow();
    const int row = active >= 0 ? active : mStoreView->GetFirstSelectedRow();
    const int next = row < 0 ? 0 : row + 1;
    if (next < static_cast<int>(mStoreView->GetPresetRows().size()))
        StartPreview(next);
}

// Every press restarts the delay, so a quick series loads only the row it ends on.
void SoundStoreController::StartPreview(int inRow)
{
    mStoreView->SetActiveRow(inRow);
    mStoreView->ShowRowComment(inRow);
    startTimer(kPreviewTimer, kPreviewDelayMs);
}

void SoundStoreController::OnPreviewTimer()
{
    stopTimer(kPreviewTimer);
    if (mStoreView == nullptr || !mStoreView->HasPresetList())
        return;
    const std::vector<StoreResultListRow>& rows = mStoreView->GetPresetRows();
    const int active = mStoreView->GetActiveRow();
    if (active < 0 || active >= static_cast<int>(rows.size()))
        return;
    const StoreResultListRow row = rows[static_cast<size_t>(active)];
    if (!row.mAllowed || row.mFilePath.empty())
        return;
    mStoreView->SelectPresetRow(active);
    LoadPresetFromFile(0, row.mFilePath, true);
}

// ---------------------------------------------------------------- browsing and queries

std::vector<PresetBrowserController::BrowsableList> SoundStoreController::GetBrowsableFilterLists()
{
    if (mStoreView == nullptr || !mStoreOpened)
        return PresetBrowserController::GetBrowsableFilterLists();
    switch (mStoreView->GetCurrentPage())
    {
    case IStoreView::kHomePage:
        return {{&mLatestPacks, kLatestBrowseKind}, {&mAllPacks, kAllBrowseKind}};
    case IStoreView::kLibraryPage:
        return {{&mLibraryPacks, kLibraryBrowseKind}};
    default:
        return {};
    }
}

std::vector<BrowseEntry> SoundStoreController::GetQuickFilterEntries()
{
    if (mStoreView != nullptr && mStoreOpened)
        return {};
    return PresetBrowserController::GetQuickFilterEntries();
}

void SoundStoreController::AutoScrollDuringDrag(const juce::DragAndDropTarget::SourceDetails& inDetails)
{
    if (mStoreView != nullptr && mStoreOpened)
        AutoScrollAreaDuringDrag(mStoreView->GetPresetListViewport(), inDetails);
    else
        PresetBrowserController::AutoScrollDuringDrag(inDetails);
}

// Staged packs' presets are hidden from the browser but listed in the open store.
std::string SoundStoreController::GetVisibilityClause(bool inIgnoreStore) const
{
    const std::string plain = PresetBrowserController::GetVisibilityClause(inIgnoreStore);
    if (!mStoreOpened || inIgnoreStore || mStagingFolder.empty())
        return plain;
    try
    {
        if (!fs::exists(mStagingFolder))
            return plain;
        const std::string folder = fs::canonical(mStagingFolder).string();
        return "(pi.hide_in_browser = 0 OR pi.file_path LIKE '" + QuoteSqlString(EscapeLikePattern(folder)) +
               "%' ESCAPE '\\')";
    }
    catch (const fs::filesystem_error& inError)
    {
        BREVONI_LOG("init", CLog::kError, "SoundStoreController: temporary directory error: " << inError.what());
        return plain;
    }
}
} // namespace Brevoni::JuceBrevoniLib
