#include "PresetBrowser/browser/PresetBrowserController.h"

#include "Preset/IPresetManager.h"
#include "Preset/PresetVocabulary.h"
#include "Preset/ProductIdentity.h"
#include "PresetBrowser/playlists/PlaylistController.h"
#include "PresetBrowser/schema/PresetDatabaseUpdate.h"
#include "PresetBrowser/schema/PresetRowReaders.h"
#include "basictools/CLog.h"
#include "basictools/Resources.h"
#include "basictools/UserNotices.h"

#include <chrono>
#include <cmath>
#include <optional>
#include <set>
#include <utility>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kChannel = "database";

uint64_t SecondsSince1970()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

SmartFilledControllerConfig ListConfig(const char* inTable, const char* inLinkColumn, const char* inTitle,
                                       bool inSortAlphabetically, bool inLast, std::string inConditionValue = {})
{
    return {inTable,      inLinkColumn, inTitle, "", std::move(inConditionValue), SmartFilledControllerConfig::kEqual,
            inSortAlphabetically, inLast};
}
} // namespace

PresetBrowserController::PresetBrowserController(const std::string& inDatabasePath, IPresetManager* inOwner,
                                                 const std::vector<std::string>& inInstrumentNames,
                                                 bool inCheckDatabaseUpdate, bool inUpdateInBackground,
                                                 std::unique_ptr<IPlaylistController> inPlaylists)
    : mPresetManager(inOwner)
    , mDatabasePath(inDatabasePath)
    , mInstrumentNames(inInstrumentNames)
    , mConnectionPath(inDatabasePath)
    , mPlaylistController(std::move(inPlaylists))
    , mOwnInstrumentKey(static_cast<int32_t>(GetCurrentInstrumentIndex()))
{
    OpenDatabase();
    // Only now: a damaged file has been replaced by the model, and this connection
    // must open the new one (or the scratch copy).
    if (mPlaylistController == nullptr)
    {
        auto playlists = std::make_unique<PlaylistController>(mConnectionPath, this);
        // A first start with thousands of playlists would write them during the host's
        // call that makes this controller.
        if (inUpdateInBackground)
            playlists->SetImportLauncher(&PlaylistController::LaunchOnOwnThread);
        mPlaylistController = std::move(playlists);
    }
    if (inCheckDatabaseUpdate)
        DecideDatabaseUpdate(inUpdateInBackground);
    InitFilterLists();
    ReadColumnPreferences();
    FillQuickFilters();
    mPlaylistController->LoadFromFile();
    UpdateSmartFilledControllers(true);
}

PresetBrowserController::~PresetBrowserController()
{
    StopBackgroundWork({});
    WriteRowsAwaitingTheUpdate();
    try
    {
        mPlaylistController->SaveToFile(true);
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG("preset", CLog::kError, "The playlists cannot be saved: " << inError.what());
    }
    mPlaylistController.reset();
    mModel.CloseDatabase();
    RemoveScratchDatabase();
}

void PresetBrowserController::StopBackgroundWork(std::initializer_list<int> inMoreTimerIds)
{
    if (mUpdateTask.valid())
    {
        mStopRequested = true;
        mUpdateTask.wait();
    }
    std::optional<juce::MessageManagerLock> lock;
    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr)
        lock.emplace();
    for (const int id : {kDatabaseWatchTimer, kDelayedLoadTimer, kPlaylistsInitTimer})
        stopTimer(id);
    for (const int id : inMoreTimerIds)
        stopTimer(id);
}

