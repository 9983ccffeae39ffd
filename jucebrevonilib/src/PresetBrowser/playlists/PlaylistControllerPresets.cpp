// Presets in playlists: the copies a playlist makes of its presets, and putting
// presets into playlists, removing them and moving them between playlists.
#include "PresetBrowser/playlists/PlaylistController.h"

#include "Preset/PresetData.h"
#include "Preset/ProductIdentity.h"
#include "PresetBrowser/database/DatabaseTransaction.h"
#include "PresetBrowser/browser/FileNameCheck.h"
#include "PresetBrowser/playlists/PlaylistText.h"
#include "PresetBrowser/schema/PresetDatabaseUpdate.h"
#include "PresetBrowser/schema/PresetRows.h"
#include "basictools/CLog.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
namespace fs = std::filesystem;

namespace
{
constexpr const char* kInternalChannel = "internal";
constexpr const char* kChannel = "playlist";
constexpr const char* kCopyFolderTemplate = "%%%%%%%%%%";
constexpr size_t kCopyFolderLength = 10;
constexpr int kCopyFolderAttempts = 64;

bool IsCopyFolderName(const std::string& inName)
{
    return inName.size() == kCopyFolderLength &&
           std::all_of(inName.begin(), inName.end(), [](unsigned char inChar) { return std::isxdigit(inChar) != 0; });
}

// A name no folder of inFolder has yet; empty when none was found.
std::string NewCopyFolderName(const fs::path& inFolder)
{
    for (int attempt = 0; attempt < kCopyFolderAttempts; ++attempt)
    {
        std::string name = MakeRandomHexName(kCopyFolderTemplate);
        std::error_code error;
        if (!fs::exists(inFolder / name, error) && !error)
            return name;
    }
    return {};
}

void RemoveCopyFolder(const fs::path& inFolder)
{
    std::error_code error;
    fs::remove_all(inFolder, error);
    if (error)
        BREVONI_LOG(kChannel, CLog::kError, "The copy folder " << inFolder << " stays: " << error.message());
}

// Where a live item ends once it left inFrom and went in before inTo (counted before
// it left).
int32_t FinalPosition(int32_t inFrom, int32_t inTo)
{
    return inFrom < inTo ? inTo - 1 : inTo;
}

// The current item follows a move: the moved item itself, or the items that closed
// up or made room.
int32_t CurrentAfterMove(int32_t inCurrent, int32_t inFrom, int32_t inFinal)
{
    if (inCurrent == inFrom)
        return inFinal;
    if (inFrom < inCurrent && inFinal >= inCurrent)
        return inCurrent - 1;
    if (inFrom > inCurrent && inFinal <= inCurrent)
        return inCurrent + 1;
    return inCurrent;
}
} // namespace

// ---------------------------------------------------------------- lookups

std::string PlaylistController::FindPresetKey(Database& ioDatabase, const std::string& inPath)
{
    std::string key;
    ioDatabase.executeToString("SELECT key_id FROM Preset_Id WHERE file_path = ?", {inPath}, key);
    return key;
}

std::string PlaylistController::PlaylistFilePath(const std::string& inPlaylist, const std::string& inRelative) const
{
    return (mPlaylistsFolder / fs::path(inPlaylist) / fs::path(inRelative)).generic_string();
}

std::optional<std::pair<int64_t, std::string>> PlaylistController::FindLivePlaylist(int32_t inPlaylist)
{
    const int32_t header = GetHeaderItemOfPlaylist(inPlaylist);
    if (header < 0 || static_cast<size_t>(inPlaylist) >= mPlaylists.size())
        return std::nullopt;
    auto row = FindPlaylistAt(mPlaylists[static_cast<size_t>(inPlaylist)].mIdx);
    if (!row.has_value() || row->second != mItems[static_cast<size_t>(header)].mPlaylist.mName)
        return std::nullopt;
    return row;
}

