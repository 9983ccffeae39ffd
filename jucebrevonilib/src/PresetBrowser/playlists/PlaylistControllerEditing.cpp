// Creating, renaming and deleting playlists: rows, folders and, when asked, the live
// list and the playlist file.
#include "PresetBrowser/playlists/PlaylistController.h"

#include "Preset/ProductIdentity.h"
#include "PresetBrowser/database/DatabaseTransaction.h"
#include "PresetBrowser/browser/FileNameCheck.h"
#include "basictools/CLog.h"

namespace Brevoni::JuceBrevoniLib
{
namespace fs = std::filesystem;

namespace
{
constexpr const char* kChannel = "playlist";

std::string FolderPrefix(const fs::path& inFolder)
{
    return inFolder.generic_string() + "/";
}

// Every file and folder below inFrom has its counterpart below inTo, files of the
// same size.
bool CopyArrived(const fs::path& inFrom, const fs::path& inTo)
{
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(inFrom))
    {
        const fs::path target = inTo / fs::relative(entry.path(), inFrom);
        std::error_code error;
        if (!fs::exists(target, error))
            return false;
        if (entry.is_regular_file() && fs::file_size(target, error) != entry.file_size())
            return false;
    }
    return true;
}
} // namespace

void PlaylistController::AddOrRenamePlaylist(const std::string& inName, int32_t inIndex, bool inRefresh)
{
    if (inName.empty() || inIndex < 0 || RefuseWhileImporting())
        return;
    if (!IsValidFileName(inName))
    {
        Refuse(kNameNotAllowed);
        return;
    }
    // Also refuses giving a playlist the name it already has.
    if (PlaylistNameExists(inName))
    {
        Refuse(kNameNotUnique);
        return;
    }
    if (const auto existing = FindPlaylistAt(inIndex))
        RenamePlaylist(existing->first, existing->second, inName);
    else
    {
        DatabaseTransaction transaction(mDatabase);
        if (InsertPlaylistRows(inName, inIndex) && transaction.Commit() == 0)
            CreatePlaylistFolders({inName});
    }
    if (inRefresh)
    {
        RefreshPlaylists();
        SaveToFile(false);
    }
}

// The 128 slots go in one statement, so their keys are consecutive.
bool PlaylistController::InsertPlaylistRows(Database& ioDatabase, const std::string& inName, int32_t inIndex)
{
    if (ioDatabase.execute("INSERT INTO Playlists (name, idx, instrument_id) VALUES (?, ?, ?)",
                          {inName, static_cast<int64_t>(inIndex), static_cast<int64_t>(GetCurrentInstrumentIndex())},
                          nullptr, nullptr) != 0)
        return false;
    std::string key;
    if (ioDatabase.executeToString("SELECT last_insert_rowid()", key) != 0 || key.empty())
        return false;
    std::string slots;
    for (int32_t slot = 0; slot < kNbSlots; ++slot)
        slots += (slot == 0 ? "" : ",") + std::string("(-1, ") + std::to_string(std::stoll(key)) + ", " +
                 std::to_string(slot) + ")";
    return ioDatabase.execute("INSERT INTO Preset_Playlists (preset_key, playlist_key, idx) VALUES " + slots) == 0;
}

// The name, the folder and the copies' paths change together: a folder that cannot
// follow keeps the old name, or the copies would lie outside the renamed playlist's
// folder and the next load of the playlist file would leave them out.
void PlaylistController::RenamePlaylist(int64_t inKey, const std::string& inOldName, const std::string& inName)
{
    DatabaseTransaction transaction(mDatabase);
    if (mDatabase.execute("UPDATE Playlists SET name = ? WHERE key_id = ?", {inName, inKey}, nullptr, nullptr) != 0)
        return;
    try
    {
        const fs::path oldFolder = mPlaylistsFolder / fs::path(inOldName);
        if (!IsValidFileName(inOldName) || !fs::exists(oldFolder))
        {
            GetPlaylistFolder(inName);
            transaction.Commit();
            return;
        }
        const fs::path newFolder = mPlaylistsFolder / fs::path(inName);
        if (!MovePlaylistFolder(oldFolder, newFolder))
        {
            BREVONI_LOG("internal", CLog::kWarning,
                        "There was an error on copy file while renaming the playlist (the copy is incomplete). The "
                        "playlist keeps its name "
                            << inOldName);
            return;
        }
        const std::string oldPrefix = FolderPrefix(oldFolder);
        if (mDatabase.execute("UPDATE Preset_Id SET file_path = ? || substr(file_path, length(?) + 1) WHERE "
                              "substr(file_path, 1, length(?)) = ?",
                              {FolderPrefix(newFolder), oldPrefix, oldPrefix, oldPrefix}, nullptr, nullptr) != 0 ||
            transaction.Commit() != 0)
        {
            BREVONI_LOG("internal", CLog::kWarning,
                        "The paths of the playlist " << inOldName << " could not be renamed: its folder goes back");
            MovePlaylistFolder(newFolder, oldFolder);
        }
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG("internal", CLog::kWarning,
                    "There was an error on copy file while renaming the playlist ("
                        << inError.what() << "). The playlist keeps its name " << inOldName);
    }
}

