#pragma once

#include "Preset/IPlaylistController.h"
#include "Preset/PresetData.h"
#include "Preset/SPlaylists.h"
#include "PresetBrowser/database/Database.h"
#include "PresetBrowser/playlists/IPlaylistEditor.h"
#include "PresetBrowser/playlists/IPlaylistLivePanel.h"
#include "PresetBrowser/playlists/PlaylistItem.h"
#include "PresetBrowser/database/SqlFragment.h"
#include "basictools/FileStamp.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
class PresetBrowserController;

// The instrument's playlists: named, numbered lists of 128 slots, kept in three
// places at once: the Playlists and Preset_Playlists rows of the preset database
// (on a connection of this controller's own), one folder of preset copies per
// playlist under <parent of the resources folder>/User/Playlist, and the playlist
// file "plugin.concert.xml" in that folder. For the views it keeps the live list:
// every playlist as a header item followed by one item per filled slot, with the
// current (loaded) and the highlighted item.
//
// Message thread only, but for a first start's import, which writes on a thread and a
// connection of its own and touches no member. Values from users and files are always
// bound, never written into SQL text, and only folders inside the playlists folder are
// created or removed.
class PlaylistController : public IPlaylistController
{
public:
    static constexpr const char* kConfFileName = "plugin.concert.xml";
    static constexpr const char* kLegacyFileName = "plugin.playlist.xml";
    static constexpr const char* kBackupSuffix = ".bck";
    static constexpr const char* kLegacyConcertName = "Patchdeck 3 Playlists";
    static constexpr int32_t kNbSlots = 128;
    static constexpr const char* kActionCanceled = "Action canceled";
    static constexpr const char* kNameNotAllowed = "This playlist name is not allowed";
    static constexpr const char* kNameNotUnique = "Playlists names must be unique";
    static constexpr const char* kNoPreset = "No preset";
    static constexpr const char* kNoPlaylist = "No Playlist";
    static constexpr const char* kPresetNameNotAllowed = "This preset name is not allowed";
    static constexpr const char* kStillLoading = "The playlists are still loading: try again in a moment";
    // Archives come from other machines: bigger ones are refused before extraction.
    static constexpr std::size_t kMaxArchiveEntries = 100000;
    static constexpr uint64_t kMaxArchiveBytes = uint64_t{1} << 30;

    // A refusal for the user: title and text.
    using MessageSink = std::function<void(const std::string&, const std::string&)>;

    // Opens its own connection on inDatabasePath (DatabaseError when it cannot). The
    // owner loads the presets the live list selects; it may be null in tools.
    PlaylistController(const std::string& inDatabasePath, PresetBrowserController* inOwner);
    // Waits for a pending removal of a renamed preset's old file, then saves the
    // playlist file with the current item.
    ~PlaylistController() override;
    PlaylistController(const PlaylistController&) = delete;
    PlaylistController& operator=(const PlaylistController&) = delete;

    // The playlist file of the module, from the resources folder (empty while that is
    // unknown or the folders "User" and "User/Playlist" beside it cannot be made).
    // Creates those folders when missing; logs and never throws.
    static void InitPlaylistConfFile();
    static std::string GetConfFilePath() { return sPlaylistConfFile; }

    // Runs a task on a thread of its own and answers its future.
    using ImportLauncher = std::function<std::future<bool>(std::function<bool()>)>;
    static std::future<bool> LaunchOnOwnThread(std::function<bool()> inTask);
    // With a launcher, a load whose playlists the database does not hold yet (a first
    // start, thousands of playlists) writes them there off the calling thread. Until
    // that has committed the live list is empty, every change of the playlists is
    // refused, saves keep the file as it is, and loads wait for its end.
    void SetImportLauncher(ImportLauncher inLauncher) { mImportLauncher = std::move(inLauncher); }
    bool IsImporting() const override { return mImportTask.valid(); }

