#include "LogCapture.h"
#include "ParametersModifierTestSupport.h"

#include "ParamActions/IPresetController.h"
#include "ParamActions/PresetManager.h"
#include "ParamActions/PresetParamWrapper.h"
#include "Params/InstrumentTable.h"
#include "Params/ParamIds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <tuple>

namespace BrevoniTest
{
namespace
{
using namespace Brevoni::WrapperLib;
using Brevoni::JuceBrevoniLib::PresetData;
using Brevoni::WrapperLib::Testing::LogCapture;
using Flag = ParamDescriptor::StorageFlag;
using testing::ElementsAre;

constexpr std::int32_t kMask = static_cast<std::int32_t>(ParamIds::kInternalFlag);

ParamDescriptor Saved(const std::string& inName, float inDefault, std::initializer_list<Flag> inFlags = {})
{
    ParamDescriptor descriptor = NamedParam(inName);
    descriptor.mDefaultValue = ParamValue(inDefault);
    descriptor.mStorageFlags.set(Flag::kSavedInPreset);
    for (const Flag flag : inFlags)
        descriptor.mStorageFlags.set(flag);
    return descriptor;
}

VersionedParamEntry Version(int inMajor, std::vector<std::string> inItems)
{
    VersionedParamEntry entry;
    entry.mVersion = ParamVersion{inMajor, 0, 0};
    entry.mItemNames = std::move(inItems);
    return entry;
}

class PresetParamWrapperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetDescriptorStores();
        mComponent = std::make_unique<FakeComponent>();
        InstrumentParamDesc& instrument = Instrument(0);
        mCutoff = instrument.AddVstParamDescriptor(Saved("Cutoff", 0.5f));
        ParamDescriptor reset = Saved("Glide", 0.5f, {Flag::kResetOnPresetLoad});
        reset.mResetValueNorm = 0.2f;
        mGlide = instrument.AddVstParamDescriptor(reset);
        ParamDescriptor wave = Saved("Wave", 0.0f);
        wave.mIsDiscrete = true;
        wave.mVersionedEntries = {Version(1, {"Saw", "Square", "Noise", "Sine"}),
                                  Version(2, {"Tri", "Pulse", "Saw", "Square", "Sine", "Noise", "Sub"})};
        wave.mItemNames = wave.mVersionedEntries.back().mItemNames;
        mWave = instrument.AddVstParamDescriptor(wave);
        mLevel = instrument.AddVstParamDescriptor(Saved("Level", 0.7f, {Flag::kOptimizedLoad, Flag::kOptimizedSave}));
        ParamDescriptor table = Saved("Table", 0.0f);
        const char bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        table.mDefaultValue.SetData(bytes, sizeof(bytes));
        mTable = instrument.AddInternalParamDescriptor(table);
        ParamDescriptor scope = Saved("Scope", 0.0f, {Flag::kSavedInHostState});
        scope.mDefaultValue.SetData(std::string(8, '\0').data(), 8);
        scope.mHasStream = true;
        mScope = instrument.AddInternalParamDescriptor(scope);
        ParamDescriptor hidden = NamedParam("Hidden");
        hidden.mStorageFlags.reset();
        mHidden = instrument.AddVstParamDescriptor(hidden);
        mComponent->mParamDescProxy.SetInstrumentIndexForSlot(0, 0);
        mManager = std::make_unique<PresetManager>(mComponent.get(), nullptr);
        Wrapper().BeginLoad();
    }
    void TearDown() override
    {
        mManager.reset();
        mComponent.reset();
        ResetDescriptorStores();
    }

    PresetParamWrapper& Wrapper() { return mManager->GetPresetParamWrapper(); }
    static std::int32_t Vst(std::uint32_t inIndex) { return static_cast<std::int32_t>(inIndex); }
    static std::int32_t Internal(std::uint32_t inIndex)
    {
        return static_cast<std::int32_t>(ParamIds::WithoutInternalFlag(inIndex)) | kMask;
    }
    static PresetData Preset(const std::string& inVersion = "")
    {
        PresetData preset;
        preset.mId.mName = "Lead";
        preset.mId.mPack = "Pads";
        preset.mId.mVersion = inVersion;
        return preset;
    }
    bool IsSet(std::int32_t inId) const { return mComponent->mVstValues.count(inId) != 0; }

    std::unique_ptr<FakeComponent> mComponent;
    std::unique_ptr<PresetManager> mManager;
    std::uint32_t mCutoff = 0;
    std::uint32_t mGlide = 0;
    std::uint32_t mWave = 0;
    std::uint32_t mLevel = 0;
    std::uint32_t mTable = 0;
    std::uint32_t mHidden = 0;
    std::uint32_t mScope = 0;
};

