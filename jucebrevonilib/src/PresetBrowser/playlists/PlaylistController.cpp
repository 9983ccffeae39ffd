#include "PresetBrowser/playlists/PlaylistController.h"

#include "Preset/IPresetManager.h"
#include "Preset/PresetData.h"
#include "Preset/ProductIdentity.h"
#include "PresetBrowser/database/DatabaseTransaction.h"
#include "PresetBrowser/browser/FileNameCheck.h"
#include "PresetBrowser/playlists/PlaylistText.h"
#include "PresetBrowser/browser/PresetBrowserController.h"
#include "basictools/CLog.h"
#include "basictools/Resources.h"

#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
namespace fs = std::filesystem;

std::string PlaylistController::sPlaylistConfFile;

namespace
{
constexpr const char* kInitChannel = "init";

// The product's folder for what the user writes, never beside the resources, which may
// be a read-only bundle; empty while the data folder is unknown.
fs::path BaseFolder()
{
    Resources* resources = Resources::GetInstance();
    if (resources->GetProgramDataPath().empty())
        return {};
    return fs::path(resources->GetProductFolder()).parent_path();
}

fs::path PlaylistsFolderOfModule()
{
    const fs::path base = BaseFolder();
    return base.empty() ? fs::path() : base / "User" / "Playlist";
}

// The rows of copies store the paths the copies were written at, and a copy is
// found again through its canonical path: the two agree only below a canonical folder.
fs::path CanonicalFolder(const fs::path& inFolder)
{
    if (inFolder.empty())
        return inFolder;
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(inFolder, error);
    return error ? inFolder : canonical;
}

// One level only: a base folder that is gone is not silently recreated.
bool CreateFolderIfMissing(const fs::path& inFolder)
{
    std::error_code error;
    if (fs::is_directory(inFolder, error))
        return true;
    fs::create_directory(inFolder, error);
    if (error)
        BREVONI_LOG(kInitChannel, CLog::kError, "Cannot create the folder " << inFolder << ": " << error.message());
    return !error;
}

// Target std::vector<std::vector<std::string>>: every row with its columns, NULL
// read as empty.
int CollectRows(void* ioRows, int inColumns, char** inTexts, char**)
{
    std::vector<std::string> row;
    for (int i = 0; i < inColumns; ++i)
        row.emplace_back(inTexts[i] != nullptr ? inTexts[i] : "");
    static_cast<std::vector<std::vector<std::string>>*>(ioRows)->push_back(std::move(row));
    return 0;
}
} // namespace

PlaylistController::PlaylistController(const std::string& inDatabasePath, PresetBrowserController* inOwner)
    : mOwner(inOwner)
    , mDatabase(inDatabasePath, Database::kNoWaitMs)
    , mPlaylistsFolder(CanonicalFolder(PlaylistsFolderOfModule()))
    , mSelf(std::make_shared<PlaylistController*>(this))
{
    // Opened during the controller's initialize: the opening's checks waited for no lock.
    mDatabase.SetBusyTimeout(Database::kInteractiveBusyTimeoutMs);
}

PlaylistController::~PlaylistController()
{
    mSelf.reset();
    if (mRenameTask.valid())
        mRenameTask.wait();
    // An import that has not committed leaves the database without the file's
    // playlists: a save now would write the file from it and lose them.
    const bool imported = !IsImporting();
    StopImport();
    try
    {
        if (imported)
            SaveToFile(true);
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG("playlist", CLog::kError, "The playlists cannot be saved: " << inError.what());
    }
    if (mEditor != nullptr)
        mEditor->OnPlaylistControllerDeleted();
    if (mLivePanel != nullptr)
        mLivePanel->OnPlaylistControllerDeleted();
}

void PlaylistController::ReopenDatabase(const std::string& inPath)
{
    if (mRenameTask.valid())
        mRenameTask.wait();
    StopImport();
    mDatabase.openDatabase(inPath, Database::kNoWaitMs);
    mDatabase.SetBusyTimeout(Database::kInteractiveBusyTimeoutMs);
    mLoadedFile.reset();
    mLastSaved.reset();
}