// A rename where the folder can simply move; otherwise a copy that is checked complete
// before the old folder goes. A failed copy leaves the old folder whole and takes back
// a target folder it made.
bool PlaylistController::MovePlaylistFolder(const fs::path& inFrom, const fs::path& inTo)
{
    std::error_code error;
    const bool existed = fs::exists(inTo, error) || error;
    if (!existed)
    {
        fs::rename(inFrom, inTo, error);
        if (!error)
            return true;
        BREVONI_LOG(kChannel, CLog::kNotice, "Playlist folder copied, not moved: " << error.message());
    }
    const auto giveUp = [&]
    {
        if (!existed)
            fs::remove_all(inTo, error);
        return false;
    };
    fs::create_directories(inTo, error);
    if (error)
    {
        BREVONI_LOG("internal", CLog::kError, "Error when copying file:" << error.message());
        return false;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(inFrom))
    {
        fs::copy(entry.path(), inTo / entry.path().filename(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing | fs::copy_options::copy_symlinks,
                 error);
        if (error)
        {
            BREVONI_LOG("internal", CLog::kError, "Error when copying file:" << error.message());
            return giveUp();
        }
    }
    if (!CopyArrived(inFrom, inTo))
        return giveUp();
    // The copies are complete in their new place: what cannot be removed of the old
    // folder only stays behind.
    fs::remove_all(inFrom, error);
    if (error)
        BREVONI_LOG(kChannel, CLog::kWarning, "The old playlist folder " << inFrom << " stays: " << error.message());
    return true;
}

// The folder named by the playlist's own row: a playlist's position in the live list
// can differ from its index, and the wrong folder would take another playlist's copies.
void PlaylistController::DeletePlaylist(int32_t inIndex, bool inRefresh)
{
    if (const auto playlist = FindPlaylistAt(inIndex))
    {
        DatabaseTransaction transaction(mDatabase);
        if (DeletePlaylistRows(playlist->first) && transaction.Commit() == 0)
            RemovePlaylistFolder(playlist->second);
    }
    if (inRefresh)
    {
        RefreshPlaylists();
        SaveToFile(false);
    }
}

void PlaylistController::RemovePlaylistFolder(const std::string& inName)
{
    if (!IsValidFileName(inName) || mPlaylistsFolder.empty())
    {
        BREVONI_LOG(kChannel, CLog::kWarning, "No folder removed for the playlist name \"" << inName << "\"");
        return;
    }
    std::error_code error;
    fs::remove_all(mPlaylistsFolder / fs::path(inName), error);
    if (error)
        BREVONI_LOG(kChannel, CLog::kError, "The folder of the playlist " << inName << " stays: " << error.message());
}

bool PlaylistController::DeletePlaylistRows(int64_t inKey)
{
    return mDatabase.execute("DELETE FROM Preset_Playlists WHERE playlist_key = ?", {inKey}, nullptr, nullptr) == 0 &&
           mDatabase.execute("DELETE FROM Playlists WHERE key_id = ?", {inKey}, nullptr, nullptr) == 0;
}

bool PlaylistController::DeleteAllPlaylistRows(Database& ioDatabase)
{
    const SqlValues instrument{static_cast<int64_t>(GetCurrentInstrumentIndex())};
    return ioDatabase.execute("DELETE FROM Preset_Playlists WHERE playlist_key IN (SELECT key_id FROM Playlists "
                             "WHERE instrument_id = ?)",
                             instrument, nullptr, nullptr) == 0 &&
           ioDatabase.execute("DELETE FROM Playlists WHERE instrument_id = ?", instrument, nullptr, nullptr) == 0;
}

void PlaylistController::DeleteAllPlaylistsFromDatabase()
{
    DatabaseTransaction transaction(mDatabase);
    if (!DeleteAllPlaylistRows() || transaction.Commit() != 0)
        BREVONI_LOG(kChannel, CLog::kError, "The playlists could not be removed from the database");
}

bool PlaylistController::RefuseWhileImporting()
{
    if (IsImporting())
        Refuse(kStillLoading);
    return IsImporting();
}

void PlaylistController::Refuse(const std::string& inText)
{
    BREVONI_LOG(kChannel, CLog::kWarning, kActionCanceled << ": " << inText);
    if (mMessageSink)
        mMessageSink(kActionCanceled, inText);
}
} // namespace Brevoni::JuceBrevoniLib
