#include "Preset/PresetVocabulary.h"
#include "Preset/ProductIdentity.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace Brevoni::JuceBrevoniLib;

namespace
{
TEST(PresetVocabulary, ThisProductIsASynthWithEveryTypeAndCharacteristic)
{
    EXPECT_EQ(GetInstrumentFamily(7), 1);
    EXPECT_EQ(GetInstrumentFamilyName(1), "Synths");
    EXPECT_EQ(GetPresetTypesOfFamily(1), PresetTypes);
    EXPECT_EQ(PresetTypes.size(), 11u);
    const std::vector<std::string>& characteristics = GetCharacteristicsOfFamily(1);
    ASSERT_EQ(characteristics.size(), 23u);
    EXPECT_EQ(characteristics.front(), "Vintage Factory");
    EXPECT_EQ(characteristics.back(), "Multi/Split");
    EXPECT_EQ(GetCharacteristicsOfFamily(4), PresetCharacteristics);
}

TEST(PresetVocabulary, InstrumentRecordsCarryKeyAndFamily)
{
    struct Case
    {
        unsigned mIndex;
        std::string mKey;
        int32_t mFamily;
        std::string mFullName;
    };
    for (const Case& c : {Case{1, "patchdeck2", 4, "Patchdeck 4"}, Case{7, "tarsine", 1, "Tarsine Synth3"},
                          Case{0, "", 0, ""}, Case{45, "", 0, ""}, Case{1000, "", 0, ""}})
    {
        const InstrumentTableEntry& entry = GetInstrumentTableEntry(c.mIndex);
        EXPECT_EQ(entry.mKey, c.mKey) << c.mIndex;
        EXPECT_EQ(GetInstrumentFamily(static_cast<int32_t>(c.mIndex)), c.mFamily) << c.mIndex;
        EXPECT_EQ(GetInstrumentFullName(c.mIndex), c.mFullName) << c.mIndex;
    }
    EXPECT_EQ(GetInstrumentFamily(-3), 0);
}

TEST(PresetVocabulary, PianosAndOrgansHaveTheirOwnTypesAndFamilyZeroNone)
{
    for (const int32_t family : {2, 3})
    {
        EXPECT_THAT(GetPresetTypesOfFamily(family), testing::ElementsAre("Standard", "Processed", "Experimental"));
        EXPECT_THAT(GetPresetTypesOfFamily(family), testing::Not(testing::Contains("Bass")));
    }
    EXPECT_EQ(GetCharacteristicsOfFamily(2).size(), 12u);
    EXPECT_EQ(GetCharacteristicsOfFamily(3).size(), 13u);
    EXPECT_TRUE(GetPresetTypesOfFamily(0).empty());
    EXPECT_TRUE(GetCharacteristicsOfFamily(0).empty());
    EXPECT_EQ(GetInstrumentFamilyName(0), "All");
}

TEST(PresetVocabulary, AFamilyOutsideTheTablesIsAnError)
{
    for (const int32_t family : {5, -1})
    {
        EXPECT_THROW(GetInstrumentFamilyName(family), std::out_of_range) << family;
        EXPECT_THROW(GetPresetTypesOfFamily(family), std::out_of_range) << family;
        EXPECT_THROW(GetCharacteristicsOfFamily(family), std::out_of_range) << family;
    }
}

TEST(PresetVocabulary, DefaultPresetNamesFollowTheTable)
{
    EXPECT_EQ(DefaultPresetNames.size(), 25u);
    EXPECT_EQ(GetDefaultPresetName(1), "New Preset");
    EXPECT_EQ(GetDefaultPresetName(22), "");
    EXPECT_EQ(GetDefaultPresetName(7), "Default");
    for (const int32_t none : {0, 10, 16, 24, 39, 45})
        EXPECT_FALSE(GetDefaultPresetName(none).has_value()) << none;
}

TEST(PresetVocabulary, PlaylistPathsGetTheCurrentPlayerVersion)
{
    EXPECT_EQ(ApplyPlaylistPathVersions("/p/Patchdeck 2/User/Pads/Warm"), "/p/Patchdeck 3/User/Pads/Warm");
    EXPECT_EQ(ApplyPlaylistPathVersions("/p/Patchdeck 4/User/Patchdeck 2"), "/p/Patchdeck 4/User/Patchdeck 3");
    EXPECT_EQ(ApplyPlaylistPathVersions("/p/Patchdeck 4/User/Pads/Warm"), "/p/Patchdeck 4/User/Pads/Warm");
}

TEST(PresetVocabulary, SmallTables)
{
    EXPECT_EQ(SupersededInstruments.at(16), 28);
    EXPECT_EQ(SupersededInstruments.at(18), 38);
    EXPECT_EQ(SupersededInstruments.count(7), 0u);
    EXPECT_EQ(SoundCategoryNames.size(), 32u);
    EXPECT_EQ(SoundCategoryNames.count("PERCUSN2"), 1u);
    EXPECT_EQ(SoundCategoryNames.count("Bass"), 0u);
    EXPECT_EQ(GetInstrumentVariationTable().count(7), 0u);
}
} // namespace
