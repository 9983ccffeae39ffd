// Playlist order and slots: the 128 slot rows of a playlist follow the live list,
// and the playlists' indices follow their order.
#include "PresetBrowser/playlists/PlaylistController.h"

#include "Preset/ProductIdentity.h"
#include "PresetBrowser/database/DatabaseTransaction.h"
#include "PresetBrowser/playlists/PlaylistText.h"
#include "basictools/CLog.h"

#include <iterator>
#include <map>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
struct SlotRow
{
    int64_t mKey = 0;
    int64_t mPresetKey = -1;
};

// Target std::map<int32_t, SlotRow>: slot number to its row.
int ReadSlotRows(void* ioRows, int inColumns, char** inTexts, char**)
{
    if (inColumns == 3 && inTexts[0] != nullptr && inTexts[1] != nullptr)
        (*static_cast<std::map<int32_t, SlotRow>*>(ioRows))[ParseLeadingInt(inTexts[1])] = {
            std::stoll(inTexts[0]), inTexts[2] != nullptr ? std::stoll(inTexts[2]) : -1};
    return 0;
}

// Target std::vector<std::pair<int64_t, int32_t>>: key and index of each row.
int ReadKeysAndIndices(void* ioRows, int inColumns, char** inTexts, char**)
{
    if (inColumns == 2 && inTexts[0] != nullptr && inTexts[1] != nullptr)
        static_cast<std::vector<std::pair<int64_t, int32_t>>*>(ioRows)->emplace_back(std::stoll(inTexts[0]),
                                                                                    ParseLeadingInt(inTexts[1]));
    return 0;
}

// What one query tells of a playlist's slot rows.
struct SlotSummary
{
    std::string mName;
    int64_t mRows = 0;
    int64_t mSlots = 0;
    int64_t mFirstSlot = -1;
    int64_t mLastSlot = -1;
    int64_t mFilled = 0;
    int64_t mLastFilled = -1;
};

int64_t NumberOrMinusOne(const char* inText)
{
    return inText != nullptr ? std::stoll(inText) : -1;
}

// Target std::multimap<int32_t, SlotSummary>: playlist index to its summary.
int ReadSlotSummaries(void* ioSummaries, int inColumns, char** inTexts, char**)
{
    if (inColumns != 8 || inTexts[0] == nullptr)
        return 0;
    SlotSummary summary{inTexts[1] != nullptr ? inTexts[1] : "",
                        NumberOrMinusOne(inTexts[2]),
                        NumberOrMinusOne(inTexts[3]),
                        NumberOrMinusOne(inTexts[4]),
                        NumberOrMinusOne(inTexts[5]),
                        NumberOrMinusOne(inTexts[6]),
                        NumberOrMinusOne(inTexts[7])};
    static_cast<std::multimap<int32_t, SlotSummary>*>(ioSummaries)->emplace(ParseLeadingInt(inTexts[0]),
                                                                            std::move(summary));
    return 0;
}

// WritePlaylistSlots would write nothing: each of the 128 slots has one row, and the
// filled ones are the first, as many as the live list shows. Preset paths are unique,
// so the live presets, read from these very slots, keep their keys.
bool HoldsLiveSlots(const SlotSummary& inSummary, int32_t inLivePresets, int32_t inSlotCount)
{
    return inSummary.mRows == inSlotCount && inSummary.mSlots == inSlotCount && inSummary.mFirstSlot == 0 &&
           inSummary.mLastSlot == inSlotCount - 1 && inSummary.mFilled == inLivePresets &&
           inSummary.mLastFilled == inLivePresets - 1;
}

std::string SlotTuple(const std::map<int32_t, SlotRow>& inSlotRows, int32_t inSlot, int64_t inPresetKey,
                      int64_t inPlaylistKey)
{
    const auto row = inSlotRows.find(inSlot);
    // A slot row that went missing is made again.
    const std::string slotKey = row != inSlotRows.end() ? std::to_string(row->second.mKey) : "NULL";
    return "(" + slotKey + "," + std::to_string(inPresetKey) + "," + std::to_string(inPlaylistKey) + "," +
           std::to_string(inSlot) + ")";
}
} // namespace

void PlaylistController::RewritePlaylistSlots(int32_t inPlaylist)
{
    if (WritePlaylistSlots(inPlaylist))
        SaveToFile(false);
}