// Every program that opens the file takes the "DBUpdate" marker before it updates;
// a marker younger than the update lock belongs to an update still running
// elsewhere, and this one waits for its end instead.
bool PresetBrowserController::DecideDatabaseUpdate(bool inUpdateInBackground)
{
    mUpdateInBackground = inUpdateInBackground;
    if (mModel.IsReadOnly())
    {
        // Nothing could be written: the marker would read as busy for ever.
        BREVONI_LOG(kChannel, CLog::kWarning, "The preset database is only read: it is not updated from the presets");
        startTimer(kDatabaseWatchTimer, kWatchMs);
        return false;
    }
    std::string marker = "1";
    uint64_t timestamp = 0;
    const int result = mModel.SwapUpdateStatus(marker, timestamp);
    mUpdateCheckArmed = true;
    if (result != 0 || PresetBrowserModel::IsUpdateBusy(marker, timestamp, SecondsSince1970()))
    {
        BREVONI_LOG(kChannel, CLog::kNotice, "Database update postponed (status " << result << ")");
        startTimer(kDatabaseWatchTimer, kWatchMs);
        return false;
    }
    if (!inUpdateInBackground)
    {
        RunCompleteUpdate(mModel.GetInstrumentKeyList(), true);
        return true;
    }
    mUpdateTask = std::async(std::launch::async,
                             [this, keys = mModel.GetInstrumentKeyList()] { RunCompleteUpdate(keys, false); });
    startTimer(kDatabaseWatchTimer, kWatchWhileUpdatingMs);
    return true;
}

bool PresetBrowserController::TakeOverStaleUpdate()
{
    std::string marker;
    uint64_t timestamp = 0;
    if (mModel.GetStatus(PresetBrowserModel::kUpdateStatus, marker, timestamp) != 0 || marker == "0" ||
        PresetBrowserModel::IsUpdateBusy(marker, timestamp, SecondsSince1970()))
        return false;
    BREVONI_LOG(kChannel, CLog::kWarning,
                "The database update marked at " << timestamp << " never ended: this program updates the database");
    if (!DecideDatabaseUpdate(mUpdateInBackground))
        return false;
    // An update in the background is taken by the watch when it ends.
    if (!mUpdateTask.valid())
    {
        mUpdateCheckArmed = false;
        UpdateSmartFilledControllers(false);
        filterResultList(true, true);
    }
    return true;
}

void PresetBrowserController::RunCompleteUpdate(const std::vector<std::string>& inInstrumentKeys, bool inNoWait)
{
    try
    {
        // Its own connection: a rollback of the update never takes the message
        // thread's writes with it.
        Database database(mConnectionPath);
        populateDatabase(database, inInstrumentKeys, inNoWait);
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG(kChannel, CLog::kError, "The preset database cannot be updated: " << inError.what());
    }
}

void PresetBrowserController::populateDatabase(Database& ioDatabase, const std::vector<std::string>& inInstrumentKeys,
                                               bool inNoWait)
{
    // An update that failed half-way may have changed rows.
    bool changed = true;
    try
    {
        PresetDatabaseUpdate update(ioDatabase, GetPresetsRoot(), inInstrumentKeys, mStopRequested,
                                    mRefreshPending, inNoWait);
        update.Run();
        changed = update.ChangedPresets();
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG(kChannel, CLog::kError, "Error during populateDatabase: " << inError.what());
    }
    if (changed)
        ++mPresetRowsGeneration;
    // Other programs postpone their own update until the marker is back at "0".
    const std::string now = std::to_string(SecondsSince1970());
    for (const char* status : {PresetBrowserModel::kUpdateStatus, PresetBrowserModel::kUpdateCounterStatus})
        ioDatabase.execute("INSERT OR REPLACE INTO Status (name, value, timestamp) VALUES (?, ?, ?)",
                           {std::string(status), std::string("0"), now}, nullptr, nullptr);
    ioDatabase.CallBoundFunction(0);
    startTimer(kPlaylistsInitTimer, kAfterUpdateMs);
}

void PresetBrowserController::InitFilterLists()
{
    mPacks.Init(ListConfig("Packs", "pack", "Banks", false, false), this);
    mTypes.Init(ListConfig("Types", "type", "Types", true, false), this);
    mVariations.Init(ListConfig("Variations", "instrument_variation_key_id", "Instruments", true, false), this);
    mCharacteristics.Init(ListConfig("Characteristics", "", "Styles", true, true), this);
    mTags.Init(ListConfig("Tags", "", "Tags", true, true, std::to_string(mOwnInstrumentKey)), this);
    for (SmartFilledController* list : GetFilterLists())
        list->SetExpanded(true);
}

