#include "Preset/ProductIdentity.h"

#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
TEST(ProductIdentityTest, ThisProductIsFoundByItsFullName)
{
    EXPECT_EQ(GetInstrumentIndexFromFullName("Tarsine Synth3"), 7u);
    EXPECT_EQ(GetCurrentInstrumentIndex(), 7u);
    EXPECT_EQ(GetInstrumentIndexFromName("Tarsine"), 7u);
    EXPECT_EQ(GetInstrumentFullName(7), "Tarsine Synth3");
    EXPECT_EQ(GetInstrumentFullName(kPresetPlayerIndex), "Patchdeck 4");
    EXPECT_EQ(GetInstrumentIndexFromFullName("Patchdeck 4"), kPresetPlayerIndex);
}

TEST(ProductIdentityTest, UnknownNamesAndIndexesGiveNoInstrument)
{
    EXPECT_EQ(GetInstrumentIndexFromFullName("Tarsine Synth"), 0u);
    EXPECT_EQ(GetInstrumentIndexFromFullName("tarsine synth3"), 0u);
    // Index 0's full name is empty: the empty name is not a match of its own.
    EXPECT_EQ(GetInstrumentIndexFromFullName(""), 0u);
    EXPECT_EQ(GetInstrumentIndexFromName(""), 0u);
    EXPECT_EQ(GetInstrumentFullName(0), "");
    EXPECT_EQ(GetInstrumentFullName(45), "");
    EXPECT_EQ(GetInstrumentFullName(1000), "");
}

TEST(ProductIdentityTest, FullNameShowsTheVersionFromTwoUp)
{
    struct Case
    {
        int32_t mVersion;
        bool mWithVersion;
        const char* mExpected;
    };
    const Case cases[] = {
        {0, true, "Base Suffix"}, {1, true, "Base Suffix"},   {2, true, "Base Suffix2"},
        {12, true, "Base Suffix12"}, {3, false, "Base Suffix"},
    };
    for (const Case& test : cases)
    {
        const InstrumentTableEntry entry{"Base", test.mVersion, " Suffix", "slug"};
        EXPECT_EQ(entry.GetFullName(test.mWithVersion), test.mExpected) << "version " << test.mVersion;
    }
}

TEST(ProductIdentityTest, PartNamesByInstrument)
{
    struct Case
    {
        int mPart;
        int mInstrument;
        const char* mPrefix;
        const char* mDisplay;
    };
    const Case cases[] = {
        {0, 1, "", ""},
        {2, 1, "_Slot2_", "Part 2"},
        {0, 4, "Patch0_", "Patch 1"},
        {0, 7, "PROG0_", "Upper"},
        {1, 7, "PROG1_", "Lower"},
        {5, 7, "PROG5_", "Lower"},
        {0, 13, "Voice0_", "Voice 1"},
        {11, 26, "Voice11_", "Voice 12"},
        {3, 2, "", ""},
        {1, 0, "", ""},
    };
    for (const Case& test : cases)
    {
        const auto [prefix, display] = GetPartNames(test.mPart, test.mInstrument);
        EXPECT_EQ(prefix, test.mPrefix) << test.mPart << " of " << test.mInstrument;
        EXPECT_EQ(display, test.mDisplay) << test.mPart << " of " << test.mInstrument;
    }
}

TEST(ProductIdentityTest, VariationsCountEachListedIndexOnceWithIndexZero)
{
    EXPECT_EQ(CountInstrumentVariations({}), 1);
    EXPECT_EQ(CountInstrumentVariations({"7", "7"}), 2);

    const InstrumentVariationTable table{
        {0, {"", {"Undefined"}, false}},
        {3, {"Model", {"A", "B", "C"}, true}},
        {5, {"Model", {"X", "Y"}, false}},
    };
    EXPECT_EQ(CountInstrumentVariations({"3", "7", "5"}, table), 1 + 3 + 1 + 1);
    EXPECT_THROW(CountInstrumentVariations({"seven"}), std::invalid_argument);
    EXPECT_THROW(CountInstrumentVariations({"99999999999"}), std::out_of_range);
}

TEST(ProductIdentityTest, VariationItemNumberAndName)
{
    const InstrumentVariationTable table{
        {3, {"Model", {"A", "B", "C"}, true}},
    };
    const std::vector<std::string> ids{"7", "3"};
    // Items: 0 (index 0), 1..3 (the variations of 3), 4 (Tarsine).
    EXPECT_EQ(GetInstrumentVariationIndexAndName(ids, 7, -1, table), std::make_pair(4, std::string("Tarsine")));
    EXPECT_EQ(GetInstrumentVariationIndexAndName(ids, 7, 2, table), std::make_pair(4, std::string("Tarsine")));
    EXPECT_EQ(GetInstrumentVariationIndexAndName(ids, 3, 2, table), std::make_pair(3, std::string("C")));
    // A variation past the list names the instrument's row (empty here).
    EXPECT_EQ(GetInstrumentVariationIndexAndName(ids, 3, 3, table), std::make_pair(1, std::string()));
    EXPECT_EQ(GetInstrumentVariationIndexAndName(ids, 1, 0, table), std::make_pair(0, std::string()));
}

TEST(ProductIdentityTest, WebLinksUseTheProductSlug)
{
    const std::string site = "https://www.brevoni.com/products/tarsine-synth";
    EXPECT_EQ(GetProductResourcesUrl(7), site + "/resources");
    EXPECT_EQ(GetProductFaqUrl(7), site + "/faq");
    EXPECT_EQ(GetProductOverviewUrl(7), site + "/overview");
    EXPECT_EQ(GetProductStoreUrl(7), "https://www.brevoni.com/store/tarsine-synth");
}

TEST(ProductIdentityTest, RandomHexNamesReplaceOnlyThePercentSigns)
{
    const std::regex expected("tmp_[0-9a-f]{4}");
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(std::regex_match(MakeRandomHexName("tmp_%%%%"), expected));
    EXPECT_EQ(MakeRandomHexName("plain.txt"), "plain.txt");
}

TEST(ProductIdentityTest, TrimRemovesBlanksOnly)
{
    EXPECT_EQ(Trim("  a b  "), "a b");
    EXPECT_EQ(Trim("\ta "), "\ta");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim(""), "");
}

TEST(ProductIdentityTest, OtherProgramsAreNotTheLibraryTests)
{
    EXPECT_FALSE(IsRunningInLibraryTests());
}
} // namespace
} // namespace Brevoni::JuceBrevoniLib
