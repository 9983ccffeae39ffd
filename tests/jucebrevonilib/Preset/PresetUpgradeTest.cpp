#include "Preset/PresetData.h"
#include "Preset/ProductIdentity.h"

#include <gtest/gtest.h>

using namespace Brevoni::JuceBrevoniLib;

namespace
{
PresetData PlayerPreset(const std::string& inVersion, const std::map<std::string, float>& inParams)
{
    PresetData preset;
    preset.mId.mInstrumentId = 1;
    preset.mId.mVersion = inVersion;
    preset.mParams = inParams;
    return preset;
}

const std::map<std::string, float> kOldSends = {{"SendA_SELECTOR", 0.25f}, {"SendA_ACTIVE", 1.0f},
                                                {"SendA_FXAmount", 0.7f},  {"SendA_GAIN", 0.5f},
                                                {"SendA_LEVEL", 0.4f},     {"Other", 0.1f}};
} // namespace

TEST(PresetUpgrade, OldEffectSendsOfThePlayerMoveToTheFxBuses)
{
    PresetData preset = PlayerPreset("3.2.0.100", kOldSends);
    preset.mParts.resize(2);
    EXPECT_TRUE(preset.UpdateToCurrentVersion());
    const std::map<std::string, float> expected = {{"FXBusA_FX1_Deprecated_ModuleType", 0.25f},
                                                   {"FXBusA_FX1_SELECTOR", 1.0f},
                                                   {"FXBusA_FX1_ACTIVE", 1.0f},
                                                   {"SendA_FXAmount", 0.7f},
                                                   {"SendA_GAIN", 0.5f},
                                                   {"FXBusA_FX1_Deprecated_LEVEL", 0.4f},
                                                   {"Other", 0.1f}};
    EXPECT_EQ(preset.mParams, expected);
}

TEST(PresetUpgrade, SendsAreLeftAloneWhereTheyDoNotApply)
{
    for (const std::string version : {"3.3.0", "3.2.Z.Y"})
    {
        SCOPED_TRACE(version);
        PresetData preset = PlayerPreset(version, kOldSends);
        preset.UpdateToCurrentVersion();
        EXPECT_EQ(preset.mParams, kOldSends);
    }

    PresetData offSelector = PlayerPreset("", {{"SendB_SELECTOR", 0.0f}});
    offSelector.UpdateToCurrentVersion();
    EXPECT_EQ(offSelector.mParams, (std::map<std::string, float>{{"FXBusB_FX1_SELECTOR", 0.0f}}));

    PresetData tooShort = PlayerPreset("", {{"SendA", 0.0f}});
    EXPECT_THROW(tooShort.UpdateToCurrentVersion(), std::out_of_range);
}

TEST(PresetUpgrade, AlgorithmStepsMoveFromThirtyTwoToThirtyOne)
{
    const std::pair<float, float> cases[] = {{0.5f, 16 * 0.032258064f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.3f, 0.3f}};
    for (const auto& [before, after] : cases)
    {
        PresetData preset;
        preset.mId.mInstrumentId = 25;
        preset.mParams["Algorithm"] = before;
        preset.UpdateToCurrentVersion();
        EXPECT_FLOAT_EQ(preset.mParams.at("Algorithm"), after) << before;
    }
    PresetData inPlayer = PlayerPreset("9", {{"_Slot2_Algorithm", 0.5f}});
    inPlayer.mParts.resize(2);
    inPlayer.mParts[1].mInstrumentId = 25;
    inPlayer.UpdateToCurrentVersion();
    EXPECT_NEAR(inPlayer.mParams.at("_Slot2_Algorithm"), 0.516129f, 1e-6);

    PresetData missing;
    missing.mId.mInstrumentId = 25;
    EXPECT_THROW(missing.UpdateToCurrentVersion(), std::out_of_range);
}

TEST(PresetUpgrade, OldTypeNamesAreRenamed)
{
    PresetData preset;
    preset.mId.mType = "Percussive";
    preset.mParts.resize(1);
    preset.mParts[0].mType = "Guitar";
    preset.UpdateToCurrentVersion();
    EXPECT_EQ(preset.mId.mType, "Percussion");
    EXPECT_EQ(preset.mParts[0].mType, "Keys");
    PresetDataId pad;
    pad.mType = "Pad";
    pad.UpdateToCurrentVersion();
    EXPECT_EQ(pad.mType, "Pad");
}

TEST(PresetUpgrade, VariationComesFromTheSelectingParameter)
{
    const auto& table = GetInstrumentVariationTable();
    const auto row = std::find_if(table.begin(), table.end(),
                                  [](const auto& inRow) { return !inRow.second.mNames.empty(); });
    ASSERT_NE(row, table.end());
    const int count = static_cast<int>(row->second.mNames.size());
    for (const auto& [value, expected] : {std::pair{0.999f, count - 1}, {1.0f, count - 1}, {0.0f, 0}, {1e30f, count - 1}})
    {
        PresetData preset;
        preset.mId.mInstrumentId = row->first;
        preset.mParams[row->second.mParamName] = value;
        EXPECT_TRUE(preset.ComputeInstrumentVariation());
        EXPECT_EQ(preset.mId.mVariation, expected) << value;
        if (row->first == 7)
            EXPECT_EQ(preset.mId.mMode, expected != 0 ? 1 : 0);
    }
    PresetData missing;
    missing.mId.mInstrumentId = row->first;
    EXPECT_FALSE(missing.ComputeInstrumentVariation());
    EXPECT_EQ(missing.mId.mVariation, 0);
}