// Only <copy folder>/User/<pack>/<name> directly below the playlist's own folder,
// judged on canonical paths so that no link leads elsewhere.
std::optional<fs::path> PlaylistController::FindCopyFolder(const std::string& inPath,
                                                           const std::string& inPlaylist) const
{
    if (!IsValidFileName(inPlaylist) || mPlaylistsFolder.empty())
        return std::nullopt;
    std::error_code error;
    const fs::path file = fs::weakly_canonical(fs::path(inPath), error);
    if (error)
        return std::nullopt;
    const fs::path folder = fs::weakly_canonical(mPlaylistsFolder / fs::path(inPlaylist), error);
    if (error)
        return std::nullopt;
    const fs::path relative = file.lexically_relative(folder);
    const std::vector<fs::path> parts(relative.begin(), relative.end());
    // A preset without bank has no folder for it.
    if (parts.size() < 3 || parts.size() > 4 || !IsCopyFolderName(parts[0].string()) || parts[1] != "User" ||
        std::find(parts.begin(), parts.end(), fs::path("..")) != parts.end())
        return std::nullopt;
    const fs::path copy = folder / parts[0];
    if (fs::is_symlink(copy, error) || !fs::is_directory(copy, error))
        return std::nullopt;
    return copy;
}

// ---------------------------------------------------------------- the live list in place

void PlaylistController::InsertLiveItem(int32_t inPosition, PlaylistItem inItem)
{
    mItems.insert(mItems.begin() + inPosition, std::move(inItem));
    for (int64_t& header : mPlaylistHeaders)
        if (header >= inPosition)
            ++header;
}

PlaylistItem PlaylistController::EraseLiveItem(int32_t inPosition)
{
    PlaylistItem item = std::move(mItems[static_cast<size_t>(inPosition)]);
    mItems.erase(mItems.begin() + inPosition);
    for (int64_t& header : mPlaylistHeaders)
        if (header > inPosition)
            --header;
    return item;
}

int32_t PlaylistController::CountLivePresets(int32_t inPlaylist) const
{
    const int32_t header = GetHeaderItemOfPlaylist(inPlaylist);
    if (header < 0)
        return 0;
    int32_t count = 0;
    for (int32_t position = header + 1; IsPresetItem(position); ++position)
        ++count;
    return count;
}

// ---------------------------------------------------------------- copies

std::string PlaylistController::CopyPresetIntoPlaylist(const std::string& inSourcePath, int32_t inPlaylist)
{
    const int32_t header = GetHeaderItemOfPlaylist(inPlaylist);
    if (header < 0)
        throw std::out_of_range("No playlist at position " + std::to_string(inPlaylist));
    const std::string playlist = mItems[static_cast<size_t>(header)].mPlaylist.mName;
    std::string source = ForwardSlashes(inSourcePath);
    std::string name;
    mDatabase.executeToString("SELECT name FROM Preset_Id WHERE file_path = ?", {source}, name);
    if (name.empty())
    {
        source = PresetRows::GetCanonicalPath(source);
        mDatabase.executeToString("SELECT name FROM Preset_Id WHERE file_path = ?", {source}, name);
    }
    if (name.empty())
    {
        BREVONI_LOG(kInternalChannel, CLog::kError, "Preset " << inSourcePath << " not found in DB");
        return {};
    }
    PresetData preset;
    if (!PresetData::ReadPresetFile(source, preset, false, false))
        return {};
    if (preset.mId.mName.empty() || !preset.mId.HasPlainNameAndPack())
    {
        BREVONI_LOG(kInternalChannel, CLog::kError,
                    "Preset " << inSourcePath << " has a name or bank that is no plain file name: not copied");
        return {};
    }
    preset.mId.mIsFactory = false;
    preset.mId.mPlaylistPreset = 1;
    preset.mId.mPlaylistPresetMappingInitialized = false;

    const fs::path folder = mPlaylistsFolder / fs::path(playlist);
    const std::string copyName = NewCopyFolderName(folder);
    const fs::path target = fs::path(preset.mId.GetPresetPath((folder / copyName).generic_string()));
    try
    {
        if (copyName.empty() || !IsValidFileName(playlist))
            throw std::runtime_error("no copy folder");
        fs::create_directories(target.parent_path());
    }
    catch (const std::exception&)
    {
        BREVONI_LOG(kInternalChannel, CLog::kError, "create_directories failed for " << target.generic_string());
        return {};
    }
    // Neither a copy without row nor a row without copy is left behind.
    const fs::path copyFolder = folder / copyName;
    const std::string copyPath = target.generic_string();
    if (!PresetData::WritePresetFile(copyPath, preset))
    {
        RemoveCopyFolder(copyFolder);
        return {};
    }
    DatabaseTransaction transaction(mDatabase);
    const bool inserted =
        mDatabase.execute(
            "INSERT INTO Preset_Id(name, type, instrument_key, sound_designer, rating, pack, comment, file_path, "
            "time_last_save, favorite, instrument_variation_key_id, featured_idx, mode, hide_in_browser, "
            "sample_duration) SELECT name, type, instrument_key, sound_designer, rating, pack, comment, ?, "
            "time_last_save, favorite, instrument_variation_key_id, featured_idx, mode, 1, sample_duration FROM "
            "Preset_Id WHERE name = ? AND file_path = ?",
            {copyPath, name, source}, nullptr, nullptr) == 0;
    const std::string sourceKey = FindPresetKey(source);
    const std::string copyKey = FindPresetKey(copyPath);
    const bool linked = inserted && !sourceKey.empty() && !copyKey.empty() &&
                        mDatabase.execute("INSERT INTO Preset_Characteristics(preset_key, characteristic_key) SELECT "
                                          "?, characteristic_key FROM Preset_Characteristics WHERE preset_key = ?",
                                          {std::stoll(copyKey), std::stoll(sourceKey)}, nullptr, nullptr) == 0;
    if (!linked || transaction.Commit() != 0)
    {
        BREVONI_LOG(kInternalChannel, CLog::kError, "The copy of " << inSourcePath << " could not be registered");
        RemoveCopyFolder(copyFolder);
        return {};
    }
    return copyName + "/" + preset.mId.GetPresetPath("");
}

