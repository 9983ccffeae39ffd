#include "PresetBrowser/browser/PresetBrowserModel.h"

#include "Preset/ProductIdentity.h"
#include "PresetBrowser/database/DatabaseRows.h"
#include "PresetBrowser/database/DatabaseTransaction.h"
#include "PresetBrowser/schema/PresetRowReaders.h"
#include "PresetBrowser/schema/PresetSchema.h"
#include "basictools/CLog.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <string_view>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kChannel = "database";
constexpr uint8_t kFullCheckpoint = 1;

struct StatusTarget
{
    std::string& mValue;
    uint64_t& mTimestamp;
};

// A timestamp no program could have written must not read as a failure: every
// program would then wait for a rebuild that nobody runs. Taken as 0, it is stale.
uint64_t ParseTimestamp(const char* inText)
{
    const std::string_view text = inText != nullptr ? inText : "";
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end != text.data())
        return value;
    BREVONI_LOG(kChannel, CLog::kWarning, "Status timestamp '" << text << "' is no number: taken as 0");
    return 0;
}

int ReadStatusRow(void* ioTarget, int inColumns, char** inTexts, char**)
{
    if (inColumns != 2)
        return 0;
    auto* target = static_cast<StatusTarget*>(ioTarget);
    target->mValue = inTexts[0] != nullptr ? inTexts[0] : "";
    target->mTimestamp = ParseTimestamp(inTexts[1]);
    return 0;
}

uint64_t SecondsSince1970()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

// Leading decimal digits, with their sign; anything else is a file no program stamped.
int ParseSchemaVersion(const std::string& inText)
{
    int version = 0;
    const auto [end, error] = std::from_chars(inText.data(), inText.data() + inText.size(), version);
    return error == std::errc() ? version : 0;
}
} // namespace

PresetBrowserModel::PresetBrowserModel() : mShuffleGenerator(std::random_device()()) {}

void PresetBrowserModel::InitDatabase(const std::string& inPath, const std::vector<std::string>& inInstrumentNames)
{
    InitDatabase(std::make_unique<Database>(inPath), inInstrumentNames);
}

void PresetBrowserModel::InitDatabase(std::unique_ptr<Database> inDatabase,
                                      const std::vector<std::string>& inInstrumentNames)
{
    mDatabase = std::move(inDatabase);
    mReadOnly = false;
    mUnusableReason.clear();
    mResultRows.reserve(kReservedResultRows);
    int version = 0;
    const int result = ReadSchemaVersion(version);
    if (result != SQLITE_OK)
    {
        BREVONI_LOG(kChannel, CLog::kError,
                    "The schema version of " << mDatabase->GetPath() << " cannot be read (" << result
                                             << "): its schema is left as it is");
        mUnusableReason = DescribeFailure(result);
        // The result queries keep to these keys whatever the database answers.
        AddInstruments(inInstrumentNames, true);
        return;
    }
    MigrateSchema(version);
    unsigned long tables = 0;
    const int counted =
        mDatabase->execute("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'", ReadSingleCount, &tables);
    if (counted != SQLITE_OK || tables == 0)
        mUnusableReason = counted != SQLITE_OK ? DescribeFailure(counted) : "its tables cannot be written";
    else if (!mReadOnly)
        CreatePresetIndexes(*mDatabase);
    AddInstruments(inInstrumentNames, true);
}

std::string PresetBrowserModel::DescribeFailure(int inResult)
{
    switch (inResult)
    {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "it is locked by another program";
    case SQLITE_READONLY:
        return "it cannot be written";
    case SQLITE_FULL:
        return "the disk is full";
    case SQLITE_CANTOPEN:
        return "it cannot be opened";
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return "it is damaged";
    case Database::kNotReady:
        return "the SQLite library cannot be loaded";
    default:
        return "SQLite error " + std::to_string(inResult);
    }
}

int PresetBrowserModel::ReadSchemaVersion(int& outVersion)
{
    std::string text;
    const int result = mDatabase->execute("PRAGMA user_version", ReadSingleText, &text);
    outVersion = ParseSchemaVersion(text);
    return result;
}

