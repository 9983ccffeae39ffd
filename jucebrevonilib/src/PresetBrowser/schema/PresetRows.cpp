#include "PresetBrowser/schema/PresetRows.h"

#include "Preset/ProductIdentity.h"
#include "PresetBrowser/database/DatabaseTransaction.h"
#include "PresetBrowser/schema/PresetRowReaders.h"
#include "PresetBrowser/database/SqlFragment.h"
#include "basictools/CLog.h"

#include <charconv>
#include <cstdlib>
#include <optional>
#include <utility>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kDatabaseChannel = "database";
constexpr const char* kPresetChannel = "preset";

// A key that is no decimal integer matches no row.
SqlValue KeyValue(const std::string& inKey)
{
    int64_t key = 0;
    const auto [end, error] = std::from_chars(inKey.data(), inKey.data() + inKey.size(), key);
    if (inKey.empty() || error != std::errc() || end != inKey.data() + inKey.size())
        return nullptr;
    return key;
}

SqlValue Flag(bool inValue)
{
    return int64_t{inValue ? 1 : 0};
}

std::string Placeholders(size_t inCount)
{
    std::string text;
    for (size_t i = 0; i < inCount; ++i)
        text += i == 0 ? "?" : ", ?";
    return text;
}

// "(?, ?), (?, ?)": one pair per value, each led by the same first value.
SqlFragment PairRows(const SqlValue& inFirst, const SqlValues& inSeconds)
{
    SqlFragment rows;
    for (const SqlValue& second : inSeconds)
    {
        rows.mSql += rows.mValues.empty() ? "(?, ?)" : ", (?, ?)";
        rows.mValues.push_back(inFirst);
        rows.mValues.push_back(second);
    }
    return rows;
}

struct VariationRow
{
    int64_t mKey = 0;
    std::string mName;
};

int ReadVariationRow(void* ioRow, int inColumns, char** inTexts, char**)
{
    if (inColumns != 2 || inTexts[0] == nullptr)
        return 0;
    auto* row = static_cast<VariationRow*>(ioRow);
    row->mKey = std::strtoll(inTexts[0], nullptr, 10);
    row->mName = inTexts[1] != nullptr ? inTexts[1] : "";
    return 0;
}

using KeyAndPath = std::pair<std::string, std::string>;

int ReadKeyAndPath(void* ioRows, int inColumns, char** inTexts, char**)
{
    if (inColumns == 2 && inTexts[0] != nullptr && inTexts[1] != nullptr)
        static_cast<std::vector<KeyAndPath>*>(ioRows)->emplace_back(inTexts[0], inTexts[1]);
    return 0;
}

bool IsInside(const std::filesystem::path& inPath, const std::filesystem::path& inFolder)
{
    if (inFolder.empty())
        return false;
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::weakly_canonical(inFolder, error);
    if (error)
        return false;
    const std::filesystem::path relative = inPath.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != ".." && relative != ".";
}
} // namespace

PresetRows::PresetRows(Database& ioDatabase, std::filesystem::path inPresetsRoot,
                       std::filesystem::path inPlaylistsFolder)
    : mDatabase(ioDatabase)
    , mPresetsRoot(std::move(inPresetsRoot))
    , mPlaylistsFolder(std::move(inPlaylistsFolder))
{
}

int64_t PresetRows::InsertPresetRow(const PresetDataId& inId, int64_t inTypeKey, uint32_t inInstrument,
                                    int64_t inSoundDesignerKey, int64_t inPackKey, int64_t inVariationKey,
                                    const std::string& inPath, const std::string& inComment, uint64_t inSaveTime,
                                    const std::string& inMode, bool inFavorite,
                                    const std::vector<int32_t>& inProductIds, const Metadata& inMetadata,
                                    bool inHidden)
{
    const std::string path = GetCanonicalPath(inPath);
    mDatabase.execute("INSERT OR REPLACE INTO Preset_Id (name, type, instrument_key, sound_designer, pack, "
                      "instrument_variation_key_id, file_path, time_last_save, comment, mode, favorite, "
                      "hide_in_browser) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                      {inId.mName, inTypeKey, int64_t{inInstrument}, inSoundDesignerKey, inPackKey, inVariationKey,
                       path, std::to_string(inSaveTime), inComment, inMode, Flag(inFavorite), Flag(inHidden)},
                      nullptr, nullptr);
    // A replaced row has a new key.
    const int64_t key = QueryInt("SELECT key_id FROM Preset_Id WHERE file_path = ?", {path});
    if (key == 0)
        return 0;
    SetPresetProductIds(std::to_string(key), inProductIds);
    SetPresetMetadata(std::to_string(key), inMetadata);
    return key;
}

