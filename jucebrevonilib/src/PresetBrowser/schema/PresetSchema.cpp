#include "PresetBrowser/schema/PresetSchema.h"

#include "PresetBrowser/database/Database.h"
#include "PresetBrowser/database/DatabaseTransaction.h"
#include "PresetBrowser/schema/PresetRowReaders.h"
#include "basictools/CLog.h"

#include <array>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kChannel = "database";

struct TableDeclaration
{
    const char* mName;
    const char* mSql;
};

// Creation order matters to the programs sharing the file only in that all of them
// create the same declarations. Four tables are created without IF NOT EXISTS, as the
// other programs do; their "already exists" failure is expected.
constexpr std::array<TableDeclaration, 21> kTables{{
    {"Status", "CREATE TABLE IF NOT EXISTS Status (name TEXT NOT NULL, value TEXT NOT NULL, "
               "timestamp TEXT NOT NULL, PRIMARY KEY (name))"},
    {"Booleans", "CREATE TABLE IF NOT EXISTS Booleans (value INTEGER NOT NULL, PRIMARY KEY (value));"
                 "INSERT OR IGNORE INTO Booleans VALUES (0),(1);"},
    {"Characteristics", "CREATE TABLE IF NOT EXISTS Characteristics (key_id INTEGER, name TEXT UNIQUE NOT NULL, "
                        "PRIMARY KEY (key_id))"},
    {"Instruments", "CREATE TABLE IF NOT EXISTS Instruments (key_id INTEGER, name TEXT NOT NULL, "
                    "version TEXT NOT NULL, category_id INTEGER, PRIMARY KEY (key_id))"},
    {"Packs", "CREATE TABLE IF NOT EXISTS Packs (key_id INTEGER, name TEXT NOT NULL, factory INTEGER DEFAULT 0, "
              "PRIMARY KEY (key_id), CONSTRAINT uc_Pack UNIQUE (name, factory))"},
    {"Preset_Characteristics",
     "CREATE TABLE IF NOT EXISTS Preset_Characteristics (key_id INTEGER NOT NULL, preset_key INTEGER, "
     "characteristic_key INTEGER, PRIMARY KEY (key_id), FOREIGN KEY (preset_key) REFERENCES Preset_Id(key_id), "
     "FOREIGN KEY (characteristic_key) REFERENCES Characteristics(key_id), "
     "CONSTRAINT uc_Preset_Char UNIQUE (preset_key, characteristic_key))"},
    {"Preset_Id",
     "CREATE TABLE IF NOT EXISTS Preset_Id (key_id INTEGER, name TEXT NOT NULL, type INTEGER NOT NULL, "
     "instrument_key INTEGER NOT NULL, sound_designer INTEGER NOT NULL, rating REAL NOT NULL DEFAULT 0.0, "
     "pack INTEGER NOT NULL, comment TEXT NOT NULL DEFAULT '', file_path TEXT UNIQUE NOT NULL, "
     "time_last_save TEXT NOT NULL, favorite INTEGER DEFAULT 0, instrument_variation_key_id INTEGER DEFAULT 1, "
     "featured_idx INTEGER DEFAULT 10000, mode INTEGER DEFAULT 0, hide_in_browser INTEGER DEFAULT 0, "
     "sample_duration INTEGER DEFAULT 0, PRIMARY KEY (key_id), "
     "FOREIGN KEY (instrument_key) REFERENCES Instruments(key_id))"},
    {"Preset_Recommendation_Names", "CREATE TABLE IF NOT EXISTS Preset_Recommendation_Names (key_id INTEGER, "
                                    "file_path TEXT UNIQUE NOT NULL, PRIMARY KEY (key_id))"},
    {"Preset_Recommendation_Coords",
     "CREATE TABLE IF NOT EXISTS Preset_Recommendation_Coords (key_id INTEGER, note_value INTEGER, "
     "coordinates BLOB, preset_id INTEGER, PRIMARY KEY (key_id), "
     "FOREIGN KEY (preset_id) REFERENCES Preset_Recommendation_Names(key_id))"},
    {"Sound_Designers", "CREATE TABLE IF NOT EXISTS Sound_Designers (key_id INTEGER, name TEXT UNIQUE NOT NULL, "
                        "PRIMARY KEY (key_id))"},
    {"Types", "CREATE TABLE IF NOT EXISTS Types (key_id INTEGER, name TEXT UNIQUE NOT NULL, PRIMARY KEY (key_id))"},
    {"Variations", "CREATE TABLE IF NOT EXISTS Variations (key_id INTEGER, name TEXT NOT NULL, "
                   "variation_idx INTEGER DEFAULT 0, instrument_id INTEGER DEFAULT 0, PRIMARY KEY (key_id), "
                   "CONSTRAINT uc_Variation UNIQUE (variation_idx, name, instrument_id))"},
    {"Preset_Playlists",
     "CREATE TABLE IF NOT EXISTS Preset_Playlists (key_id INTEGER NOT NULL, preset_key INTEGER DEFAULT -1, "
     "playlist_key INTEGER, idx INTEGER DEFAULT 0, PRIMARY KEY (key_id), "
     "FOREIGN KEY (preset_key) REFERENCES Preset_Id(key_id), FOREIGN KEY (playlist_key) REFERENCES Playlists(key_id))"},
    {"Playlists", "CREATE TABLE IF NOT EXISTS Playlists (key_id INTEGER, name TEXT NOT NULL DEFAULT '', "
                  "idx INTEGER DEFAULT 0, instrument_id INTEGER DEFAULT 0, factory INTEGER DEFAULT 0, "
                  "PRIMARY KEY (key_id))"},
    {"Preset_ProductIds",
     "CREATE TABLE IF NOT EXISTS Preset_ProductIds (key_id INTEGER NOT NULL, preset_key INTEGER NOT NULL, "
     "product_id INTEGER NOT NULL, PRIMARY KEY (key_id), FOREIGN KEY (preset_key) REFERENCES Preset_Id(key_id), "
     "CONSTRAINT uc_Preset_ProductId UNIQUE (preset_key, product_id))"},
    {"Purchasable_Packs",
     "CREATE TABLE Purchasable_Packs (product_id INTEGER NOT NULL, instrument_id INTEGER DEFAULT 0, "
     "name TEXT NOT NULL, buy_url TEXT NOT NULL, baseline TEXT NOT NULL, description TEXT NOT NULL, price TEXT, "
     "is_free INTEGER DEFAULT 0, preset_count INTEGER DEFAULT 0, icons_folder TEXT NOT NULL DEFAULT '', "
     "parents TEXT NOT NULL DEFAULT '', title_color TEXT NOT NULL DEFAULT '', bg_color TEXT NOT NULL DEFAULT '', "
     "base_price TEXT DEFAULT '', is_currently_free INTEGER DEFAULT 0, offer_label TEXT NOT NULL DEFAULT '', "
     "discount TEXT NOT NULL DEFAULT '', owned INTEGER NOT NULL DEFAULT 0, in_cart INTEGER NOT NULL DEFAULT 0, "
     "is_new INTEGER NOT NULL DEFAULT 1, sound_designer TEXT NOT NULL DEFAULT '', "
     "PRIMARY KEY (product_id, instrument_id))"},
    {"Purchasable_Packs_Preview",
     "CREATE TABLE Purchasable_Packs_Preview (key_id INTEGER NOT NULL, product_id INTEGER NOT NULL, "
     "instrument_id INTEGER DEFAULT 0, name TEXT NOT NULL, PRIMARY KEY (key_id), "
     "FOREIGN KEY (product_id) REFERENCES Purchasable_Packs(product_id), "
     "FOREIGN KEY (instrument_id) REFERENCES Purchasable_Packs(instrument_id), "
     "CONSTRAINT uc_Pack_Preview UNIQUE (product_id, instrument_id, name))"},
    {"Purchasable_Packs_Presets",
     "CREATE TABLE Purchasable_Packs_Presets (key_id INTEGER NOT NULL, product_id INTEGER NOT NULL, "
     "name TEXT NOT NULL, PRIMARY KEY (key_id), FOREIGN KEY (product_id) REFERENCES Purchasable_Packs(product_id), "
     "CONSTRAINT uc_Pack_Presets UNIQUE (product_id, name))"},
    {"Preset_Metadata",
     "CREATE TABLE IF NOT EXISTS Preset_Metadata (key_id INTEGER NOT NULL, preset_key INTEGER NOT NULL, "
     "name TEXT NOT NULL, value TEXT NOT NULL, PRIMARY KEY (key_id), "
     "FOREIGN KEY (preset_key) REFERENCES Preset_Id(key_id), CONSTRAINT uc_Metadata UNIQUE (preset_key, name))"},
    {"Tags", "CREATE TABLE IF NOT EXISTS Tags (key_id INTEGER, name TEXT UNIQUE NOT NULL, PRIMARY KEY (key_id))"},
    {"Preset_Tags",
     "CREATE TABLE Preset_Tags (key_id INTEGER NOT NULL, preset_key INTEGER, tag_key INTEGER, PRIMARY KEY (key_id), "
     "FOREIGN KEY (preset_key) REFERENCES Preset_Id(key_id), FOREIGN KEY (tag_key) REFERENCES Tags(key_id), "
     "CONSTRAINT uc_Preset_tags UNIQUE (preset_key, tag_key))"},
}};