    // ---- IPlaylistController
    std::string GetPlaylistConfFile() const override { return sPlaylistConfFile; }
    void Clear() override;
    // Replaces this instrument's playlists in the database by those of the playlist
    // file, all at once; a file that cannot be read changes nothing.
    void LoadFromFile() override;
    bool SaveToFile(bool inSaveCurrentItem) override;
    void SaveCurrentPlaylistPreset() override;
    void DeleteAllPlaylistsFromDatabase() override;
    void ReopenDatabase(const std::string& inPath) override;
    void RebuildLiveList() override { RefreshPlaylists(); }
    bool ImportLegacyPlaylists() override;
    bool HasLiveItems() const override { return !mItems.empty(); }
    bool HasCurrentItem() const override { return mCurrentItem >= 0; }
    int32_t GetNbPlaylists() const override { return static_cast<int32_t>(mPlaylists.size()); }
    bool SelectItem(int32_t inPosition, bool inFlag) override;
    bool SelectProgramOfPlaylist(int32_t inPlaylist, int32_t inProgram) override;
    void SelectPreviousPreset() override;
    bool SelectNextPreset() override;
    void SelectPreviousPlaylist() override;
    void SelectNextPlaylist() override;
    void SelectHighlightedItem() override;
    void ScrollToCurrentItem() override;
    std::pair<std::string, std::string> GetCurrentPlaylistAndPresetNames() const override;
    std::string GetCurrentPresetPath() const override { return GetCurrentPresetInfo().mPath; }

    // ---- database reads; a failed query reads as nothing
    std::vector<PlaylistRow> GetPlaylists();
    std::vector<SPresetInfo> GetPlaylistPresets(int32_t inPlaylistIndex);
    std::vector<PlaylistRow> GetCachedPlaylists() const { return mPlaylists; }
    // <playlists folder>/<inName>, created with its parents when missing. Throws
    // std::invalid_argument for a name that is no plain folder name.
    std::filesystem::path GetPlaylistFolder(const std::string& inName);
    const std::filesystem::path& GetPlaylistsFolder() const { return mPlaylistsFolder; }
    // Rebuilds the live list from the database and selects the current preset again.
    void RefreshPlaylists();

    // ---- creating, renaming and deleting
    // Creates a playlist at inIndex, or renames the one that has that index. An empty
    // name or a negative index is ignored; refused names go to the message sink.
    void AddOrRenamePlaylist(const std::string& inName, int32_t inIndex, bool inRefresh);
    void DeletePlaylist(int32_t inIndex, bool inRefresh);
    void SetMessageSink(MessageSink inSink) { mMessageSink = std::move(inSink); }
    // The editor that shows the live list (not owned); null unlinks it.
    void SetEditor(IPlaylistEditor* inEditor) { mEditor = inEditor; }
    IPlaylistEditor* GetEditor() const { return mEditor; }
    // The stage view of the live list (not owned); null unlinks it.
    void SetLivePanel(IPlaylistLivePanel* inPanel) { mLivePanel = inPanel; }
    IPlaylistLivePanel* GetLivePanel() const { return mLivePanel; }

