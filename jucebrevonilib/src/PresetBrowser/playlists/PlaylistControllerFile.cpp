// The playlist file "plugin.concert.xml", its backup, and the older
// "plugin.playlist.xml" that is read once and migrated.
#include "PresetBrowser/playlists/PlaylistController.h"

#include "Preset/PresetVocabulary.h"
#include "PresetBrowser/database/DatabaseTransaction.h"
#include "PresetBrowser/browser/FileNameCheck.h"
#include "PresetBrowser/playlists/PlaylistText.h"
#include "PresetBrowser/schema/PresetRows.h"
#include "basictools/CException.h"
#include "basictools/CallGuard.h"
#include "basictools/CLog.h"
#include "basictools/DamagedFile.h"
#include "basictools/UserXMLFile.h"
#include "basictools/XMLBounds.h"
#include "basictools/XMLTools.h"

#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml_print.hpp>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

namespace Brevoni::JuceBrevoniLib
{
namespace fs = std::filesystem;

namespace
{
constexpr const char* kGuiChannel = "gui";
constexpr const char* kRootNode = "rootnode";

std::string RequiredAttribute(const XMLNode* inNode, const char* inName)
{
    const XMLAttribute* attribute = inNode->first_attribute(inName);
    ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, inName, "");
    return attribute->value();
}

// Playlists: "playlist" with "index" and "name"; presets: "preset" with "index",
// "path" and an optional "name".
SPlaylistInfo ReadPlaylist(const XMLNode* inNode)
{
    SPlaylistInfo playlist;
    const std::string index = RequiredAttribute(inNode, "index");
    playlist.mName = RequiredAttribute(inNode, "name");
    playlist.mIndex = ParseLeadingInt(index);
    playlist.mPresets.reserve(PlaylistController::kNbSlots);
    for (const XMLNode* node = inNode->first_node("preset"); node != nullptr; node = node->next_sibling("preset"))
    {
        const std::string slot = RequiredAttribute(node, "index");
        const std::string path = RequiredAttribute(node, "path");
        const XMLAttribute* name = node->first_attribute("name");
        SPresetInfo preset;
        preset.mName = name != nullptr ? std::string(name->value()) : LastPathPart(path);
        preset.mPath = ApplyPlaylistPathVersions(path);
        preset.mIndex = ParseLeadingInt(slot);
        playlist.mPresets.push_back(std::move(preset));
    }
    return playlist;
}

// The older format: "playlist" with "idx" and "name", "item" with "idx" and "path";
// its presets have no name.
SPlaylistInfo ReadLegacyPlaylist(const XMLNode* inNode)
{
    SPlaylistInfo playlist;
    playlist.mIndex = ParseLeadingInt(RequiredAttribute(inNode, "idx"));
    playlist.mName = RequiredAttribute(inNode, "name");
    for (const XMLNode* node = inNode->first_node("item"); node != nullptr; node = node->next_sibling("item"))
    {
        SPresetInfo preset;
        preset.mIndex = ParseLeadingInt(RequiredAttribute(node, "idx"));
        preset.mPath = ApplyPlaylistPathVersions(RequiredAttribute(node, "path"));
        playlist.mPresets.push_back(std::move(preset));
    }
    return playlist;
}

// Empty for a file that is missing or cannot be read.
std::string ReadWholeFile(const std::string& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

fs::path StoredPathOnDisk(const fs::path& inFolder, std::string inStoredPath)
{
    std::replace(inStoredPath.begin(), inStoredPath.end(), '\\', '/');
    return inFolder / fs::path(inStoredPath);
}
} // namespace

// ---------------------------------------------------------------- writing

bool PlaylistController::SaveToFile(bool inSaveCurrentItem)
{
    const std::string path = sPlaylistConfFile;
    if (path.empty())
    {
        BREVONI_LOG(kGuiChannel, CLog::kError, " Cannot save playlist to file because sPlaylistConfFile is empty");
        return false;
    }
    if (IsImporting())
    {
        BREVONI_LOG(kGuiChannel, CLog::kNotice, "The playlist file stays the playlists' source until their import ends");
        return false;
    }
    const std::string oldText = ReadWholeFile(path);
    const int32_t oldCurrentIndex = ReadCurrentIndex(oldText);
    try
    {
        XMLDocument document;
        XMLNode* root = CreateXMLDocumentRoot(&document);
        if (root == nullptr)
        {
            BREVONI_LOG(kGuiChannel, CLog::kError, " Error on opening playlist XML document.");
            return false;
        }
        const int32_t currentIndex = inSaveCurrentItem ? mCurrentItem : oldCurrentIndex;
        const bool sameFile = mLastSaved.has_value() && mLastSaved->mPath == path && mLastSaved->mText == oldText &&
                              mLastSaved->mCurrentIndex == currentIndex;
        // Read first: a change committed while the playlists are read moves it on.
        const std::string generation = ReadDatabaseGeneration();
        if (sameFile && !generation.empty() && generation == mLastSaved->mGeneration)
            return true;
        std::optional<std::vector<PlaylistRow>> playlists = ReadPlaylists();
        std::optional<PresetsByIndex> presetsByIndex = ReadPresetsOfAllPlaylists();
        if (!playlists.has_value() || !presetsByIndex.has_value())
        {
            // A file written now would silently lose every playlist.
            BREVONI_LOG(kGuiChannel, CLog::kError, " The playlists could not be read: " << path << " is kept");
            return false;
        }
        if (sameFile && mLastSaved->mPlaylists == *playlists && mLastSaved->mPresets == *presetsByIndex)
        {
            mLastSaved->mGeneration = generation;
            return true;
        }
        for (const PlaylistRow& playlist : *playlists)
        {
            XMLNode* node = AddXMLNodeWithAttributes(document, "playlist", root, "index",
                                                     std::to_string(playlist.mIdx), "name", playlist.mName);
            const auto presets = presetsByIndex->find(playlist.mIdx);
            if (presets == presetsByIndex->end())
                continue;
            const fs::path folder = CanonicalPlaylistFolder(playlist.mName);
            for (const SPresetInfo& preset : presets->second)
            {
                if (preset.mName.empty() || preset.mPath.empty())
                    continue;
                XMLNode* presetNode = AddXMLNode(document, "preset", node);
                AddXMLAttribute(document, presetNode, "name", preset.mName);
                AddXMLAttribute(document, presetNode, "path", StoredPresetPath(preset.mPath, folder));
                AddXMLAttribute(document, presetNode, "index", std::to_string(preset.mIndex));
            }
        }
        XMLNode* info = AddXMLNode(document, "info", root);
        AddXMLAttribute(document, info, "current_index", std::to_string(currentIndex));
        // Every teardown saves: a file that would come out the same is not written again.
        std::string text;
        rapidxml::print(std::back_inserter(text), document);
        if ((oldText.empty() || text != oldText) && !SaveXMLDocument(path, &document))
        {
            mLastSaved.reset();
            BREVONI_LOG(kGuiChannel, CLog::kError, " Failed to save playlist on file " << path);
            return false;
        }
        mLastSaved = SavedFile{path, std::move(*playlists), std::move(*presetsByIndex), currentIndex,
                               std::move(text), generation};
        return true;
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG(kGuiChannel, CLog::kError,
                    "[XML] Error on write playlist file " << path << " : " << inError.what());
    }
    return false;
}

// Nothing else reads the stored position: the writer keeps it across saves that do
// not record the current item. A missing or damaged file reads -1.
int32_t PlaylistController::ReadCurrentIndex(std::string inFileText)
{
    try
    {
        if (inFileText.empty())
            return -1;
        XMLDocument document;
        XMLBounds::Parse(document, inFileText, false);
        const XMLNode* root = document.first_node(kRootNode);
        const XMLNode* info = root != nullptr ? root->first_node("info") : nullptr;
        const XMLAttribute* index = info != nullptr ? info->first_attribute("current_index") : nullptr;
        return index != nullptr ? ParseLeadingInt(index->value()) : -1;
    }
    catch (const std::exception&)
    {
        return -1;
    }
}

// Presets are copies inside their playlist's folder: the file names them relative to
// it, so that the folder can travel in concerts. A path that cannot be made canonical
// is stored empty.
std::string PlaylistController::StoredPresetPath(const std::string& inPath, const fs::path& inPlaylistFolder) const
{
    const fs::path path = fs::path(inPath);
    if (!path.is_absolute())
        return inPath;
    std::error_code error;
    const fs::path preset = fs::weakly_canonical(path, error);
    if (error || inPlaylistFolder.empty())
        return {};
    return preset.lexically_relative(inPlaylistFolder).generic_string();
}

// Empty when it cannot be made canonical.
fs::path PlaylistController::CanonicalPlaylistFolder(const std::string& inPlaylistName) const
{
    std::error_code error;
    const fs::path folder = fs::weakly_canonical(mPlaylistsFolder / fs::path(inPlaylistName), error);
    return error ? fs::path() : folder;
}

// ---------------------------------------------------------------- reading

bool PlaylistController::ParseFromFile(std::vector<SPlaylistInfo>& outPlaylists, const std::string& inPath)
{
    outPlaylists.clear();
    const std::string path = inPath.empty() ? sPlaylistConfFile : inPath;
    std::error_code error;
    if (fs::status(fs::path(path), error).type() == fs::file_type::not_found || error)
    {
        BREVONI_LOG(kGuiChannel, CLog::kInfo, " File not found : " << path);
        return false;
    }
    return ParsePlaylistDocument(outPlaylists, path, false);
}

bool PlaylistController::ParseUserFile(std::vector<SPlaylistInfo>& outPlaylists, bool& outSalvaged)
{
    outPlaylists.clear();
    UserXMLFile file(sPlaylistConfFile);
    try
    {
        const XMLNode* root = file.Open();
        outSalvaged = file.IsDamaged();
        if (outSalvaged)
            BackupPlaylistFile();
        if (root == nullptr)
        {
            BREVONI_LOG(kGuiChannel, CLog::kError, " Error on opening playlist XML file : " << sPlaylistConfFile);
            return outSalvaged;
        }
        for (const XMLNode* node = root->first_node("playlist"); node != nullptr;
             node = node->next_sibling("playlist"))
            outPlaylists.push_back(ReadPlaylist(node));
        return true;
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG(kGuiChannel, CLog::kError,
                    "[XML] Error on parse playlist file " << sPlaylistConfFile << " : " << inError.what());
        if (!file.IsDamaged())
        {
            BackupPlaylistFile();
            DamagedFile::KeepCopy(sPlaylistConfFile, "the playlists file does not parse");
        }
    }
    outPlaylists.clear();
    return false;
}

// Playlists the database already holds by name stay as they are; the others follow
// them, in the file's order, where no number is taken.
void PlaylistController::KeepPlaylistsNotStored(std::vector<SPlaylistInfo>& ioPlaylists)
{
    const std::vector<PlaylistRow> stored = GetPlaylists();
    int32_t next = 0;
    for (const PlaylistRow& row : stored)
        next = std::max(next, row.mIdx + 1);
    std::vector<SPlaylistInfo> kept;
    for (SPlaylistInfo& playlist : ioPlaylists)
    {
        const bool known = std::any_of(stored.begin(), stored.end(),
                                       [&](const PlaylistRow& inRow) { return inRow.mName == playlist.mName; });
        if (known || playlist.mName.empty())
            continue;
        playlist.mIndex = next++;
        kept.push_back(std::move(playlist));
    }
    ioPlaylists = std::move(kept);
}

bool PlaylistController::ParseFromFileLegacy(std::vector<SPlaylistInfo>& outPlaylists, const std::string& inPath)
{
    outPlaylists.clear();
    outPlaylists.reserve(kNbSlots);
    return ParsePlaylistDocument(outPlaylists, inPath, true);
}

// A damaged playlist file is kept as ".bck" before anything can replace it; the legacy
// file is never written, so it needs no copy.
bool PlaylistController::ParsePlaylistDocument(std::vector<SPlaylistInfo>& outPlaylists, const std::string& inPath,
                                               bool inLegacy)
{
    try
    {
        XMLDocument document;
        std::string text;
        const XMLNode* root =
            ReadAndParseXMLFile(inPath, document, text, false) ? document.first_node(kRootNode) : nullptr;
        if (root == nullptr)
        {
            BREVONI_LOG(kGuiChannel, CLog::kError, " Error on opening playlist XML file : " << inPath);
            return false;
        }
        for (const XMLNode* node = root->first_node("playlist"); node != nullptr;
             node = node->next_sibling("playlist"))
            outPlaylists.push_back(inLegacy ? ReadLegacyPlaylist(node) : ReadPlaylist(node));
        return true;
    }
    catch (const std::exception& inError)
    {
        if (!inLegacy)
            BackupPlaylistFile();
        BREVONI_LOG(kGuiChannel, CLog::kError,
                    "[XML] Error on parse playlist file " << inPath << " : " << inError.what());
        // The ".bck" copy is replaced at the next failure; this one stays, and the
        // panel names it.
        if (!inLegacy && inPath == sPlaylistConfFile)
            DamagedFile::KeepCopy(inPath, "the playlists file does not parse");
    }
    return false;
}

bool PlaylistController::BackupPlaylistFile()
{
    const fs::path file = fs::path(sPlaylistConfFile);
    std::error_code error;
    if (sPlaylistConfFile.empty() || !fs::is_regular_file(file, error))
        return false;
    fs::copy_file(file, fs::path(sPlaylistConfFile + kBackupSuffix), fs::copy_options::overwrite_existing, error);
    if (error)
        BREVONI_LOG(kGuiChannel, CLog::kError, " The playlist file could not be backed up: " << error.message());
    return !error;
}

// ---------------------------------------------------------------- into the database

// Only a preset that is definitely not there counts as missing: any other failure
// (a folder that cannot be read, a disk error) would drop it from the playlist for
// good at the next save. A stored path leaving its playlist's folder names no preset
// of that playlist: a concert from elsewhere cannot point the slots at other files.
bool PlaylistController::CheckPresetFiles(const std::vector<SPlaylistInfo>& inPlaylists,
                                          std::vector<std::vector<std::string>>& outPaths, bool& outMissing) const
{
    outMissing = false;
    outPaths.assign(inPlaylists.size(), {});
    for (size_t index = 0; index < inPlaylists.size(); ++index)
    {
        const SPlaylistInfo& playlist = inPlaylists[index];
        const fs::path folder = mPlaylistsFolder / fs::path(playlist.mName);
        for (const SPresetInfo& preset : playlist.mPresets)
        {
            const fs::path path = StoredPathOnDisk(folder, preset.mPath).lexically_normal();
            const fs::path relative = path.lexically_relative(folder.lexically_normal());
            if (relative.empty() || *relative.begin() == "..")
            {
                BREVONI_LOG("preset", CLog::kError,
                            "[Playlist] Preset " << path.generic_string() << " lies outside the folder of playlist "
                                                 << playlist.mName << ": left out");
                outMissing = true;
                continue;
            }
            // One question per preset: thousands of them are asked at every start.
            const int answer = ::access(path.c_str(), R_OK) == 0 ? 0 : errno;
            if (answer == ENOENT || answer == ENOTDIR)
            {
                BREVONI_LOG("preset", CLog::kError,
                            "[Playlist] Preset " << path.generic_string() << " not found on filesystem for playlist "
                                                 << playlist.mName);
                outMissing = true;
                continue;
            }
            if (answer != 0)
            {
                BREVONI_LOG("preset", CLog::kError,
                            "[Playlist] Preset " << path.generic_string() << " cannot be read ("
                                                 << std::generic_category().message(answer)
                                                 << "): the playlists are not loaded");
                return false;
            }
            outPaths[index].push_back(path.generic_string());
        }
    }
    return true;
}

bool PlaylistController::LoadFromFileIntoDB(const std::vector<SPlaylistInfo>& inPlaylists)
{
    bool asStored = false;
    return StoreParsedPlaylists(inPlaylists, false, asStored);
}

bool PlaylistController::StoreParsedPlaylists(const std::vector<SPlaylistInfo>& inPlaylists, bool inReplaceAll,
                                              bool& outAsStored)
{
    outAsStored = false;
    bool missing = false;
    std::vector<std::vector<std::string>> paths;
    if (!CheckPresetFiles(inPlaylists, paths, missing))
        return false;
    // Rewriting thousands of playlists' slot rows would cost every start seconds.
    const bool stored = inReplaceAll && IsStoredAsParsed(inPlaylists, paths);
    if (!stored && mImportLauncher)
    {
        StartImport(inPlaylists, std::move(paths), inReplaceAll, missing);
        return true;
    }
    const std::atomic<bool> noStop{false};
    if (!stored && !WriteParsedPlaylists(mDatabase, inPlaylists, paths, inReplaceAll, noStop))
        return false;
    if (missing)
        BackupPlaylistFile();
    outAsStored = stored && !missing;
    return true;
}

void PlaylistController::RememberFileAsSaved()
{
    std::string generation = ReadDatabaseGeneration();
    std::optional<std::vector<PlaylistRow>> playlists = ReadPlaylists();
    std::optional<PresetsByIndex> presetsByIndex = ReadPresetsOfAllPlaylists();
    if (!playlists.has_value() || !presetsByIndex.has_value())
        return;
    std::string text = ReadWholeFile(sPlaylistConfFile);
    const int32_t currentIndex = ReadCurrentIndex(text);
    mLastSaved = SavedFile{sPlaylistConfFile, std::move(*playlists), std::move(*presetsByIndex), currentIndex,
                           std::move(text), std::move(generation)};
}

// Other connections' commits move the data version, this connection's own writes its
// count of changes. Empty when either cannot be read.
std::string PlaylistController::ReadDatabaseGeneration()
{
    std::string version;
    std::string changes;
    if (mDatabase.executeToString("PRAGMA data_version", version) != 0 ||
        mDatabase.executeToString("SELECT total_changes()", changes) != 0)
        return {};
    return version + "/" + changes;
}

bool PlaylistController::WriteParsedPlaylists(Database& ioDatabase, const std::vector<SPlaylistInfo>& inPlaylists,
                                              const std::vector<std::vector<std::string>>& inPaths,
                                              bool inReplaceAll, const std::atomic<bool>& inStop)
{
    // No folder is made for a playlist here: one is made when a preset is copied in.
    {
        // Another program importing the same file waits here, and finds the rows there.
        DatabaseTransaction transaction(ioDatabase, DatabaseTransaction::Start::Immediate);
        if (inReplaceAll && !DeleteAllPlaylistRows(ioDatabase))
            return false;
        for (size_t index = 0; index < inPlaylists.size(); ++index)
        {
            if (inStop)
                return false;
            const SPlaylistInfo& playlist = inPlaylists[index];
            if (playlist.mName.empty() || playlist.mIndex < 0)
                continue;
            if (!IsValidFileName(playlist.mName) || PlaylistNameExists(ioDatabase, playlist.mName) ||
                FindPlaylistAt(ioDatabase, playlist.mIndex).has_value())
            {
                BREVONI_LOG("playlist", CLog::kWarning,
                            "Playlist \"" << playlist.mName << "\" at " << playlist.mIndex
                                           << " left out: its name or index is taken or not allowed");
                continue;
            }
            if (!InsertPlaylistRows(ioDatabase, playlist.mName, playlist.mIndex))
                return false;
            const auto row = FindPlaylistAt(ioDatabase, playlist.mIndex);
            if (!row.has_value() || !PlacePresets(ioDatabase, inPaths[index], row->first, 0))
                return false;
        }
        if (transaction.Commit() != 0)
            return false;
    }
    return true;
}

std::future<bool> PlaylistController::LaunchOnOwnThread(std::function<bool()> inTask)
{
    return std::async(std::launch::async, std::move(inTask));
}

void PlaylistController::StartImport(const std::vector<SPlaylistInfo>& inPlaylists,
                                     std::vector<std::vector<std::string>> inPaths, bool inReplaceAll, bool inMissing)
{
    mImportMissedPresets = inMissing;
    mStopImport = false;
    std::weak_ptr<PlaylistController*> self = mSelf;
    // A connection of its own: the message thread's stays free for the browser.
    mImportTask = mImportLauncher(
        [database = mDatabase.GetPath(), playlists = inPlaylists, paths = std::move(inPaths), inReplaceAll,
         &stop = mStopImport, self]
        {
            bool written = false;
            try
            {
                Database connection(database);
                written = WriteParsedPlaylists(connection, playlists, paths, inReplaceAll, stop);
            }
            catch (const std::exception& inError)
            {
                BREVONI_LOG("playlist", CLog::kError, "The playlists cannot be imported: " << inError.what());
            }
            juce::MessageManager::callAsync(CallGuard::Wrap("playlists", "Showing the imported playlists",
                                                            [self, written]
                                                            {
                                                                if (const auto controller = self.lock())
                                                                    (*controller)->FinishImport(written);
                                                            }));
            return written;
        });
    BREVONI_LOG("playlist", CLog::kInfo, "The playlists of " << sPlaylistConfFile << " are imported in the background");
    RefreshPlaylists();
}

void PlaylistController::FinishImport(bool inWritten)
{
    if (!IsImporting())
        return;
    mImportTask.get();
    const bool loadAgain = std::exchange(mLoadAfterImport, false);
    if (!inWritten)
    {
        BREVONI_LOG("playlist", CLog::kError,
                    "The playlists of " << sPlaylistConfFile << " could not be imported: the file is read again at "
                                        << "the next start");
        RefreshPlaylists();
    }
    else
    {
        if (mImportMissedPresets)
            BackupPlaylistFile();
        RenumberPlaylists();
    }
    if (loadAgain)
        LoadFromFile();
}

void PlaylistController::StopImport()
{
    if (!IsImporting())
        return;
    mStopImport = true;
    mImportTask.get();
    mStopImport = false;
    mLoadAfterImport = false;
}

bool PlaylistController::IsStoredAsParsed(const std::vector<SPlaylistInfo>& inPlaylists,
                                          const std::vector<std::vector<std::string>>& inPaths)
{
    std::vector<size_t> parsed;
    for (size_t index = 0; index < inPlaylists.size(); ++index)
        if (!inPlaylists[index].mName.empty() && inPlaylists[index].mIndex >= 0)
            parsed.push_back(index);
    std::stable_sort(parsed.begin(), parsed.end(), [&](size_t inA, size_t inB) {
        return inPlaylists[inA].mIndex < inPlaylists[inB].mIndex;
    });
    const std::vector<PlaylistRow> playlists = GetPlaylists();
    if (playlists.size() != parsed.size())
        return false;
    PresetsByIndex presetsByIndex = ReadPresetsOfAllPlaylists().value_or(PresetsByIndex());
    for (size_t position = 0; position < parsed.size(); ++position)
    {
        const SPlaylistInfo& playlist = inPlaylists[parsed[position]];
        const std::vector<std::string>& paths = inPaths[parsed[position]];
        if (playlists[position].mName != playlist.mName || playlists[position].mIdx != playlist.mIndex)
            return false;
        const std::vector<SPresetInfo>& presets = presetsByIndex[playlist.mIndex];
        if (presets.size() != std::min(paths.size(), static_cast<size_t>(kNbSlots)))
            return false;
        // A stored path is canonical: the same text needs no look-up on disk.
        for (size_t slot = 0; slot < presets.size(); ++slot)
            if (presets[slot].mIndex != static_cast<int32_t>(slot) ||
                (presets[slot].mPath != paths[slot] &&
                 presets[slot].mPath != PresetRows::GetCanonicalPath(paths[slot])))
                return false;
    }
    return true;
}

void PlaylistController::CreatePlaylistFolders(const std::vector<std::string>& inNames)
{
    for (const std::string& name : inNames)
    {
        try
        {
            GetPlaylistFolder(name);
        }
        catch (const std::exception& inError)
        {
            BREVONI_LOG("playlist", CLog::kError, "No folder for the playlist " << name << ": " << inError.what());
        }
    }
}
} // namespace Brevoni::JuceBrevoniLib
