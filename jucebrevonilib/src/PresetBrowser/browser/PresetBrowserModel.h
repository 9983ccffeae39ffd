#pragma once

#include "Preset/PresetDataId.h"
#include "PresetBrowser/database/Database.h"
#include "PresetBrowser/browser/PresetResultRow.h"
#include "PresetBrowser/database/SqlFragment.h"

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// What the preset browser knows without any view: the connection to the shared
// preset database with its schema and status rows, the instruments it browses, the
// head of its result query and the rows that query gave. The browser controller owns
// one and forwards to it; everything runs on the message thread, except the status
// writes at the end of a background rebuild.
class PresetBrowserModel
{
public:
    static constexpr const char* kUpdateStatus = "DBUpdate";
    static constexpr const char* kUpdateCounterStatus = "UpdateCounter";
    // A rebuild that has not finished within this time is taken for dead.
    static constexpr uint64_t kUpdateLockSeconds = 121;
    static constexpr size_t kReservedResultRows = 10000;

    PresetBrowserModel();

    // Opens the database at inPath (DatabaseError when the file cannot be opened or
    // created), brings its schema to the current version and writes the rows of the
    // named instruments. Failing statements are logged and never stop it.
    void InitDatabase(const std::string& inPath, const std::vector<std::string>& inInstrumentNames);
    // The same on a connection made by the caller.
    void InitDatabase(std::unique_ptr<Database> inDatabase, const std::vector<std::string>& inInstrumentNames);
    // Writes an Instruments row for each name the instrument table knows (base or
    // full name); with inRebuildKeyList the key list becomes their indexes.
    void AddInstruments(const std::vector<std::string>& inNames, bool inRebuildKeyList);

    // Empty when the database opened by the last InitDatabase serves the browser;
    // otherwise why it cannot (its schema cannot be read, or no table written).
    const std::string& GetUnusableReason() const { return mUnusableReason; }
    // Why a statement failed with inResult, in words for the user.
    static std::string DescribeFailure(int inResult);

    void CloseDatabase() { mDatabase.reset(); }
    // Null before InitDatabase.
    Database* GetDatabase() { return mDatabase.get(); }
    // A file of a newer schema, or an old one that could not be set aside, is only read.
    bool IsReadOnly() const { return mReadOnly; }
    // Decimal instrument indexes that the result queries keep to.
    const std::vector<std::string>& GetInstrumentKeyList() const { return mInstrumentKeyList; }

    // Status rows, shared with every program that uses the file. Each answers the
    // SQLite code (Database::kNotReady without a database).
    int SetStatus(const std::string& inName, const std::string& inValue);
    // No row gives an empty value, timestamp 0 and code 0.
    int GetStatus(const std::string& inName, std::string& outValue, uint64_t& outTimestamp);
    // Writes ioValue into "DBUpdate" and hands back the value and timestamp it held, in
    // one transaction between two full checkpoints. A failed read writes nothing.
    int SwapUpdateStatus(std::string& ioValue, uint64_t& outTimestamp);
    // Whether a "DBUpdate" row tells of a rebuild still running: its value is not "0"
    // and its timestamp lies less than kUpdateLockSeconds from inNow, either way.
    static bool IsUpdateBusy(const std::string& inValue, uint64_t inTimestamp, uint64_t inNow);

    // The relevance of a preset to the search text, named search_found: 1 when its name
    // holds the text, 2 when only its comment does, NULL otherwise. Case and spaces are
    // ignored; every character of the text matches itself.
    static SqlFragment BuildSearchFoundColumn(const std::string& inSearchText);
    // The result query up to its FROM clause: the distinct key, the 17 result columns,
    // search_found, then " FROM Preset_Id pi ".
    static SqlFragment BuildSearchSelect(const std::string& inSearchText);

    std::vector<PresetResultRow>& GetResultRows() { return mResultRows; }
    const std::vector<PresetResultRow>& GetResultRows() const { return mResultRows; }
    // Random order, every order equally likely; with inFavouritesFirst the leading run
    // of favourites stays on top, shuffled among themselves.
    void ShuffleResultRows(bool inFavouritesFirst);
    void SeedShuffle(uint32_t inSeed) { mShuffleGenerator.seed(inSeed); }

    // Ignored for an id without instrument or an empty path.
    void SetCurrentPreset(const PresetDataId& inId, const std::string& inPath, int32_t inRow);
    const PresetDataId& GetCurrentPreset() const { return mCurrentPreset; }
    const std::string& GetCurrentPresetPath() const { return mCurrentPresetPath; }
    // -1 when the current preset is not among the rows.
    int32_t GetCurrentRow() const { return mCurrentRow; }
    // The instrument's base name and the preset's name of a row, which becomes the
    // highlighted row; two empty texts for a row that does not exist.
    std::pair<std::string, std::string> GetRowInstrumentAndName(int32_t inRow);
    // -1 when none.
    int32_t GetHighlightedRow() const { return mHighlightedRow; }
    void ClearHighlightedRow() { mHighlightedRow = -1; }
    void SetHighlightedRow(int32_t inRow) { mHighlightedRow = inRow; }

private:
    int ReadSchemaVersion(int& outVersion);
    void MigrateSchema(int inVersion);
    bool SetAside(int inVersion);
    void UseReadOnly();
    int Execute(const std::string& inSql, const SqlValues& inValues, DatabaseRowCallback inReader, void* ioTarget);

    std::unique_ptr<Database> mDatabase;
    bool mReadOnly = false;
    std::string mUnusableReason;
    std::vector<std::string> mInstrumentKeyList;

    std::vector<PresetResultRow> mResultRows;
    std::mt19937 mShuffleGenerator;
    PresetDataId mCurrentPreset;
    std::string mCurrentPresetPath;
    int32_t mCurrentRow = -1;
    int32_t mHighlightedRow = -1;
};
} // namespace Brevoni::JuceBrevoniLib
