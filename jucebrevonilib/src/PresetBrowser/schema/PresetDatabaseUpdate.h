#pragma once

#include "Preset/PresetDataId.h"
#include "PresetBrowser/database/Database.h"
#include "PresetBrowser/schema/PresetRows.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// Keeps the preset database in step with the preset files below the presets root:
// the complete update (rows of vanished files removed, every instrument folder
// scanned, featured ranks and variations refreshed) and the registration of one
// file. Works on the connection it is given, which is nobody else's while a
// complete update runs on it, so every transaction here is its own.
class PresetDatabaseUpdate
{
public:
    static constexpr size_t kRowsPerCommit = 31;
    static constexpr int64_t kNotFeatured = 10000;
    static constexpr const char* kFeaturedFile = "presets.featured.xml";
    // Path -> (stored time_last_save, key).
    using KnownFiles = std::map<std::string, std::pair<std::string, std::string>>;

    // inInstrumentKeys are the instruments whose rows may be removed when their file
    // has gone. inStop ends a complete update between folders; ioRefreshPending is
    // set when rows changed and, unless inNoWait, held back the next folder's scan
    // until the message thread has shown the last one.
    PresetDatabaseUpdate(Database& ioDatabase, const std::filesystem::path& inPresetsRoot,
                         std::vector<std::string> inInstrumentKeys, const std::atomic<bool>& inStop,
                         std::atomic<bool>& ioRefreshPending, bool inNoWait);

    // Everything but the "DBUpdate" marker, which the caller lowers in every case.
    void Run();
    // Whether a preset row was added, replaced or removed since construction.
    bool ChangedPresets() const { return mChangedPresets; }

    void removeMissingPresets();
    void processPresetsFiles(const std::string& inFolder, KnownFiles& ioKnownFiles, const std::string& inPackFilter,
                             bool inUseTransactions, bool inHidden);
    void PopulateFeatured();
    void PopulateVariations();
    bool UpdatePresetVariationFromFile(const std::string& inPath);
    void IncrementUpdateCounter();
    void RemoveUnusedFilterValues(bool inUseTransaction);
    // The new key, or -1 (logged, rolled back) when anything fails.
    int64_t addPresetFromFile(const PresetDataId& inId, const std::string& inPath, uint64_t inTime,
                              bool inUseTransaction, bool inHidden);
    // Inserts or updates the row of inPath with every name row it needs. Throws what
    // the rows throw, the transaction then rolled back.
    int64_t AddPresetFile(const PresetDataId& inId, const std::string& inPath, uint64_t inTime,
                          bool inUseTransaction);

    // Whole seconds since 1970; -1 when the file cannot be asked.
    static int64_t GetFileTime(const std::string& inPath);

private:
    struct QueuedFile
    {
        uint64_t mTime = 0;
        // The stored key of a changed file, the stored path of a new one.
        std::string mKeyOrPath;
        PresetDataId mId;
    };

    KnownFiles ReadKnownFiles();
    void ScanFolder(const std::filesystem::path& inFolder, KnownFiles& ioKnownFiles, const std::string& inPackFilter,
                    std::vector<QueuedFile>& outChanged, std::vector<QueuedFile>& outNew);
    void QueueFile(const std::filesystem::path& inFile, const std::string& inStoredPath, KnownFiles& ioKnownFiles,
                   std::vector<QueuedFile>& outChanged, std::vector<QueuedFile>& outNew);
    void AddNameRows(const std::vector<QueuedFile>& inChanged, const std::vector<QueuedFile>& inNew,
                     bool inUseTransaction);
    void WriteRows(const std::vector<QueuedFile>& inChanged, const std::vector<QueuedFile>& inNew,
                   bool inUseTransactions, bool inHidden);
    void WaitForRefresh();
    uint64_t TimeOrFileTime(const std::string& inPath, uint64_t inTime) const;

    Database& mDatabase;
    std::filesystem::path mPresetsRoot;
    std::vector<std::string> mInstrumentKeys;
    const std::atomic<bool>& mStop;
    std::atomic<bool>& mRefreshPending;
    bool mNoWait;
    PresetRows mRows;
    bool mChangedPresets = false;
};
} // namespace Brevoni::JuceBrevoniLib
