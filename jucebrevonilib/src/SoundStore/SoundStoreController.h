#pragma once

#include "PresetBrowser/browser/PresetBrowserController.h"
#include "SoundStore/PurchasablePackInfo.h"
#include "SoundStore/PurchasablePacksController.h"
#include "SoundStore/StoreResultListRow.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
class IPackInfoView;
class IStoreView;

// The preset browser's controller while the sound store is enabled: everything of
// the browser, plus the store's three pack lists over the pack catalogue, a search
// over packs, the page of one pack whose presets are previewed by loading them, the
// sound in use saved when the store opens and restored when it closes, the pack and
// pack page states, and the installation of packs staged in a folder of its own.
//
// Database errors of its statements propagate as DatabaseError; file-system errors
// are logged and never thrown. Message thread only.
class SoundStoreController : public PresetBrowserController
{
public:
    static constexpr int kStoreClosedTimer = 3;
    static constexpr int kPreviewTimer = 7;
    static constexpr int kStoreClosedDelayMs = 20;
    static constexpr int kPreviewDelayMs = 1000;
    static constexpr int kTestPackId = 100000;
    static constexpr const char* kTestPackName = "Test Pack";
    static constexpr const char* kPackTableName = "Purchasable_Packs";
    static constexpr const char* kPacksViewedPreference = "Pref_SoundStore_PacksViewedCount";
    static constexpr const char* kLatestListName = "Sound Banks Latest List";
    static constexpr const char* kAllListName = "Sound Banks List";
    static constexpr const char* kLibraryListName = "My Library List";
    static constexpr int32_t kLatestBrowseKind = 10;
    static constexpr int32_t kAllBrowseKind = 11;
    static constexpr int32_t kLibraryBrowseKind = 12;

    // Pack states.
    static constexpr int kPackNoState = 0;
    static constexpr int kPackNotInstalled = 2;
    static constexpr int kPackInstalled = 3;
    static constexpr int kPackInstalling = 4;
    // Pack page states.
    static constexpr int kPageNoPack = 0;
    static constexpr int kPageSelected = 1;
    static constexpr int kPagePresent = 3;
    static constexpr int kPageReady = 7;
    static constexpr int kPageInstalled = 8;

    SoundStoreController(const std::string& inDatabasePath, IPresetManager* inOwner,
                         const std::vector<std::string>& inInstrumentNames, bool inCheckDatabaseUpdate,
                         bool inUpdateInBackground, std::unique_ptr<IPlaylistController> inPlaylists = nullptr);
    // Packs stop being new once the store was seen; the staging folder goes.
    ~SoundStoreController() override;

    // ---- views
    void AttachStoreViews(IStoreView* inStore);
    void SetPackInfoView(IPackInfoView* inView) { mPackInfoViewer = inView; }
    IStoreView* GetStoreView() const { return mStoreView; }
    bool AreStoreViewsFound() const { return mStoreViewsFound; }
    void SetStoreViewsFound(bool inFound = true) { mStoreViewsFound = inFound; }

    // ---- opening, lists and the preset list
    void SetStoreOpened(bool inOpened);
    bool IsStoreOpened() const { return mStoreOpened; }
    void SetSearchText(const std::string& inText) { mSearchText = inText; }
    const std::string& GetStoreSearchText() const { return mSearchText; }
    void RefreshPackLists();
    void RefreshStorePresetList();
    void PurchasablePackSelected(SmartFilledController& inList);
    void SelectSearchResult(const std::string& inPackName);
    std::string GetPresetComment(const std::string& inFilePath);
    // The search rank column and the condition that keeps the packs found; both
    // empty for an empty text.
    static void BuildPackSearchRank(const std::string& inSearchText, const std::string& inAlias,
                                    SqlFragment& outRank, SqlFragment& outCondition);
    void SetSort(int inColumn, bool inAscending);
    // The rows the last preset query gave, also without a store view.
    const std::vector<StoreResultListRow>& GetStorePresetRows() const { return mStorePresetRows; }

    PurchasablePacksController& GetLatestPacks() { return mLatestPacks; }
    PurchasablePacksController& GetAllPacks() { return mAllPacks; }
    PurchasablePacksController& GetLibraryPacks() { return mLibraryPacks; }
    const std::string& GetSavedPresetPath() const { return mSavedPresetPath; }