    // ---- presets in playlists: a playlist holds copies of its presets, each in a copy
    // folder of ten hexadecimal digits inside the playlist's folder, registered as a
    // hidden row so that the browser never lists them.
    // Copies the registered preset at inSourcePath into the playlist at live position
    // inPlaylist; answers the copy's path relative to the playlist's folder, empty
    // when nothing was copied. Throws std::out_of_range for a position without header.
    std::string CopyPresetIntoPlaylist(const std::string& inSourcePath, int32_t inPlaylist);
    // Registers the preset file as it is, as a hidden row; its key, empty when the
    // file cannot be read or registered.
    std::string RegisterPresetFile(const std::string& inPath) { return RegisterPresetFile(mDatabase, inPath); }
    // Copies before the preset item at inPosition of the live list.
    void InsertPresetInPlaylist(const std::string& inPath, int32_t inPosition, bool inRefresh)
    {
        InsertPresetInPlaylist(std::vector<std::string>{inPath}, inPosition, inRefresh);
    }
    void InsertPresetInPlaylist(const std::vector<std::string>& inPaths, int32_t inPosition, bool inRefresh);
    // Copies after the last preset of the playlist at live position inPlaylist.
    void AppendPresetToPlaylist(const std::string& inPath, int32_t inPlaylist, bool inRefresh)
    {
        AppendPresetToPlaylist(std::vector<std::string>{inPath}, inPlaylist, inRefresh);
    }
    void AppendPresetToPlaylist(const std::vector<std::string>& inPaths, int32_t inPlaylist, bool inRefresh);
    // Places existing files, uncopied, into consecutive slots of the playlist with
    // index inPlaylistIndex from inFirstSlot; a file without row is registered. Slots
    // past the last are skipped.
    void SetPlaylistPreset(const std::string& inPath, int32_t inPlaylistIndex, int32_t inFirstSlot, bool inRefresh)
    {
        SetPlaylistPreset(std::vector<std::string>{inPath}, inPlaylistIndex, inFirstSlot, inRefresh);
    }
    void SetPlaylistPreset(const std::vector<std::string>& inPaths, int32_t inPlaylistIndex, int32_t inFirstSlot,
                           bool inRefresh);
    // Empties every slot of the playlist holding the preset and forgets its hidden row;
    // only a copy folder of that playlist is removed from disk.
    void RemovePresetFromPlaylist(const std::string& inPath, int32_t inPlaylistIndex) override;
    // A drag of a preset item from live position inFrom to before inTo; onto a header
    // it goes to the end of the playlist above. Between playlists its copy folder moves.
    void MovePresetItem(int32_t inFrom, int32_t inTo);

    // ---- renaming a preset copy
    // Renames the copy in slot inSlot of the playlist at live position inPlaylist: its
    // file, its element in the playlist file and its row; the live position stays
    // current and is loaded again. The old file goes later, on a task of its own.
    // False, with nothing changed, for a refused name, a name the copy already has or
    // a playlist file that does not hold the copy. Throws std::out_of_range, before
    // anything is written, for a slot the playlist does not fill.
    bool RenamePresetInPlaylist(int32_t inPlaylist, int32_t inSlot, const std::string& inNewName);
    static SqlFragment MakeRenamePresetQuery(const std::string& inOldName, const std::string& inNewName,
                                             const std::string& inOldPath, const std::string& inNewPath);
    // Removes inOldPreset's file, retrying a while when the system refuses (a file
    // still open elsewhere); runs off the message thread.
    static void DeleteRenamedPresetFile(SPresetInfo inOldPreset);

    // ---- export and import of all playlists as one archive
    // The playlists folder as an archive at inArchive, under a folder named like the
    // archive file; false, with a log line, when no archive was written.
    bool ExportPlaylists(const std::string& inArchive);
    // Appends the archive's playlists under names no playlist folder has yet, their
    // presets registered and in their slots. False when the archive is missing,
    // damaged, too big or a playlist of it was left out; an error on the way takes
    // back every playlist it added.
    bool ImportPlaylists(const std::string& inArchive);
    // Playlists arriving with a preset bundle: free indices for them, and new names
    // for bundle presets whose identity the database already holds. False, both
    // vectors emptied, when the free indices do not suffice.
    bool PrepareImportedPlaylists(std::vector<PresetData>& ioPresets, std::vector<SPlaylistInfo>& ioPlaylists);
    // The file of the registered preset with that name, pack, instrument and factory
    // flag; empty when there is none.
    std::string FindPresetFilePath(const PresetDataId& inId);
    // Creates the playlists that came with a bundle, each holding copies of the bundle
    // presets it names, in their slots; prepares both vectors first (above). A preset
    // the bundle lacks, or a playlist that cannot be created, is left out with a log
    // line and makes the answer false; an error on the way takes back every playlist
    // it added. True at once without playlists.
    bool AddImportedPlaylists(std::vector<PresetData>& ioPresets, std::vector<SPlaylistInfo>& ioPlaylists);

