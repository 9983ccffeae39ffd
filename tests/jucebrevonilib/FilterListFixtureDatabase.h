// A small preset database for the browser's filter lists and their views: banks of
// both kinds (a factory and a user bank share the name "Pads"), types, styles and tags
// with awkward names, favourites, featured rows and comments. Files of the presets lie
// under the given presets root, as the update from the preset folders would leave them.
#pragma once

#include "PresetBrowser/database/Database.h"
#include "PresetBrowser/browser/PresetBrowserModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace FilterListFixture
{
struct Preset
{
    std::string mName;
    int64_t mType;
    int64_t mPack;
    std::vector<int64_t> mStyles;
    std::vector<int64_t> mTags;
    int64_t mFavorite = 0;
    int64_t mFeatured = 10000;
    std::string mComment;
};

// Packs by key: the factory ones first so that creation order differs from the
// browser's order.
inline const std::vector<std::pair<std::string, int64_t>>& Packs()
{
    static const std::vector<std::pair<std::string, int64_t>> packs{
        {"My Bank", 0}, {"Strings", 1}, {"Pads", 0}, {"Factory", 1}, {"analog", 1}, {"Pads", 1}};
    return packs;
}

constexpr int64_t kMyBank = 1;
constexpr int64_t kStrings = 2;
constexpr int64_t kUserPads = 3;
constexpr int64_t kFactory = 4;
constexpr int64_t kAnalog = 5;
constexpr int64_t kFactoryPads = 6;

constexpr int64_t kPad = 1;
constexpr int64_t kBassSynth = 2;
constexpr int64_t kBass = 3;
constexpr int64_t kKeys = 7;

constexpr int64_t kBASS = 1;
constexpr int64_t kRock = 2;
constexpr int64_t kWarm = 3;
constexpr int64_t kBright = 4;

constexpr int64_t kLive = 1;
constexpr int64_t kStudio = 2;

inline const std::vector<Preset>& Presets()
{
    static const std::vector<Preset> presets{
        {"Deep Bass", kBass, kFactory, {kWarm, kBASS}, {kLive}, 1, 10000, ""},
        {"Soft Pad", kPad, kFactoryPads, {kWarm}, {}, 0, 1, "lush and wide"},
        {"Keys One", kKeys, kStrings, {kRock, kBright}, {kLive, kStudio}, 0, 2, ""},
        {"User Bass", kBassSynth, kMyBank, {kWarm, kBright}, {kStudio}, 1, 10000, "mine"},
        {"User Pad", kPad, kUserPads, {kBASS}, {}, 0, 10000, ""},
        {"Analog Lead", kKeys, kAnalog, {}, {}, 0, 10000, ""},
    };
    return presets;
}

inline std::filesystem::path PresetFile(const std::filesystem::path& inRoot, const Preset& inPreset)
{
    const auto& [pack, factory] = Packs().at(static_cast<size_t>(inPreset.mPack - 1));
    return inRoot / "Tarsine Synth3" / (factory != 0 ? "Factory" : "User") / pack / inPreset.mName;
}

inline void Run(Brevoni::JuceBrevoniLib::Database& ioDatabase, const std::string& inSql,
                const Brevoni::JuceBrevoniLib::SqlValues& inValues)
{
    ASSERT_EQ(ioDatabase.execute(inSql, inValues, nullptr, nullptr), 0) << inSql;
}

// Writes the rows into the database at inPath (schema made when missing) and the
// preset files below inRoot.
inline void Build(const std::string& inPath, const std::filesystem::path& inRoot)
{
    using Brevoni::JuceBrevoniLib::SqlValues;
    Brevoni::JuceBrevoniLib::PresetBrowserModel model;
    model.InitDatabase(inPath, {"Tarsine"});
    Brevoni::JuceBrevoniLib::Database& database = *model.GetDatabase();
    for (const auto& [name, factory] : Packs())
        Run(database, "INSERT INTO Packs (name, factory) VALUES (?, ?)", {name, factory});
    for (const auto& [key, name] : std::vector<std::pair<int64_t, std::string>>{
             {kPad, "Pad"}, {kBassSynth, "Bass Synth"}, {kBass, "Bass"}, {kKeys, "Keys"}})
        Run(database, "INSERT INTO Types (key_id, name) VALUES (?, ?)", {key, name});
    for (const std::string& name : {"BASS", "Rock 'n' Roll", "Warm", "Bright"})
        Run(database, "INSERT INTO Characteristics (name) VALUES (?)", {name});
    for (const std::string& name : {"Live", "Studio"})
        Run(database, "INSERT INTO Tags (name) VALUES (?)", {name});
    Run(database, "INSERT INTO Sound_Designers (name) VALUES (?)", {std::string("Someone")});
    int64_t key = 0;
    for (const Preset& preset : Presets())
    {
        ++key;
        const std::filesystem::path file = PresetFile(inRoot, preset);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "preset";
        Run(database,
            "INSERT INTO Preset_Id (key_id, name, type, instrument_key, sound_designer, pack, comment, file_path, "
            "time_last_save, favorite, featured_idx) VALUES (?, ?, ?, 7, 1, ?, ?, ?, '0', ?, ?)",
            {key, preset.mName, preset.mType, preset.mPack, preset.mComment, file.string(), preset.mFavorite,
             preset.mFeatured});
        for (const int64_t style : preset.mStyles)
            Run(database, "INSERT INTO Preset_Characteristics (preset_key, characteristic_key) VALUES (?, ?)",
                {key, style});
        for (const int64_t tag : preset.mTags)
            Run(database, "INSERT INTO Preset_Tags (preset_key, tag_key) VALUES (?, ?)", {key, tag});
    }
}
} // namespace FilterListFixture