std::string PlaylistController::WritePresetCopy(PresetData inPreset, const std::string& inPlaylist)
{
    if (inPreset.mId.mName.empty() || !inPreset.mId.HasPlainNameAndPack() || !IsValidFileName(inPlaylist))
    {
        BREVONI_LOG(kInternalChannel, CLog::kError,
                    "Preset " << inPreset.mId.mName << " has a name or bank that is no plain file name: not copied");
        return {};
    }
    inPreset.mId.mIsFactory = false;
    inPreset.mId.mPlaylistPreset = 1;
    inPreset.mId.mPlaylistPresetMappingInitialized = false;
    const fs::path folder = mPlaylistsFolder / fs::path(inPlaylist);
    const std::string copyName = NewCopyFolderName(folder);
    if (copyName.empty())
        return {};
    const fs::path target = fs::path(inPreset.mId.GetPresetPath((folder / copyName).generic_string()));
    std::error_code error;
    fs::create_directories(target.parent_path(), error);
    if (error || !PresetData::WritePresetFile(target.generic_string(), inPreset))
    {
        BREVONI_LOG(kInternalChannel, CLog::kError, "The copy " << target.generic_string() << " could not be written");
        RemoveCopyFolder(folder / copyName);
        return {};
    }
    return target.generic_string();
}

std::string PlaylistController::RegisterPresetFile(Database& ioDatabase, const std::string& inPath)
{
    std::error_code error;
    if (!fs::is_regular_file(fs::path(inPath), error))
        return {};
    PresetData preset;
    if (!PresetData::ReadPresetFile(inPath, preset, false, false))
        return {};
    std::atomic<bool> noStop{false};
    std::atomic<bool> noRefresh{false};
    PresetDatabaseUpdate(ioDatabase, {}, {}, noStop, noRefresh, true).addPresetFromFile(preset.mId, inPath, 0, false,
                                                                                       true);
    return FindPresetKey(ioDatabase, inPath);
}

// ---------------------------------------------------------------- putting presets in

void PlaylistController::InsertPresetInPlaylist(const std::vector<std::string>& inPaths, int32_t inPosition,
                                                bool inRefresh)
{
    const int32_t playlist = GetPlaylistIdxOfItem(inPosition);
    if (playlist < 0)
        return;
    const int32_t header = GetHeaderItemOfPlaylist(playlist);
    if (header < 0)
        throw std::out_of_range("No playlist at position " + std::to_string(playlist));
    // Before the header would put the preset into the playlist above.
    CopyIntoLiveList(inPaths, playlist, std::max(inPosition, header + 1), inRefresh);
}

void PlaylistController::AppendPresetToPlaylist(const std::vector<std::string>& inPaths, int32_t inPlaylist,
                                                bool inRefresh)
{
    if (GetHeaderItemOfPlaylist(inPlaylist) < 0)
        return;
    const int32_t next = GetHeaderItemOfPlaylist(inPlaylist + 1);
    CopyIntoLiveList(inPaths, inPlaylist, next >= 0 ? next : static_cast<int32_t>(mItems.size()), inRefresh);
}