void PlaylistController::InitPlaylistConfFile()
{
    const fs::path base = BaseFolder();
    if (base.empty())
    {
        BREVONI_LOG(kInitChannel, CLog::kWarning, "No playlist file: the data folder is not known");
        return;
    }
    std::error_code error;
    fs::create_directories(base, error);
    if (!CreateFolderIfMissing(base / "User") || !CreateFolderIfMissing(base / "User" / "Playlist"))
        return;
    sPlaylistConfFile = (base / "User" / "Playlist" / kConfFileName).string();
}

std::string PlaylistController::InstrumentIndexText() const
{
    return std::to_string(GetCurrentInstrumentIndex());
}

// ---------------------------------------------------------------- database reads

std::optional<std::vector<PlaylistRow>> PlaylistController::ReadPlaylists()
{
    std::vector<std::vector<std::string>> rows;
    // Each playlist with at least one slot row, and its filled slots whose preset has a
    // file, counted in one pass over the slot rows that skips the empty ones: a join of
    // every slot row with its preset makes thousands of playlists cost a start a second.
    const int result = mDatabase.execute(
        "SELECT pl.idx, pl.name, COALESCE(f.filled, 0) FROM Playlists pl LEFT OUTER JOIN (SELECT pp.playlist_key, "
        "COUNT(*) AS filled FROM Preset_Playlists pp NOT INDEXED INNER JOIN Preset_Id pi ON pi.key_id = "
        "pp.preset_key WHERE pp.preset_key != -1 AND pi.file_path != '' GROUP BY pp.playlist_key) f ON "
        "f.playlist_key = pl.key_id WHERE pl.instrument_id = ? AND EXISTS (SELECT 1 FROM Preset_Playlists pp WHERE "
        "pp.playlist_key = pl.key_id) ORDER BY pl.idx ASC, pl.key_id ASC",
        {static_cast<int64_t>(GetCurrentInstrumentIndex())}, CollectRows, &rows);
    if (result != 0)
        return std::nullopt;
    std::vector<PlaylistRow> playlists;
    for (const std::vector<std::string>& row : rows)
        if (row.size() >= 3)
            playlists.push_back({row[1], ParseLeadingInt(row[0]), ParseLeadingInt(row[2])});
    return playlists;
}

std::optional<std::vector<SPresetInfo>> PlaylistController::ReadPlaylistPresets(int32_t inPlaylistIndex)
{
    std::vector<std::vector<std::string>> rows;
    rows.reserve(kNbSlots);
    const int result = mDatabase.execute(
        "SELECT pp.idx, pi.name, pi.file_path FROM Preset_Playlists pp INNER JOIN Playlists pl ON pl.key_id = "
        "pp.playlist_key LEFT OUTER JOIN Preset_Id pi ON pi.key_id = pp.preset_key WHERE pl.instrument_id = ? AND "
        "pl.idx = ? AND pp.preset_key != -1 ORDER BY pp.idx ASC",
        {static_cast<int64_t>(GetCurrentInstrumentIndex()), static_cast<int64_t>(inPlaylistIndex)}, CollectRows,
        &rows);
    if (result != 0)
        return std::nullopt;
    std::vector<SPresetInfo> presets;
    presets.reserve(rows.size());
    for (const std::vector<std::string>& row : rows)
        if (row.size() == 3)
            presets.push_back({ParseLeadingInt(row[0]), row[2], row[1]});
    return presets;
}

