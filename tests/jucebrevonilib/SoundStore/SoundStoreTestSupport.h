#pragma once

// A sound store over a real preset database in a folder of the test's own, with a
// preset manager whose live parameters are a table, and recording stand-ins for the
// store's views.

#include "PresetDatabaseTestSupport.h"
#include "PresetManagerTestSupport.h"

#include "common/RecordingPlaylistController.h"
#include "common/TempFolder.h"
#include "Preset/PresetData.h"
#include "basictools/Resources.h"
#include "SoundStore/IPackGridView.h"
#include "SoundStore/IPackInfoView.h"
#include "SoundStore/IStoreView.h"
#include "SoundStore/SoundStoreController.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace SoundStoreTesting
{
using namespace Brevoni::JuceBrevoniLib;
namespace fs = std::filesystem;

inline void WriteFile(const fs::path& inPath, const std::string& inText)
{
    fs::create_directories(inPath.parent_path());
    std::ofstream(inPath, std::ios::binary) << inText;
}

inline std::string ReadFile(const fs::path& inPath)
{
    std::ifstream stream(inPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), {});
}

class StoreManager : public PresetManagerTesting::TestManager
{
public:
    bool GetPreferenceValue(const std::string& inName, float& outValue) override
    {
        const auto found = mPreferences.find(inName);
        if (found == mPreferences.end())
            return false;
        outValue = found->second;
        return true;
    }
    void SetPreferenceValue(const std::string& inName, float inValue) override { mPreferences[inName] = inValue; }
    // As the plug-in answers.
    bool IsOwnInstrument(int inInstrumentId) const override { return inInstrumentId == 172; }

    std::map<std::string, float> mPreferences;
};

class RecordingGrid : public IPackGridView
{
public:
    void FillWithNames(const std::vector<std::string>& inNames, bool, bool) override { mNames = inNames; }
    void UpdateListenersColor() override {}
    void RefreshItem(int32_t) override {}
    bool IsEnabledWithParents() const override { return true; }
    void SetVisibleFromValue(bool) override {}
    void SetVisible(bool) override {}
    void SetExpandedState(bool) override {}
    void BindList(PurchasablePacksController& inList) override { mList = &inList; }
    void SetPackProgress(const std::string& inName, float inValue) override { mProgress[inName] = inValue; }
    void SetPackActionState(const std::string& inName, int inState) override { mStates[inName] = inState; }
    void RefreshInstallButton(const std::string& inName) override { ++mInstallButtonRefreshes[inName]; }
    void ScrollToItem(int32_t inIndex) override { mScrolledTo.push_back(inIndex); }

    PurchasablePacksController* mList = nullptr;
    std::vector<std::string> mNames;
    std::map<std::string, float> mProgress;
    std::map<std::string, int> mStates;
    std::map<std::string, int> mInstallButtonRefreshes;
    std::vector<int32_t> mScrolledTo;
};

class RecordingPackPage : public IPackInfoView
{
public:
    void UpdatePackInfo(const PurchasablePackInfo& inPack) override { mShown = inPack; }
    void SetActionState(int inState) override { mActionStates.push_back(inState); }
    void ShowProgress(float inValue) override { mProgress.push_back(inValue); }

    PurchasablePackInfo mShown;
    std::vector<int> mActionStates;
    std::vector<float> mProgress;
};

class RecordingStoreView : public IStoreView
{
public:
    RecordingStoreView()
    {
        for (const char* name : {SoundStoreController::kLatestListName, SoundStoreController::kAllListName,
                                 SoundStoreController::kLibraryListName})
            mGrids[name];
    }

    void EmitStoreSignal(const std::string& inName) override { mSignals.push_back(inName); }
    void EmitStoreSignal(const std::string& inName, int inValue) override
    {
        mSignals.push_back(inName + "=" + std::to_string(inValue));
    }
    StorePage GetCurrentPage() const override { return mPage; }
    void OpenPackPage() override { mSignals.push_back("OpenPackPage"); }
    void SetCollectionView(bool inShow, bool inSearching) override
    {
        mSignals.push_back("Collection=" + std::to_string(inShow) + std::to_string(inSearching));
    }
    void SelectFirstPreset() override {}
    bool OpenFromToolbarButton() override { return false; }
    void ClearSearchBar() override { ++mSearchBarClears; }
    IPackGridView* FindPackGrid(const std::string& inName) override
    {
        const auto found = mGrids.find(inName);
        return found != mGrids.end() ? &found->second : nullptr;
    }
    bool HasPresetList() const override { return true; }
    void SetPresetRows(const std::vector<StoreResultListRow>& inRows) override { mRows = inRows; }
    const std::vector<StoreResultListRow>& GetPresetRows() const override { return mRows; }
    int GetActiveRow() const override { return mActiveRow; }
    int GetFirstSelectedRow() const override { return mSelectedRow; }
    void SetActiveRow(int inRow) override { mActiveRow = inRow; }
    void SelectPresetRow(int inRow) override { mSelectedRow = inRow; }
    void ShowRowComment(int inRow) override { mCommentRows.push_back(inRow); }
    juce::Viewport* GetPresetListViewport() const override { return mPresetListViewport; }

