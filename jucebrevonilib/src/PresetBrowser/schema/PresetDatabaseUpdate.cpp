#include "PresetBrowser/schema/PresetDatabaseUpdate.h"

#include "Preset/PresetData.h"
#include "Preset/PresetVocabulary.h"
#include "Preset/ProductIdentity.h"
#include "Preset/archives/SafeFileWrite.h"
#include "PresetBrowser/database/DatabaseTransaction.h"
#include "PresetBrowser/schema/DataFolderMove.h"
#include "PresetBrowser/schema/PresetRowReaders.h"
#include "basictools/CLog.h"
#include "basictools/XMLReader.h"

#include <juce_core/juce_core.h>

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <optional>
#include <set>
#include <thread>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
// The update reads a row before it writes it: a transaction that took the write lock
// only at its first write would then work on a snapshot that the message thread's
// writes (a save, a favourite) may have moved past, and lose its rows.
constexpr DatabaseTransaction::Start kWriting = DatabaseTransaction::Start::Immediate;
constexpr const char* kDatabaseChannel = "database";
constexpr const char* kPresetChannel = "preset";

int ReadKnownFile(void* ioFiles, int inColumns, char** inTexts, char**)
{
    if (inColumns == 3 && inTexts[0] != nullptr)
        (*static_cast<PresetDatabaseUpdate::KnownFiles*>(ioFiles))[inTexts[0]] = {
            inTexts[1] != nullptr ? inTexts[1] : "", inTexts[2] != nullptr ? inTexts[2] : ""};
    return 0;
}

using KeyAndPath = std::pair<std::string, std::string>;

int ReadKeyAndPath(void* ioRows, int inColumns, char** inTexts, char**)
{
    if (inColumns == 2 && inTexts[0] != nullptr && inTexts[1] != nullptr)
        static_cast<std::vector<KeyAndPath>*>(ioRows)->emplace_back(inTexts[0], inTexts[1]);
    return 0;
}

std::optional<uint64_t> ParseUnsigned(const std::string& inText)
{
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(inText.data(), inText.data() + inText.size(), value);
    if (inText.empty() || error != std::errc() || end != inText.data() + inText.size())
        return std::nullopt;
    return value;
}

// Only a file that is definitely gone loses its rows: a folder without permission,
// an I/O error or an unmounted disk must not wipe favourites and playlist links.
bool IsDefinitelyMissing(const std::string& inPath)
{
    struct stat status
    {
    };
    return ::stat(inPath.c_str(), &status) != 0 && errno == ENOENT;
}

bool IsReadableFolder(const std::filesystem::path& inFolder)
{
    std::error_code error;
    std::filesystem::directory_iterator entries(inFolder, error);
    return !error;
}

std::string InstrumentPlaceholders(size_t inCount)
{
    std::string text;
    for (size_t i = 0; i < inCount; ++i)
        text += i == 0 ? "?" : ", ?";
    return text;
}

// Every entry of a folder; an unreadable one is logged and yields nothing, so its
// files keep their rows.
std::vector<std::filesystem::directory_entry> Entries(const std::filesystem::path& inFolder)
{
    std::vector<std::filesystem::directory_entry> entries;
    std::error_code error;
    for (std::filesystem::directory_iterator it(inFolder, error), end; !error && it != end; it.increment(error))
        entries.push_back(*it);
    if (error)
        BREVONI_LOG(kPresetChannel, CLog::kError, "Cannot read " << inFolder.string() << ": " << error.message());
    return entries;
}

bool IsDirectory(const std::filesystem::directory_entry& inEntry)
{
    std::error_code error;
    return inEntry.is_directory(error);
}

bool IsSkippedName(const std::string& inName)
{
    return inName.size() > 1 && inName.front() == '.';
}

bool EqualsIgnoringCase(const std::string& inLeft, const std::string& inRight)
{
    return juce::String(inLeft).equalsIgnoreCase(juce::String(inRight));
}
} // namespace

