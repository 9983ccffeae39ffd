#include "PresetManagerTestSupport.h"

#include "Preset/archives/PresetBundle.h"
#include "Preset/ProductIdentity.h"
#include "basictools/CException.h"

#include <gmock/gmock.h>

#include <thread>

namespace PresetManagerTesting
{
namespace
{
namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::Pair;

class PresetManagerBase : public PresetManagerFixture
{
protected:
    static void DeliverPostedMessages()
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    }
};

TEST_F(PresetManagerBase, LoadAppliesEveryParameterAndTellsTheListeners)
{
    CountingListener listener;
    mManager->AddListener(&listener);
    PresetData preset = Named("Lead", "Pads");
    preset.mParams["Cutoff"] = 0.9f;
    ASSERT_TRUE(mManager->Load(preset, 0));
    EXPECT_FLOAT_EQ(mManager->mWrapper->mParams[1].mValue, 0.9f);
    EXPECT_FLOAT_EQ(mManager->mWrapper->mParams[2].mValue, 0.1f) << "a value the preset lacks gets the default";
    EXPECT_EQ(mManager->GetCurrentPreset().mId.mName, "Lead");
    EXPECT_EQ(mManager->GetCurrentPreset().mId.mVersion, "3.4.1.2810");
    EXPECT_FALSE(mManager->IsCurrentPresetModified());
    EXPECT_FALSE(mManager->IsApplyingPreset());
    EXPECT_EQ(listener.mChanges, 1) << "on the message thread the listeners hear at once";
    EXPECT_THAT(mManager->mWrapper->mHooks, ElementsAre("load"));
    mManager->RemoveListener(&listener);
}

TEST_F(PresetManagerBase, LoadRefusesAPresetWithoutPackEvenWithAName)
{
    mManager->Current() = Named("Before", "Pack");
    for (PresetData preset : {Named("Lead", ""), Named("", "Pads")})
    {
        EXPECT_FALSE(mManager->Load(preset, 0));
        EXPECT_TRUE(Logged("can not load a preset that has no bank nor preset name : ")) << mLog;
    }
    EXPECT_TRUE(mManager->mWrapper->mApplied.empty());
    EXPECT_EQ(mManager->GetCurrentPreset().mId.mName, "Before");
}

TEST_F(PresetManagerBase, WithoutAWrapperLoadSaveAndPartOperationsThrowAndLowerTheirFlag)
{
    TestManager bare(false);
    PresetData preset = Named("Lead", "Pads");
    EXPECT_THROW(bare.Load(preset, 0), CException);
    EXPECT_THROW(bare.Save(preset, 0), CException);
    EXPECT_THROW(bare.ResetPart(0), CException);
    EXPECT_THAT(bare.mLoadingCalls, ElementsAre(Pair(true, 0), Pair(false, 0)));
}

TEST_F(PresetManagerBase, PresetToDisplayReachesListenersOnlyWhenThereAreAnyAndTheNewestWins)
{
    PresetDataId first;
    first.mName = "First";
    mManager->SetPresetToDisplay(first, 1, 2);
    CountingListener listener;
    mManager->AddListener(&listener);
    DeliverPostedMessages();
    EXPECT_TRUE(listener.mDisplayed.empty()) << "with no listener nothing was posted";

    std::thread other([this, &first] { mManager->SetPresetToDisplay(first, 1, 2); });
    other.join();
    EXPECT_TRUE(listener.mDisplayed.empty()) << "off the message thread the code is only posted";
    PresetDataId second;
    second.mName = "Second";
    mManager->SetPresetToDisplay(second, 2, 5);
    DeliverPostedMessages();
    EXPECT_THAT(listener.mDisplayed, ElementsAre("Second/2/5", "Second/2/5"));
    mManager->RemoveListener(&listener);
}

TEST_F(PresetManagerBase, MultiToSingleKeepsTheNameOfThePartThatStays)
{
    struct Case
    {
        size_t mParts;
        int mRemoved;
        std::string mName;
    };
    for (const Case& row : {Case{2, 2, "Upper"}, Case{2, 1, "Lower"}, Case{3, 2, "Multi"}})
    {
        PresetData& current = mManager->Current();
        current = Named("Multi", "Pads", 1);
        current.mId.mMode = 1;
        current.mParts.resize(row.mParts);
        current.mParts[0].mName = "Upper";
        current.mParts[1].mName = "Lower";
        EXPECT_TRUE(mManager->TurnMultiToSingle(row.mRemoved));
        EXPECT_EQ(mManager->GetCurrentPreset().mId.mName, row.mName) << row.mParts << " " << row.mRemoved;
        EXPECT_EQ(mManager->GetCurrentPreset().mId.mMode, 0);
    }
}

TEST_F(PresetManagerBase, EditedIdsFollowTheEditedSlotOnlyWithinTheParts)
{
    PresetData& current = mManager->Current();
    current = Named("Multi", "Pads", 1);
    current.mParts.resize(1);
    current.mParts[0].mName = "Part";
    current.mPartGroups.resize(1);
    mManager->SetEditedSlot(1);
    EXPECT_EQ(mManager->GetCurrentEditedPresetId().mName, "Part");
    EXPECT_EQ(&mManager->GetCurrentEditedPartIds(), &current.mPartGroups[0]);
    mManager->SetEditedSlot(2);
    EXPECT_EQ(mManager->GetCurrentEditedPresetId().mName, "Multi");
    EXPECT_EQ(&mManager->GetCurrentEditedPartIds(), &current.mParts);
}

TEST_F(PresetManagerBase, SingleToMultiMakesAsManyPartsAsTheInstrumentHas)
{
    struct Case
    {
        int mInstrument;
        size_t mParts;
    };
    for (const Case& row : {Case{7, 2}, Case{13, 12}, Case{26, 10}, Case{3, 0}})
    {
        mManager->Current() = Named("Single", "Pads", row.mInstrument);
        mManager->ConvertCurrentEditedPresetFromSingleToMulti(false);
        EXPECT_EQ(mManager->GetCurrentPreset().mParts.size(), row.mParts) << row.mInstrument;
        EXPECT_EQ(mManager->GetCurrentPreset().mId.mMode, 1) << "marked multi even without parts";
    }
}

TEST_F(PresetManagerBase, PartOperationsTouchOnlyThePartAndBracketTheLoadingFlag)
{
    mManager->mWrapper->mParams[3].mValue = 0.2f;
    EXPECT_TRUE(mManager->ResetPart(1));
    EXPECT_FLOAT_EQ(mManager->mWrapper->mParams[3].mValue, 0.9f);
    EXPECT_FLOAT_EQ(mManager->mWrapper->mParams[1].mValue, 0.25f);
    EXPECT_TRUE(mManager->ResetPart(5)) << "a part without parameters changes nothing";
    EXPECT_THAT(mManager->mLoadingCalls, ElementsAre(Pair(true, 0), Pair(false, 0), Pair(true, 0), Pair(false, 0)));
}

// ---------------------------------------------------------------- saving

class PresetSaving : public PresetManagerFixture
{
protected:
    fs::path UserFolder() const { return mRoot / GetInstrumentFullName(7) / "User"; }
    size_t FilesUnderRoot() const
    {
        size_t count = 0;
        for (const auto& entry : fs::recursive_directory_iterator(mRoot))
            count += entry.is_regular_file() ? 1 : 0;
        return count;
    }
};

TEST_F(PresetSaving, SaveWritesTheLiveValuesRegistersTheFileAndMakesItCurrent)
{
    mManager->Current().mParams["Cutoff"] = 0.0f;
    PresetData request = Named("Warm", "Pads");
    request.mParams["Cutoff"] = 1.0f;
    ASSERT_TRUE(mManager->Save(request, 0)) << mLog;

    const fs::path file = UserFolder() / "Pads" / "Warm";
    PresetData stored;
    ASSERT_TRUE(PresetData::ReadPresetFile(file.string(), stored, false, false));
    EXPECT_FLOAT_EQ(stored.mParams.at("Cutoff"), 0.25f) << "the live value, not the request's";
    EXPECT_EQ(stored.mId.mVersion, "3.4.1.2810");
    ASSERT_EQ(mBrowser->mAdded.size(), 1u);
    EXPECT_EQ(fs::path(mBrowser->mAdded[0].mPath), file);
    EXPECT_EQ(mBrowser->mLastTime, 0);
    EXPECT_TRUE(mBrowser->mLastOwnTransaction);
    EXPECT_EQ(mManager->GetCurrentPreset().mId.mName, "Warm");
    EXPECT_THAT(mManager->mWrapper->mHooks, ElementsAre("save"));
}

TEST_F(PresetSaving, AFailedSaveWritesNoFileAndNoRowAndKeepsTheCurrentPreset)
{
    mManager->Current() = Named("Before", "Pack");
    for (PresetData request : {Named("Warm", ""), Named("../../escape", "Pads"), Named("Warm", "..")})
    {
        EXPECT_FALSE(mManager->Save(request, 0)) << request.mId.mName;
        EXPECT_TRUE(Logged("could not save to file ")) << mLog;
    }
    EXPECT_EQ(FilesUnderRoot(), 0u);
    EXPECT_FALSE(fs::exists(mRoot.parent_path() / "escape"));
    EXPECT_TRUE(mBrowser->mAdded.empty());
    EXPECT_EQ(mManager->GetCurrentPreset().mId.mName, "Before");
}

TEST_F(PresetSaving, ACollidingImportMovesTheWholeBatchIntoANewPack)
{
    PresetDataId existing = Named("A", "Pads").mId;
    mBrowser->AddOrUpdatePreset(existing, "/somewhere/A", 0, true);
    mBrowser->mAdded.clear();
    std::vector<PresetData> batch = {Named("A", "Pads"), Named("B", "Pads")};
    batch[1].mId.mIsFactory = true;
    mManager->AddPresetsToDataBase(batch, false);

    ASSERT_EQ(mBrowser->mAdded.size(), 2u) << mLog;
    for (const auto& row : mBrowser->mAdded)
    {
        EXPECT_EQ(row.mId.mPack, "Pads_1");
        EXPECT_FALSE(row.mId.mIsFactory);
    }
    EXPECT_EQ(mBrowser->mAdded[0].mId.mName, "A");
    EXPECT_EQ(mBrowser->mAdded[1].mId.mName, "B");
    EXPECT_TRUE(fs::exists(UserFolder() / "Pads_1" / "A"));
    EXPECT_TRUE(fs::exists(UserFolder() / "Pads_1" / "B"));
    EXPECT_THAT(mBrowser->mRefilters, ElementsAre(true));
}

TEST_F(PresetSaving, UniqueNamesNumberTheNameAsPassedIn)
{
    const std::pair<const char*, const char*> strip[] = {{"Bass_12", "Bass"}, {"Bass_7b", "Bass"}, {"Bass_", "Bass_"},
                                                         {"Bass_x", "Bass_x"}, {"Bass", "Bass"}, {"Bass_ 4", "Bass"}};
    for (const auto& [name, expected] : strip)
        EXPECT_EQ(StripNumberSuffix(name), expected) << name;

    mBrowser->AddOrUpdatePreset(Named("Lead", "P").mId, "/a", 0, true);
    mBrowser->AddOrUpdatePreset(Named("Lead_3_1", "P").mId, "/b", 0, true);
    EXPECT_EQ(mManager->MakeUniquePresetName("Lead_3"), "Lead_3_2");
    EXPECT_EQ(mManager->MakeUniquePresetName("Pad_2"), "Pad");
    mBrowser->mExtraPacks = {"Bank", "Bank_1"};
    EXPECT_EQ(mManager->MakeUniquePackName("Bank"), "Bank_2");

    mManager->SetPresetBrowserController(nullptr);
    EXPECT_EQ(mManager->MakeUniquePresetName("Lead_3"), "Lead") << "without a database the first candidate";
    EXPECT_FALSE(mManager->IsPresetInDatabase(Named("Lead", "P").mId));
}

TEST_F(PresetSaving, ExportCarriesTheLiveValuesOfTheCurrentPreset)
{
    mManager->Current() = Named("Warm", "Pads");
    mManager->Current().mParams["Cutoff"] = 0.0f;
    std::vector<PresetData> presets = {Named("Other", "Pads"), mManager->GetCurrentPreset()};
    presets[0].mParams["Cutoff"] = 0.5f;
    const std::string bundle = (mRoot / "export.zip").string();
    ASSERT_TRUE(mManager->ExportPresets(bundle, presets, SPlaylists()));

    std::vector<PresetData> read;
    ASSERT_TRUE(Import(bundle, read, nullptr, nullptr));
    ASSERT_EQ(read.size(), 2u);
    std::map<std::string, float> cutoffs;
    for (const PresetData& preset : read)
        cutoffs[preset.mId.mName] = preset.mParams.at("Cutoff");
    EXPECT_FLOAT_EQ(cutoffs.at("Warm"), 0.25f);
    EXPECT_FLOAT_EQ(cutoffs.at("Other"), 0.5f);
}
} // namespace
} // namespace PresetManagerTesting