TEST_F(PresetParamWrapperTest, ALoadCoversThePresetParametersAndFillsGapsWithDefaults)
{
    mComponent->mVstValues[Vst(mCutoff)] = 0.9f;
    mComponent->mVstValues[Vst(mLevel)] = 0.7f;
    PresetData preset = Preset();
    ASSERT_TRUE(Wrapper().SetPresetData(preset, 0));
    EXPECT_FLOAT_EQ(mComponent->mVstValues.at(Vst(mCutoff)), 0.5f) << "missing from the preset: the default";
    EXPECT_EQ(mComponent->mLastSource, kSourceBulk);
    EXPECT_FALSE(IsSet(Vst(mHidden))) << "not saved in presets";
    mComponent->mLastSource = -1;
    Wrapper().SetParamFromPreset(preset, mLevel);
    EXPECT_EQ(mComponent->mLastSource, -1) << "optimizeload: already at the default, nothing is set";

    Wrapper().ResetContext();
    std::vector<unsigned> ids = {1, 2};
    Wrapper().GetParamIds(ids, 0);
    EXPECT_TRUE(ids.empty()) << "without a context nothing is covered";
}

TEST_F(PresetParamWrapperTest, ResetOnLoadParametersTakeTheirResetValueAndAreNeverSaved)
{
    PresetData preset = Preset();
    preset.mParams["Glide"] = 0.9f;
    Wrapper().SetParamFromPreset(preset, mGlide);
    EXPECT_FLOAT_EQ(mComponent->mVstValues.at(Vst(mGlide)), 0.2f);

    mComponent->mVstValues[Vst(mCutoff)] = 0.25f;
    mComponent->mVstValues[Vst(mLevel)] = 0.7f;
    const PresetData saved = Wrapper().GetPresetData(0);
    EXPECT_EQ(saved.mParams.count("Glide"), 0u);
    EXPECT_EQ(saved.mParams.count("Level"), 0u) << "optimizesave leaves the default out";
    EXPECT_FLOAT_EQ(saved.mParams.at("Cutoff"), 0.25f);
}

TEST_F(PresetParamWrapperTest, DiscreteValuesOfAnOlderVersionFollowTheirItemName)
{
    PresetData preset = Preset("1.0.0");
    preset.mParams["Wave"] = 0.7f;
    Wrapper().SetParamFromPreset(preset, mWave);
    EXPECT_FLOAT_EQ(mComponent->mVstValues.at(Vst(mWave)), 5.0f / 6.0f) << "Noise was item 2 of 4, now 5 of 7";

    LogCapture log;
    mComponent->mVstValues.clear();
    PresetData ancient = Preset("0.5.0");
    ancient.mParams["Wave"] = 0.7f;
    Wrapper().SetParamFromPreset(ancient, mWave);
    EXPECT_FALSE(IsSet(Vst(mWave)));
    EXPECT_TRUE(log.Contains("for parameter [Wave] which does not exist anymore.")) << log.GetLines().size();
}

TEST_F(PresetParamWrapperTest, DataOfTheWrongSizeIsCutOrPadded)
{
    struct Case
    {
        std::string mStored;
        std::string mApplied;
        std::string mLog;
    };
    const std::string eight("\x1\x2\x3\x4\x5\x6\x7\x8", 8);
    const Case cases[] = {
        {"ABCDEFGHIJKL", "ABCDEFGH", "Data size too big for parameter Table in preset: Lead, in bank: Pads, expected:8, received: 12"},
        {"ABCD", std::string("ABCD\0\0\0\0", 8), "Unexpected data size for parameter Table"},
        {"", std::string(8, '\0'), ""},
    };
    for (const Case& row : cases)
    {
        LogCapture log;
        PresetData preset = Preset();
        preset.mStringParams["Table"] = row.mStored;
        Wrapper().SetParamFromPreset(preset, mTable);
        EXPECT_EQ(mComponent->mInternalValues.at(Internal(mTable)), row.mApplied) << row.mStored;
        if (!row.mLog.empty())
            EXPECT_TRUE(log.Contains(row.mLog)) << row.mStored;
    }
    Wrapper().SetParamFromPreset(Preset(), mTable);
    EXPECT_EQ(mComponent->mInternalValues.at(Internal(mTable)), eight) << "missing: the default block";
}

// The processor publishes a stream's address for this process only.
TEST_F(PresetParamWrapperTest, AStreamsAddressIsNeitherSavedNorLoaded)
{
    const std::string live("\x10\x20\x30\x40\x50\x60\x00\x00", 8);
    mComponent->mInternalValues[Internal(mScope)] = live;
    for (const auto begin : {&PresetParamWrapper::BeginSave, &PresetParamWrapper::BeginStateContext})
    {
        (Wrapper().*begin)();
        EXPECT_EQ(Wrapper().GetPresetData(0).mStringParams.count("Scope"), 0u);
    }
    Wrapper().BeginLoad();
    PresetData preset = Preset();
    preset.mStringParams["Scope"] = std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
    ASSERT_TRUE(Wrapper().SetPresetData(preset, 0));
    EXPECT_EQ(mComponent->mInternalValues.at(Internal(mScope)), live);
}