// A copy joins the live list only when its row can be found again, and no more
// presets than the playlist has slots.
void PlaylistController::CopyIntoLiveList(const std::vector<std::string>& inPaths, int32_t inPlaylist,
                                          int32_t inPosition, bool inRefresh)
{
    const std::string name = GetPlaylistName(inPlaylist);
    const bool stored = FindLivePlaylist(inPlaylist).has_value();
    int32_t position = inPosition;
    for (const std::string& path : inPaths)
    {
        if (CountLivePresets(inPlaylist) >= kNbSlots)
        {
            BREVONI_LOG(kChannel, CLog::kWarning, "Playlist " << name << " is full: " << path << " not added");
            break;
        }
        const std::string relative = CopyPresetIntoPlaylist(path, inPlaylist);
        if (relative.empty())
            continue;
        const std::string full = PlaylistFilePath(name, relative);
        if (!stored || FindPresetKey(PresetRows::GetCanonicalPath(full)).empty())
            continue;
        PlaylistItem item;
        item.mPreset.mPath = full;
        InsertLiveItem(position++, std::move(item));
    }
    RewritePlaylistSlots(inPlaylist);
    if (mCurrentItem >= inPosition)
        mCurrentItem += position - inPosition;
    if (inRefresh)
        RefreshPlaylists();
}

void PlaylistController::SetPlaylistPreset(const std::vector<std::string>& inPaths, int32_t inPlaylistIndex,
                                           int32_t inFirstSlot, bool inRefresh)
{
    if (const auto row = FindPlaylistAt(inPlaylistIndex))
        PlacePresets(inPaths, row->first, inFirstSlot);
    if (inRefresh)
    {
        RefreshPlaylists();
        SaveToFile(false);
    }
}

// Keys only ever come from the database, so the statement holds integers alone.
bool PlaylistController::PlacePresets(Database& ioDatabase, const std::vector<std::string>& inPaths,
                                      int64_t inPlaylistKey, int32_t inFirstSlot)
{
    std::string values;
    int32_t slot = inFirstSlot;
    for (const std::string& path : inPaths)
    {
        const int32_t current = slot++;
        if (current < 0 || current >= kNbSlots)
            continue;
        const std::string canonical = PresetRows::GetCanonicalPath(path);
        std::string presetKey = FindPresetKey(ioDatabase, canonical);
        if (presetKey.empty())
            presetKey = RegisterPresetFile(ioDatabase, canonical);
        std::string slotKey;
        ioDatabase.executeToString("SELECT key_id FROM Preset_Playlists WHERE idx = ? AND playlist_key = ?",
                                  {int64_t{current}, inPlaylistKey}, slotKey);
        if (slotKey.empty() || presetKey.empty())
            continue;
        values += (values.empty() ? "(" : ",(") + std::to_string(std::stoll(slotKey)) + "," +
                  std::to_string(std::stoll(presetKey)) + "," + std::to_string(inPlaylistKey) + "," +
                  std::to_string(current) + ")";
    }
    return values.empty() ||
           ioDatabase.execute("INSERT OR REPLACE INTO Preset_Playlists (key_id, preset_key, playlist_key, idx) VALUES " +
                              values) == 0;
}

// ---------------------------------------------------------------- taking presets out

// The browser's own rows are never deleted here: a preset placed as it is stays
// listed wherever it was.
bool PlaylistController::ForgetPresetRow(const std::string& inKey, int64_t inPlaylistKey)
{
    const int64_t key = std::stoll(inKey);
    DatabaseTransaction transaction(mDatabase);
    std::string hidden;
    mDatabase.executeToString("SELECT hide_in_browser FROM Preset_Id WHERE key_id = ?", {key}, hidden);
    bool done = mDatabase.execute("UPDATE Preset_Playlists SET preset_key = -1 WHERE preset_key = ? AND "
                                  "playlist_key = ?",
                                  {key, inPlaylistKey}, nullptr, nullptr) == 0;
    // A later row may take the key again: it must not inherit these links.
    if (hidden == "1")
        for (const char* table : {"Preset_Characteristics", "Preset_Tags", "Preset_ProductIds", "Preset_Metadata"})
            done = done && mDatabase.execute("DELETE FROM " + std::string(table) + " WHERE preset_key = ?", {key},
                                             nullptr, nullptr) == 0;
    if (hidden == "1")
        done = done && mDatabase.execute("DELETE FROM Preset_Id WHERE key_id = ? AND hide_in_browser = 1", {key},
                                         nullptr, nullptr) == 0;
    return done && transaction.Commit() == 0;
}

