#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace Brevoni::JuceBrevoniLib
{
// The playlist controller of the preset browser as the concerts reach it: the
// playlists live in the preset database and are mirrored in the playlist file
// ("plugin.concert.xml") inside the playlists folder, beside one folder of preset
// copies per playlist. A concert is a snapshot of that folder.
class IPlaylistController
{
public:
    virtual ~IPlaylistController() = default;

    // Full path of the playlist file; empty until the playlists folder is known.
    virtual std::string GetPlaylistConfFile() const = 0;
    // Empties the in-memory playlists and the live list.
    virtual void Clear() = 0;
    // Reads the playlist file into the database and rebuilds the live list.
    virtual void LoadFromFile() = 0;
    // Writes the database's playlists into the playlist file; inSaveCurrentItem
    // stores the selected live item. False when nothing was written.
    virtual bool SaveToFile(bool inSaveCurrentItem) = 0;
    // Saves the modified playlist preset selected in the live list, if any.
    virtual void SaveCurrentPlaylistPreset() = 0;
    // Rows only: the playlist folders stay.
    virtual void DeleteAllPlaylistsFromDatabase() = 0;
    virtual void RebuildLiveList() = 0;
    // Moves the playlists of the older playlist file into a new concert, once. False
    // only when a file was read and gave no playlist.
    virtual bool ImportLegacyPlaylists() = 0;
    // The browser moved to another database file; playlists without a connection of
    // their own have nothing to do.
    virtual void ReopenDatabase(const std::string& /*inPath*/) {}
    // Whether the playlists of the file are still being written into the database
    // off the message thread; loads wait for that, changes are refused meanwhile.
    virtual bool IsImporting() const { return false; }

    // ---- live navigation: playlists without a live list answer that there is none
    virtual bool HasLiveItems() const { return false; }
    virtual bool HasCurrentItem() const { return false; }
    // The playlists of this instrument, which program changes choose among.
    virtual int32_t GetNbPlaylists() const { return 0; }
    // -1 clears the current item without loading anything. False when refused: a
    // position outside the list, or a selection already running.
    virtual bool SelectItem(int32_t, bool /*inLoad*/) { return false; }
    // Selects and loads the preset stored at slot inProgram of the playlist at that
    // position, which the views unfold and bring into view; false when that slot of
    // the playlist holds no preset.
    virtual bool SelectProgramOfPlaylist(int32_t /*inPlaylist*/, int32_t /*inProgram*/) { return false; }
    // Steps through the presets of the live list, or to the first preset of the
    // neighbouring playlist, and loads what it lands on.
    virtual void SelectPreviousPreset() {}
    // False when no preset follows.
    virtual bool SelectNextPreset() { return false; }
    virtual void SelectPreviousPlaylist() {}
    virtual void SelectNextPlaylist() {}
    virtual void SelectHighlightedItem() {}
    virtual void ScrollToCurrentItem() {}
    // The current item's playlist name and preset file name; empty without one.
    virtual std::pair<std::string, std::string> GetCurrentPlaylistAndPresetNames() const { return {}; }
    // File of the current item; empty when it is no preset.
    virtual std::string GetCurrentPresetPath() const { return {}; }
    // Position of the current preset in its playlist; -1 when none.
    virtual int32_t GetCurrentPresetIdxInPlaylist() const { return -1; }
    // Takes the copy of the preset at inPath out of that playlist.
    virtual void RemovePresetFromPlaylist(const std::string& /*inPath*/, int32_t /*inPlaylistIndex*/) {}
};
} // namespace Brevoni::JuceBrevoniLib
