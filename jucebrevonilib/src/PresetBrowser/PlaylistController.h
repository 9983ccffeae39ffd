#pragma once

#include "Preset/IPlaylistController.h"
#include "Preset/SPlaylists.h"
#include "PresetBrowser/Database.h"
#include "PresetBrowser/PlaylistItem.h"

#include <cstdint>
#include <filesystem>
#include <functional>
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
// Message thread only. Values from users and files are always bound, never written
// into SQL text, and only folders inside the playlists folder are created or removed.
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

    // A refusal for the user: title and text.
    using MessageSink = std::function<void(const std::string&, const std::string&)>;

    // Opens its own connection on inDatabasePath (DatabaseError when it cannot). The
    // owner loads the presets the live list selects; it may be null in tools.
    PlaylistController(const std::string& inDatabasePath, PresetBrowserController* inOwner);
    // Saves the playlist file with the current item.
    ~PlaylistController() override;
    PlaylistController(const PlaylistController&) = delete;
    PlaylistController& operator=(const PlaylistController&) = delete;

    // The playlist file of the module, from the resources folder (empty while that is
    // unknown or the folders "User" and "User/Playlist" beside it cannot be made).
    // Creates those folders when missing; logs and never throws.
    static void InitPlaylistConfFile();
    static std::string GetConfFilePath() { return sPlaylistConfFile; }

    // ---- IPlaylistController
    std::string GetPlaylistConfFile() const override { return sPlaylistConfFile; }
    void Clear() override;
    // Replaces this instrument's playlists in the database by those of the playlist
    // file, all at once; a file that cannot be read changes nothing.
    void LoadFromFile() override;
    bool SaveToFile(bool inSaveCurrentItem) override;
    void SaveCurrentPlaylistPreset() override;
    void DeleteAllPlaylistsFromDatabase() override;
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

    // ---- the playlist file
    bool ParseFromFile(std::vector<SPlaylistInfo>& outPlaylists, const std::string& inPath);
    bool ParseFromFileLegacy(std::vector<SPlaylistInfo>& outPlaylists, const std::string& inPath);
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
    void SetHighlightedItem(int32_t inPosition, bool inSkipHeader);
    void HighlightNextPlaylist();
    void HighlightPreviousPlaylist();
    int32_t GetPlaylistIdxOfItem(int32_t inPosition) const;
    int32_t GetHeaderItemOfPlaylist(int32_t inPlaylist) const;
    int32_t GetPlaylistOfHeaderItem(int32_t inPosition) const;
    int32_t GetCurrentPresetIdxInPlaylist() const;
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
    // The playlist's key and name at inIndex; none when there is no such playlist.
    std::optional<std::pair<int64_t, std::string>> FindPlaylistAt(int32_t inIndex);
    bool PlaylistNameExists(const std::string& inName);
    // The Playlists row and its 128 empty slots; false when a statement failed.
    bool InsertPlaylistRows(const std::string& inName, int32_t inIndex);
    bool DeletePlaylistRows(int64_t inKey);
    bool DeleteAllPlaylistRows();
    void RenamePlaylist(int64_t inKey, const std::string& inOldName, const std::string& inName);
    bool MovePlaylistFolder(const std::filesystem::path& inFrom, const std::filesystem::path& inTo);
    void RemovePlaylistFolder(const std::string& inName);
    void Refuse(const std::string& inText);
    int32_t ReadCurrentIndexOfFile() const;
    std::string StoredPresetPath(const std::string& inPath, const std::string& inPlaylistName) const;
    // Whether every preset of the file can be told present or missing; outMissing is
    // set when one definitely is not there.
    bool CheckPresetFiles(const std::vector<SPlaylistInfo>& inPlaylists, bool& outMissing) const;
    // In one transaction: with inReplaceAll the instrument's playlists go first, then
    // the parsed ones are created with their empty slots. False, with the database as
    // it was, when a statement failed.
    bool WriteParsedPlaylists(const std::vector<SPlaylistInfo>& inPlaylists, bool inReplaceAll);
    bool ReplacePlaylists(const std::vector<SPlaylistInfo>& inPlaylists)
    {
        return WriteParsedPlaylists(inPlaylists, true);
    }
    // Creates the folders of the playlists the database holds.
    void CreatePlaylistFolders(const std::vector<std::string>& inNames);
    bool ParsePlaylistDocument(std::vector<SPlaylistInfo>& outPlaylists, const std::string& inPath, bool inLegacy);
    std::string InstrumentIndexText() const;
    bool IsPresetItem(int32_t inPosition) const;
    bool IsHeaderItem(int32_t inPosition) const;
    int32_t HighlightTargetFromHeader(int32_t inHeader) const;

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

    static std::string sPlaylistConfFile;
};
} // namespace Brevoni::JuceBrevoniLib