    // ---- overrides of the browser
    void timerCallback(int inTimerId) override;
    void PreviousPreset(bool inPressed, bool inStepPresets) override;
    void NextPreset(bool inPressed, bool inStepPresets) override;
    using PresetBrowserController::Refilter;
    // The pack lists report their selection to the store, the other lists refilter.
    void Refilter(SmartFilledController& inSource) override;
    std::vector<BrowsableList> GetBrowsableFilterLists() override;
    std::vector<BrowseEntry> GetQuickFilterEntries() override;
    std::string GetVisibilityClause(bool inIgnoreStore) const override;
    // While the store is open its preset list scrolls, not the browser's results.
    void AutoScrollDuringDrag(const juce::DragAndDropTarget::SourceDetails& inDetails) override;

    // ---- catalogue
    void InitCurrentPresetPackInfo();
    PurchasablePackInfo GetPackInfo(const std::string& inName);
    std::string GetPackName(int inProductId);
    int GetPackProductId(const std::string& inName);
    void AddPackRecord(const PurchasablePackInfo& inRecord);
    void UpdatePackRecord(const PurchasablePackInfo& inRecord);
    void RemovePacksNotListed(const std::vector<int>& inProductIds);
    void LoadTestPack();
    void OnCatalogueUpdated();
    const PurchasablePackInfo& GetCurrentPack() const { return mCurrentPack; }
    const std::string& GetCurrentPackName() const { return mCurrentPackName; }

    // ---- pack and pack page states
    void SetPackPageState(int inState);
    int GetPackPageState() const { return mPackPageState; }
    void UpdatePackState(int inProductId);
    void UpdateCurrentPackState();
    void ProcessPackState();
    void SetPackState(int inProductId, int inState);
    // 0 when none is recorded.
    int GetPackState(int inProductId) const;
    bool IsPackInstalled(int inProductId);
    bool IsPackStaged(int inProductId);
    void ShowPackProgress(int inProductId, float inValue);
    void OnPackActionButton();
    void OnPackCardAction(const std::string& inPackName);

    // ---- staging and installation
    bool IsCurrentPackInstalled();
    bool IsCurrentPackStaged();
    bool IsPackPresent();
    void SetPackBusy(int inProductId, bool inBusy);
    bool IsPackBusy(int inProductId) const;
    void AddPackPresetsToDB(int inProductId, bool inHidden);
    void InstallPack(int inProductId, const std::string& inPackName);
    void InstallCurrentPack();
    std::filesystem::path GetCurrentPackFolder();
    const std::filesystem::path& GetStagingFolder() const { return mStagingFolder; }
    std::filesystem::path GetDatabaseFolder();

private:
    bool IsStoreOpen() const override { return mStoreOpened; }
    void InitPackLists();
    void OnStoreClosedTimer();
    void OnPreviewTimer();
    void SaveSoundInUse();
    void RestoreSavedSound();
    void CountViewedPacks();
    void StartPreview(int inRow);
    void MoveTo(int inPageState);
    bool IsPackList(const SmartFilledController& inList) const;
    void ClearCurrentListSelection();
    std::string BuildStorePresetQueryOrder() const;
    void ShowStorePresetRows(std::vector<StoreResultListRow> inRows);
    void WritePreviewNames(const PurchasablePackInfo& inRecord);
    bool ReadTestPackDescription(const std::filesystem::path& inFile, PurchasablePackInfo& ioRecord);
    void StageTestPack(const std::filesystem::path& inFolder);
    void RemoveStagedCopy(const std::string& inPackName);
    // Copies the staged parts into the content folders, the pack's marker last, then
    // removes them from staging; false, with nothing staged removed, when any copy
    // failed.
    bool InstallStagedParts(const std::string& inPackName);
    // The pack's folder in staging, or an empty path for a name that cannot be one.
    std::filesystem::path GetStagedPackFolder(const std::string& inPackName) const;
    bool HasMarker(const std::filesystem::path& inFolder, const std::string& inPackName) const;
    void RunInstall(int inProductId, const std::string& inPackName);
    void FinishInstall(int inProductId);

    IStoreView* mStoreView = nullptr;
    IPackInfoView* mPackInfoViewer = nullptr;
    bool mStoreViewsFound = false;
    PurchasablePacksController mLatestPacks;
    PurchasablePacksController mAllPacks;
    PurchasablePacksController mLibraryPacks;
    SmartFilledController* mCurrentList = nullptr;
    bool mStoreOpened = false;
    bool mStoreWasOpened = false;
    std::string mSearchText;
    std::string mSavedPresetPath;
    bool mSavedPresetModified = false;
    std::string mCurrentPackName;
    PurchasablePackInfo mCurrentPack;
    int mPackPageState = kPageNoPack;
    std::map<int, bool> mPackBusy;
    std::map<int, int> mPackStates;
    int mSortColumn = 0;
    bool mSortAscending = true;
    std::vector<StoreResultListRow> mStorePresetRows;
    std::filesystem::path mStagingFolder;
};
} // namespace Brevoni::JuceBrevoniLib