void PresetRows::UpdatePresetRow(const std::string& inKey, const std::string& inSoundDesignerKey, bool inFavorite,
                                 const std::string& inComment, uint64_t inSaveTime, const std::string& inMode,
                                 const std::string& inTypeKey, const std::string& inPackKey,
                                 const std::string& inVariationKey, const std::string& inName,
                                 const std::string& inPath, bool inUpdateComment, bool inHidden,
                                 const Metadata& inMetadata, bool inUpdateMetadata)
{
    SqlFragment update{"UPDATE Preset_Id SET time_last_save=?", {std::to_string(inSaveTime)}};
    const auto set = [&update](const char* inColumn, SqlValue inValue) {
        update.mSql += std::string(", ") + inColumn + "=?";
        update.mValues.push_back(std::move(inValue));
    };
    const auto setWhenGiven = [&set](const char* inColumn, const std::string& inValue) {
        if (!inValue.empty())
            set(inColumn, inValue);
    };
    setWhenGiven("sound_designer", inSoundDesignerKey);
    set("favorite", Flag(inFavorite));
    if (inUpdateComment)
        set("comment", inComment);
    setWhenGiven("type", inTypeKey);
    setWhenGiven("pack", inPackKey);
    setWhenGiven("instrument_variation_key_id", inVariationKey);
    setWhenGiven("name", inName);
    setWhenGiven("file_path", inPath);
    setWhenGiven("mode", inMode);
    set("hide_in_browser", Flag(inHidden));
    update.mSql += " WHERE key_id = ?";
    update.mValues.push_back(KeyValue(inKey));
    mDatabase.execute(update.mSql, update.mValues, nullptr, nullptr);
    if (inUpdateMetadata)
        SetPresetMetadata(inKey, inMetadata);
}

void PresetRows::updatePresetFromFile(const PresetDataId& inId, const std::string& inKey, uint64_t inSaveTime,
                                      bool inHidden)
{
    try
    {
        // The update adds missing names before: a name still missing gives key 0.
        const int64_t pack =
            QueryInt("SELECT key_id FROM Packs WHERE name = ? AND factory = ?", {inId.mPack, Flag(inId.mIsFactory)});
        const int64_t designer = QueryInt("SELECT key_id FROM Sound_Designers WHERE name = ?", {inId.mSoundDesigner});
        const int64_t type = QueryInt("SELECT key_id FROM Types WHERE name = ?", {inId.mType});
        const int64_t variation = GetOrAddVariation(inId.mVariation, inId.mInstrumentId, false);
        UpdatePresetRow(inKey, std::to_string(designer), inId.mIsFavorite, inId.mComment, inSaveTime,
                        std::to_string(inId.mMode), std::to_string(type), std::to_string(pack),
                        std::to_string(variation), "", "", true, inHidden, inId.mMetadata, true);
        linkPresetToCharacteristics(inId.mCharacteristics, inKey, false);
        SetPresetProductIds(inKey, inId.mProductIds);
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG(kDatabaseChannel, CLog::kError,
                    "Error on updatePresetFromFile " << inId.ToString() << ": " << inError.what());
    }
}

