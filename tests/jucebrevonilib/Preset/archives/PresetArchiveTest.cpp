#include "Preset/archives/PresetArchive.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace Brevoni::JuceBrevoniLib;

namespace
{
const std::string kVolumeExample =
    "22 serialization::archive 10 0 7 0 7 0  0  0 0  7 Unknown 0 0 0 0 0 0 0  0 0  0 0 0 0 -1 0 0 0 0 0  0 0 0 0 0 0 0 "
    "7 0 0 0 0 0 0 1 0 0 0 6 Volume 0.5 0 0\n";

std::string Write(const PresetData& inPreset)
{
    std::ostringstream stream;
    WritePresetDataToStream(stream, inPreset);
    return stream.str();
}

PresetData Read(const std::string& inText)
{
    std::istringstream stream(inText);
    PresetData preset;
    ReadPresetDataFromStream(preset, stream);
    return preset;
}

std::string ReadErrorOf(const std::string& inText)
{
    try
    {
        Read(inText);
    }
    catch (const std::exception& exception)
    {
        return exception.what();
    }
    return "no error";
}
} // namespace

TEST(PresetArchive, DefaultPresetWithOneParameterMatchesTheFormatByteForByte)
{
    PresetData preset;
    preset.mParams["Volume"] = 0.5f;
    EXPECT_EQ(Write(preset), kVolumeExample);
    EXPECT_EQ(Write(preset), Write(preset));

    const PresetData read = Read(kVolumeExample);
    EXPECT_EQ(read.mId, PresetDataId());
    EXPECT_EQ(read.mId.mVariation, -1);
    EXPECT_EQ(read.mParams, preset.mParams);
    EXPECT_TRUE(read.mStringParams.empty());
}

TEST(PresetArchive, EveryFieldSurvivesWriteAndRead)
{
    PresetData preset;
    PresetDataId& id = preset.mId;
    id = {};
    id.mName = "Lead 1";
    id.mPack = "My Pack";
    id.mInstrumentId = 7;
    id.mSoundDesigner = "Ann";
    id.mType = "Pad";
    id.mCharacteristics = {"warm", "soft"};
    id.mIsFactory = true;
    id.mIsFavorite = true;
    id.mComment = "two words\nand a line break";
    id.mTime = 18446744073709551615ull;
    id.mVersion = "3.4.0";
    id.mExtra1 = 255;
    id.mExtra2 = 1;
    id.mExtra3 = 2;
    id.mMode = 1;
    id.mVariation = 3;
    id.mProductIds = {-5, 12};
    id.mExtraText = "extra";
    id.mTags = {"a", "b"};
    id.mPlaylistPreset = 4;
    id.mPlaylistPresetMappingInitialized = true;
    preset.mParams = {{"Cutoff", 1.0f / 3.0f}, {"Neg", -0.125f}};
    preset.mStringParams = {{"Text", "with blanks  and\nlines"}, {"Binary", std::string("\0\x01\xff ", 4)}};
    preset.mParts = {id, PresetDataId()};
    preset.mPartGroups = {{id}, {}};

    const PresetData read = Read(Write(preset));
    EXPECT_EQ(read.mId, id);
    EXPECT_EQ(read.mId.mVariation, 3);
    EXPECT_EQ(read.mId.mProductIds, id.mProductIds);
    EXPECT_EQ(read.mId.mExtraText, "extra");
    EXPECT_EQ(read.mId.mTags, id.mTags);
    EXPECT_EQ(read.mId.mPlaylistPreset, 4);
    EXPECT_TRUE(read.mId.mPlaylistPresetMappingInitialized);
    EXPECT_EQ(read.mParams, preset.mParams);
    EXPECT_EQ(read.mStringParams, preset.mStringParams);
    EXPECT_EQ(read.mParts, preset.mParts);
    EXPECT_EQ(read.mPartGroups, preset.mPartGroups);
}