TEST_F(PresetParamWrapperTest, VersionsOfInstruments)
{
    EXPECT_EQ(Wrapper().GetInstrumentVersion(InstrumentTable::GetCurrentInstrumentIndex()), "3.4.1.2810");
    EXPECT_EQ(Wrapper().GetInstrumentVersion(30), "") << "an instrument without description";
}

// ---------------------------------------------------------------- the plug-in's preset manager

class RecordingController : public IPresetController
{
public:
    void PostParamMessage(int inKind, std::int32_t inSource, std::int32_t inId, float inValue) override
    {
        mPosts.emplace_back(inKind, inSource, inId, inValue);
        if (mComponent != nullptr && ParamIds::IsInternalParam(static_cast<std::uint32_t>(inId)))
            mComponent->SetInternalFloat(inId, inValue);
    }
    void LoadSlotParameterFile(unsigned inSlot, int inInstrument) override { mLoadedFiles.emplace_back(inSlot, inInstrument); }
    void CollectPresetSamplesToExport(Brevoni::JuceBrevoniLib::PresetData& ioPreset,
                                      std::vector<Brevoni::JuceBrevoniLib::FileToExport>& ioFiles) override
    {
        mCollected.push_back("export " + ioPreset.mId.mName);
        ioFiles.push_back({});
    }
    void CollectPresetSamplesToImport(Brevoni::JuceBrevoniLib::PresetData& ioPreset,
                                      std::vector<Brevoni::JuceBrevoniLib::FileToImport>&) override
    {
        mCollected.push_back("import " + ioPreset.mId.mName);
    }

    std::vector<std::int32_t> IdsPostedWith(float inValue) const
    {
        std::vector<std::int32_t> ids;
        for (const auto& [kind, source, id, value] : mPosts)
            if (value == inValue)
                ids.push_back(id);
        return ids;
    }

    FakeComponent* mComponent = nullptr;
    std::vector<std::tuple<int, std::int32_t, std::int32_t, float>> mPosts;
    std::vector<std::pair<unsigned, int>> mLoadedFiles;
    std::vector<std::string> mCollected;
};

class PluginPresetManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetDescriptorStores();
        mComponent = std::make_unique<FakeComponent>();
        mController.mComponent = mComponent.get();
        for (size_t instrument : {0, 1, 2})
        {
            InstrumentParamDesc& desc = Instrument(instrument);
            mPresetLoading[instrument] = desc.AddInternalParamDescriptor(NamedParam("PresetLoading"));
            if (instrument == 0)
            {
                mVstPresetLoading = desc.AddVstParamDescriptor(NamedParam("VST_PresetLoading"));
                mEngineLoading = desc.AddInternalParamDescriptor(NamedParam("EngineLoading"));
            }
            if (instrument == 2)
                mNotesOff = desc.AddVstParamDescriptor(NamedParam("VST3_CtrlAllNotesOff"));
            mComponent->mParamDescProxy.SetInstrumentIndexForSlot(static_cast<unsigned>(instrument),
                                                                  static_cast<std::int32_t>(instrument));
            mComponent->InitKnownParamIds(static_cast<unsigned>(instrument));
        }
        mManager = std::make_unique<PresetManager>(mComponent.get(), &mController);
    }
    void TearDown() override
    {
        mManager.reset();
        mComponent.reset();
        ResetDescriptorStores();
    }

    std::int32_t SlotInternal(unsigned inSlot, std::uint32_t inIndex) const
    {
        return static_cast<std::int32_t>(ParamIds::MakeParamId(inSlot, ParamIds::WithoutInternalFlag(inIndex), true));
    }
    static PresetData PlayerPreset(int inFirst, int inSecond)
    {
        PresetData preset;
        preset.mId.mName = "Multi";
        preset.mId.mPack = "Pads";
        preset.mId.mInstrumentId = 1;
        preset.mId.mMode = 1;
        preset.mParts.resize(2);
        preset.mParts[0].mInstrumentId = inFirst;
        preset.mParts[1].mInstrumentId = inSecond;
        return preset;
    }

    std::unique_ptr<FakeComponent> mComponent;
    RecordingController mController;
    std::unique_ptr<PresetManager> mManager;
    std::uint32_t mPresetLoading[3] = {};
    std::uint32_t mVstPresetLoading = 0;
    std::uint32_t mEngineLoading = 0;
    std::uint32_t mNotesOff = 0;
};