    // ---- order and slots
    // Writes the presets of the playlist at live position inPlaylist into its slots, in
    // live-list order from slot 0, empties the rest and saves the playlist file.
    void RewritePlaylistSlots(int32_t inPlaylist);
    // The filled slots of the playlist at live position inPlaylist up to its last
    // preset; -1 for a full playlist or a position without playlist.
    int32_t GetUsedSlotCount(int32_t inPlaylist);
    // Gives the playlists the indices 0, 1, 2 ... in their order and rewrites every
    // playlist's slots.
    void RenumberPlaylists();
    void UpdatePlaylistIndex(const std::string& inName, int32_t inOldIndex, int32_t inNewIndex);
    // Moves the named playlist from index inFrom to inTo; the playlists between shift
    // by one. All indices change together or none does.
    void MovePlaylist(const std::string& inName, int32_t inFrom, int32_t inTo);

    // ---- the playlist file
    bool ParseFromFile(std::vector<SPlaylistInfo>& outPlaylists, const std::string& inPath);
    bool ParseFromFileLegacy(std::vector<SPlaylistInfo>& outPlaylists, const std::string& inPath);
    // The user's playlist file; a damaged one is kept aside and what can be read of it
    // is answered, with outSalvaged set (true then even when nothing could be read).
    bool ParseUserFile(std::vector<SPlaylistInfo>& outPlaylists, bool& outSalvaged);
    // Leaves the playlists the database does not hold yet, numbered after its own.
    void KeepPlaylistsNotStored(std::vector<SPlaylistInfo>& ioPlaylists);
    // Creates the parsed playlists; false, with nothing written, when one of their
    // presets cannot be looked up or a statement fails.
    bool LoadFromFileIntoDB(const std::vector<SPlaylistInfo>& inPlaylists);
    // Copies the playlist file to its ".bck" path; false when there is no file or the
    // copy failed.
    bool BackupPlaylistFile();
    int32_t ImportPlaylistsIntoNewConcert(const std::vector<SPlaylistInfo>& inPlaylists);
    std::filesystem::path GetLegacyPlaylistFile() const;
    std::filesystem::path GetNestedLegacyPlaylistFile() const;