// The file is shared with the other programs of the maker: what one of them wrote
// must survive whatever this one cannot make sense of.
void PresetBrowserModel::MigrateSchema(int inVersion)
{
    if (inVersion > kPresetSchemaVersion)
    {
        BREVONI_LOG(kChannel, CLog::kWarning,
                    "Database " << mDatabase->GetPath() << " has schema version " << inVersion << ", newer than "
                                << kPresetSchemaVersion << ": it is only read");
        UseReadOnly();
        return;
    }
    if (inVersion != 0 && inVersion < kPresetSchemaVersion && !SetAside(inVersion))
    {
        UseReadOnly();
        return;
    }
    unsigned long tables = 0;
    const int result =
        mDatabase->execute("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'", ReadSingleCount, &tables);
    if (result != SQLITE_OK)
        return;
    if (tables == 0)
        CreatePresetTables(*mDatabase);
    else if (inVersion != kPresetSchemaVersion)
        mDatabase->execute("PRAGMA user_version = " + std::to_string(kPresetSchemaVersion));
}

bool PresetBrowserModel::SetAside(int inVersion)
{
    const std::string previous = mDatabase->GetMovedAsidePath();
    mDatabase->ReCreateDatabase();
    const std::string& aside = mDatabase->GetMovedAsidePath();
    if (aside == previous)
    {
        BREVONI_LOG(kChannel, CLog::kError,
                    "Database " << mDatabase->GetPath() << " of the old schema version " << inVersion
                                << " cannot be set aside: it is only read");
        return false;
    }
    BREVONI_LOG(kChannel, CLog::kWarning,
                "Database of the old schema version " << inVersion << " set aside as " << aside
                                                      << "; a new one is created");
    return true;
}

void PresetBrowserModel::UseReadOnly()
{
    mReadOnly = true;
    mDatabase->execute("PRAGMA query_only = 1");
}

void PresetBrowserModel::AddInstruments(const std::vector<std::string>& inNames, bool inRebuildKeyList)
{
    if (inRebuildKeyList)
        mInstrumentKeyList.clear();
    if (inNames.empty())
        return;
    BREVONI_LOG(kChannel, CLog::kNotice, "Adding Instruments : ");
    if (mReadOnly)
        BREVONI_LOG(kChannel, CLog::kNotice, "The database is only read: no Instruments row is written");
    for (const std::string& name : inNames)
    {
        unsigned index = GetInstrumentIndexFromFullName(name);
        if (index == kNoInstrumentIndex)
            index = GetInstrumentIndexFromName(name);
        const InstrumentTableEntry& entry = GetInstrumentTableEntry(index);
        if (name.empty() || index >= kNbInstruments || entry.mVersion == 0)
            continue;
        if (!mReadOnly)
            Execute("INSERT OR REPLACE INTO Instruments (key_id, name, version, category_id) VALUES (?, ?, ?, ?)",
                    {int64_t{index}, name, std::to_string(entry.mVersion), int64_t{entry.mCategory}}, nullptr, nullptr);
        if (inRebuildKeyList)
            mInstrumentKeyList.push_back(std::to_string(index));
    }
    BREVONI_LOG(kChannel, CLog::kNotice, "-> success");
}

int PresetBrowserModel::SetStatus(const std::string& inName, const std::string& inValue)
{
    return Execute("INSERT OR REPLACE INTO Status (name, value, timestamp) VALUES (?, ?, ?)",
                   {inName, inValue, std::to_string(SecondsSince1970())}, nullptr, nullptr);
}

int PresetBrowserModel::GetStatus(const std::string& inName, std::string& outValue, uint64_t& outTimestamp)
{
    outValue.clear();
    outTimestamp = 0;
    StatusTarget target{outValue, outTimestamp};
    return Execute("SELECT value,timestamp FROM Status WHERE name = ?", {inName}, ReadStatusRow, &target);
}

