#include "Preset/PresetData.h"

#include <gtest/gtest.h>

#include <functional>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
PresetDataId MakeId()
{
    PresetDataId id;
    id.mName = "Warm Pad";
    id.mPack = "Factory";
    id.mInstrumentId = 7;
    id.mCharacteristics = {"Bright", "Wide"};
    id.mTime = 1700000000;
    id.mVersion = "3.0.1";
    return id;
}

TEST(PresetDataIdTest, DefaultsMatchAFreshPreset)
{
    const PresetDataId id;
    EXPECT_EQ(id.mType, "Unknown");
    EXPECT_EQ(id.mVariation, -1);
    EXPECT_EQ(id.mInstrumentId, 0);
    EXPECT_EQ(id.mMode, 0);
    EXPECT_TRUE(id.mName.empty());
    EXPECT_FALSE(id.mIsFactory);
    EXPECT_EQ(id, PresetDataId());
}

TEST(PresetDataIdTest, FieldsOutsideTheIdentityDoNotMakeIdsDiffer)
{
    const std::function<void(PresetDataId&)> edits[] = {
        [](PresetDataId& ioId) { ioId.mVariation = 3; },
        [](PresetDataId& ioId) { ioId.mTags = {"Lead"}; },
        [](PresetDataId& ioId) { ioId.mBrowserFlag = true; },
        [](PresetDataId& ioId) { ioId.mRuntimeText = "selected"; },
        [](PresetDataId& ioId) { ioId.mIsConvertedMulti = true; },
        [](PresetDataId& ioId) { ioId.mCurrentSlot = 2; },
        [](PresetDataId& ioId) { ioId.mProductIds = {4}; },
        [](PresetDataId& ioId) { ioId.mExtraText = "kept"; },
        [](PresetDataId& ioId) { ioId.mMetadata["Tags"] = "Lead"; },
        [](PresetDataId& ioId) { ioId.mPlaylistPreset = 9; },
        [](PresetDataId& ioId) { ioId.mPlaylistPresetMappingInitialized = true; },
    };
    for (size_t i = 0; i < std::size(edits); ++i)
    {
        PresetDataId edited = MakeId();
        edits[i](edited);
        EXPECT_EQ(edited, MakeId()) << "edit " << i;
    }
}

TEST(PresetDataIdTest, EveryIdentityFieldMakesIdsDiffer)
{
    const std::function<void(PresetDataId&)> edits[] = {
        [](PresetDataId& ioId) { ioId.mName = "Cold Pad"; },
        [](PresetDataId& ioId) { ioId.mSoundDesigner = "someone"; },
        [](PresetDataId& ioId) { ioId.mPack = "User"; },
        [](PresetDataId& ioId) { ioId.mType = "Pad"; },
        [](PresetDataId& ioId) { ioId.mInstrumentId = 1; },
        [](PresetDataId& ioId) { ioId.mIsFavorite = true; },
        [](PresetDataId& ioId) { ioId.mCharacteristics = {"Wide", "Bright"}; },
        [](PresetDataId& ioId) { ioId.mCharacteristics = {"Bright"}; },
        [](PresetDataId& ioId) { ioId.mComment = "note"; },
        [](PresetDataId& ioId) { ioId.mIsFactory = true; },
        [](PresetDataId& ioId) { ioId.mTime = 1; },
        [](PresetDataId& ioId) { ioId.mVersion = "3.0.2"; },
        [](PresetDataId& ioId) { ioId.mExtra1 = 1; },
        [](PresetDataId& ioId) { ioId.mExtra2 = 1; },
        [](PresetDataId& ioId) { ioId.mExtra3 = 1; },
        [](PresetDataId& ioId) { ioId.mMode = 1; },
        // Compared with their lengths, not as C strings.
        [](PresetDataId& ioId) { ioId.mName += std::string(1, '\0'); },
    };
    for (size_t i = 0; i < std::size(edits); ++i)
    {
        PresetDataId edited = MakeId();
        edits[i](edited);
        EXPECT_FALSE(edited == MakeId()) << "edit " << i;
        EXPECT_NE(MakeId(), edited) << "edit " << i;
    }
}

TEST(PresetDataTest, CopiesKeepRuntimeFieldsAndParts)
{
    PresetData preset;
    preset.mParams["Cutoff"] = 0.25f;
    preset.mStringParams["__HW_Mapped__0"] = std::string("\x01\x00\x00\x00", 4);
    preset.mId = MakeId();
    preset.mId.mCurrentSlot = 2;
    preset.mId.mIsConvertedMulti = true;
    preset.mParts.push_back(MakeId());
    preset.mPartGroups.push_back({MakeId(), PresetDataId()});

    const PresetData copy(preset);
    PresetData assigned;
    assigned = preset;
    for (const PresetData* other : std::initializer_list<const PresetData*>{&copy, &assigned})
    {
        EXPECT_EQ(other->mId.mCurrentSlot, 2u);
        EXPECT_TRUE(other->mId.mIsConvertedMulti);
        EXPECT_EQ(other->mParams, preset.mParams);
        EXPECT_EQ(other->mStringParams.at("__HW_Mapped__0").size(), 4u);
        EXPECT_EQ(other->mParts, preset.mParts);
        EXPECT_EQ(other->mPartGroups, preset.mPartGroups);
    }
}

TEST(PresetDataIdTest, MoveAssignmentKeepsEveryField)
{
    PresetDataId source = MakeId();
    source.mTags = {"Lead", "Mono"};
    source.mMetadata["PlaylistPreset"] = "-2";
    source.mCurrentSlot = 1;
    PresetDataId target;
    target = std::move(source);
    EXPECT_EQ(target, MakeId());
    EXPECT_EQ(target.mTags, (std::vector<std::string>{"Lead", "Mono"}));
    EXPECT_EQ(target.mMetadata.at("PlaylistPreset"), "-2");
    EXPECT_EQ(target.mCurrentSlot, 1u);
}
} // namespace
} // namespace Brevoni::JuceBrevoniLib