// The playlist is found by its place in the live list: a list that does not show it
// rewrites nothing, rather than emptying a playlist it cannot see. A preset is found
// by its exact path, and only the first 128 presets get a slot.
bool PlaylistController::WritePlaylistSlots(int32_t inPlaylist)
{
    const auto playlist = FindLivePlaylist(inPlaylist);
    if (!playlist.has_value())
    {
        BREVONI_LOG("playlist", CLog::kWarning, "No playlist at position " << inPlaylist << ": no slot rewritten");
        return false;
    }
    const int64_t playlistKey = playlist->first;
    std::map<int32_t, SlotRow> slotRows;
    if (mDatabase.execute("SELECT key_id, idx, preset_key FROM Preset_Playlists WHERE playlist_key = ?",
                          {playlistKey}, ReadSlotRows, &slotRows) != 0)
        return false;
    std::string values;
    // Every start renumbers every playlist: slots that already hold what they should
    // are not written again, or many playlists would cost every start seconds.
    bool unchanged = slotRows.size() == static_cast<size_t>(kNbSlots);
    const auto keep = [&](int32_t inSlot, int64_t inPresetKey) {
        const auto row = slotRows.find(inSlot);
        unchanged = unchanged && row != slotRows.end() && row->second.mPresetKey == inPresetKey;
    };
    int32_t slot = 0;
    for (int32_t position = GetHeaderItemOfPlaylist(inPlaylist) + 1; IsPresetItem(position); ++position)
    {
        const std::string& path = mItems[static_cast<size_t>(position)].mPreset.mPath;
        const std::string key = FindPresetKey(path);
        if (key.empty())
        {
            BREVONI_LOG("database", CLog::kError,
                        "Cannot find preset with path " << path << ". Ingoring it for playlist init.");
            continue;
        }
        if (slot >= kNbSlots)
        {
            BREVONI_LOG("playlist", CLog::kWarning, "No slot left for " << path << " in " << playlist->second);
            continue;
        }
        keep(slot, std::stoll(key));
        values += (values.empty() ? "" : ",") + SlotTuple(slotRows, slot, std::stoll(key), playlistKey);
        ++slot;
    }
    for (; slot < kNbSlots; ++slot)
    {
        keep(slot, -1);
        values += (values.empty() ? "" : ",") + SlotTuple(slotRows, slot, -1, playlistKey);
    }
    if (unchanged)
        return false;
    return mDatabase.execute("INSERT OR REPLACE INTO Preset_Playlists (key_id, preset_key, playlist_key, idx) VALUES " +
                             values) == 0;
}

std::vector<int32_t> PlaylistController::FindPlaylistsWithStaleSlots()
{
    std::multimap<int32_t, SlotSummary> summaries;
    // The slots' numbers come from the playlists' index alone; the filled slots from one
    // pass over the table, which the index would make a look-up per slot row.
    const int result = mDatabase.execute(
        "SELECT pl.idx, pl.name, s.rows, s.slots, s.first, s.last, COALESCE(f.filled, 0), f.lastFilled FROM "
        "Playlists pl INNER JOIN (SELECT playlist_key, COUNT(*) AS rows, COUNT(DISTINCT idx) AS slots, MIN(idx) AS "
        "first, MAX(idx) AS last FROM Preset_Playlists GROUP BY playlist_key) s ON s.playlist_key = pl.key_id LEFT "
        "OUTER JOIN (SELECT playlist_key, COUNT(*) AS filled, MAX(idx) AS lastFilled FROM Preset_Playlists NOT "
        "INDEXED WHERE preset_key != -1 GROUP BY playlist_key) f ON f.playlist_key = pl.key_id WHERE "
        "pl.instrument_id = ?",
        {static_cast<int64_t>(GetCurrentInstrumentIndex())}, ReadSlotSummaries, &summaries);
    std::vector<int32_t> stale;
    for (int32_t position = 0; position < GetNbPlaylists(); ++position)
    {
        const int32_t header = GetHeaderItemOfPlaylist(position);
        const auto [first, last] = summaries.equal_range(mPlaylists[static_cast<size_t>(position)].mIdx);
        // Anything unusual (a failed query, two playlists sharing an index) takes the
        // playlist's own check.
        const bool current = result == 0 && first != last && std::next(first) == last && header >= 0 &&
                             first->second.mName == mItems[static_cast<size_t>(header)].mPlaylist.mName &&
                             HoldsLiveSlots(first->second, CountLivePresets(position), kNbSlots);
        if (!current)
            stale.push_back(position);
    }
    return stale;
}