// One query for all: a start reads every playlist, and a query each would make
// thousands of playlists cost every start seconds.
std::optional<PlaylistController::PresetsByIndex> PlaylistController::ReadPresetsOfAllPlaylists()
{
    std::vector<std::vector<std::string>> rows;
    // The slot rows are read in their table's order (CROSS JOIN keeps it): going
    // through the playlists' index would look each of them up.
    const int result = mDatabase.execute(
        "SELECT pl.idx, pp.idx, pi.name, pi.file_path FROM Preset_Playlists pp CROSS JOIN Playlists pl ON pl.key_id = "
        "pp.playlist_key LEFT OUTER JOIN Preset_Id pi ON pi.key_id = pp.preset_key WHERE pl.instrument_id = ? AND "
        "pp.preset_key != -1 ORDER BY pl.idx ASC, pp.idx ASC",
        {static_cast<int64_t>(GetCurrentInstrumentIndex())}, CollectRows, &rows);
    if (result != 0)
        return std::nullopt;
    PresetsByIndex presets;
    for (const std::vector<std::string>& row : rows)
        if (row.size() == 4)
            presets[ParseLeadingInt(row[0])].push_back({ParseLeadingInt(row[1]), row[3], row[2]});
    return presets;
}

std::vector<PlaylistRow> PlaylistController::GetPlaylists()
{
    return ReadPlaylists().value_or(std::vector<PlaylistRow>());
}

std::vector<SPresetInfo> PlaylistController::GetPlaylistPresets(int32_t inPlaylistIndex)
{
    return ReadPlaylistPresets(inPlaylistIndex).value_or(std::vector<SPresetInfo>());
}

std::optional<std::pair<int64_t, std::string>> PlaylistController::FindPlaylistAt(Database& ioDatabase,
                                                                                int32_t inIndex)
{
    std::vector<std::vector<std::string>> rows;
    ioDatabase.execute("SELECT key_id, name FROM Playlists WHERE idx = ? AND instrument_id = ?",
                      {static_cast<int64_t>(inIndex), static_cast<int64_t>(GetCurrentInstrumentIndex())},
                      CollectRows, &rows);
    if (rows.empty() || rows.back().size() != 2)
        return std::nullopt;
    return std::make_pair(static_cast<int64_t>(std::stoll(rows.back()[0])), rows.back()[1]);
}

bool PlaylistController::PlaylistNameExists(Database& ioDatabase, const std::string& inName)
{
    std::string key;
    ioDatabase.executeToString("SELECT key_id FROM Playlists WHERE name = ? AND instrument_id = ?",
                              {inName, static_cast<int64_t>(GetCurrentInstrumentIndex())}, key);
    return !key.empty();
}

fs::path PlaylistController::GetPlaylistFolder(const std::string& inName)
{
    if (!IsValidFileName(inName) || mPlaylistsFolder.empty())
        throw std::invalid_argument("No playlist folder for the name \"" + inName + "\"");
    const fs::path folder = mPlaylistsFolder / fs::path(inName);
    if (!fs::exists(folder))
        fs::create_directories(folder);
    return folder;
}

// ---------------------------------------------------------------- the live list

void PlaylistController::Clear()
{
    mPlaylistHeaders.clear();
    mItems.clear();
    mPlaylists.clear();
    if (mEditor != nullptr)
        mEditor->ClearRows();
    if (mLivePanel != nullptr)
        mLivePanel->Clear();
}