void PresetRows::SetPresetProductIds(const std::string& inKey, const std::vector<int32_t>& inProductIds)
{
    const SqlValue key = KeyValue(inKey);
    if (inProductIds.empty())
    {
        mDatabase.execute("DELETE FROM Preset_ProductIds WHERE preset_key = ?", {key}, nullptr, nullptr);
        return;
    }
    SqlValues ids;
    for (const int32_t id : inProductIds)
        ids.emplace_back(int64_t{id});
    SqlValues kept{key};
    kept.insert(kept.end(), ids.begin(), ids.end());
    mDatabase.execute("DELETE FROM Preset_ProductIds WHERE preset_key = ? AND product_id NOT IN (" +
                          Placeholders(ids.size()) + ")",
                      kept, nullptr, nullptr);
    const SqlFragment rows = PairRows(key, ids);
    mDatabase.execute("INSERT OR IGNORE INTO Preset_ProductIds (preset_key, product_id) VALUES " + rows.mSql,
                      rows.mValues, nullptr, nullptr);
}

void PresetRows::linkPresetToCharacteristics(const std::vector<std::string>& inNames, const std::string& inKey,
                                             bool inOwnTransaction)
{
    LinkNames("Characteristics", "Preset_Characteristics", "characteristic_key", inNames, inKey, inOwnTransaction);
}

void PresetRows::LinkPresetCharacteristics(const PresetDataId& inId, int64_t inKey)
{
    linkPresetToCharacteristics(inId.mCharacteristics, std::to_string(inKey), false);
}

void PresetRows::LinkPresetToTags(const std::vector<std::string>& inNames, const std::string& inKey,
                                  bool inOwnTransaction)
{
    LinkNames("Tags", "Preset_Tags", "tag_key", inNames, inKey, inOwnTransaction);
}

// The table and column names are this file's own constants; names and keys are bound.
bool PresetRows::LinkNames(const std::string& inNameTable, const std::string& inLinkTable,
                           const std::string& inLinkColumn, const std::vector<std::string>& inNames,
                           const std::string& inKey, bool inOwnTransaction)
{
    std::optional<DatabaseTransaction> transaction;
    if (inOwnTransaction)
        transaction.emplace(mDatabase);
    const SqlValue presetKey = KeyValue(inKey);
    if (inNames.empty())
    {
        mDatabase.execute("DELETE FROM " + inLinkTable + " WHERE preset_key = ?", {presetKey}, nullptr, nullptr);
        if (transaction)
            transaction->Commit();
        return true;
    }
    const SqlValues names(inNames.begin(), inNames.end());
    std::vector<std::string> found;
    mDatabase.execute("SELECT key_id FROM " + inNameTable + " WHERE name IN (" + Placeholders(names.size()) + ")",
                      names, ReadTextList, &found);
    if (found.size() != inNames.size())
    {
        BREVONI_LOG(kDatabaseChannel, CLog::kError, "Some characteristics are missing in the database");
        return false;
    }
    SqlValues keys;
    for (const std::string& key : found)
        keys.push_back(KeyValue(key));
    SqlValues kept{presetKey};
    kept.insert(kept.end(), keys.begin(), keys.end());
    mDatabase.execute("DELETE FROM " + inLinkTable + " WHERE preset_key = ? AND " + inLinkColumn + " NOT IN (" +
                          Placeholders(keys.size()) + ")",
                      kept, nullptr, nullptr);
    const SqlFragment rows = PairRows(presetKey, keys);
    mDatabase.execute("INSERT OR IGNORE INTO " + inLinkTable + " (preset_key, " + inLinkColumn + ") VALUES " +
                          rows.mSql,
                      rows.mValues, nullptr, nullptr);
    if (transaction)
        transaction->Commit();
    return true;
}

void PresetRows::SetPresetMetadata(const std::string& inKey, const Metadata& inMetadata)
{
    const SqlValue key = KeyValue(inKey);
    mDatabase.execute("DELETE FROM Preset_Metadata WHERE preset_key = ?", {key}, nullptr, nullptr);
    if (inMetadata.empty())
        return;
    SqlFragment rows;
    for (const auto& [name, value] : inMetadata)
    {
        rows.mSql += rows.mValues.empty() ? "(?, ?, ?)" : ", (?, ?, ?)";
        rows.mValues.insert(rows.mValues.end(), {key, name, value});
    }
    mDatabase.execute("INSERT OR REPLACE INTO Preset_Metadata (preset_key, name, value) VALUES " + rows.mSql,
                      rows.mValues, nullptr, nullptr);
}

