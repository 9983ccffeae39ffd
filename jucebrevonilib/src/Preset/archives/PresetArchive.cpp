#include "Preset/archives/PresetArchive.h"

#include "Preset/archives/PresetArchiveReader.h"
#include "Preset/archives/PresetArchiveWriter.h"
#include "Preset/WideText.h"
#include "Preset/StlUtils.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kTagsKey = "Tags";
constexpr const char* kSampleDurationKey = "SampleDuration";
constexpr const char* kPlaylistPresetKey = "PlaylistPreset";
constexpr const char* kMappingInitializedKey = "PlaylistPresetMappingInitialized";
constexpr unsigned kCollectionClassVersion = 0;

void ThrowIfTooHigh(const char* inClassName, unsigned inVersion)
{
    if (inVersion > kNewestReadableClassVersion)
        throw std::runtime_error(std::string(inClassName) + " version " + std::to_string(inVersion) +
                                 " is too high. Can't read preset.");
}

// ---- writing

void WriteCollectionHeader(PresetArchiveWriter& ioWriter, ArchiveType inType, size_t inCount, unsigned inItemVersion)
{
    ioWriter.WriteClassWords(inType, kCollectionClassVersion);
    ioWriter.WriteUnsigned(inCount);
    ioWriter.WriteUnsigned(inItemVersion);
}

void WriteStrings(PresetArchiveWriter& ioWriter, const std::vector<std::string>& inValues)
{
    WriteCollectionHeader(ioWriter, ArchiveType::StringVector, inValues.size(), 0);
    for (const auto& value : inValues)
        ioWriter.WriteString(value);
}

void WriteStringMap(PresetArchiveWriter& ioWriter, const std::map<std::string, std::string>& inValues)
{
    WriteCollectionHeader(ioWriter, ArchiveType::StringMap, inValues.size(), kCollectionClassVersion);
    for (const auto& [key, value] : inValues)
    {
        ioWriter.WriteClassWords(ArchiveType::StringPair, kCollectionClassVersion);
        ioWriter.WriteString(key);
        ioWriter.WriteString(value);
    }
}

void WriteFloatMap(PresetArchiveWriter& ioWriter, const std::map<std::string, float>& inValues)
{
    WriteCollectionHeader(ioWriter, ArchiveType::FloatMap, inValues.size(), kCollectionClassVersion);
    for (const auto& [key, value] : inValues)
    {
        ioWriter.WriteClassWords(ArchiveType::FloatPair, kCollectionClassVersion);
        ioWriter.WriteString(key);
        ioWriter.WriteFloat(value);
    }
}

// The metadata map is rebuilt from the fields it mirrors; nothing else it held is kept.
std::map<std::string, std::string> MetadataToWrite(const PresetDataId& inId)
{
    std::map<std::string, std::string> metadata;
    if (!inId.mTags.empty())
        metadata[kTagsKey] = stlutils::join("|", inId.mTags.begin(), inId.mTags.end());
    if (inId.mPlaylistPreset > 0)
        metadata[kPlaylistPresetKey] = std::to_string(inId.mPlaylistPreset);
    if (inId.mPlaylistPresetMappingInitialized)
        metadata[kMappingInitializedKey] = "1";
    return metadata;
}