// Integer preferences are stored as floats.
void PresetBrowserController::ReadColumnPreferences()
{
    if (mPresetManager == nullptr)
        return;
    float value = 0.0f;
    if (mPresetManager->GetPreferenceValue(kColumn1Preference, value))
        mColumn1Kind = static_cast<int32_t>(std::lround(value));
    if (mPresetManager->GetPreferenceValue(kColumn2Preference, value))
        mColumn2Kind = static_cast<int32_t>(std::lround(value));
}

void PresetBrowserController::FillQuickFilters()
{
    mQuickFilters[0].mGroupLabel = "Clear";
    mQuickFilters[0].mValueLabel = "All Sounds";
    for (int32_t family = 1; family < kNbQuickFilters; ++family)
    {
        QuickFilter& filter = mQuickFilters[static_cast<size_t>(family)];
        filter.mGroupLabel = "Categories";
        filter.mValueLabel = GetInstrumentFamilyName(family);
        filter.mCategory = family;
    }
}

// ---------------------------------------------------------------- preset database

// One operation of the update, run at once on the message thread's connection: it is
// never stopped nor waits for a refresh.
void PresetBrowserController::OnMessageThreadConnection(const std::function<void(PresetDatabaseUpdate&)>& inOperation)
{
    std::atomic<bool> noStop{false};
    std::atomic<bool> noRefresh{false};
    PresetDatabaseUpdate update(*mModel.GetDatabase(), GetPresetsRoot(), mModel.GetInstrumentKeyList(), noStop,
                                noRefresh, true);
    inOperation(update);
}

// On the message thread's connection, never inside the update's transactions: a
// saved preset survives whatever the update rolls back. While this program's own
// update holds the write lock, the row waits for the update's end.
void PresetBrowserController::AddOrUpdatePreset(const PresetDataId& inId, const std::string& inPath, int64_t inTime,
                                                bool inOwnTransaction)
{
    const int result = WritePresetRow(inId, inPath, inTime, inOwnTransaction);
    if (result == SQLITE_BUSY && IsDatabaseUpdateRunning())
    {
        BREVONI_LOG(kChannel, CLog::kNotice,
                    "The row of " << inPath << " is written once the preset database's update has ended");
        mRowsAwaitingTheUpdate.push_back({inId, inPath, inTime});
    }
    else if (result != SQLITE_OK)
        PostUnlistedPreset(inId, inPath);
}

int PresetBrowserController::WritePresetRow(const PresetDataId& inId, const std::string& inPath, int64_t inTime,
                                            bool inOwnTransaction)
{
    try
    {
        OnMessageThreadConnection(
            [&](PresetDatabaseUpdate& ioUpdate)
            { ioUpdate.AddPresetFile(inId, inPath, inTime > 0 ? static_cast<uint64_t>(inTime) : 0, inOwnTransaction); });
        return SQLITE_OK;
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG(kChannel, CLog::kError, "Error on AddPresetFile " << inId.ToString() << ": " << inError.what());
        const auto* databaseError = dynamic_cast<const DatabaseError*>(&inError);
        return databaseError != nullptr && databaseError->GetCode() == SQLITE_BUSY ? SQLITE_BUSY : SQLITE_ERROR;
    }
}

void PresetBrowserController::WriteRowsAwaitingTheUpdate()
{
    for (const AwaitedRow& row : std::exchange(mRowsAwaitingTheUpdate, {}))
        if (WritePresetRow(row.mId, row.mPath, row.mTime, true) != SQLITE_OK)
            PostUnlistedPreset(row.mId, row.mPath);
}

