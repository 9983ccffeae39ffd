#include "processor/OrvelleAudioFilter.h"
#include "processor/mappers/ParameterKeyTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using Brevoni::Processor::ParameterKeyTable;

TEST(ParameterKeyTable, CoversEveryIndexOfTheFilter)
{
    EXPECT_EQ(ParameterKeyTable::kCount, Brevoni::Processor::OrvelleAudioFilter::kParameterCount);
    EXPECT_EQ(ParameterKeyTable::Find(-1), nullptr);
    EXPECT_EQ(ParameterKeyTable::Find(ParameterKeyTable::kCount), nullptr);
    EXPECT_STREQ(ParameterKeyTable::GetKey(ParameterKeyTable::kCount), "");
    EXPECT_STREQ(ParameterKeyTable::GetDisplayName(-5), "");
}

TEST(ParameterKeyTable, KeysAreUniqueAndOnlyTheUnusedPlaceHasNone)
{
    std::set<std::string> keys;
    for (std::int32_t index = 0; index < ParameterKeyTable::kCount; ++index)
    {
        const std::string key = ParameterKeyTable::GetKey(index);
        if (index == 967)
        {
            EXPECT_EQ(key, "") << "the processor names that place itself";
            continue;
        }
        EXPECT_FALSE(key.empty()) << index;
        EXPECT_TRUE(keys.insert(key).second) << "duplicate key " << key;
    }
    EXPECT_EQ(keys.size(), 985u);
}

TEST(ParameterKeyTable, KeysAndDisplayNamesFollowThePartAndBlockLayout)
{
    struct Case
    {
        std::int32_t mIndex;
        const char* mKey;
        const char* mDisplayName;
    };
    const Case cases[] = {
        {0, "PROG1_LfoRate", "LFO Rate"},
        {8, "PROG1_OscPwmM", ""},
        {100, "PROG2_OscPwmM", ""},
        {217, "PROG1_OscPwmS", "VCO PW Mode"},
        {33, "PROG1_GXRot1A", "X Axis Mod 1 Amount"},
        {422, "PROG1_GXRot1D", "X Axis Mod 1 Amount"},
        {761, "PROG2_GXRot1D", "X Axis Mod 1 Amount"},
        {556, "PROG1_SqPlMS", "PROG1_SqPlM"},
        {234, "PROG1_Hhold", "Hold"},
        {235, "PROG2_Hold", "Hold"},
        {45, "PROG1_SqOut1A", "Ouput 1 Amount"},
        {899, "PROG2_SeqLen", "Sequence Length"},
        {224, "PROG2_Osc1Wav", "Oscillator 1 Wave Shape"},
        {104, "PROG2_LpfCut", "Cutoff"},
        {419, "PROG1_GalSha1", "PROG1_GalSha1"},
        {428, "PROG1_Seq1", "Step 0"},
        {48, "PROG1_Ef1DW", ""},
        {70, "PROG1_Ef2DW", ""},
        {183, "PROG2_Ef2Out", ""},
        {249, "PROG1_Ef1Typ", "Effect Selector"},
        {250, "PROG1_Ef1ChorusFlangerModSource1", ""},
        {317, "PROG1_Ef1RingModModSource8", ""},
        {318, "PROG1_Ef1ChorusFlangerByPass", ""},
        {588, "PROG2_Ef1Typ", "Effect Selector"},
        {672, "PROG2_Ef2Typ", "Effect Selector"},
        {189, "FX1DW", ""},
        {200, "FX2DW", ""},
        {951, "FX2Typ", ""},
        {965, "FX2Rbp", ""},
        {927, "MultiMod", ""},
        {969, "kParameterGalaxyXUpper", ""},
        {980, "kParameterSeqCurrentStepLower", ""},
        {985, "PresetLoading", "PresetLoading"},
    };
    for (const Case& testCase : cases)
    {
        EXPECT_STREQ(ParameterKeyTable::GetKey(testCase.mIndex), testCase.mKey) << testCase.mIndex;
        EXPECT_STREQ(ParameterKeyTable::GetDisplayName(testCase.mIndex), testCase.mDisplayName) << testCase.mIndex;
    }
}
