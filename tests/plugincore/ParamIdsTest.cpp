#include "Params/ParamIds.h"

#include <gtest/gtest.h>

namespace Brevoni::WrapperLib
{
struct IdCase
{
    uint32_t mId;
    uint32_t mSlot;
    bool mInternal;
    uint32_t mIndex;
};

void PrintTo(const IdCase& inCase, std::ostream* outStream)
{
    *outStream << inCase.mId;
}

class ParamIdsSplitTest : public testing::TestWithParam<IdCase>
{
};

TEST_P(ParamIdsSplitTest, SplitsAndRebuildsIdentifiers)
{
    const IdCase& c = GetParam();
    EXPECT_EQ(ParamIds::GetSlot(c.mId), c.mSlot);
    EXPECT_EQ(ParamIds::IsInternalParam(c.mId), c.mInternal);
    EXPECT_EQ(ParamIds::GetIndex(c.mId), c.mIndex);
    EXPECT_EQ(ParamIds::MakeParamId(c.mSlot, c.mIndex, c.mInternal), c.mId);
}

INSTANTIATE_TEST_SUITE_P(Ids, ParamIdsSplitTest,
                         testing::Values(IdCase{0x80000000u + 60000u + 3u, 1, true, 3},
                                         IdCase{120005u, 2, false, 5},
                                         IdCase{7u, 0, false, 7},
                                         IdCase{0x80000000u + 59999u, 0, true, 59999},
                                         IdCase{180000u, 3, false, 0}));

TEST(ParamIdsTest, MidiHelperRangeIsHalfOpen)
{
    const uint32_t first = 500;
    EXPECT_TRUE(ParamIds::IsMidiCCHelperParam(first, first));
    EXPECT_TRUE(ParamIds::IsMidiCCHelperParam(first, first + 2079));
    EXPECT_FALSE(ParamIds::IsMidiCCHelperParam(first, first + 2080));
    EXPECT_FALSE(ParamIds::IsMidiCCHelperParam(first, first - 1));
    EXPECT_EQ(ParamIds::GetMidiCCHelperIndex(first, 15, 129), first + 2079);
}

TEST(ParamIdsTest, NothingIsAHelperBeforeTheHelpersExist)
{
    EXPECT_FALSE(ParamIds::IsMidiCCHelperParam(ParamIds::kInvalidId, ParamIds::kInvalidId));
    EXPECT_FALSE(ParamIds::IsMidiCCHelperParam(ParamIds::kInvalidId, 0));
}

TEST(ParamIdsTest, SlotPrefixSeparatesSlotsInPresetNames)
{
    EXPECT_EQ(ParamIds::MakeSlotPrefixedName(0, "Cutoff"), "Cutoff");
    EXPECT_EQ(ParamIds::MakeSlotPrefixedName(2, "Cutoff"), "_Slot2_Cutoff");
}
} // namespace Brevoni::WrapperLib