TEST(PresetArchive, MetadataMirrorsTagsAndPlaylistFields)
{
    PresetData preset;
    preset.mId.mTags = {"a", "b"};
    preset.mId.mPlaylistPreset = -2;
    preset.mId.mMetadata["SampleDuration"] = "44100";
    const std::string text = Write(preset);
    EXPECT_NE(text.find("4 Tags 3 a|b"), std::string::npos);
    EXPECT_EQ(text.find("PlaylistPreset"), std::string::npos);
    EXPECT_EQ(text.find("SampleDuration"), std::string::npos);

    std::string splitTags = kVolumeExample;
    splitTags.replace(splitTags.find("0 0 0 0 0 0 0 7"), 7, "0 0 1 0 0 0 4 Tags 6 |a||b|");
    EXPECT_EQ(Read(splitTags).mId.mTags, (std::vector<std::string>{"a", "b"}));
}

TEST(PresetArchive, ClassVersionsAboveNineAreRefused)
{
    std::string preset = kVolumeExample;
    preset.replace(preset.find(" 0 7 0 7 "), 9, " 0 10 0 7 ");
    EXPECT_EQ(ReadErrorOf(preset), "PresetData version 10 is too high. Can't read preset.");

    std::string id = kVolumeExample;
    id.replace(id.find(" 0 7 0 7 "), 9, " 0 7 0 10 ");
    EXPECT_EQ(ReadErrorOf(id), "PresetDataId version 10 is too high. Can't read preset.");
}

TEST(PresetArchive, DamagedArchivesFailWithAClearError)
{
    const std::string body = kVolumeExample.substr(0, kVolumeExample.size() - 1);
    struct Case
    {
        std::string mText;
        std::string mError;
    };
    const Case cases[] = {
        {"", "unexpected end of archive"},
        {"22 serialization::archivX 10", "invalid signature"},
        {"22 serialization::archive 11 0 7", "unsupported library version 11"},
        {body.substr(0, body.size() - 4), "unexpected end of archive"},
        {body.substr(0, body.find("6 Volume")) + "99999999999 Volume 0.5 0 0", "longer than the archive"},
        {body.substr(0, body.find("6 Volume")) + "18446744073709551615 Volume", "longer than the archive"},
        {body.substr(0, body.find("0.5")) + "x.5 0 0", "invalid float"},
        {body.substr(0, body.find(" 0 0 0 0 -1")) + " 256 0 0 0 -1", "invalid unsigned"},
        {"22 serialization::archive 10 0 7 0 7 2 a", "longer than the archive"},
        {"22 serialization::archive 10 0 7 0 7 0  0  x", "invalid integer"},
    };
    for (const auto& testCase : cases)
        EXPECT_NE(ReadErrorOf(testCase.mText).find(testCase.mError), std::string::npos) << testCase.mText;
}

TEST(PresetArchive, OldLibraryVersionsHaveNoItemVersions)
{
    const std::string oldLibrary = "22 serialization::archive 3 0 7 0 7 0  0  0 0  7 Unknown 0 0 0 0 0 0  0 0  0 0 0 "
                                   "0 -1 0 0 0 0  0 0 0 0 0 0 0 0 0 0 0 1 0 0 6 Volume 0.5 0\n";
    EXPECT_EQ(Read(oldLibrary).mParams.at("Volume"), 0.5f);
}

TEST(PresetArchive, FactoryEditRecordAndFilesToImport)
{
    std::ostringstream edit;
    WriteFactoryModifiedToStream(edit, PresetDataFactoryModified{true});
    EXPECT_EQ(edit.str(), "22 serialization::archive 10 0 7 1\n");

    std::ostringstream files;
    WriteFilesToImportToStream(files, {{L"a\\b\u00e9.wav", "RIFF data"}});
    EXPECT_EQ(files.str(), "22 serialization::archive 10 0 0 1 1 0 1 9 a/b\xc3\xa9.wav 9 RIFF data\n");
    std::istringstream input(files.str());
    std::vector<FileToImport> read;
    ReadFilesToImportFromStream(read, input);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].mPath, L"a/b\u00e9.wav");
    EXPECT_EQ(read[0].mData, "RIFF data");
}
