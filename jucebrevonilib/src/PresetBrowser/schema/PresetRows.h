#pragma once

#include "Preset/PresetDataId.h"
#include "PresetBrowser/database/Database.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// The write side of the preset database for one preset at a time: its Preset_Id
// row, its link rows, the rows of the name tables it points at, and deleting
// presets with their files. Works on the connection it is given, so that the
// message thread and a background update each use their own. Keys travel as
// decimal texts; an empty text means no row. Every outside value is bound.
class PresetRows
{
public:
    using Metadata = std::map<std::string, std::string>;

    // Files are only ever removed inside inPresetsRoot or inPlaylistsFolder (which
    // may be empty); bank side files lie in inPresetsRoot.
    PresetRows(Database& ioDatabase, std::filesystem::path inPresetsRoot, std::filesystem::path inPlaylistsFolder);

    // The new key; 0 when the row cannot be read back. Links characteristics and tags
    // not: the caller does.
    int64_t InsertPresetRow(const PresetDataId& inId, int64_t inTypeKey, uint32_t inInstrument,
                            int64_t inSoundDesignerKey, int64_t inPackKey, int64_t inVariationKey,
                            const std::string& inPath, const std::string& inComment, uint64_t inSaveTime,
                            const std::string& inMode, bool inFavorite, const std::vector<int32_t>& inProductIds,
                            const Metadata& inMetadata, bool inHidden);
    // Empty texts leave their columns as they are.
    void UpdatePresetRow(const std::string& inKey, const std::string& inSoundDesignerKey, bool inFavorite,
                         const std::string& inComment, uint64_t inSaveTime, const std::string& inMode,
                         const std::string& inTypeKey, const std::string& inPackKey, const std::string& inVariationKey,
                         const std::string& inName, const std::string& inPath, bool inUpdateComment, bool inHidden,
                         const Metadata& inMetadata, bool inUpdateMetadata);
    // For a file that changed under an existing row; never throws.
    void updatePresetFromFile(const PresetDataId& inId, const std::string& inKey, uint64_t inSaveTime, bool inHidden);

    void SetPresetProductIds(const std::string& inKey, const std::vector<int32_t>& inProductIds);
    // A name the database lacks changes no link at all. inOwnTransaction is for
    // callers outside any transaction of this connection.
    void linkPresetToCharacteristics(const std::vector<std::string>& inNames, const std::string& inKey,
                                     bool inOwnTransaction);
    void LinkPresetCharacteristics(const PresetDataId& inId, int64_t inKey);
    void LinkPresetToTags(const std::vector<std::string>& inNames, const std::string& inKey,
                          bool inOwnTransaction = true);
    void SetPresetMetadata(const std::string& inKey, const Metadata& inMetadata);

    // The leading integer of the single column of the last row; 0 when none.
    int64_t QueryInt(const std::string& inSql, const SqlValues& inValues);

    // Keys of the name tables, the row added when missing; 0 for an empty name.
    int64_t GetOrAddPack(const std::string& inName, bool inFactory);
    int64_t GetOrAddSoundDesigner(const std::string& inName);
    int64_t GetOrAddType(const std::string& inName);
    void RegisterInstrumentRow(int32_t inInstrument);
    // 0 when the row is missing and not to be created; 1, the column's default, for a
    // variation index the instrument does not have.
    int64_t GetOrAddVariation(int32_t inVariation, int32_t inInstrument, bool inCreate);
    void RegisterAllVariations();

    // Rows first, then the file, in one transaction of this connection.
    void DeletePreset(const std::string& inKey, const std::string& inPath);
    void DeletePresetByPath(const std::string& inPath);
    // The user bank of that name (never a factory bank of the same name) with its
    // visible presets of the instrument (of every instrument for the preset player).
    void DeleteUserBank(const std::string& inBankName, int32_t inInstrument);

    // The input unchanged when it cannot be resolved.
    static std::string GetCanonicalPath(const std::string& inPath);

private:
    int64_t GetOrAddName(const std::string& inTable, const std::string& inName);
    bool LinkNames(const std::string& inNameTable, const std::string& inLinkTable, const std::string& inLinkColumn,
                   const std::vector<std::string>& inNames, const std::string& inKey, bool inOwnTransaction);
    bool IsRemovable(const std::filesystem::path& inPath) const;
    void RemovePresetFile(const std::string& inPath);

    Database& mDatabase;
    std::filesystem::path mPresetsRoot;
    std::filesystem::path mPlaylistsFolder;
};
} // namespace Brevoni::JuceBrevoniLib
