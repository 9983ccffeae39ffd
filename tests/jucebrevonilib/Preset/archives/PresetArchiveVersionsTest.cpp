#include "Preset/archives/PresetArchive.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

using namespace Brevoni::JuceBrevoniLib;

namespace
{
std::string FixturePath(unsigned inVersion)
{
    return std::string(TARSINE_TEST_SOURCE_DIR) + "/fixtures/presets/class-version-" +
           std::to_string(inVersion) + ".preset";
}

std::string ReadFixture(unsigned inVersion)
{
    std::ifstream file(FixturePath(inVersion), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

PresetData ReadVersion(unsigned inVersion)
{
    std::istringstream stream(ReadFixture(inVersion));
    PresetData preset;
    ReadPresetDataFromStream(preset, stream);
    return preset;
}
} // namespace

TEST(PresetArchiveVersions, VersionZeroMovesLegacyValuesAndNumericTexts)
{
    const PresetData preset = ReadVersion(0);
    EXPECT_EQ(preset.mId.mName, "Bright");
    EXPECT_EQ(preset.mId.mPack, "User");
    EXPECT_EQ(preset.mId.mType, "Percussive");
    EXPECT_EQ(preset.mId.mExtra2, 3);
    EXPECT_EQ(preset.mId.mExtra1, 1);
    EXPECT_EQ(preset.mId.mExtra3, 2);
    EXPECT_EQ(preset.mId.mMode, 1);
    ASSERT_EQ(preset.mParts.size(), 1u);
    EXPECT_EQ(preset.mParts[0].mName, "Part");
    EXPECT_EQ(preset.mParams, (std::map<std::string, float>{{"Level", 0.75f}, {"Volume", 0.5f}}));
    EXPECT_EQ(preset.mStringParams, (std::map<std::string, std::string>{{"Text", "hi there"}}));
}

TEST(PresetArchiveVersions, EachVersionReadsTheFieldsItHolds)
{
    for (unsigned version = 1; version <= 9; ++version)
    {
        SCOPED_TRACE("class version " + std::to_string(version));
        const PresetData preset = ReadVersion(version);
        const PresetDataId& id = preset.mId;
        EXPECT_EQ(id.mName, "Bright");
        EXPECT_EQ(id.mPack, "Pads");
        EXPECT_EQ(id.mInstrumentId, 7);
        EXPECT_EQ(id.mCharacteristics, (std::vector<std::string>{"warm", "soft"}));
        EXPECT_TRUE(id.mIsFavorite);
        EXPECT_EQ(id.mComment, "two words");
        EXPECT_EQ(id.mTime, 1700000000u);
        EXPECT_EQ(id.mVersion, "3.1.0");
        EXPECT_EQ(id.mExtra1, version >= 2 ? 4 : 0);
        EXPECT_EQ(id.mVariation, version >= 4 ? 2 : -1);
        const std::vector<int32_t> productIds = version >= 5 ? std::vector<int32_t>{11, -3} : std::vector<int32_t>();
        EXPECT_EQ(id.mProductIds, productIds);
        EXPECT_EQ(id.mExtraText, version >= 5 ? "x y" : "");
        EXPECT_EQ(id.mMetadata.count("SampleDuration"), version == 6 ? 1u : 0u);
        const std::vector<std::string> tags = version >= 8   ? std::vector<std::string>{"c"}
                                              : version == 7 ? std::vector<std::string>{"a", "b"}
                                                             : std::vector<std::string>{};
        EXPECT_EQ(id.mTags, tags);
        EXPECT_EQ(id.mPlaylistPreset, version == 9 ? 9 : (version >= 7 ? 5 : 0));
        ASSERT_EQ(preset.mParts.size(), 1u);
        EXPECT_EQ(preset.mParts[0].mName, "Part");
        EXPECT_EQ(preset.mPartGroups.size(), version >= 3 ? 1u : 0u);
        EXPECT_EQ(preset.mParams.at("Volume"), 0.5f);
        EXPECT_EQ(preset.mStringParams.at("Level"), "0.75");
    }
}

TEST(PresetArchiveVersions, SampleDurationOfVersionSixIsDroppedOnTheNextWrite)
{
    PresetData preset = ReadVersion(6);
    EXPECT_EQ(preset.mId.mMetadata.at("SampleDuration"), "44100");
    std::ostringstream written;
    WritePresetDataToStream(written, preset);
    EXPECT_EQ(written.str().find("SampleDuration"), std::string::npos);
}

TEST(PresetArchiveVersions, HeaderOnlyReadGivesTheIdentity)
{
    std::istringstream stream(ReadFixture(9));
    PresetData header;
    ReadPresetHeaderFromStream(header, stream);
    EXPECT_EQ(header.mId.mName, "Bright");
    EXPECT_TRUE(header.mParams.empty());
}

// Mutated archives must fail cleanly or read; under the sanitizer any overflow or
// runaway allocation fails the test.
TEST(PresetArchiveVersions, MutatedArchivesNeverCrashTheReader)
{
    std::mt19937 random(20240611);
    const char kAlphabet[] = "0123456789 -.\n|a";
    int mutations = 0;
    for (unsigned version = 0; version <= 9; ++version)
    {
        const std::string original = ReadFixture(version);
        for (int round = 0; round < 300; ++round, ++mutations)
        {
            std::string mutated = original;
            const int edits = 1 + static_cast<int>(random() % 4);
            for (int edit = 0; edit < edits && !mutated.empty(); ++edit)
            {
                const size_t position = random() % mutated.size();
                switch (random() % 4)
                {
                case 0: mutated[position] = kAlphabet[random() % (sizeof(kAlphabet) - 1)]; break;
                case 1: mutated.erase(position, 1 + random() % 8); break;
                case 2: mutated.insert(position, std::to_string(random())); break;
                default: mutated.resize(position); break;
                }
            }
            std::istringstream stream(mutated);
            PresetData preset;
            try
            {
                ReadPresetDataFromStream(preset, stream);
            }
            catch (const std::exception&)
            {
            }
        }
    }
    EXPECT_EQ(mutations, 3000);
}