void WriteId(PresetArchiveWriter& ioWriter, const PresetDataId& inId)
{
    ioWriter.WriteClassWords(ArchiveType::PresetDataId, kPresetDataIdClassVersion);
    ioWriter.WriteString(inId.mName);
    ioWriter.WriteString(inId.mPack);
    ioWriter.WriteSigned(inId.mInstrumentId);
    ioWriter.WriteString(inId.mSoundDesigner);
    ioWriter.WriteString(inId.mType);
    WriteStrings(ioWriter, inId.mCharacteristics);
    ioWriter.WriteBool(inId.mIsFactory);
    ioWriter.WriteBool(inId.mIsFavorite);
    ioWriter.WriteString(inId.mComment);
    ioWriter.WriteUnsigned(inId.mTime);
    ioWriter.WriteString(inId.mVersion);
    ioWriter.WriteUnsigned(inId.mExtra1);
    ioWriter.WriteUnsigned(inId.mExtra2);
    ioWriter.WriteUnsigned(inId.mExtra3);
    ioWriter.WriteSigned(inId.mMode);
    ioWriter.WriteSigned(inId.mVariation);
    WriteCollectionHeader(ioWriter, ArchiveType::IntVector, inId.mProductIds.size(), 0);
    for (int32_t productId : inId.mProductIds)
        ioWriter.WriteSigned(productId);
    ioWriter.WriteString(inId.mExtraText);
    WriteStringMap(ioWriter, MetadataToWrite(inId));
}

void WriteIds(PresetArchiveWriter& ioWriter, const std::vector<PresetDataId>& inIds)
{
    WriteCollectionHeader(ioWriter, ArchiveType::IdVector, inIds.size(), kPresetDataIdClassVersion);
    for (const auto& id : inIds)
        WriteId(ioWriter, id);
}

// ---- reading

std::vector<std::string> ReadStrings(PresetArchiveReader& ioReader)
{
    ioReader.ReadClassWords(ArchiveType::StringVector);
    std::vector<std::string> values;
    for (uint64_t count = ioReader.ReadCollectionHeader(); count > 0; --count)
        values.push_back(ioReader.ReadString());
    return values;
}

void ReadStringMap(PresetArchiveReader& ioReader, std::map<std::string, std::string>& outValues)
{
    ioReader.ReadClassWords(ArchiveType::StringMap);
    for (uint64_t count = ioReader.ReadCollectionHeader(); count > 0; --count)
    {
        ioReader.ReadClassWords(ArchiveType::StringPair);
        std::string key = ioReader.ReadString();
        std::string value = ioReader.ReadString();
        outValues.emplace(std::move(key), std::move(value));
    }
}

void ReadFloatMap(PresetArchiveReader& ioReader, std::map<std::string, float>& outValues)
{
    ioReader.ReadClassWords(ArchiveType::FloatMap);
    for (uint64_t count = ioReader.ReadCollectionHeader(); count > 0; --count)
    {
        ioReader.ReadClassWords(ArchiveType::FloatPair);
        std::string key = ioReader.ReadString();
        const float value = ioReader.ReadFloat();
        outValues.emplace(std::move(key), value);
    }
}

const std::string* FindMetadata(const PresetDataId& inId, const char* inKey)
{
    const auto found = inId.mMetadata.find(inKey);
    return found == inId.mMetadata.end() ? nullptr : &found->second;
}

std::vector<std::string> SplitTags(const std::string& inText)
{
    std::vector<std::string> tags;
    size_t start = 0;
    while (start <= inText.size())
    {
        const size_t end = std::min(inText.find('|', start), inText.size());
        if (end > start)
            tags.push_back(inText.substr(start, end - start));
        start = end + 1;
    }
    return tags;
}

void MirrorMetadataIntoFields(PresetDataId& ioId)
{
    const std::string* tags = FindMetadata(ioId, kTagsKey);
    ioId.mTags = tags ? SplitTags(*tags) : std::vector<std::string>();
    // std::stoi takes the leading number and throws when the value has none.
    const std::string* playlistPreset = FindMetadata(ioId, kPlaylistPresetKey);
    ioId.mPlaylistPreset = playlistPreset ? std::stoi(*playlistPreset) : 0;
    const std::string* initialized = FindMetadata(ioId, kMappingInitializedKey);
    ioId.mPlaylistPresetMappingInitialized = initialized && std::stoi(*initialized) > 0;
}