// The file is saved; only the list does not show it yet.
void PresetBrowserController::PostUnlistedPreset(const PresetDataId& inId, const std::string& inPath)
{
    UserNotices::GetInstance()->Post("preset-row", "The preset " + inId.mName + " is saved in " + inPath +
                                                       ", but the preset database " + mConnectionPath +
                                                       " cannot list it: it cannot be written.");
}

bool PresetBrowserController::IsDatabaseUpdateRunning() const
{
    return mUpdateTask.valid() && mUpdateTask.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

// The scan does not wait for the complete update: its rows are wanted now.
void PresetBrowserController::RegisterPresetFolder(const std::string& inFolder, const std::string& inPackFilter,
                                                   bool inHidden)
{
    OnMessageThreadConnection(
        [&](PresetDatabaseUpdate& ioUpdate)
        {
            PresetDatabaseUpdate::KnownFiles known;
            ioUpdate.processPresetsFiles(inFolder, known, inPackFilter, false, inHidden);
        });
}

void PresetBrowserController::RemoveMissingPresetRows()
{
    OnMessageThreadConnection([](PresetDatabaseUpdate& ioUpdate) { ioUpdate.removeMissingPresets(); });
}

// A playlist's copy bears the identity of the browser's preset it was made from: the
// playlist number of the identity tells which of the two is meant.
std::string PresetBrowserController::GetPresetFilePath(const PresetDataId& inId)
{
    std::string path;
    mModel.GetDatabase()->executeToString(
        "SELECT file_path FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack WHERE pi.name = ? AND "
        "pi.instrument_key = ? AND p.factory = ? AND p.name = ? AND pi.hide_in_browser = ?",
        {inId.mName, int64_t{inId.mInstrumentId}, int64_t{inId.mIsFactory ? 1 : 0}, inId.mPack,
         int64_t{inId.mPlaylistPreset != 0 ? 1 : 0}},
        path);
    return path;
}

bool PresetBrowserController::PresetNameExists(const std::string& inName)
{
    std::string path;
    mModel.GetDatabase()->executeToString("SELECT file_path FROM Preset_Id WHERE name = ?", {inName}, path);
    return !path.empty();
}

bool PresetBrowserController::PackNameExists(const std::string& inName)
{
    std::string name;
    mModel.GetDatabase()->executeToString("SELECT name FROM Packs WHERE name = ?", {inName}, name);
    return !name.empty();
}

// ---------------------------------------------------------------- filter lists

std::array<SmartFilledController*, 5> PresetBrowserController::GetFilterLists()
{
    return {&mPacks, &mTypes, &mCharacteristics, &mVariations, &mTags};
}

void PresetBrowserController::Refilter(SmartFilledController&)
{
    filterResultList(true, true);
}

std::vector<std::string> PresetBrowserController::GetPackNames(int32_t inKind)
{
    // Key 26 is the old multi-instrument, whose single presets its banks do not show.
    const std::string withoutOldSingles =
        " (pi.instrument_key IS NULL OR NOT(pi.instrument_key == 26 AND pi.mode == 0))";
    std::string condition = withoutOldSingles;
    if (inKind == kFactoryPacks)
        condition = " p.factory = 1 AND " + withoutOldSingles;
    else if (inKind == kUserPacks)
        condition = " p.factory = 0";
    std::vector<std::string> names;
    mModel.GetDatabase()->execute("SELECT DISTINCT(p.name) FROM Packs p  LEFT OUTER JOIN Preset_Id pi ON pi.pack = "
                                  "p.key_id  WHERE " + condition + " ORDER BY p.key_id",
                                  {}, ReadTextList, &names);
    return names;
}

// The same removal the update from the preset folders makes after its scan.
void PresetBrowserController::RemoveUnusedFilterValues(bool inUseTransaction)
{
    try
    {
        OnMessageThreadConnection([&](PresetDatabaseUpdate& ioUpdate)
                                  { ioUpdate.RemoveUnusedFilterValues(inUseTransaction); });
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG(kChannel, CLog::kError, "Unused filter values not removed: " << inError.what());
    }
}

void PresetBrowserController::ClearBrowseHighlights()
{
    for (SmartFilledController* list : GetFilterLists())
        list->SetHighlightedIndex(-1);
    for (QuickFilter& filter : mQuickFilters)
        BrowseEntry{&filter}.Unhighlight();
}

// ---------------------------------------------------------------- playlists

std::string PresetBrowserController::GetCurrentPlaylistPresetPath()
{
    return mPlaylistController->GetCurrentPresetPath();
}

int32_t PresetBrowserController::GetBrowsePosition() const
{
    return 0;
}

bool PresetBrowserController::IsCurrentPresetShown() const
{
    return true;
}

int PresetBrowserController::GetNumberOfVariations(const std::vector<std::string>& inInstruments) const
{
    std::set<int> ids{0};
    for (const std::string& instrument : inInstruments)
    {
        try
        {
            ids.insert(std::stoi(instrument));
        }
        catch (const std::exception&)
        {
            // Not an instrument id: it offers no variations of its own.
        }
    }
    const InstrumentVariationTable& variations = GetInstrumentVariationTable();
    int count = 0;
    for (const int id : ids)
    {
        const auto found = variations.find(id);
        const bool hasVariations = found != variations.end() && found->second.mHasVariations;
        count += hasVariations && !found->second.mNames.empty() ? static_cast<int>(found->second.mNames.size()) : 1;
    }
    return count;
}

// ---------------------------------------------------------------- preset rows

PresetRows PresetBrowserController::GetPresetRows()
{
    return PresetRows(*mModel.GetDatabase(), GetPresetsRoot(), GetPlaylistsFolder());
}

void PresetBrowserController::DeletePreset(const std::string& inKey, const std::string& inPath)
{
    GetPresetRows().DeletePreset(inKey, inPath);
}

void PresetBrowserController::DeletePresetByPath(const std::string& inPath)
{
    GetPresetRows().DeletePresetByPath(inPath);
}

void PresetBrowserController::DeleteUserBank(const std::string& inBankName, int32_t inInstrument)
{
    GetPresetRows().DeleteUserBank(inBankName, inInstrument);
}

void PresetBrowserController::InsertCharacteristics(const std::vector<std::string>& inNames)
{
    if (inNames.empty())
        return;
    std::string sql = "INSERT OR IGNORE INTO Characteristics (name) VALUES ";
    SqlValues values;
    for (const std::string& name : inNames)
    {
        sql += values.empty() ? "(?)" : ", (?)";
        values.emplace_back(name);
    }
    mModel.GetDatabase()->execute(sql, values, nullptr, nullptr);
}

void PresetBrowserController::RegisterAllVariations()
{
    GetPresetRows().RegisterAllVariations();
}

void PresetBrowserController::SetSearchTexts(const std::string& inSearchText,
                                             const std::string& inSoundDesignFilterText)
{
    mSearchText = inSearchText;
    mSoundDesignFilterText = inSoundDesignFilterText;
}

// The database lies in the presets root. Without a presets folder of the user's, or
// with one the user may not look into (which would list nothing at all), the factory
// presets of the resources are still browsed.
std::filesystem::path PresetBrowserController::GetPresetsRoot() const
{
    const std::filesystem::path root = std::filesystem::path(mDatabasePath).parent_path();
    std::error_code error;
    const std::filesystem::directory_iterator listing(root, error);
    if (!error || !Resources::GetInstance()->HasResourcesFolder())
        return root;
    return std::filesystem::path(Resources::GetInstance()->GetResourcesFolder()) / "preset";
}

std::filesystem::path PresetBrowserController::GetPlaylistsFolder() const
{
    const std::string file = mPlaylistController->GetPlaylistConfFile();
    return file.empty() ? std::filesystem::path() : std::filesystem::path(file).parent_path();
}
} // namespace Brevoni::JuceBrevoniLib