PresetDatabaseUpdate::PresetDatabaseUpdate(Database& ioDatabase, const std::filesystem::path& inPresetsRoot,
                                           std::vector<std::string> inInstrumentKeys,
                                           const std::atomic<bool>& inStop, std::atomic<bool>& ioRefreshPending,
                                           bool inNoWait)
    : mDatabase(ioDatabase)
    , mPresetsRoot(PresetRows::GetCanonicalPath(inPresetsRoot.string()))
    , mInstrumentKeys(std::move(inInstrumentKeys))
    , mStop(inStop)
    , mRefreshPending(ioRefreshPending)
    , mNoWait(inNoWait)
    , mRows(ioDatabase, mPresetsRoot, {})
{
}

void PresetDatabaseUpdate::Run()
{
    if (mStop)
        return;
    // First: the rows of a data folder that was copied or moved still name the old
    // place's files, which the removal below would keep while they are there.
    if (DataFolderMove(mDatabase).Follow())
        mChangedPresets = true;
    removeMissingPresets();
    mRows.RegisterAllVariations();
    KnownFiles known = ReadKnownFiles();
    const std::filesystem::path own = mPresetsRoot / kProductFullName;
    std::error_code error;
    if (std::filesystem::is_directory(own, error))
    {
        processPresetsFiles(PresetRows::GetCanonicalPath(own.string()), known, "", true, false);
        PopulateFeatured();
        PopulateVariations();
    }
    for (const auto& entry : Entries(mPresetsRoot))
    {
        if (mStop)
            break;
        if (entry.path() == own || !IsDirectory(entry))
            continue;
        processPresetsFiles(PresetRows::GetCanonicalPath(entry.path().string()), known, "", true, false);
    }
    PopulateFeatured();
    PopulateVariations();
}

PresetDatabaseUpdate::KnownFiles PresetDatabaseUpdate::ReadKnownFiles()
{
    KnownFiles known;
    mDatabase.execute("SELECT file_path, time_last_save, key_id FROM Preset_Id", ReadKnownFile, &known);
    return known;
}

void PresetDatabaseUpdate::removeMissingPresets()
{
    if (!IsReadableFolder(mPresetsRoot))
    {
        BREVONI_LOG(kDatabaseChannel, CLog::kError,
                    "The presets root " << mPresetsRoot.string() << " cannot be read: no preset row is removed");
        return;
    }
    SqlValues keys(mInstrumentKeys.begin(), mInstrumentKeys.end());
    std::vector<KeyAndPath> rows;
    mDatabase.execute("SELECT pi.key_id, pi.file_path FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack "
                      "WHERE pi.instrument_key IN (" +
                          InstrumentPlaceholders(keys.size()) + ")",
                      keys, ReadKeyAndPath, &rows);
    {
        DatabaseTransaction transaction(mDatabase, kWriting);
        for (const auto& [key, path] : rows)
        {
            if (!IsDefinitelyMissing(path))
                continue;
            mChangedPresets = true;
            const SqlValues presetKey{key};
            mDatabase.execute("DELETE FROM Preset_Id WHERE key_id = ?", presetKey, nullptr, nullptr);
            mDatabase.execute("DELETE FROM Preset_Characteristics WHERE preset_key = ?", presetKey, nullptr, nullptr);
            mDatabase.execute("DELETE FROM Preset_ProductIds WHERE preset_key = ?", presetKey, nullptr, nullptr);
        }
        transaction.Commit();
    }
    RemoveUnusedFilterValues(true);
    IncrementUpdateCounter();
}

void PresetDatabaseUpdate::processPresetsFiles(const std::string& inFolder, KnownFiles& ioKnownFiles,
                                               const std::string& inPackFilter, bool inUseTransactions,
                                               bool inHidden)
{
    std::error_code error;
    if (!std::filesystem::is_directory(inFolder, error))
    {
        BREVONI_LOG(kPresetChannel, CLog::kError, "[DIR NOT FOUND] Cannot process presets " << inFolder);
        return;
    }
    WaitForRefresh();
    if (mStop)
        return;
    const auto start = std::chrono::steady_clock::now();
    std::vector<QueuedFile> changed;
    std::vector<QueuedFile> added;
    ScanFolder(inFolder, ioKnownFiles, inPackFilter, changed, added);
    AddNameRows(changed, added, inUseTransactions);
    WriteRows(changed, added, inUseTransactions, inHidden);
    if (!changed.empty() || !added.empty())
    {
        mChangedPresets = true;
        IncrementUpdateCounter();
        mRefreshPending = true;
    }
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    BREVONI_LOG("timing", CLog::kDebug, "processPresetsFiles " << inFolder << " : " << elapsed << " ms");
}