// The SQLite code of a plain CREATE on an existing table is the generic error; only
// the table now being there tells that failure apart from a real one.
bool TableExists(Database& ioDatabase, const char* inName)
{
    unsigned long count = 0;
    const int result = ioDatabase.execute("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?",
                                          {std::string(inName)}, ReadSingleCount, &count);
    return result == SQLITE_OK && count > 0;
}

int CreateTable(Database& ioDatabase, const TableDeclaration& inTable)
{
    BREVONI_LOG(kChannel, CLog::kNotice, "Creating table " << inTable.mName << " : ");
    const int result = ioDatabase.execute(inTable.mSql);
    if (result == SQLITE_ERROR && TableExists(ioDatabase, inTable.mName))
        return SQLITE_OK;
    return result;
}
} // namespace

int CreatePresetIndexes(Database& ioDatabase)
{
    return ioDatabase.execute(
        "CREATE INDEX IF NOT EXISTS Preset_Playlists_Of_Playlist ON Preset_Playlists (playlist_key, idx);"
        "CREATE INDEX IF NOT EXISTS Playlists_Of_Instrument ON Playlists (instrument_id, idx)");
}

int CreatePresetTables(Database& ioDatabase)
{
    DatabaseTransaction transaction(ioDatabase, DatabaseTransaction::Start::Immediate);
    for (const TableDeclaration& table : kTables)
    {
        const int result = CreateTable(ioDatabase, table);
        if (result != SQLITE_OK)
        {
            BREVONI_LOG(kChannel, CLog::kNotice, "-> fail");
            return result;
        }
        BREVONI_LOG(kChannel, CLog::kNotice, "-> success");
    }
    int result = ioDatabase.execute("PRAGMA user_version = " + std::to_string(kPresetSchemaVersion));
    if (result == SQLITE_OK)
        result = transaction.Commit();
    if (result != SQLITE_OK)
        BREVONI_LOG(kChannel, CLog::kNotice, "-> fail");
    return result;
}
} // namespace Brevoni::JuceBrevoniLib