void ReadIdContents(PresetArchiveReader& ioReader, unsigned inVersion, PresetDataId& outId)
{
    outId.mName = ioReader.ReadString();
    if (inVersion == 0)
    {
        outId.mSoundDesigner = ioReader.ReadString();
        outId.mType = ioReader.ReadString();
        outId.mIsFactory = ioReader.ReadBool();
        outId.mPack = outId.mIsFactory ? "Factory" : "User";
        return;
    }
    outId.mPack = ioReader.ReadString();
    outId.mInstrumentId = ioReader.ReadInt32();
    outId.mSoundDesigner = ioReader.ReadString();
    outId.mType = ioReader.ReadString();
    outId.mCharacteristics = ReadStrings(ioReader);
    outId.mIsFactory = ioReader.ReadBool();
    outId.mIsFavorite = ioReader.ReadBool();
    outId.mComment = ioReader.ReadString();
    outId.mTime = ioReader.ReadUnsigned(UINT64_MAX);
    outId.mVersion = ioReader.ReadString();
    if (inVersion >= 2)
    {
        outId.mExtra1 = ioReader.ReadUInt8();
        outId.mExtra2 = ioReader.ReadUInt8();
        outId.mExtra3 = ioReader.ReadUInt8();
        outId.mMode = ioReader.ReadInt32();
    }
    if (inVersion >= 4)
        outId.mVariation = ioReader.ReadInt32();
    if (inVersion >= 5)
    {
        ioReader.ReadClassWords(ArchiveType::IntVector);
        outId.mProductIds.clear();
        for (uint64_t count = ioReader.ReadCollectionHeader(); count > 0; --count)
            outId.mProductIds.push_back(ioReader.ReadInt32());
        outId.mExtraText = ioReader.ReadString();
    }
    if (inVersion == 6)
    {
        const uint64_t sampleDuration = ioReader.ReadUnsigned(UINT64_MAX);
        if (sampleDuration != 0)
            outId.mMetadata.emplace(kSampleDurationKey, std::to_string(sampleDuration));
    }
    if (inVersion >= 7)
    {
        ReadStringMap(ioReader, outId.mMetadata);
        MirrorMetadataIntoFields(outId);
    }
    if (inVersion >= 8)
        outId.mTags = ReadStrings(ioReader);
    if (inVersion >= 9)
        outId.mPlaylistPreset = ioReader.ReadInt32();
}

void ReadId(PresetArchiveReader& ioReader, PresetDataId& outId)
{
    const unsigned version = ioReader.ReadClassWords(ArchiveType::PresetDataId);
    ThrowIfTooHigh("PresetDataId", version);
    ReadIdContents(ioReader, version, outId);
}

std::vector<PresetDataId> ReadIds(PresetArchiveReader& ioReader)
{
    ioReader.ReadClassWords(ArchiveType::IdVector);
    std::vector<PresetDataId> ids;
    for (uint64_t count = ioReader.ReadCollectionHeader(); count > 0; --count)
        ReadId(ioReader, ids.emplace_back());
    return ids;
}

// The part of a preset archive that the identity-only read shares with the full one.
void ReadPresetHeader(PresetArchiveReader& ioReader, unsigned inVersion, PresetData& outPreset)
{
    ThrowIfTooHigh("PresetData", inVersion);
    if (inVersion > 0)
    {
        ReadId(ioReader, outPreset.mId);
        return;
    }
    const uint8_t a = ioReader.ReadUInt8();
    const uint8_t b = ioReader.ReadUInt8();
    const uint8_t c = ioReader.ReadUInt8();
    const int32_t mode = ioReader.ReadInt32();
    ioReader.ReadBool(); // a flag of the oldest presets that nothing uses any more
    ReadId(ioReader, outPreset.mId);
    outPreset.mId.mExtra2 = a;
    outPreset.mId.mExtra1 = b;
    outPreset.mId.mExtra3 = c;
    outPreset.mId.mMode = mode < 2 ? mode : 1;
}

// The oldest presets kept every value as text.
void MoveNumericTextsToParams(PresetData& ioPreset)
{
    for (auto entry = ioPreset.mStringParams.begin(); entry != ioPreset.mStringParams.end();)
    {
        try
        {
            ioPreset.mParams[entry->first] = std::stof(entry->second);
            entry = ioPreset.mStringParams.erase(entry);
        }
        catch (const std::logic_error&)
        {
            ++entry;
        }
    }
}
} // namespace