void PlaylistController::RefreshPlaylists()
{
    if (mBusy)
        return;
    // The database holds part of the file's playlists at most: nothing to show or edit.
    if (IsImporting())
    {
        Clear();
        if (mEditor != nullptr)
            mEditor->ShowLiveList();
        return;
    }
    std::string currentPlaylist;
    std::string currentPath;
    const int32_t playlist = GetPlaylistIdxOfItem(mCurrentItem);
    const int32_t header = GetHeaderItemOfPlaylist(playlist);
    if (playlist >= 0 && header >= 0 && mCurrentItem > 0 && IsPresetItem(mCurrentItem))
    {
        currentPlaylist = mItems[static_cast<size_t>(header)].mPlaylist.mName;
        currentPath = mItems[static_cast<size_t>(mCurrentItem)].mPreset.mPath;
    }
    Clear();
    mPlaylists = GetPlaylists();
    PresetsByIndex presetsByIndex = ReadPresetsOfAllPlaylists().value_or(PresetsByIndex());
    for (size_t position = 0; position < mPlaylists.size(); ++position)
    {
        PlaylistItem header;
        header.mIsHeader = true;
        header.mPlaylist.mIndex = static_cast<int32_t>(position);
        header.mPlaylist.mName = mPlaylists[position].mName;
        // Copied, not moved: two playlists sharing an index both show its presets.
        for (const SPresetInfo& preset : presetsByIndex[mPlaylists[position].mIdx])
            if (!preset.mName.empty() && !preset.mPath.empty())
                header.mPlaylist.mPresets.push_back(preset);
        mPlaylistHeaders.push_back(static_cast<int64_t>(mItems.size()));
        const std::vector<SPresetInfo> presets = header.mPlaylist.mPresets;
        mItems.push_back(std::move(header));
        for (const SPresetInfo& preset : presets)
        {
            PlaylistItem item;
            item.mPreset = preset;
            mItems.push_back(std::move(item));
        }
    }
    if (mEditor != nullptr)
        mEditor->ShowLiveList();
    if (mLivePanel != nullptr)
        mLivePanel->Rebuild();
    int32_t found = -1;
    bool inside = false;
    for (size_t position = 0; found < 0 && !currentPath.empty() && position < mItems.size(); ++position)
    {
        const PlaylistItem& item = mItems[position];
        if (item.mIsHeader)
            inside = item.mPlaylist.mName == currentPlaylist;
        else if (inside && item.mPreset.mPath == currentPath)
            found = static_cast<int32_t>(position);
    }
    SelectItem(found, found < 0);
}

// ---------------------------------------------------------------- loading

void PlaylistController::LoadFromFile()
{
    if (IsImporting())
    {
        mLoadAfterImport = true;
        return;
    }
    if (sPlaylistConfFile.empty())
        InitPlaylistConfFile();
    std::vector<SPlaylistInfo> playlists;
    // A first run has no playlist file yet: no playlists, and nothing went wrong.
    std::error_code missing;
    if (!sPlaylistConfFile.empty() && !fs::exists(fs::path(sPlaylistConfFile), missing) && !missing)
    {
        BREVONI_LOG(kInitChannel, CLog::kInfo, "No playlist file yet: " << sPlaylistConfFile);
        return;
    }
    // A start reads the file when the browser is made and again once the database
    // update has ended; the second finds it all in step unless the file or a preset
    // row changed meanwhile.
    const std::optional<LoadedFile> loaded = ReadLoadedFile();
    if (loaded.has_value() && loaded == mLoadedFile)
    {
        BREVONI_LOG(kInitChannel, CLog::kInfo, "The playlist file is as it was read: " << sPlaylistConfFile);
        ShowItemsAgain();
        return;
    }
    mLoadedFile.reset();
    bool salvaged = false;
    if (sPlaylistConfFile.empty() || !ParseUserFile(playlists, salvaged))
    {
        BREVONI_LOG(kInitChannel, CLog::kError, "Failed to parse playlist file.");
        return;
    }
    // What a damaged file still names joins the playlists the database holds, which
    // the file no longer lists whole; the next save writes them all back.
    if (salvaged)
        KeepPlaylistsNotStored(playlists);
    bool asStored = false;
    if (!StoreParsedPlaylists(playlists, !salvaged, asStored))
    {
        BREVONI_LOG(kInitChannel, CLog::kError, "The playlists of the playlist file could not be stored");
        return;
    }
    RenumberPlaylists();
    if (!asStored)
        return;
    RememberFileAsSaved();
    // A file written a moment ago could be written again and keep its stamp.
    if (loaded.has_value() && loaded->mStamp.IsSettled())
        mLoadedFile = loaded;
}

