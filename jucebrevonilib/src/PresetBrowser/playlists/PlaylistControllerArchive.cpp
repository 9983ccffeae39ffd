// All playlists as one archive: the export, the import that appends an archive's
// playlists, and the preparation of playlists that arrive with a preset bundle.
#include "PresetBrowser/playlists/PlaylistController.h"

#include "FolderArchive.h"
#include "Preset/archives/DirectoryCopy.h"
#include "Preset/ProductIdentity.h"
#include "Preset/samples/SamplePathTools.h"
#include "PresetBrowser/database/DatabaseTransaction.h"
#include "PresetBrowser/browser/FileNameCheck.h"
#include "PresetBrowser/playlists/PlaylistText.h"
#include "basictools/CLog.h"

#include <algorithm>
#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
namespace fs = std::filesystem;

namespace
{
constexpr const char* kInternalChannel = "internal";
constexpr int kScratchAttempts = 64;
constexpr int kMaxNameSuffix = 10000;

// A folder of its own beside the playlists folder, removed with its contents when the
// operation ends whichever way: one left by a crash neither blocks the next operation
// nor travels in an export.
class ScratchFolder
{
public:
    ScratchFolder(const fs::path& inParent, const std::string& inPrefix)
    {
        for (int attempt = 0; attempt < kScratchAttempts && mPath.empty() && !inParent.empty(); ++attempt)
        {
            const fs::path candidate = inParent / (inPrefix + MakeRandomHexName("%%%%%%%%%%"));
            std::error_code error;
            if (fs::create_directory(candidate, error) && !error)
                mPath = candidate;
        }
    }
    ~ScratchFolder()
    {
        std::error_code error;
        if (!mPath.empty())
            fs::remove_all(mPath, error);
        if (error)
            BREVONI_LOG(kInternalChannel, CLog::kWarning, "The folder " << mPath << " stays: " << error.message());
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const fs::path& Get() const { return mPath; }

private:
    fs::path mPath;
};

// Refused before anything is written: an archive can declare far more than a disk holds.
bool ArchiveFits(const std::string& inArchive)
{
    try
    {
        const zip::ArchiveTotals totals = zip::GetArchiveTotals(inArchive);
        if (totals.mEntries <= PlaylistController::kMaxArchiveEntries &&
            totals.mExpandedBytes <= PlaylistController::kMaxArchiveBytes)
            return true;
        BREVONI_LOG(kInternalChannel, CLog::kError,
                    "Playlist archive " << inArchive << " refused: " << totals.mEntries << " entries expanding to "
                                        << totals.mExpandedBytes << " bytes");
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG(kInternalChannel, CLog::kError, "Playlist archive " << inArchive << " refused: " << inError.what());
    }
    return false;
}
} // namespace

// ---------------------------------------------------------------- export

bool PlaylistController::ExportPlaylists(const std::string& inArchive)
{
    const std::string rootName = fs::path(inArchive).filename().string();
    if (mPlaylistsFolder.empty() || rootName.empty())
    {
        BREVONI_LOG(kInternalChannel, CLog::kError, "Failed to Export playlists: no playlists folder or archive name");
        return false;
    }
    SaveToFile(false);
    const ScratchFolder staging(mPlaylistsFolder.parent_path(), "PlaylistExport-");
    const fs::path copy = staging.Get() / "Playlist";
    try
    {
        if (staging.Get().empty())
            throw std::runtime_error("no staging folder");
        CopyDirectoryRecursively(mPlaylistsFolder, copy);
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG(kInternalChannel, CLog::kError,
                    "Failed to Export playlists: " << mPlaylistsFolder.string() << " cannot be copied:"
                                                   << inError.what());
        return false;
    }
    try
    {
        zip::CompressFolder(inArchive, copy.string(), rootName);
        return true;
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG(kInternalChannel, CLog::kError,
                    "Failed to Export playlists to " << inArchive << ": " << inError.what());
    }
    return false;
}

// ---------------------------------------------------------------- import

// All or nothing for the database and the playlists' folders: an error takes back
// every playlist added so far. Playlists left out with a log line (a name that is not
// allowed, no folder in the archive) make the answer false but keep the others.
bool PlaylistController::ImportPlaylists(const std::string& inArchive)
{
    if (RefuseWhileImporting())
        return false;
    const fs::path archive(inArchive);
    const std::string rootName = archive.filename().string();
    std::error_code error;
    if (!fs::is_regular_file(archive, error) || rootName.empty() || !IsPlainPathPart(rootName) ||
        mPlaylistsFolder.empty())
    {
        BREVONI_LOG(kInternalChannel, CLog::kInfo, "No playlist archive to import at " << inArchive);
        return false;
    }
    if (!ArchiveFits(inArchive))
        return false;
    const ScratchFolder extraction(mPlaylistsFolder.parent_path(), "PlaylistImport-");
    try
    {
        if (extraction.Get().empty())
            throw std::runtime_error("no extraction folder");
        zip::ExtractArchive(inArchive, extraction.Get().string());
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG(kInternalChannel, CLog::kError,
                    "Failed to import playlists from " << inArchive << ": " << inError.what());
        return false;
    }
    const fs::path extracted = extraction.Get() / rootName;
    std::vector<SPlaylistInfo> playlists;
    if (!ParseFromFile(playlists, (extracted / kConfFileName).string()))
        return false;

    return ImportEachPlaylist(playlists, [&](const SPlaylistInfo& inPlaylist, std::vector<std::string>& ioCreated) {
        return ImportPlaylist(extracted, inPlaylist, ioCreated);
    });
}

bool PlaylistController::ImportEachPlaylist(const std::vector<SPlaylistInfo>& inPlaylists,
                                            const PlaylistImporter& inImport)
{
    bool complete = true;
    bool failed = false;
    std::vector<std::string> created;
    {
        DatabaseTransaction transaction(mDatabase);
        for (size_t index = 0; index < inPlaylists.size() && !failed; ++index)
        {
            try
            {
                complete = inImport(inPlaylists[index], created) && complete;
            }
            catch (const std::exception& inError)
            {
                BREVONI_LOG(kInternalChannel, CLog::kError,
                            "Failed to import playlist " << inPlaylists[index].mName << ": " << inError.what());
                failed = true;
            }
        }
        if (failed || transaction.Commit() != 0)
        {
            // The transaction's end takes the rows back; the folders go here.
            for (const std::string& name : created)
                RemovePlaylistFolder(name);
            complete = false;
            created.clear();
        }
    }
    RefreshPlaylists();
    if (!created.empty())
        SaveToFile(false);
    return complete;
}

// A name no playlist and no folder of the playlists folder has: the name, then the
// name followed by "_0", "_1" ...; empty when none is free.
std::string PlaylistController::FreePlaylistName(const std::string& inName)
{
    std::string candidate = inName;
    for (int suffix = 0; suffix <= kMaxNameSuffix; ++suffix)
    {
        const bool taken = IsPathTaken(mPlaylistsFolder / fs::path(candidate)) || PlaylistNameExists(candidate);
        if (!taken && IsValidFileName(candidate))
            return candidate;
        candidate = inName + "_" + std::to_string(suffix);
    }
    return {};
}

// After every existing playlist, whatever gaps their indices leave: an index already
// in use would rename that playlist instead.
int32_t PlaylistController::NextPlaylistIndex()
{
    int32_t next = 0;
    for (const PlaylistRow& playlist : GetPlaylists())
        next = std::max(next, playlist.mIdx + 1);
    return next;
}

bool PlaylistController::ImportPlaylist(const fs::path& inExtracted, const SPlaylistInfo& inPlaylist,
                                        std::vector<std::string>& ioCreated)
{
    std::error_code error;
    const fs::path source = inExtracted / fs::path(inPlaylist.mName);
    if (!IsValidFileName(inPlaylist.mName) || !fs::is_directory(fs::symlink_status(source, error)))
    {
        BREVONI_LOG(kInternalChannel, CLog::kWarning,
                    "Playlist \"" << inPlaylist.mName
                                  << "\" of the archive left out: its name is not allowed or it has no folder");
        return false;
    }
    const std::string name = FreePlaylistName(inPlaylist.mName);
    if (name.empty())
    {
        BREVONI_LOG(kInternalChannel, CLog::kWarning, "Playlist \"" << inPlaylist.mName << "\" left out: no free name");
        return false;
    }
    // The rows join the import's transaction; the folder is the archive's own copy.
    const int32_t index = NextPlaylistIndex();
    if (!InsertPlaylistRows(name, index))
        throw std::runtime_error("the playlist " + name + " could not be created");
    // No folder had the name: whatever the copy leaves on failure is this import's.
    const fs::path target = mPlaylistsFolder / fs::path(name);
    ioCreated.push_back(name);
    CopyDirectoryRecursively(source, target);
    for (const SPresetInfo& preset : inPlaylist.mPresets)
    {
        const fs::path file = target / fs::path(ForwardSlashes(preset.mPath));
        const std::string path = fs::weakly_canonical(file, error).generic_string();
        if (error || !IsCanonicallyInside(file, target) || !fs::is_regular_file(fs::symlink_status(file, error)) ||
            preset.mIndex < 0 || preset.mIndex >= kNbSlots || RegisterPresetFile(path).empty())
        {
            BREVONI_LOG(kInternalChannel, CLog::kWarning,
                        "Preset \"" << preset.mPath << "\" of playlist " << inPlaylist.mName
                                    << " left out: no preset file inside the playlist's folder, or no slot");
            continue;
        }
        SetPlaylistPreset(path, index, preset.mIndex, false);
    }
    return true;
}

// ---------------------------------------------------------------- bundles

bool PlaylistController::PrepareImportedPlaylists(std::vector<PresetData>& ioPresets,
                                                  std::vector<SPlaylistInfo>& ioPlaylists)
{
    if (ioPlaylists.empty())
        return true;
    const std::vector<PlaylistRow> existing = GetPlaylists();
    if (!existing.empty())
    {
        std::vector<int32_t> freeIndices;
        for (int32_t index = 0; index < kNbSlots; ++index)
            if (std::none_of(existing.begin(), existing.end(),
                             [index](const PlaylistRow& inRow) { return inRow.mIdx == index; }))
                freeIndices.push_back(index);
        if (freeIndices.size() < ioPlaylists.size())
        {
            BREVONI_LOG("gui", CLog::kError, "[Import Playlist] Not enough space to import playlist");
            ioPresets.clear();
            ioPlaylists.clear();
            return false;
        }
        for (size_t index = 0; index < ioPlaylists.size(); ++index)
            ioPlaylists[index].mIndex = freeIndices[index];
    }
    for (PresetData& preset : ioPresets)
    {
        PresetDataId& id = preset.mId;
        if (FindPresetFilePath(id).empty())
            continue;
        const std::string folder = GetInstrumentFullName(static_cast<unsigned>(std::max(id.mInstrumentId, 0)));
        const std::string oldPath = ForwardSlashes(id.GetPresetPath(folder));
        const std::string name = id.mName;
        for (int suffix = 1; !FindPresetFilePath(id).empty(); ++suffix)
            id.mName = name + "_" + std::to_string(suffix);
        const std::string newPath = id.GetPresetPath(folder);
        for (SPlaylistInfo& playlist : ioPlaylists)
            for (SPresetInfo& entry : playlist.mPresets)
                if (ForwardSlashes(entry.mPath) == oldPath)
                    entry.mPath = newPath;
    }
    return true;
}

bool PlaylistController::AddImportedPlaylists(std::vector<PresetData>& ioPresets,
                                              std::vector<SPlaylistInfo>& ioPlaylists)
{
    if (ioPlaylists.empty())
        return true;
    if (RefuseWhileImporting() || mPlaylistsFolder.empty() || !PrepareImportedPlaylists(ioPresets, ioPlaylists))
        return false;
    std::map<std::string, const PresetData*> bundle;
    for (const PresetData& preset : ioPresets)
    {
        const PresetDataId& id = preset.mId;
        const std::string folder = GetInstrumentFullName(static_cast<unsigned>(std::max(id.mInstrumentId, 0)));
        bundle.emplace(ForwardSlashes(id.GetPresetPath(folder)), &preset);
    }
    return ImportEachPlaylist(ioPlaylists, [&](const SPlaylistInfo& inPlaylist, std::vector<std::string>& ioCreated) {
        return AddImportedPlaylist(inPlaylist, bundle, ioCreated);
    });
}

// The bundle's index when it is free, else after every existing playlist.
bool PlaylistController::AddImportedPlaylist(const SPlaylistInfo& inPlaylist,
                                             const std::map<std::string, const PresetData*>& inBundle,
                                             std::vector<std::string>& ioCreated)
{
    const std::string name = IsValidFileName(inPlaylist.mName) ? FreePlaylistName(inPlaylist.mName) : std::string();
    if (name.empty())
    {
        BREVONI_LOG(kInternalChannel, CLog::kWarning,
                    "Playlist \"" << inPlaylist.mName << "\" of the bundle left out: its name is not allowed or taken");
        return false;
    }
    int32_t index = inPlaylist.mIndex;
    if (index < 0 || index >= kNbSlots || FindPlaylistAt(index).has_value())
        index = NextPlaylistIndex();
    if (!InsertPlaylistRows(name, index))
        throw std::runtime_error("the playlist " + name + " could not be created");
    ioCreated.push_back(name);
    GetPlaylistFolder(name);
    bool complete = true;
    for (const SPresetInfo& entry : inPlaylist.mPresets)
    {
        const auto found = inBundle.find(ForwardSlashes(entry.mPath));
        if (found == inBundle.end() || entry.mIndex < 0 || entry.mIndex >= kNbSlots)
        {
            BREVONI_LOG("playlist", CLog::kError,
                        "Preset " << entry.mPath << " of playlist " << inPlaylist.mName
                                  << " left out: the bundle holds no such preset, or no slot " << entry.mIndex);
            complete = false;
            continue;
        }
        const std::string path = WritePresetCopy(*found->second, name);
        if (path.empty())
        {
            complete = false;
            continue;
        }
        SetPlaylistPreset(path, index, entry.mIndex, false);
    }
    return complete;
}

std::string PlaylistController::FindPresetFilePath(const PresetDataId& inId)
{
    std::string path;
    mDatabase.executeToString("SELECT file_path FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack WHERE "
                              "pi.name = ? AND pi.instrument_key = ? AND p.factory = ? AND p.name = ?",
                              {inId.mName, int64_t{inId.mInstrumentId}, int64_t{inId.mIsFactory ? 1 : 0}, inId.mPack},
                              path);
    return path;
}
} // namespace Brevoni::JuceBrevoniLib