int64_t PresetRows::QueryInt(const std::string& inSql, const SqlValues& inValues)
{
    std::string text;
    mDatabase.executeToString(inSql, inValues, text);
    int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

int64_t PresetRows::GetOrAddPack(const std::string& inName, bool inFactory)
{
    if (inName.empty())
        return 0;
    // A user bank and a factory bank of the same name are two rows.
    mDatabase.execute("INSERT OR IGNORE INTO Packs (name, factory) VALUES (?, ?)", {inName, Flag(inFactory)}, nullptr,
                      nullptr);
    return QueryInt("SELECT key_id FROM Packs WHERE name = ? AND factory = ?", {inName, Flag(inFactory)});
}

int64_t PresetRows::GetOrAddSoundDesigner(const std::string& inName)
{
    return GetOrAddName("Sound_Designers", inName);
}

int64_t PresetRows::GetOrAddType(const std::string& inName)
{
    return GetOrAddName("Types", inName);
}

int64_t PresetRows::GetOrAddName(const std::string& inTable, const std::string& inName)
{
    if (inName.empty())
        return 0;
    mDatabase.execute("INSERT OR IGNORE INTO " + inTable + " (name) VALUES (?)", {inName}, nullptr, nullptr);
    return QueryInt("SELECT key_id FROM " + inTable + " WHERE name = ?", {inName});
}

void PresetRows::RegisterInstrumentRow(int32_t inInstrument)
{
    if (inInstrument == 0)
        return;
    const InstrumentTableEntry& entry =
        GetInstrumentTableEntry(inInstrument > 0 ? static_cast<unsigned>(inInstrument) : kNbInstruments);
    mDatabase.execute("INSERT OR REPLACE INTO Instruments (key_id, name, version, category_id) VALUES (?, ?, ?, ?)",
                      {int64_t{inInstrument}, std::string(entry.mBaseName), std::to_string(entry.mVersion),
                       int64_t{entry.mCategory}},
                      nullptr, nullptr);
}

int64_t PresetRows::GetOrAddVariation(int32_t inVariation, int32_t inInstrument, bool inCreate)
{
    const unsigned instrument = inInstrument >= 0 ? static_cast<unsigned>(inInstrument) : kNbInstruments;
    std::string name(GetInstrumentTableEntry(instrument).mBaseName);
    const InstrumentVariationTable& variations = GetInstrumentVariationTable();
    const auto found = variations.find(inInstrument);
    if (found == variations.end())
        inVariation = 0;
    else if (inVariation < 0 || static_cast<size_t>(inVariation) >= found->second.mNames.size())
        return 1;
    else
        name = found->second.mNames[static_cast<size_t>(inVariation)];

    const SqlValues where{int64_t{inVariation}, int64_t{inInstrument}};
    const std::string lookup = "SELECT key_id,name FROM Variations WHERE variation_idx = ? AND instrument_id = ?";
    VariationRow row;
    mDatabase.execute(lookup, where, ReadVariationRow, &row);
    if (!inCreate)
        return row.mKey;
    if (row.mKey != 0)
    {
        if (row.mName != name)
            mDatabase.execute("UPDATE Variations SET name = ? WHERE key_id = ?", {name, row.mKey}, nullptr, nullptr);
        return row.mKey;
    }
    mDatabase.execute("INSERT OR IGNORE INTO Variations (name, variation_idx, instrument_id) VALUES (?, ?, ?)",
                      {name, int64_t{inVariation}, int64_t{inInstrument}}, nullptr, nullptr);
    // Presets must point at the row just made: the result query joins Variations.
    mDatabase.execute(lookup, where, ReadVariationRow, &row);
    return row.mKey;
}

void PresetRows::RegisterAllVariations()
{
    const InstrumentVariationTable& variations = GetInstrumentVariationTable();
    for (int32_t instrument = 0; instrument < static_cast<int32_t>(kNbInstruments); ++instrument)
    {
        const auto found = variations.find(instrument);
        if (found == variations.end())
        {
            GetOrAddVariation(0, instrument, true);
            continue;
        }
        for (size_t variation = 0; variation < found->second.mNames.size(); ++variation)
            GetOrAddVariation(static_cast<int32_t>(variation), instrument, true);
    }
}

void PresetRows::DeletePreset(const std::string& inKey, const std::string& inPath)
{
    DatabaseTransaction transaction(mDatabase);
    const SqlValues key{KeyValue(inKey)};
    // Playlist slots keep their place and point at no preset.
    mDatabase.execute("UPDATE Preset_Playlists SET preset_key = -1 WHERE preset_key = ?", key, nullptr, nullptr);
    mDatabase.execute("DELETE FROM Preset_Characteristics WHERE preset_key = ?", key, nullptr, nullptr);
    mDatabase.execute("DELETE FROM Preset_ProductIds WHERE preset_key = ?", key, nullptr, nullptr);
    mDatabase.execute("DELETE FROM Preset_Id WHERE key_id = ?", key, nullptr, nullptr);
    try
    {
        RemovePresetFile(inPath);
        transaction.Commit();
    }
    catch (const std::runtime_error& inError)
    {
        BREVONI_LOG(kPresetChannel, CLog::kError,
                    "Failed to remove preset " << inKey << " with error : " << inError.what());
    }
}

void PresetRows::DeletePresetByPath(const std::string& inPath)
{
    std::string key;
    mDatabase.executeToString("SELECT key_id FROM Preset_Id WHERE file_path = ?", {inPath}, key);
    DeletePreset(key, inPath);
}

void PresetRows::DeleteUserBank(const std::string& inBankName, int32_t inInstrument)
{
    if (inBankName.empty() || !IsPlainPathPart(inBankName))
    {
        BREVONI_LOG(kPresetChannel, CLog::kError, "Bank name '" << inBankName << "' refused: nothing deleted");
        return;
    }
    SqlFragment query{"SELECT pi.key_id, pi.file_path FROM Preset_Id pi JOIN Packs p ON p.key_id = pi.pack "
                      "WHERE p.name = ? AND p.factory = 0 AND pi.hide_in_browser = 0",
                      {inBankName}};
    // The preset player's bank holds the presets of every instrument.
    if (inInstrument != static_cast<int32_t>(kPresetPlayerIndex))
    {
        query.mSql += " AND pi.instrument_key = ?";
        query.mValues.emplace_back(int64_t{inInstrument});
    }
    std::vector<KeyAndPath> presets;
    mDatabase.execute(query.mSql, query.mValues, ReadKeyAndPath, &presets);
    for (const auto& [key, path] : presets)
        DeletePreset(key, path);

    const std::filesystem::path sideFile = mPresetsRoot / (inBankName + ".json");
    std::error_code error;
    std::filesystem::remove(sideFile, error);
    if (error)
        BREVONI_LOG(kPresetChannel, CLog::kError, "Cannot remove " << sideFile.string() << ": " << error.message());
}

std::string PresetRows::GetCanonicalPath(const std::string& inPath)
{
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::canonical(inPath, error);
    return error ? inPath : canonical.string();
}

// A row can point anywhere: only files of the presets and playlists folders are ours
// to remove. A link is judged by where it lies, not by what it points at.
bool PresetRows::IsRemovable(const std::filesystem::path& inPath) const
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::weakly_canonical(inPath.parent_path(), error);
    if (error)
        return false;
    const std::filesystem::path path = folder / inPath.filename();
    return IsInside(path, mPresetsRoot) || IsInside(path, mPlaylistsFolder);
}

void PresetRows::RemovePresetFile(const std::string& inPath)
{
    if (inPath.empty())
        return;
    if (!IsRemovable(inPath))
    {
        BREVONI_LOG(kPresetChannel, CLog::kWarning,
                    "Preset file " << inPath << " lies outside the presets and playlists folders: it is kept");
        return;
    }
    std::filesystem::remove(inPath);
}
} // namespace Brevoni::JuceBrevoniLib