void WritePresetDataToStream(std::ostream& ioStream, const PresetData& inPreset)
{
    PresetArchiveWriter writer(ioStream);
    writer.WriteClassWords(ArchiveType::PresetData, kPresetDataClassVersion);
    WriteId(writer, inPreset.mId);
    WriteIds(writer, inPreset.mParts);
    WriteCollectionHeader(writer, ArchiveType::IdGroupVector, inPreset.mPartGroups.size(), kCollectionClassVersion);
    for (const auto& group : inPreset.mPartGroups)
        WriteIds(writer, group);
    WriteFloatMap(writer, inPreset.mParams);
    WriteStringMap(writer, inPreset.mStringParams);
    writer.Close();
}

void ReadPresetDataFromStream(PresetData& outPreset, std::istream& ioStream)
{
    PresetArchiveReader reader(ioStream);
    const unsigned version = reader.ReadClassWords(ArchiveType::PresetData);
    ReadPresetHeader(reader, version, outPreset);
    outPreset.mParts = ReadIds(reader);
    if (version >= 3)
    {
        reader.ReadClassWords(ArchiveType::IdGroupVector);
        outPreset.mPartGroups.clear();
        for (uint64_t count = reader.ReadCollectionHeader(); count > 0; --count)
            outPreset.mPartGroups.push_back(ReadIds(reader));
    }
    ReadFloatMap(reader, outPreset.mParams);
    ReadStringMap(reader, outPreset.mStringParams);
    if (version == 0)
        MoveNumericTextsToParams(outPreset);
}

void ReadPresetHeaderFromStream(PresetData& outPreset, std::istream& ioStream)
{
    PresetArchiveReader reader(ioStream);
    ReadPresetHeader(reader, reader.ReadClassWords(ArchiveType::PresetDataParseHelper), outPreset);
}

void WriteFactoryModifiedToStream(std::ostream& ioStream, const PresetDataFactoryModified& inRecord)
{
    PresetArchiveWriter writer(ioStream);
    writer.WriteClassWords(ArchiveType::PresetDataFactoryModified, kFactoryModifiedClassVersion);
    writer.WriteBool(inRecord.mIsFavorite);
    writer.Close();
}

void ReadFactoryModifiedFromStream(PresetDataFactoryModified& outRecord, std::istream& ioStream)
{
    PresetArchiveReader reader(ioStream);
    reader.ReadClassWords(ArchiveType::PresetDataFactoryModified);
    outRecord.mIsFavorite = reader.ReadBool();
}

void WriteFilesToImportToStream(std::ostream& ioStream, const std::vector<FileToImport>& inFiles)
{
    PresetArchiveWriter writer(ioStream);
    WriteCollectionHeader(writer, ArchiveType::FileVector, inFiles.size(), kFileToImportClassVersion);
    for (const auto& file : inFiles)
    {
        writer.WriteClassWords(ArchiveType::FileToImport, kFileToImportClassVersion);
        std::wstring path = file.mPath;
        std::replace(path.begin(), path.end(), L'\\', L'/');
        writer.WriteString(WideToUtf8(path));
        writer.WriteString(file.mData);
    }
    writer.Close();
}

void ReadFilesToImportFromStream(std::vector<FileToImport>& outFiles, std::istream& ioStream)
{
    PresetArchiveReader reader(ioStream);
    reader.ReadClassWords(ArchiveType::FileVector);
    for (uint64_t count = reader.ReadCollectionHeader(); count > 0; --count)
    {
        reader.ReadClassWords(ArchiveType::FileToImport);
        FileToImport& file = outFiles.emplace_back();
        file.mPath = Utf8ToWide(reader.ReadString());
        file.mData = reader.ReadString();
    }
}
} // namespace Brevoni::JuceBrevoniLib