// Each folder waits until the message thread has shown the previous one's rows.
void PresetDatabaseUpdate::WaitForRefresh()
{
    while (!mNoWait && mRefreshPending && !mStop)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

void PresetDatabaseUpdate::ScanFolder(const std::filesystem::path& inFolder, KnownFiles& ioKnownFiles,
                                      const std::string& inPackFilter, std::vector<QueuedFile>& outChanged,
                                      std::vector<QueuedFile>& outNew)
{
    for (const auto& level1 : Entries(inFolder))
    {
        if (!IsDirectory(level1))
            continue;
        for (const auto& pack : Entries(level1.path()))
        {
            const std::string packName = pack.path().filename().string();
            if (!IsDirectory(pack) || (!inPackFilter.empty() && !EqualsIgnoringCase(packName, inPackFilter)))
                continue;
            for (const auto& file : Entries(pack.path()))
            {
                std::error_code error;
                const std::string name = file.path().filename().string();
                if (!file.is_regular_file(error))
                    continue;
                // A save killed midway leaves its hidden temporary file: swept here, once
                // it can no longer be a save in progress.
                if (IsSkippedName(name))
                {
                    if (RemoveAbandonedTemporary(file.path()))
                        BREVONI_LOG(kPresetChannel, CLog::kNotice, "Removed the unfinished save " << file.path().string());
                    continue;
                }
                const std::string stored =
                    inFolder.string() + "/" + level1.path().filename().string() + "/" + packName + "/" + name;
                QueueFile(file.path(), stored, ioKnownFiles, outChanged, outNew);
            }
        }
    }
}

void PresetDatabaseUpdate::QueueFile(const std::filesystem::path& inFile, const std::string& inStoredPath,
                                     KnownFiles& ioKnownFiles, std::vector<QueuedFile>& outChanged,
                                     std::vector<QueuedFile>& outNew)
{
    const auto time = static_cast<uint64_t>(GetFileTime(inFile.string()));
    const auto known = ioKnownFiles.find(inStoredPath);
    if (known != ioKnownFiles.end())
    {
        const std::optional<uint64_t> storedTime = ParseUnsigned(known->second.first);
        if (!storedTime)
        {
            BREVONI_LOG(kDatabaseChannel, CLog::kError,
                        "The stored time of " << inStoredPath << " is not a number: the file is skipped");
            return;
        }
        const std::string key = known->second.second;
        ioKnownFiles.erase(known);
        if (*storedTime == time)
            return;
        QueuedFile queued{time, key, {}};
        if (PresetData::ReadPresetIdFromFile(inFile.string(), queued.mId))
            outChanged.push_back(std::move(queued));
        return;
    }
    QueuedFile queued{time, inStoredPath, {}};
    if (!PresetData::ReadPresetIdFromFile(inFile.string(), queued.mId))
    {
        BREVONI_LOG(kPresetChannel, CLog::kError, "Cannot read preset " << inStoredPath << ": it is skipped");
        return;
    }
    if (queued.mId.mSoundDesigner.empty())
        queued.mId.mSoundDesigner = inFile.filename().string();
    outNew.push_back(std::move(queued));
}

void PresetDatabaseUpdate::AddNameRows(const std::vector<QueuedFile>& inChanged, const std::vector<QueuedFile>& inNew,
                                       bool inUseTransaction)
{
    std::set<int32_t> instruments;
    std::set<std::pair<std::string, bool>> packs;
    std::set<std::string> types;
    std::set<std::string> designers;
    std::set<std::string> characteristics;
    for (const auto* queue : {&inChanged, &inNew})
        for (const QueuedFile& file : *queue)
        {
            instruments.insert(file.mId.mInstrumentId);
            packs.emplace(file.mId.mPack, file.mId.mIsFactory);
            types.insert(file.mId.mType);
            designers.insert(file.mId.mSoundDesigner);
            characteristics.insert(file.mId.mCharacteristics.begin(), file.mId.mCharacteristics.end());
        }
    std::optional<DatabaseTransaction> transaction;
    if (inUseTransaction)
        transaction.emplace(mDatabase, kWriting);
    for (const int32_t instrument : instruments)
        mRows.RegisterInstrumentRow(instrument);
    for (const auto& [name, factory] : packs)
        mRows.GetOrAddPack(name, factory);
    for (const std::string& type : types)
        mRows.GetOrAddType(type);
    for (const std::string& designer : designers)
        mRows.GetOrAddSoundDesigner(designer);
    for (const std::string& characteristic : characteristics)
        mDatabase.execute("INSERT OR IGNORE INTO Characteristics (name) VALUES (?)", {characteristic}, nullptr,
                          nullptr);
    if (transaction)
        transaction->Commit();
}

void PresetDatabaseUpdate::WriteRows(const std::vector<QueuedFile>& inChanged, const std::vector<QueuedFile>& inNew,
                                     bool inUseTransactions, bool inHidden)
{
    std::optional<DatabaseTransaction> transaction;
    if (inUseTransactions)
        transaction.emplace(mDatabase, kWriting);
    size_t count = 0;
    const auto commit = [&] {
        if (transaction->Commit() != 0)
            BREVONI_LOG(kDatabaseChannel, CLog::kError,
                        "The update's last " << (count % kRowsPerCommit == 0 ? kRowsPerCommit : count % kRowsPerCommit)
                                             << " preset rows were not committed; the next update writes them again");
    };
    const auto countRow = [&] {
        if (++count % kRowsPerCommit != 0 || !transaction)
            return;
        commit();
        transaction.reset();
        transaction.emplace(mDatabase, kWriting);
    };
    for (const QueuedFile& file : inChanged)
    {
        mRows.updatePresetFromFile(file.mId, file.mKeyOrPath, file.mTime, inHidden);
        countRow();
    }
    for (const QueuedFile& file : inNew)
    {
        addPresetFromFile(file.mId, file.mKeyOrPath, file.mTime, false, inHidden);
        countRow();
    }
    if (transaction)
        commit();
}

void PresetDatabaseUpdate::PopulateFeatured()
{
    const std::filesystem::path file = mPresetsRoot / kFeaturedFile;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return;
    std::vector<std::string> newList;
    try
    {
        XMLReader reader(file.string());
        if (!reader.IsOk() || reader.GetRootNode() == nullptr)
            return;
        for (const XMLNode* item = reader.GetRootNode()->first_node("item"); item != nullptr;
             item = item->next_sibling("item"))
        {
            const XMLAttribute* path = item->first_attribute("path");
            newList.push_back(mPresetsRoot.string() + (path != nullptr ? path->value() : ""));
        }
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG(kDatabaseChannel, CLog::kError, "The featured presets cannot be read: " << inError.what());
        return;
    }
    std::vector<std::string> oldList;
    mDatabase.execute("SELECT file_path FROM Preset_Id WHERE featured_idx != ? ORDER BY featured_idx",
                      {kNotFeatured}, ReadTextList, &oldList);
    DatabaseTransaction transaction(mDatabase, kWriting);
    for (size_t i = 0; i < newList.size(); ++i)
    {
        const bool hasOld = i < oldList.size();
        if (hasOld && oldList[i] == newList[i])
            continue;
        const auto rank = static_cast<int64_t>(i + 1);
        mDatabase.execute("UPDATE Preset_Id SET featured_idx = ? WHERE file_path = ?", {rank, newList[i]}, nullptr,
                          nullptr);
        if (hasOld)
            mDatabase.execute("UPDATE Preset_Id SET featured_idx = ? WHERE file_path = ?", {kNotFeatured, oldList[i]},
                              nullptr, nullptr);
    }
    transaction.Commit();
    if (newList.size() >= static_cast<size_t>(kNotFeatured - 1))
        BREVONI_LOG(kDatabaseChannel, CLog::kError,
                    "Too many featured presets defined - you should increase kDBNbPresetFeaturedMax");
}

void PresetDatabaseUpdate::PopulateVariations()
{
    for (const auto& [instrument, variations] : GetInstrumentVariationTable())
    {
        std::vector<std::string> paths;
        mDatabase.execute("SELECT file_path FROM Preset_Id WHERE instrument_key = ? AND "
                          "instrument_variation_key_id = '1'",
                          {int64_t{instrument}}, ReadTextList, &paths);
        for (const std::string& path : paths)
            UpdatePresetVariationFromFile(path);
    }
}

bool PresetDatabaseUpdate::UpdatePresetVariationFromFile(const std::string& inPath)
{
    PresetData preset;
    if (!PresetData::ReadPresetFile(inPath, preset, true, true))
        return false;
    preset.ComputeInstrumentVariation();
    const int64_t key = mRows.GetOrAddVariation(preset.mId.mVariation, preset.mId.mInstrumentId, true);
    mDatabase.execute("UPDATE Preset_Id SET instrument_variation_key_id = ? WHERE file_path = ?",
                      {std::to_string(key), inPath}, nullptr, nullptr);
    if (preset.mId.mInstrumentId == static_cast<int32_t>(GetCurrentInstrumentIndex()))
        mDatabase.execute("UPDATE Preset_Id SET mode = ? WHERE file_path = ?",
                          {std::string(preset.mId.mMode != 0 ? "1" : "0"), inPath}, nullptr, nullptr);
    return true;
}

void PresetDatabaseUpdate::IncrementUpdateCounter()
{
    std::vector<std::string> values;
    mDatabase.execute("SELECT value FROM Status WHERE name = 'UpdateCounter'", {}, ReadTextList, &values);
    if (!values.empty())
    {
        const std::optional<uint64_t> counter = ParseUnsigned(values.back());
        const std::string next = counter ? std::to_string(*counter + 1) : "0";
        mDatabase.execute("UPDATE Status SET value = ? WHERE name = 'UpdateCounter'", {next}, nullptr, nullptr);
    }
    mDatabase.CallBoundFunction(0);
}

void PresetDatabaseUpdate::RemoveUnusedFilterValues(bool inUseTransaction)
{
    std::optional<DatabaseTransaction> transaction;
    if (inUseTransaction)
        transaction.emplace(mDatabase, kWriting);
    for (const char* statement :
         {"DELETE FROM Packs WHERE key_id NOT IN (SELECT DISTINCT pack FROM Preset_Id) AND name != 'User'",
          "DELETE FROM Types WHERE key_id NOT IN (SELECT DISTINCT type FROM Preset_Id)",
          "DELETE FROM Sound_designers WHERE key_id NOT IN (SELECT DISTINCT sound_designer FROM Preset_Id)",
          "DELETE FROM Characteristics WHERE key_id NOT IN (SELECT DISTINCT characteristic_key FROM "
          "Preset_Characteristics)",
          "DELETE FROM Tags WHERE key_id NOT IN (SELECT DISTINCT tag_key FROM Preset_Tags)"})
        mDatabase.execute(statement);
    if (transaction)
        transaction->Commit();
}

int64_t PresetDatabaseUpdate::addPresetFromFile(const PresetDataId& inId, const std::string& inPath, uint64_t inTime,
                                                bool inUseTransaction, bool inHidden)
{
    std::optional<DatabaseTransaction> transaction;
    try
    {
        if (inUseTransaction)
            transaction.emplace(mDatabase, kWriting);
        const uint64_t time = TimeOrFileTime(inPath, inTime);
        const int64_t pack = mRows.QueryInt("SELECT key_id FROM Packs WHERE name = ? AND factory = ?",
                                            {inId.mPack, int64_t{inId.mIsFactory ? 1 : 0}});
        const int64_t designer =
            mRows.QueryInt("SELECT key_id FROM Sound_Designers WHERE name = ?", {inId.mSoundDesigner});
        const int64_t type = mRows.QueryInt("SELECT key_id FROM Types WHERE name = ?", {inId.mType});
        const int64_t variation = mRows.GetOrAddVariation(inId.mVariation, inId.mInstrumentId, true);
        const int64_t key = mRows.InsertPresetRow(
            inId, type, static_cast<uint32_t>(inId.mInstrumentId), designer, pack, variation, inPath, inId.mComment,
            time, std::to_string(inId.mMode), inId.mIsFavorite, inId.mProductIds, inId.mMetadata, inHidden);
        if (key == 0)
            throw DatabaseError("the row of " + inPath + " was not written", 0);
        mRows.LinkPresetCharacteristics(inId, key);
        mRows.LinkPresetToTags(inId.mTags, std::to_string(key), false);
        if (transaction && transaction->Commit() != 0)
            throw DatabaseError("the row of " + inPath + " was not committed", 0);
        return key;
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG(kDatabaseChannel, CLog::kError,
                    "Error on addPresetFromFile " << inId.ToString() << ": " << inError.what());
        return -1;
    }
}

int64_t PresetDatabaseUpdate::AddPresetFile(const PresetDataId& inId, const std::string& inPath, uint64_t inTime,
                                            bool inUseTransaction)
{
    std::optional<DatabaseTransaction> transaction;
    if (inUseTransaction)
        transaction.emplace(mDatabase, kWriting);
    const std::string path = PresetRows::GetCanonicalPath(inPath);
    // Outside a transaction every statement would fail the same way, and the row
    // would be missing while the caller heard of no failure.
    if (transaction && transaction->GetBeginResult() == SQLITE_BUSY)
        throw DatabaseError("the database is locked: the row of " + path + " is not written", SQLITE_BUSY);
    const uint64_t time = TimeOrFileTime(path, inTime);
    mRows.RegisterInstrumentRow(inId.mInstrumentId);
    const int64_t pack = mRows.GetOrAddPack(inId.mPack, inId.mIsFactory);
    const int64_t designer = mRows.GetOrAddSoundDesigner(inId.mSoundDesigner);
    const int64_t type = mRows.GetOrAddType(inId.mType);
    const int64_t variation = mRows.GetOrAddVariation(inId.mVariation, inId.mInstrumentId, true);
    std::vector<KeyAndPath> existing;
    mDatabase.execute("SELECT key_id, hide_in_browser FROM Preset_Id WHERE file_path = ?", {path}, ReadKeyAndPath,
                      &existing);
    int64_t key = 0;
    if (!existing.empty())
    {
        const std::string& storedKey = existing.front().first;
        mRows.UpdatePresetRow(storedKey, std::to_string(designer), inId.mIsFavorite, inId.mComment, time,
                              std::to_string(inId.mMode), std::to_string(type), std::to_string(pack),
                              std::to_string(variation), inId.mName, path, true, existing.front().second != "0",
                              inId.mMetadata, true);
        mRows.SetPresetProductIds(storedKey, inId.mProductIds);
        key = std::stoll(storedKey);
    }
    else
        key = mRows.InsertPresetRow(inId, type, static_cast<uint32_t>(inId.mInstrumentId), designer, pack, variation,
                                    path, inId.mComment, time, std::to_string(inId.mMode), inId.mIsFavorite,
                                    inId.mProductIds, inId.mMetadata, false);
    for (const std::string& characteristic : inId.mCharacteristics)
        mDatabase.execute("INSERT OR IGNORE INTO Characteristics (name) VALUES (?)", {characteristic}, nullptr,
                          nullptr);
    mRows.LinkPresetCharacteristics(inId, key);
    mRows.LinkPresetToTags(inId.mTags, std::to_string(key), false);
    if (transaction && transaction->Commit() != 0)
        throw DatabaseError("the row of " + path + " was not committed", 0);
    return key;
}

uint64_t PresetDatabaseUpdate::TimeOrFileTime(const std::string& inPath, uint64_t inTime) const
{
    return inTime != 0 ? inTime : static_cast<uint64_t>(GetFileTime(inPath));
}

int64_t PresetDatabaseUpdate::GetFileTime(const std::string& inPath)
{
    struct stat status
    {
    };
    if (::stat(inPath.c_str(), &status) != 0)
        return -1;
    return static_cast<int64_t>(status.st_mtim.tv_sec);
}
} // namespace Brevoni::JuceBrevoniLib