int PresetBrowserModel::SwapUpdateStatus(std::string& ioValue, uint64_t& outTimestamp)
{
    outTimestamp = 0;
    if (mDatabase == nullptr)
        return Database::kNotReady;
    mDatabase->CallBoundFunction(kFullCheckpoint);
    std::string previous;
    int result = SQLITE_OK;
    {
        DatabaseTransaction transaction(*mDatabase);
        result = GetStatus(kUpdateStatus, previous, outTimestamp);
        if (result != SQLITE_OK)
        {
            transaction.Commit();
            return result;
        }
        result = SetStatus(kUpdateStatus, ioValue);
        ioValue = std::move(previous);
        // A commit that failed wrote nothing: the caller must not take the lock for its own.
        const int committed = transaction.Commit();
        if (result == SQLITE_OK)
            result = committed;
    }
    mDatabase->CallBoundFunction(kFullCheckpoint);
    return result;
}

bool PresetBrowserModel::IsUpdateBusy(const std::string& inValue, uint64_t inTimestamp, uint64_t inNow)
{
    if (inValue == "0")
        return false;
    const uint64_t distance = inNow >= inTimestamp ? inNow - inTimestamp : inTimestamp - inNow;
    return distance < kUpdateLockSeconds;
}

SqlFragment PresetBrowserModel::BuildSearchFoundColumn(const std::string& inSearchText)
{
    const std::string pattern = "%" + EscapeLikePattern(inSearchText) + "%";
    return {" CASE WHEN REPLACE(LOWER(pi.name), ' ', '') LIKE REPLACE(LOWER(?), ' ', '') ESCAPE '\\' THEN 1"
            " WHEN REPLACE(LOWER(pi.comment), ' ', '') LIKE REPLACE(LOWER(?), ' ', '') ESCAPE '\\' THEN 2"
            " END search_found ",
            {pattern, pattern}};
}

SqlFragment PresetBrowserModel::BuildSearchSelect(const std::string& inSearchText)
{
    SqlFragment select{"SELECT DISTINCT(pi.key_id), pi.name AS pName, t.name AS tName, p.name AS pkName, "
                       "pi.key_id AS pKey, pi.file_path AS pPath, sd.name AS sdName, p.name AS packName, "
                       "t.name AS typeName, i.name AS iName, pi.key_id AS pID, pi.instrument_key, pi.favorite, "
                       "p.factory, pi.mode, pi.featured_idx, is_allowed.value, v.variation_idx , ",
                       {}};
    select.Append(BuildSearchFoundColumn(inSearchText));
    select.mSql += " FROM Preset_Id pi ";
    return select;
}

void PresetBrowserModel::ShuffleResultRows(bool inFavouritesFirst)
{
    auto split = mResultRows.begin();
    if (inFavouritesFirst)
    {
        split = std::find_if(mResultRows.begin(), mResultRows.end(),
                             [](const PresetResultRow& inRow) { return !inRow.mId.mIsFavorite; });
        std::shuffle(mResultRows.begin(), split, mShuffleGenerator);
    }
    std::shuffle(split, mResultRows.end(), mShuffleGenerator);
}

void PresetBrowserModel::SetCurrentPreset(const PresetDataId& inId, const std::string& inPath, int32_t inRow)
{
    if (inId.mInstrumentId == static_cast<int32_t>(kNoInstrumentIndex) || inPath.empty())
        return;
    mCurrentPreset = inId;
    mCurrentPresetPath = inPath;
    mCurrentRow = inRow;
    mHighlightedRow = -1;
}

std::pair<std::string, std::string> PresetBrowserModel::GetRowInstrumentAndName(int32_t inRow)
{
    if (inRow < 0 || static_cast<size_t>(inRow) >= mResultRows.size())
        return {};
    mHighlightedRow = inRow;
    const PresetDataId& id = mResultRows[static_cast<size_t>(inRow)].mId;
    const unsigned instrument = id.mInstrumentId >= 0 ? static_cast<unsigned>(id.mInstrumentId) : kNbInstruments;
    return {std::string(GetInstrumentTableEntry(instrument).mBaseName), id.mName};
}

int PresetBrowserModel::Execute(const std::string& inSql, const SqlValues& inValues, DatabaseRowCallback inReader,
                                void* ioTarget)
{
    if (mDatabase == nullptr)
        return Database::kNotReady;
    return mDatabase->execute(inSql, inValues, inReader, ioTarget);
}
} // namespace Brevoni::JuceBrevoniLib
