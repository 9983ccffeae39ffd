#pragma once

namespace Brevoni::JuceBrevoniLib
{
// Every type that carries class words in a preset archive. A type's class words
// (tracking level and class version) precede only its first object in one archive.
enum class ArchiveType
{
    PresetData,
    PresetDataParseHelper,
    PresetDataId,
    PresetDataFactoryModified,
    FileToImport,
    StringVector,
    IntVector,
    IdVector,
    IdGroupVector,
    FileVector,
    FloatMap,
    StringMap,
    FloatPair,
    StringPair,
    Playlists,
    PlaylistInfo,
    PresetInfo,
    PlaylistInfoVector,
    PresetInfoVector,
    Count
};
} // namespace Brevoni::JuceBrevoniLib