int32_t PlaylistController::GetUsedSlotCount(int32_t inPlaylist)
{
    if (inPlaylist < 0 || GetHeaderItemOfPlaylist(inPlaylist) < 0 ||
        static_cast<size_t>(inPlaylist) >= mPlaylists.size())
        return -1;
    const std::vector<SPresetInfo> presets = GetPlaylistPresets(mPlaylists[static_cast<size_t>(inPlaylist)].mIdx);
    for (size_t position = presets.size(); position > 0; --position)
    {
        const SPresetInfo& preset = presets[position - 1];
        if (!preset.mPath.empty() && preset.mIndex < kNbSlots)
            return position < static_cast<size_t>(kNbSlots) ? static_cast<int32_t>(position) : -1;
    }
    return 0;
}

void PlaylistController::RenumberPlaylists()
{
    const std::vector<PlaylistRow> playlists = GetPlaylists();
    {
        DatabaseTransaction transaction(mDatabase);
        for (size_t position = 0; position < playlists.size(); ++position)
            if (playlists[position].mIdx != static_cast<int32_t>(position))
                UpdatePlaylistIndex(playlists[position].mName, playlists[position].mIdx,
                                    static_cast<int32_t>(position));
        if (transaction.Commit() != 0)
            BREVONI_LOG("playlist", CLog::kError, "The playlists could not be numbered again");
    }
    RefreshPlaylists();
    bool written = false;
    {
        DatabaseTransaction transaction(mDatabase);
        for (const int32_t position : FindPlaylistsWithStaleSlots())
            written = WritePlaylistSlots(position) || written;
        if (transaction.Commit() != 0)
            BREVONI_LOG("playlist", CLog::kError, "The playlists' slots could not be written");
    }
    if (written)
        SaveToFile(false);
}

void PlaylistController::UpdatePlaylistIndex(const std::string& inName, int32_t inOldIndex, int32_t inNewIndex)
{
    mDatabase.execute("UPDATE Playlists SET idx = ? WHERE idx = ? AND name = ? AND instrument_id = ?",
                      {int64_t{inNewIndex}, int64_t{inOldIndex}, inName, int64_t{GetCurrentInstrumentIndex()}},
                      nullptr, nullptr);
}

// Only the named playlist moves, and the ones between shift with it in the same
// transaction: two playlists never share an index.
void PlaylistController::MovePlaylist(const std::string& inName, int32_t inFrom, int32_t inTo)
{
    const auto moved = FindPlaylistAt(inFrom);
    if (!moved.has_value() || moved->second != inName || inTo < 0 || inFrom == inTo)
        return;
    const int64_t instrument = GetCurrentInstrumentIndex();
    const int32_t step = inFrom < inTo ? -1 : 1;
    {
        DatabaseTransaction transaction(mDatabase, DatabaseTransaction::Start::Immediate);
        std::vector<std::pair<int64_t, int32_t>> shifted;
        for (int32_t index = inFrom < inTo ? inFrom + 1 : inTo; index <= (inFrom < inTo ? inTo : inFrom - 1); ++index)
            mDatabase.execute("SELECT key_id, idx FROM Playlists WHERE idx = ? AND instrument_id = ?",
                              {int64_t{index}, instrument}, ReadKeysAndIndices, &shifted);
        bool done = mDatabase.execute("UPDATE Playlists SET idx = ? WHERE key_id = ?", {int64_t{inTo}, moved->first},
                                      nullptr, nullptr) == 0;
        for (const auto& [key, index] : shifted)
            done = done && mDatabase.execute("UPDATE Playlists SET idx = ? WHERE key_id = ?",
                                             {int64_t{index + step}, key}, nullptr, nullptr) == 0;
        if (!done || transaction.Commit() != 0)
            BREVONI_LOG("playlist", CLog::kError, "The playlist " << inName << " could not be moved");
    }
    RefreshPlaylists();
    SaveToFile(false);
}
} // namespace Brevoni::JuceBrevoniLib
