#include "Preset/PresetData.h"

#include <gtest/gtest.h>

using namespace Brevoni::JuceBrevoniLib;

namespace
{
std::string Mapping(int32_t inValue)
{
    std::string bytes(4, '\0');
    for (size_t byte = 0; byte < 4; ++byte)
        bytes[byte] = static_cast<char>((static_cast<uint32_t>(inValue) >> (8 * byte)) & 0xFF);
    return bytes;
}

PresetData Single()
{
    PresetData preset;
    preset.mId.mName = "Lead";
    preset.mId.mInstrumentId = 12;
    preset.mParams["Cutoff"] = 0.3f;
    preset.mStringParams["__HW_Mapped__Cutoff"] = Mapping(3);
    preset.mStringParams["__HW_Mapped__Res"] = Mapping(-1);
    return preset;
}
} // namespace

TEST(PresetSlots, SingleGoesIntoSlotTwoAndComesBack)
{
    PresetData preset = Single();
    const PresetDataId single = preset.mId;
    ASSERT_TRUE(preset.ConvertPresetToPatchdeckSlot(2, 1));
    EXPECT_EQ(preset.mParts, (std::vector<PresetDataId>{PresetDataId(), single}));
    EXPECT_EQ(preset.mParams, (std::map<std::string, float>{{"_Slot2_Cutoff", 0.3f}}));
    EXPECT_EQ(preset.mStringParams.at("_Slot2___HW_Mapped__Cutoff"), Mapping(23));
    EXPECT_EQ(preset.mStringParams.at("_Slot2___HW_Mapped__Res"), Mapping(-1));
    EXPECT_EQ(preset.mId.mInstrumentId, 1);
    EXPECT_EQ(preset.mId.mMode, 1);
    EXPECT_EQ(preset.GetSingleInstrumentId(), 1);
    EXPECT_EQ(preset.GetInstrumentIdOnSlot(2), 12);
    EXPECT_EQ(preset.GetInstrumentIdOnSlot(3), 0);

    ASSERT_TRUE(preset.ConvertPatchdeckSlotToPluginSingle(2));
    EXPECT_EQ(preset.mId, single);
    EXPECT_EQ(preset.mParams, Single().mParams);
    EXPECT_EQ(preset.mStringParams, Single().mStringParams);
}

TEST(PresetSlots, SlotOneKeepsMappingsAndSingleModeAllowsOnlySlotOne)
{
    PresetData preset = Single();
    ASSERT_TRUE(preset.ConvertPresetToPatchdeckSlot(1, 0));
    EXPECT_EQ(preset.mStringParams.at("_Slot1___HW_Mapped__Cutoff"), Mapping(3));
    EXPECT_EQ(preset.GetSingleInstrumentId(), 12);
    PresetData copy = preset;
    EXPECT_FALSE(copy.ConvertPatchdeckSlotToPluginSingle(2));
    EXPECT_TRUE(preset.ConvertPatchdeckSlotToPluginSingle(1));
    EXPECT_FALSE(Single().ConvertPresetToPatchdeckSlot(0, 1) || Single().ConvertPresetToPatchdeckSlot(3, 1));
}

TEST(PresetSlots, RemovingASlotKeepsItsPlace)
{
    PresetData preset = Single();
    preset.ConvertPresetToPatchdeckSlot(1, 1);
    preset.mParams["_Slot2_Gain"] = 1.0f;
    ASSERT_TRUE(preset.RemoveSlot(1));
    EXPECT_EQ(preset.mParts.size(), 2u);
    EXPECT_EQ(preset.mParts[0], PresetDataId());
    EXPECT_EQ(preset.mParams, (std::map<std::string, float>{{"_Slot2_Gain", 1.0f}}));
    EXPECT_TRUE(preset.mStringParams.empty());
    EXPECT_FALSE(preset.RemoveSlot(3));
    EXPECT_FALSE(Single().RemoveSlot(1));
}

TEST(PresetSlots, ChildParametersMoveBetweenParts)
{
    PresetData preset;
    preset.mId.mInstrumentId = 7;
    preset.mParams = {{"PROG1_Cutoff", 0.2f}, {"PROG2_Cutoff", 0.9f}, {"Master", 1.0f}};
    EXPECT_FALSE(preset.ConvertPresetChildXToChildY(0, 0));
    ASSERT_TRUE(preset.ConvertPresetChildXToChildY(0, 1));
    EXPECT_EQ(preset.mParams, (std::map<std::string, float>{{"PROG2_Cutoff", 0.2f}}));

    PresetData player;
    player.mId.mInstrumentId = 1;
    EXPECT_FALSE(player.ConvertPresetChildXToChildY(0, 1));
}