    // ---- live navigation
    // Scrolls the editor and the live panel to the item; -1 to the current item.
    void NotifyItemSelected(int32_t inPosition);
    // Selects and loads the inNumber-th preset (from 1) of the current item's playlist;
    // false, with nothing changed, when there is no current item or no such preset.
    bool SelectPresetOfCurrentPlaylist(int32_t inNumber);
    void SetHighlightedItem(int32_t inPosition, bool inSkipHeader);
    // The highlight moves by one item, over a playlist's header in either direction;
    // without a highlight a backward step does nothing.
    void StepHighlight(int32_t inStep);
    // The editor's text of the highlighted row; empty without an editor or highlight.
    std::string GetHighlightedRowText() const;
    // The editor's fold button follows its rows' area.
    void ShowEditorFoldState();
    void HighlightNextPlaylist();
    void HighlightPreviousPlaylist();
    int32_t GetPlaylistIdxOfItem(int32_t inPosition) const;
    int32_t GetHeaderItemOfPlaylist(int32_t inPlaylist) const;
    int32_t GetPlaylistOfHeaderItem(int32_t inPosition) const;
    int32_t GetCurrentPresetIdxInPlaylist() const override;
    SPresetInfo GetCurrentPresetInfo() const;
    std::pair<std::string, std::string> GetPlaylistDisplayInfo() const;
    std::string GetHighlightedPlaylistName() const;
    std::string GetPlaylistName(int32_t inPlaylist) const;
    const std::vector<PlaylistItem>& GetItems() const { return mItems; }
    int32_t GetCurrentItem() const { return mCurrentItem; }
    int32_t GetHighlightedItem() const { return mHighlightedItem; }

private:
    // Query results, with whether the query ran.
    std::optional<std::vector<PlaylistRow>> ReadPlaylists();
    std::optional<std::vector<SPresetInfo>> ReadPlaylistPresets(int32_t inPlaylistIndex);
    // What ReadPlaylistPresets answers, for every playlist index at once.
    using PresetsByIndex = std::map<int32_t, std::vector<SPresetInfo>>;
    std::optional<PresetsByIndex> ReadPresetsOfAllPlaylists();
    // The playlist's key and name at inIndex; none when there is no such playlist.
    std::optional<std::pair<int64_t, std::string>> FindPlaylistAt(int32_t inIndex)
    {
        return FindPlaylistAt(mDatabase, inIndex);
    }
    static std::optional<std::pair<int64_t, std::string>> FindPlaylistAt(Database& ioDatabase, int32_t inIndex);
    bool PlaylistNameExists(const std::string& inName) { return PlaylistNameExists(mDatabase, inName); }
    static bool PlaylistNameExists(Database& ioDatabase, const std::string& inName);
    // The Playlists row and its 128 empty slots; false when a statement failed.
    bool InsertPlaylistRows(const std::string& inName, int32_t inIndex)
    {
        return InsertPlaylistRows(mDatabase, inName, inIndex);
    }
    static bool InsertPlaylistRows(Database& ioDatabase, const std::string& inName, int32_t inIndex);
    bool DeletePlaylistRows(int64_t inKey);
    bool DeleteAllPlaylistRows() { return DeleteAllPlaylistRows(mDatabase); }
    static bool DeleteAllPlaylistRows(Database& ioDatabase);
    void RenamePlaylist(int64_t inKey, const std::string& inOldName, const std::string& inName);
    bool MovePlaylistFolder(const std::filesystem::path& inFrom, const std::filesystem::path& inTo);
    void RemovePlaylistFolder(const std::string& inName);
    void Refuse(const std::string& inText);
    // True, with the refusal said, while an import runs: a change now would be lost
    // when it replaces the playlists.
    bool RefuseWhileImporting();
    // The current item's position stored in the playlist file's text; -1 when it
    // names none or does not parse.
    static int32_t ReadCurrentIndex(std::string inFileText);
    // inPath as the playlist file stores it, relative to the canonical folder of its
    // playlist; empty when either cannot be made canonical.
    std::string StoredPresetPath(const std::string& inPath, const std::filesystem::path& inPlaylistFolder) const;
    std::filesystem::path CanonicalPlaylistFolder(const std::string& inPlaylistName) const;
    // The presets of each parsed playlist that are there, as full paths. False when one
    // cannot be told present or missing; outMissing is set when one definitely is not
    // there.
    bool CheckPresetFiles(const std::vector<SPlaylistInfo>& inPlaylists,
                          std::vector<std::vector<std::string>>& outPaths, bool& outMissing) const;
    // In one transaction on ioDatabase: with inReplaceAll the instrument's playlists go
    // first, then the parsed ones are created with their presets (inPaths, one list per
    // playlist) in their first slots. False, with the database as it was, when a
    // statement failed or inStop was set on the way. Touches nothing of a controller:
    // a first start runs it on a thread of its own.
    static bool WriteParsedPlaylists(Database& ioDatabase, const std::vector<SPlaylistInfo>& inPlaylists,
                                     const std::vector<std::vector<std::string>>& inPaths, bool inReplaceAll,
                                     const std::atomic<bool>& inStop);
    // Hands the writing to a thread of its own (the import launcher); its end, posted to
    // the message thread, shows the playlists.
    void StartImport(const std::vector<SPlaylistInfo>& inPlaylists, std::vector<std::vector<std::string>> inPaths,
                     bool inReplaceAll, bool inMissing);
    void FinishImport(bool inWritten);
    // Stops a running import, whose transaction then takes back what it wrote, and
    // waits for its thread; the playlist file stays as it is.
    void StopImport();
    // Parses nothing: checks the presets, writes the playlists, keeps a backup of a file
    // naming a missing preset. outAsStored: the database held them all already.
    bool StoreParsedPlaylists(const std::vector<SPlaylistInfo>& inPlaylists, bool inReplaceAll, bool& outAsStored);
    // The playlist file and the database hold the same: the next save that finds both
    // so writes nothing.
    void RememberFileAsSaved();
    std::string ReadDatabaseGeneration();
    // What a load read, to tell whether a later load would read anything new.
    struct LoadedFile
    {
        std::string mPath;
        FileStamp mStamp;
        uint64_t mPresetRowsGeneration = 0;
        bool operator==(const LoadedFile&) const = default;
    };
    std::optional<LoadedFile> ReadLoadedFile() const;
    void ShowItemsAgain();
    // Whether the database already holds exactly these playlists (names, numbers and
    // presets in their slots), as it does at every start after the first.
    bool IsStoredAsParsed(const std::vector<SPlaylistInfo>& inPlaylists,
                          const std::vector<std::vector<std::string>>& inPaths);
    // Creates the folders of the playlists the database holds.
    void CreatePlaylistFolders(const std::vector<std::string>& inNames);
    bool ParsePlaylistDocument(std::vector<SPlaylistInfo>& outPlaylists, const std::string& inPath, bool inLegacy);
    std::string InstrumentIndexText() const;
    bool IsPresetItem(int32_t inPosition) const;
    bool IsHeaderItem(int32_t inPosition) const;
    int32_t HighlightTargetFromHeader(int32_t inHeader) const;
    void ShowHighlight();
    // The live list changes in place only through these, which keep the header
    // positions in step.
    void InsertLiveItem(int32_t inPosition, PlaylistItem inItem);
    PlaylistItem EraseLiveItem(int32_t inPosition);
    // Presets of the playlist at live position inPlaylist in the live list.
    int32_t CountLivePresets(int32_t inPlaylist) const;
    // The Playlists row shown at live position inPlaylist; none when the list and the
    // database disagree.
    std::optional<std::pair<int64_t, std::string>> FindLivePlaylist(int32_t inPlaylist);
    std::string FindPresetKey(const std::string& inPath) { return FindPresetKey(mDatabase, inPath); }
    static std::string FindPresetKey(Database& ioDatabase, const std::string& inPath);
    static std::string RegisterPresetFile(Database& ioDatabase, const std::string& inPath);
    // <playlists folder>/<inPlaylist>/<inRelative> with "/" separators.
    std::string PlaylistFilePath(const std::string& inPlaylist, const std::string& inRelative) const;
    // The copy folder holding inPath when it is one of inPlaylist's; none for a file
    // placed elsewhere.
    std::optional<std::filesystem::path> FindCopyFolder(const std::string& inPath, const std::string& inPlaylist) const;
    bool WritePlaylistSlots(int32_t inPlaylist);
    // The live positions of the playlists whose slot rows differ from what
    // WritePlaylistSlots would write, judged for all of them in one query.
    std::vector<int32_t> FindPlaylistsWithStaleSlots();
    // Copies inPaths into the playlist at live position inPlaylist, their items from
    // live position inPosition on, and rewrites its slots.
    void CopyIntoLiveList(const std::vector<std::string>& inPaths, int32_t inPlaylist, int32_t inPosition,
                          bool inRefresh);
    // The slot rows of one statement; false when a statement failed.
    bool PlacePresets(const std::vector<std::string>& inPaths, int64_t inPlaylistKey, int32_t inFirstSlot)
    {
        return PlacePresets(mDatabase, inPaths, inPlaylistKey, inFirstSlot);
    }
    static bool PlacePresets(Database& ioDatabase, const std::vector<std::string>& inPaths, int64_t inPlaylistKey,
                             int32_t inFirstSlot);
    bool ForgetPresetRow(const std::string& inKey, int64_t inPlaylistKey);
    void MovePresetToPlaylist(int32_t inFrom, int32_t inTo, int32_t inSourcePlaylist, int32_t inTargetPlaylist);
    // The live item of slot inSlot in the playlist at live position inPlaylist; -1
    // without such a playlist. Throws std::out_of_range when the slot is not filled.
    int32_t FindSlotItem(int32_t inPlaylist, int32_t inSlot) const;
    // The playlist file with the copy's element renamed, written back; false when the
    // file does not hold the copy or cannot be written.
    bool RenamePresetElement(const std::string& inPlaylist, const std::string& inOldPath,
                             const std::string& inNewName, bool inWrite);
    // The copy's row renamed in a transaction of its own; false when it did not commit.
    bool RenamePresetRow(const SPresetInfo& inOldPreset, const std::string& inNewName, const std::string& inNewPath);
    // Anything there, a dangling link included; a path that cannot be asked counts too.
    static bool IsPathTaken(const std::filesystem::path& inPath);
    void StartRemovalTask(SPresetInfo inOldPreset);
    // One playlist of an extracted archive, appended under a free name; false when it
    // was left out. Throws when a step fails.
    bool ImportPlaylist(const std::filesystem::path& inExtracted, const SPlaylistInfo& inPlaylist,
                        std::vector<std::string>& ioCreated);
    // Imports one playlist and names the folders it created; false when it was left out.
    using PlaylistImporter = std::function<bool(const SPlaylistInfo&, std::vector<std::string>&)>;
    // Every playlist in one transaction: a throw or a failed commit takes all of them
    // back, their folders too.
    bool ImportEachPlaylist(const std::vector<SPlaylistInfo>& inPlaylists, const PlaylistImporter& inImport);
    std::string FreePlaylistName(const std::string& inName);
    // One bundle playlist; inBundle holds the bundle's presets by the path playlists
    // name them with. False when it or one of its presets was left out.
    bool AddImportedPlaylist(const SPlaylistInfo& inPlaylist, const std::map<std::string, const PresetData*>& inBundle,
                             std::vector<std::string>& ioCreated);
    // Writes inPreset as a copy of the playlist's own, in a new copy folder; its path,
    // empty when nothing was written.
    std::string WritePresetCopy(PresetData inPreset, const std::string& inPlaylist);
    int32_t NextPlaylistIndex();

