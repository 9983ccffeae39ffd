#include "PresetBrowser/schema/DataFolderMove.h"

#include "PresetBrowser/database/DatabaseTransaction.h"
#include "PresetBrowser/schema/PresetRowReaders.h"
#include "basictools/CLog.h"

#include <chrono>
#include <map>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace fs = std::filesystem;

namespace
{
constexpr const char* kChannel = "database";
// The Status row that records the data folder the rows are written for.
constexpr const char* kDataRootStatus = "DataRoot";

// A preset file lies four levels below the presets folder: instrument, "Factory" or
// "User", pack, preset.
fs::path PresetsFolderOfFile(const fs::path& inFile)
{
    const fs::path kind = inFile.parent_path().parent_path();
    const std::string kindName = kind.filename().string();
    if (kindName != "Factory" && kindName != "User")
        return {};
    return kind.parent_path().parent_path();
}

bool IsWithin(const std::string& inPath, const std::string& inFolder)
{
    return inPath.size() > inFolder.size() && inPath.compare(0, inFolder.size(), inFolder) == 0 &&
           inPath[inFolder.size()] == '/';
}

std::string Now()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}
} // namespace

DataFolderMove::DataFolderMove(Database& ioDatabase) : mDatabase(ioDatabase)
{
    // Rows hold canonical paths: so must the folder they are compared with.
    std::error_code error;
    const fs::path presets = fs::weakly_canonical(fs::path(ioDatabase.GetPath()).parent_path(), error);
    if (error || !presets.has_parent_path())
        return;
    mPresetsName = presets.filename().string();
    mRoot = presets.parent_path().string();
}

bool DataFolderMove::Follow()
{
    if (mRoot.empty() || mRoot == "/")
        return false;
    const std::string former = FormerRoot();
    if (former == mRoot)
        return false;
    bool changed = false;
    if (!former.empty())
    {
        BREVONI_LOG(kChannel, CLog::kWarning,
                    "The data folder was at " << former << ": its preset rows move to " << mRoot);
        if (!MoveRows(former, changed))
            return changed;
    }
    RecordRoot();
    return changed;
}

std::string DataFolderMove::FormerRoot()
{
    std::string recorded;
    mDatabase.execute("SELECT value FROM Status WHERE name = ?", {std::string(kDataRootStatus)}, ReadSingleText,
                      &recorded);
    return recorded.empty() ? InferredFormerRoot() : recorded;
}

// A database older than the record: the data folder its rows were written for is the
// one most of them lie in, when that is another copy of this data folder (its presets
// folder of the same name). A folder inside this one is no former place of it.
std::string DataFolderMove::InferredFormerRoot()
{
    std::vector<std::string> paths;
    mDatabase.execute("SELECT file_path FROM Preset_Id", {}, ReadTextList, &paths);
    std::map<std::string, size_t> counts;
    for (const std::string& path : paths)
    {
        const fs::path presets = PresetsFolderOfFile(path);
        if (presets.filename() == mPresetsName && presets.has_parent_path())
            ++counts[presets.parent_path().string()];
    }
    std::string former;
    size_t most = 0;
    for (const auto& [root, count] : counts)
        if (count > most && !IsWithin(root, mRoot))
        {
            former = root;
            most = count;
        }
    return former == mRoot ? std::string() : former;
}

bool DataFolderMove::MoveRows(const std::string& inFormer, bool& outChanged)
{
    const std::string prefix = inFormer + "/";
    // Read under the write lock: no row another program adds meanwhile is missed.
    DatabaseTransaction transaction(mDatabase, DatabaseTransaction::Start::Immediate);
    if (transaction.GetBeginResult() != SQLITE_OK)
        return false;
    std::vector<std::string> rows;
    mDatabase.execute("SELECT key_id, file_path FROM Preset_Id WHERE substr(file_path, 1, ?) = ?",
                      {static_cast<int64_t>(prefix.size()), prefix}, ReadTextList, &rows);
    for (size_t row = 0; row + 1 < rows.size(); row += 2)
    {
        const std::string& key = rows[row];
        const std::string moved = mRoot + rows[row + 1].substr(inFormer.size());
        std::string listed;
        mDatabase.executeToString("SELECT key_id FROM Preset_Id WHERE file_path = ?", {moved}, listed);
        if (!listed.empty())
            MergeInto(key, listed);
        else
            mDatabase.execute("UPDATE Preset_Id SET file_path = ? WHERE key_id = ?", {moved, key}, nullptr, nullptr);
    }
    if (transaction.Commit() != SQLITE_OK)
    {
        BREVONI_LOG(kChannel, CLog::kError, "The preset rows of " << inFormer << " were not moved; the next update "
                                                                  << "moves them");
        return false;
    }
    outChanged = rows.size() >= 2;
    return true;
}

// Both rows name one file: what the user gave either of them is kept on one.
void DataFolderMove::MergeInto(const std::string& inDropped, const std::string& inKept)
{
    const SqlValues both{inKept, inDropped};
    mDatabase.execute("UPDATE Preset_Playlists SET preset_key = ? WHERE preset_key = ?", both, nullptr, nullptr);
    mDatabase.execute("INSERT OR IGNORE INTO Preset_Tags (preset_key, tag_key) SELECT ?, tag_key FROM Preset_Tags "
                      "WHERE preset_key = ?",
                      both, nullptr, nullptr);
    mDatabase.execute("UPDATE Preset_Id SET favorite = MAX(COALESCE(favorite, 0), (SELECT COALESCE(favorite, 0) FROM "
                      "Preset_Id WHERE key_id = ?2)), rating = MAX(rating, (SELECT rating FROM Preset_Id WHERE "
                      "key_id = ?2)) WHERE key_id = ?1",
                      both, nullptr, nullptr);
    const SqlValues dropped{inDropped};
    for (const char* table : {"Preset_Tags", "Preset_Characteristics", "Preset_ProductIds", "Preset_Metadata"})
        mDatabase.execute(std::string("DELETE FROM ") + table + " WHERE preset_key = ?", dropped, nullptr, nullptr);
    mDatabase.execute("DELETE FROM Preset_Id WHERE key_id = ?", dropped, nullptr, nullptr);
}

void DataFolderMove::RecordRoot()
{
    mDatabase.execute("INSERT OR REPLACE INTO Status (name, value, timestamp) VALUES (?, ?, ?)",
                      {std::string(kDataRootStatus), mRoot, Now()}, nullptr, nullptr);
}
} // namespace Brevoni::JuceBrevoniLib