void PlaylistController::RemovePresetFromPlaylist(const std::string& inPath, int32_t inPlaylistIndex)
{
    const auto playlist = FindPlaylistAt(inPlaylistIndex);
    const std::string key = FindPresetKey(inPath);
    if (playlist.has_value() && !key.empty() && ForgetPresetRow(key, playlist->first))
    {
        if (const auto copyFolder = FindCopyFolder(inPath, playlist->second))
            RemoveCopyFolder(*copyFolder);
    }
    RenumberPlaylists();
}

// ---------------------------------------------------------------- moving

void PlaylistController::MovePresetItem(int32_t inFrom, int32_t inTo)
{
    const int32_t count = static_cast<int32_t>(mItems.size());
    if (!IsPresetItem(inFrom) || inTo < 0 || inTo > count)
        return;
    const int32_t source = GetPlaylistIdxOfItem(inFrom);
    int32_t target = GetPlaylistIdxOfItem(inTo);
    if (target == GetNbPlaylists() && inTo == count)
        --target;
    if (inTo == GetHeaderItemOfPlaylist(target))
        --target;
    if (source < 0 || target < 0)
        return;
    if (source != target)
    {
        MovePresetToPlaylist(inFrom, inTo, source, target);
        return;
    }
    if (inTo == inFrom || inTo == inFrom + 1)
        return;
    const int32_t landing = FinalPosition(inFrom, inTo);
    InsertLiveItem(landing, EraseLiveItem(inFrom));
    mCurrentItem = CurrentAfterMove(mCurrentItem, inFrom, landing);
    RewritePlaylistSlots(source);
    RefreshPlaylists();
}

// The copy folder goes along: renamed into the other playlist's folder, or copied,
// checked and only then removed, so that a failure keeps the preset where it was.
void PlaylistController::MovePresetToPlaylist(int32_t inFrom, int32_t inTo, int32_t inSourcePlaylist,
                                              int32_t inTargetPlaylist)
{
    const std::string sourceName = GetPlaylistName(inSourcePlaylist);
    const std::string targetName = GetPlaylistName(inTargetPlaylist);
    const std::string oldPath = mItems[static_cast<size_t>(inFrom)].mPreset.mPath;
    const auto copyFolder = FindCopyFolder(oldPath, sourceName);
    if (!copyFolder.has_value() || !IsValidFileName(targetName) || CountLivePresets(inTargetPlaylist) >= kNbSlots)
    {
        BREVONI_LOG(kChannel, CLog::kWarning,
                    "The preset " << oldPath << " stays in playlist " << sourceName
                                  << ": it is no copy of that playlist or " << targetName << " is full");
        return;
    }
    const fs::path targetFolder = mPlaylistsFolder / fs::path(targetName);
    const std::string copyName = NewCopyFolderName(targetFolder);
    std::error_code error;
    const fs::path inside = fs::weakly_canonical(fs::path(oldPath), error).lexically_relative(*copyFolder);
    fs::create_directories(targetFolder, error);
    const fs::path newFolder = targetFolder / copyName;
    bool moved = false;
    try
    {
        moved = !copyName.empty() && !inside.empty() && !error && MovePlaylistFolder(*copyFolder, newFolder);
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG(kInternalChannel, CLog::kError, "Error when copying file:" << inError.what());
    }
    if (!moved)
    {
        BREVONI_LOG(kChannel, CLog::kError, "The preset " << oldPath << " could not move to playlist " << targetName);
        return;
    }
    const std::string newPath = (newFolder / inside).generic_string();
    if (mDatabase.execute("UPDATE Preset_Id SET file_path = ? WHERE file_path = ?", {newPath, oldPath}, nullptr,
                          nullptr) != 0)
    {
        MovePlaylistFolder(newFolder, *copyFolder);
        return;
    }
    PlaylistItem item = EraseLiveItem(inFrom);
    RewritePlaylistSlots(inSourcePlaylist);
    item.mPreset.mPath = newPath;
    const int32_t landing = FinalPosition(inFrom, inTo);
    InsertLiveItem(landing, std::move(item));
    mCurrentItem = CurrentAfterMove(mCurrentItem, inFrom, landing);
    RewritePlaylistSlots(inTargetPlaylist);
    RefreshPlaylists();
}
} // namespace Brevoni::JuceBrevoniLib