// Views attached since the last load show the list as it stands, as a load shows it.
void PlaylistController::ShowItemsAgain()
{
    if (mEditor != nullptr)
        mEditor->ShowLiveList();
    if (mLivePanel != nullptr)
        mLivePanel->Rebuild();
    const int32_t current = mCurrentItem > 0 && IsPresetItem(mCurrentItem) ? mCurrentItem : -1;
    SelectItem(current, current < 0);
}

std::optional<PlaylistController::LoadedFile> PlaylistController::ReadLoadedFile() const
{
    const std::optional<FileStamp> stamp = FileStamp::Read(sPlaylistConfFile);
    if (!stamp.has_value())
        return std::nullopt;
    return LoadedFile{sPlaylistConfFile, *stamp, mOwner != nullptr ? mOwner->GetPresetRowsGeneration() : 0};
}

bool PlaylistController::ImportLegacyPlaylists()
{
    std::error_code error;
    fs::path path = GetLegacyPlaylistFile();
    if (!fs::exists(path, error))
        path = GetNestedLegacyPlaylistFile();
    if (path.empty() || !fs::exists(path, error))
        return true;
    std::vector<SPlaylistInfo> playlists;
    if (!ParseFromFileLegacy(playlists, path.generic_string()))
    {
        RefreshPlaylists();
        return true;
    }
    DeleteAllPlaylistsFromDatabase();
    if (ImportPlaylistsIntoNewConcert(playlists) == 0)
        return false;
    // Only now: a migration that added nothing keeps the file for the next attempt.
    if (!fs::remove(path, error) && error)
        BREVONI_LOG("playlist", CLog::kError, "The migrated playlist file " << path << " stays: " << error.message());
    RefreshPlaylists();
    return true;
}

int32_t PlaylistController::ImportPlaylistsIntoNewConcert(const std::vector<SPlaylistInfo>& inPlaylists)
{
    if (mOwner == nullptr)
        return 0;
    IProjectPanel* panel = mOwner->GetProjectPanel();
    if (panel != nullptr)
        panel->AnnounceNewProject();
    int32_t added = 0;
    const std::string presetsFolder = GetPresetsFolder();
    for (const SPlaylistInfo& playlist : inPlaylists)
    {
        AddOrRenamePlaylist(playlist.mName, playlist.mIndex, true);
        const auto created = FindPlaylistAt(playlist.mIndex);
        if (!created.has_value() || created->second != playlist.mName)
            continue;
        ++added;
        // The older file named presets below the presets folder; their copies go in.
        std::vector<std::string> paths;
        for (const SPresetInfo& preset : playlist.mPresets)
            paths.push_back(presetsFolder + preset.mPath);
        for (size_t position = 0; position < mPlaylists.size(); ++position)
            if (mPlaylists[position].mName == playlist.mName)
                AppendPresetToPlaylist(paths, static_cast<int32_t>(position), true);
    }
    if (panel != nullptr && added > 0)
        panel->SaveProjectAs(kLegacyConcertName);
    SaveToFile(false);
    return added;
}

fs::path PlaylistController::GetLegacyPlaylistFile() const
{
    const fs::path base = BaseFolder();
    return base.empty() ? fs::path() : base / "User" / kLegacyFileName;
}

fs::path PlaylistController::GetNestedLegacyPlaylistFile() const
{
    const fs::path base = BaseFolder();
    return base.empty() ? fs::path() : base / "User" / "User" / kLegacyFileName;
}

// A modified playlist preset goes back into its copy before the playlists are
// written anywhere else.
void PlaylistController::SaveCurrentPlaylistPreset()
{
    IPresetManager* manager = mOwner != nullptr ? mOwner->GetPresetManager() : nullptr;
    if (manager == nullptr || !IsPresetItem(mCurrentItem) || !manager->IsCurrentPresetModified())
        return;
    PresetData preset = manager->GetCurrentPreset();
    if (preset.mId.mPlaylistPreset != 0)
        manager->Save(preset, 0);
}
} // namespace Brevoni::JuceBrevoniLib