TEST_F(PluginPresetManagerTest, BundlesAskTheControllerForThePresetsSampleFiles)
{
    PresetData preset;
    preset.mId.mName = "Pads";
    std::vector<Brevoni::JuceBrevoniLib::FileToExport> exported;
    std::vector<Brevoni::JuceBrevoniLib::FileToImport> imported;
    mManager->AddFilesToExport(preset, exported);
    mManager->AddFilesToImport(preset, imported);
    EXPECT_EQ(mController.mCollected, (std::vector<std::string>{"export Pads", "import Pads"}));
    EXPECT_EQ(exported.size(), 1u);
    PresetManager without(nullptr, nullptr);
    without.AddFilesToExport(preset, exported);
    EXPECT_EQ(exported.size(), 1u) << "a manager without controller has no samples to add";
}

TEST_F(PluginPresetManagerTest, LoadingASlotSilencesItAndRaisesOnlyItsRows)
{
    mManager->SetLoading(true, 2);
    const std::int32_t notesOff = static_cast<std::int32_t>(ParamIds::MakeParamId(2, mNotesOff, false));
    EXPECT_THAT(mController.IdsPostedWith(1.0f),
                ElementsAre(notesOff, static_cast<std::int32_t>(mVstPresetLoading), SlotInternal(0, mPresetLoading[0]),
                            SlotInternal(2, mPresetLoading[2])));
    EXPECT_TRUE(mManager->IsLoading());

    mController.mPosts.clear();
    mManager->SetLoading(false, 0);
    EXPECT_THAT(mController.IdsPostedWith(0.0f),
                ElementsAre(static_cast<std::int32_t>(mVstPresetLoading), SlotInternal(0, mPresetLoading[0]),
                            SlotInternal(1, mPresetLoading[1]), SlotInternal(2, mPresetLoading[2])));
    EXPECT_FALSE(mManager->IsLoading());
}

TEST_F(PluginPresetManagerTest, PreloadWaitsForTheEnginesOnlyForPresetPlayerPresets)
{
    PresetData own = PlayerPreset(3, 4);
    own.mId.mInstrumentId = 7;
    EXPECT_TRUE(mManager->Preload(own, 0));
    EXPECT_TRUE(mController.mPosts.empty());

    PresetData multi = PlayerPreset(3, 4);
    EXPECT_FALSE(mManager->Preload(multi, 0));
    EXPECT_THAT(mController.IdsPostedWith(2.0f), ElementsAre(SlotInternal(0, mEngineLoading)));
    EXPECT_THAT(mController.mLoadedFiles, ElementsAre(std::pair<unsigned, int>{1, 3}, std::pair<unsigned, int>{2, 4}));
    EXPECT_FALSE(mManager->Preload(multi, 0)) << "the engines still load";
    mComponent->SetInternalFloat(SlotInternal(0, mEngineLoading), 0.0f);
    EXPECT_TRUE(mManager->Preload(multi, 0));
    EXPECT_FALSE(mManager->IsPreloadPending());
}

TEST_F(PluginPresetManagerTest, AnotherInstrumentAskedWhileWaitingStartsANewPreload)
{
    PresetData first = PlayerPreset(3, 4);
    PresetData second = PlayerPreset(5, 4);
    EXPECT_FALSE(mManager->Preload(first, 0));
    mComponent->SetInternalFloat(SlotInternal(0, mEngineLoading), 0.0f);
    EXPECT_FALSE(mManager->Preload(second, 0));
    EXPECT_TRUE(mManager->IsPreloadPending());
    EXPECT_EQ(mManager->GetStagedPreset().mParts[0].mInstrumentId, 5);
}

TEST_F(PluginPresetManagerTest, AFailingLoadNeverLeavesPresetLoadingRaised)
{
    PresetData preset = PlayerPreset(0, 0);
    preset.mId.mInstrumentId = 7;
    EXPECT_THROW(mManager->Load(preset, 0), std::runtime_error) << "no browser controller";
    const auto& last = mController.mPosts.back();
    EXPECT_EQ(std::get<2>(last), SlotInternal(2, mPresetLoading[2]));
    EXPECT_FLOAT_EQ(std::get<3>(last), 0.0f);
    EXPECT_FALSE(mManager->IsLoading());
}

TEST_F(PluginPresetManagerTest, DefaultPresetPaths)
{
    EXPECT_THAT(mManager->GetDefaultPresetPath(1), testing::EndsWith("/New Preset/New Preset"));
    EXPECT_THAT(mManager->GetDefaultPresetPath(7), testing::EndsWith("/Factory/Factory/Default"));
    EXPECT_EQ(mManager->GetDefaultPresetPath(0), "");
    // Instruments without a default preset have no path, whatever their folder.
    EXPECT_EQ(mManager->GetDefaultPresetPath(10), "");
    EXPECT_EQ(mManager->GetDefaultPresetPath(45), "");
}
} // namespace
} // namespace BrevoniTest