    bool Emitted(const std::string& inSignal) const
    {
        return std::find(mSignals.begin(), mSignals.end(), inSignal) != mSignals.end();
    }

    StorePage mPage = kHomePage;
    std::vector<std::string> mSignals;
    std::map<std::string, RecordingGrid> mGrids;
    std::vector<StoreResultListRow> mRows;
    int mActiveRow = -1;
    int mSelectedRow = -1;
    std::vector<int> mCommentRows;
    int mSearchBarClears = 0;
    juce::Viewport* mPresetListViewport = nullptr;
};

class SoundStoreFixture : public PresetDatabaseTestSupport::PresetDatabaseTest
{
protected:
    static constexpr int kInstrument = 7;

    void SetUp() override
    {
        PresetDatabaseTest::SetUp();
        // The presets' temporary files and the samples go to a data folder of this test's
        // own; without a resources folder the store stages in the system's temporary
        // folder.
        Brevoni::Resources::DestroyInstance();
        mDataRoot = std::make_unique<TestSupport::ScopedDataRoot>();
        Brevoni::Resources::GetInstance();
        mManager = std::make_unique<StoreManager>();
        mManager->SetPresetsRoot(mFolder.generic_string());
        mManager->mWrapper->mParams = {{1, {"Cutoff", 0, 0.25f, 0.5f}}};
    }

    void TearDown() override
    {
        mManager.reset();
        mDataRoot.reset();
        PresetDatabaseTest::TearDown();
    }

    SoundStoreController& MakeStore(bool inWithViews = true)
    {
        auto store = std::make_unique<SoundStoreController>(
            mPath, mManager.get(), std::vector<std::string>{"Tarsine"}, true, false,
            std::make_unique<TestSupport::RecordingPlaylistController>());
        mStore = store.get();
        mManager->SetPresetBrowserController(std::move(store));
        if (inWithViews)
        {
            mStore->AttachStoreViews(&mView);
            mStore->SetPackInfoView(&mPage);
        }
        return *mStore;
    }

    void DestroyStore() { mManager->SetPresetBrowserController(nullptr); mStore = nullptr; }

    static PurchasablePackInfo Pack(int inId, const std::string& inName, const std::string& inBaseline = "")
    {
        PurchasablePackInfo pack;
        pack.mProductId = inId;
        pack.mName = inName;
        pack.mBaseline = inBaseline;
        return pack;
    }

    // A preset of inPack for this product, written under inPresetsFolder as the
    // browser's scan finds it, linked to the pack's product id.
    static std::string WritePackPreset(const fs::path& inPresetsFolder, const std::string& inPack, int inProductId,
                                       const std::string& inName, const std::string& inDesigner = "Ann")
    {
        PresetData preset;
        preset.mId.mName = inName;
        preset.mId.mPack = inPack;
        preset.mId.mType = "Bass";
        preset.mId.mSoundDesigner = inDesigner;
        preset.mId.mVersion = "3.4.1.2810";
        preset.mId.mInstrumentId = kInstrument;
        preset.mId.mIsFactory = true;
        preset.mId.mProductIds = {inProductId};
        preset.mParams["Cutoff"] = 0.75f;
        const std::string path = preset.mId.GetPresetPath((inPresetsFolder / "Tarsine Synth3").string());
        fs::create_directories(fs::path(path).parent_path());
        EXPECT_TRUE(PresetData::SaveToFileFromFullPath(preset, path)) << path;
        return path;
    }

    // A staged pack: Presets with its marker and inPresets, and optionally Samples
    // and Shared/<pack>.
    void StagePack(const std::string& inPack, int inProductId, const std::vector<std::string>& inPresets,
                   bool inSamples, bool inShared)
    {
        const fs::path staged = mStore->GetStagingFolder() / inPack;
        for (const std::string& name : inPresets)
            WritePackPreset(staged / "Presets", inPack, inProductId, name);
        std::ofstream(staged / "Presets" / (inPack + ".json")) << "{}";
        if (inSamples)
            WriteFile(staged / "Samples" / inPack / "kick.wav", "staged kick");
        if (inShared)
            WriteFile(staged / "Shared" / inPack / "art.png", "staged art");
    }

    std::vector<std::string> Query(const std::string& inSql)
    {
        return PresetDatabaseTestSupport::Rows(*mStore->GetDatabase(), inSql);
    }

    // Selects the pack in the library list as a click would.
    void SelectPack(const std::string& inName)
    {
        mStore->GetLibraryPacks().SetSelection({inName}, true);
    }

    std::unique_ptr<TestSupport::ScopedDataRoot> mDataRoot;
    std::unique_ptr<StoreManager> mManager;
    SoundStoreController* mStore = nullptr;
    RecordingStoreView mView;
    RecordingPackPage mPage;
};
} // namespace SoundStoreTesting
