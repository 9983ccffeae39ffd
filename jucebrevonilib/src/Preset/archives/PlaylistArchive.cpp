#include "Preset/archives/PlaylistArchive.h"

#include "Preset/archives/PresetArchiveReader.h"
#include "Preset/archives/PresetArchiveWriter.h"

#include <limits>
#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr unsigned kVectorClassVersion = 0;

void WriteCollectionHeader(PresetArchiveWriter& ioWriter, ArchiveType inType, size_t inCount)
{
    ioWriter.WriteClassWords(inType, kVectorClassVersion);
    ioWriter.WriteUnsigned(inCount);
    ioWriter.WriteUnsigned(kPlaylistRecordClassVersion);
}

void ReadRecordClassWords(PresetArchiveReader& ioReader, ArchiveType inType, unsigned inNewest)
{
    const unsigned version = ioReader.ReadClassWords(inType);
    if (version > inNewest)
        throw std::runtime_error("unsupported class version " + std::to_string(version) + " in playlist archive");
}

int32_t ReadIndex(PresetArchiveReader& ioReader)
{
    return ioReader.ReadInt32();
}

SPresetInfo ReadPresetInfo(PresetArchiveReader& ioReader)
{
    ReadRecordClassWords(ioReader, ArchiveType::PresetInfo, kPlaylistRecordClassVersion);
    SPresetInfo preset;
    preset.mPath = ioReader.ReadString();
    preset.mIndex = ReadIndex(ioReader);
    preset.mName = ioReader.ReadString();
    return preset;
}

SPlaylistInfo ReadPlaylistInfo(PresetArchiveReader& ioReader)
{
    ReadRecordClassWords(ioReader, ArchiveType::PlaylistInfo, kPlaylistRecordClassVersion);
    SPlaylistInfo playlist;
    playlist.mName = ioReader.ReadString();
    playlist.mIndex = ReadIndex(ioReader);
    ReadRecordClassWords(ioReader, ArchiveType::PresetInfoVector, kVectorClassVersion);
    for (uint64_t count = ioReader.ReadCollectionHeader(); count > 0; --count)
        playlist.mPresets.push_back(ReadPresetInfo(ioReader));
    return playlist;
}
} // namespace

void WritePlaylistsToStream(std::ostream& ioStream, const SPlaylists& inPlaylists)
{
    PresetArchiveWriter writer(ioStream);
    writer.WriteClassWords(ArchiveType::Playlists, kPlaylistRecordClassVersion);
    WriteCollectionHeader(writer, ArchiveType::PlaylistInfoVector, inPlaylists.mPlaylists.size());
    for (const SPlaylistInfo& playlist : inPlaylists.mPlaylists)
    {
        writer.WriteClassWords(ArchiveType::PlaylistInfo, kPlaylistRecordClassVersion);
        writer.WriteString(playlist.mName);
        writer.WriteSigned(playlist.mIndex);
        WriteCollectionHeader(writer, ArchiveType::PresetInfoVector, playlist.mPresets.size());
        for (const SPresetInfo& preset : playlist.mPresets)
        {
            writer.WriteClassWords(ArchiveType::PresetInfo, kPlaylistRecordClassVersion);
            writer.WriteString(preset.mPath);
            writer.WriteSigned(preset.mIndex);
            writer.WriteString(preset.mName);
        }
    }
    writer.Close();
}

void ReadPlaylistsFromStream(SPlaylists& outPlaylists, std::istream& ioStream)
{
    PresetArchiveReader reader(ioStream);
    ReadRecordClassWords(reader, ArchiveType::Playlists, kPlaylistRecordClassVersion);
    ReadRecordClassWords(reader, ArchiveType::PlaylistInfoVector, kVectorClassVersion);
    outPlaylists.mPlaylists.clear();
    for (uint64_t count = reader.ReadCollectionHeader(); count > 0; --count)
        outPlaylists.mPlaylists.push_back(ReadPlaylistInfo(reader));
}
} // namespace Brevoni::JuceBrevoniLib