    // What the last save found and wrote, or what a load found the file and the
    // database both to hold: a teardown saves twice, and an unchanged file's paths
    // would otherwise be made canonical again one by one.
    struct SavedFile
    {
        std::string mPath;
        std::vector<PlaylistRow> mPlaylists;
        PresetsByIndex mPresets;
        int32_t mCurrentIndex = -1;
        std::string mText;
        // The database as the playlists were read from it (ReadDatabaseGeneration).
        std::string mGeneration;
    };

    std::vector<PlaylistRow> mPlaylists;
    PresetBrowserController* mOwner;
    std::vector<int64_t> mPlaylistHeaders;
    std::vector<PlaylistItem> mItems;
    int32_t mCurrentItem = -1;
    int32_t mHighlightedItem = -1;
    bool mBusy = false;
    Database mDatabase;
    std::filesystem::path mPlaylistsFolder;
    MessageSink mMessageSink;
    IPlaylistEditor* mEditor = nullptr;
    IPlaylistLivePanel* mLivePanel = nullptr;
    std::future<void> mRenameTask;
    std::optional<SavedFile> mLastSaved;
    // The last load that left the database holding the file's playlists exactly.
    std::optional<LoadedFile> mLoadedFile;
    ImportLauncher mImportLauncher;
    std::future<bool> mImportTask;
    std::atomic<bool> mStopImport{false};
    // A load asked for while the import ran, and whether a preset the file named was missing.
    bool mLoadAfterImport = false;
    bool mImportMissedPresets = false;
    // What a posted end of the import finds: this controller while it lives.
    std::shared_ptr<PlaylistController*> mSelf;

    static std::string sPlaylistConfFile;
};
} // namespace Brevoni::JuceBrevoniLib
