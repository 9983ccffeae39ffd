#include "PresetBrowser/browser/PresetBrowserController.h"

#include "Preset/IPresetManager.h"
#include "Preset/ProductIdentity.h"
#include "basictools/CLog.h"

#include <filesystem>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kPresetChannel = "preset";
constexpr int32_t kMultiCategory = 4;

// A path that names nothing on disk is taken under the presets folder; one that
// would leave that folder is kept as it is, and the loader refuses it.
std::string ResolvePresetPath(const std::string& inPath, const std::filesystem::path& inRoot)
{
    std::error_code error;
    if (inPath.empty() || std::filesystem::exists(inPath, error))
        return inPath;
    const std::filesystem::path relative = std::filesystem::path(inPath).relative_path().lexically_normal();
    if (relative.empty() || *relative.begin() == "..")
        return inPath;
    return (inRoot / relative).string();
}
} // namespace

void PresetBrowserController::SetFilterMode(int32_t inCategory)
{
    if (inCategory < 0 || inCategory > kMultiCategory)
        return;
    mCategoryFilter = inCategory;
    if (mBrowserView != nullptr)
    {
        mBrowserView->EmitBrowserSignal("SetInstrumentCategories", inCategory);
        if (!mTypes.IsExpanded() && !mVariations.IsExpanded() && !mCharacteristics.IsExpanded())
        {
            if (inCategory == 1 || inCategory == kMultiCategory)
                mTypes.SetExpanded(true);
            else if (inCategory == 2 || inCategory == 3)
                mVariations.SetExpanded(true);
        }
    }
    UpdateSmartFilledControllers(false);
    if (!IsStoreOpen())
        filterResultList(true, true);
    RefreshSearchResultGroups();
}

void PresetBrowserController::SetLiveMode(bool inOn)
{
    if (inOn)
        SetHotswapSlot(0);
    mLiveMode = inOn;
    if (inOn)
    {
        if (mPlaylistController->HasCurrentItem())
            mPlaylistController->ScrollToCurrentItem();
        if (mPresetManager == nullptr || mPresetManager->GetCurrentPreset().mId.mPlaylistPreset == 0)
            mPlaylistController->SelectNextPreset();
        mBrowseFilters = false;
        if (mPresetManager != nullptr)
            mPresetManager->SetReservedInternalParameter(1.0f);
    }
    if (mBrowserView != nullptr)
        mBrowserView->EmitBrowserSignal(inOn ? "OpenLiveView" : "CloseLiveView", 0);
}

// Part loading browses single presets only; leaving it brings back the multis and
// the "Multi" category it had to suspend.
void PresetBrowserController::SetHotswapSlot(int32_t inSlot)
{
    if (mLiveMode)
        return;
    BREVONI_LOG(kPresetChannel, CLog::kWarning, "Hotswap mode for slot " << inSlot);
    if (inSlot == mHotswapSlot)
        return;
    const int32_t previous = mHotswapSlot;
    mHotswapSlot = inSlot;
    bool restored = false;
    if (inSlot != 0 && mCategoryFilter == kMultiCategory)
    {
        mCategorySuspended = true;
        SetFilterMode(0);
    }
    else if (inSlot == 0 && mCategorySuspended)
    {
        mCategorySuspended = false;
        mCategoryFilter = kMultiCategory;
        restored = true;
    }
    if (mBrowserView != nullptr)
        mBrowserView->EmitBrowserSignal("Hotswap", inSlot);
    if (IsStoreOpen())
        return;
    if (previous == 0 || inSlot == 0)
        filterResultList(true, restored);
}

void PresetBrowserController::SetMultiPresetFilter(bool inOn)
{
    if (inOn == mMultiOnly)
        return;
    mMultiOnly = inOn;
    UpdateSmartFilledControllers(false);
    filterResultList(true, true);
}

// The program names a slot of the current playlist; the playlist controller unfolds
// it and brings its header into view.
bool PresetBrowserController::SelectPresetFromProgramChange(int32_t inProgram)
{
    if (!mPlaylistController->HasLiveItems() || inProgram < 0)
        return false;
    const int32_t playlist = mCurrentPlaylistIndex < 0 ? 0 : mCurrentPlaylistIndex;
    if (playlist >= GetNbPlaylists())
        return false;
    return mPlaylistController->SelectProgramOfPlaylist(playlist, inProgram);
}

bool PresetBrowserController::LoadPresetFromResultList(int32_t inRow)
{
    const std::vector<PresetResultRow>& rows = mModel.GetResultRows();
    if (inRow < 0 || static_cast<size_t>(inRow) >= rows.size())
        return false;
    const PresetResultRow row = rows[static_cast<size_t>(inRow)];
    if (row.mFilePath.empty())
        return false;
    if (StagePreset(0, row.mFilePath, true) != PresetLoader::kStaged)
        return false;
    mModel.SetCurrentPreset(row.mId, row.mFilePath, inRow);
    mModel.ClearHighlightedRow();
    if (mBrowserView != nullptr)
        mBrowserView->SelectResultRow(inRow, true);
    mPlaylistController->SelectItem(-1, false);
    return true;
}

bool PresetBrowserController::LoadPresetFromFile(int32_t inPart, const std::string& inPath, bool inCheckAgainstFiles)
{
    if (inPart == 0 && inPath.empty())
        return false;
    if (mPresetManager != nullptr && mPresetManager->IsInfoPanelChanged())
    {
        BREVONI_LOG(kPresetChannel, CLog::kWarning,
                    "Do not load the preset when we changed its info through the info panel");
        return false;
    }
    if (inPart == 0)
        mPlaylistController->SelectItem(-1, false);
    StagePreset(inPart, ResolvePresetPath(inPath, GetPresetsRoot()), inCheckAgainstFiles);
    return true;
}

// The first preload attempt runs at once instead of after the loader's first period.
unsigned PresetBrowserController::StagePreset(int32_t inSlot, const std::string& inPath, bool inCheckAgainstFiles)
{
    if (mPresetManager == nullptr)
        return PresetLoader::kFileMissing;
    PresetLoader& loader = mPresetManager->GetPresetLoader();
    const unsigned code = loader.InitPresetToLoad(inSlot, inPath, mHotswapSlot,
                                                  static_cast<int>(GetCurrentInstrumentIndex()), inCheckAgainstFiles,
                                                  false);
    if (mToolbar != nullptr)
        mToolbar->ShowPresetLoadError(static_cast<int>(code));
    if (code == PresetLoader::kStaged && loader.IsLoadRunning())
        loader.timerCallback();
    return code;
}

void PresetBrowserController::OnCurrentPresetChanged(int)
{
    if (mPresetManager != nullptr)
    {
        const PresetDataId id = mPresetManager->GetCurrentPreset().mId;
        const std::string path = GetPresetFilePath(id);
        int32_t row = -1;
        const std::vector<PresetResultRow>& rows = mModel.GetResultRows();
        for (size_t i = 0; i < rows.size() && row < 0; ++i)
            if (!path.empty() && rows[i].mFilePath == path)
                row = static_cast<int32_t>(i);
        mModel.SetCurrentPreset(id, path, row);
        if (id.mInstrumentId != 0 && !path.empty())
            mModel.ClearHighlightedRow();
    }
    if (mBrowserView != nullptr)
        mBrowserView->OnCurrentPresetChanged();
    if (mToolbar != nullptr)
        mToolbar->ShowCurrentPresetName();
}

// Every step restarts the delay: a fast series of steps loads only its last row.
void PresetBrowserController::SelectPresetWithDelay(int32_t inStep, bool inQuick)
{
    if (IsPopupShowing())
        return;
    BrowseResults(inStep);
    startTimer(kDelayedLoadTimer, inQuick ? kQuickLoadDelayMs : kBrowseLoadDelayMs);
}

void PresetBrowserController::LoadSelectedPreset()
{
    if (IsPopupShowing())
        return;
    if (mLiveMode)
        mPlaylistController->SelectHighlightedItem();
    else
        startTimer(kDelayedLoadTimer, kQuickLoadDelayMs);
}

void PresetBrowserController::PreviousPreset(bool inPressed, bool inStepPresets)
{
    mPreviousHeld = inPressed;
    if (inPressed)
        StepLivePresets(false, inStepPresets || !mBrowseFilters);
}

void PresetBrowserController::NextPreset(bool inPressed, bool inStepPresets)
{
    mNextHeld = inPressed;
    if (inPressed)
        StepLivePresets(true, inStepPresets || !mBrowseFilters);
}

void PresetBrowserController::StepLivePresets(bool inNext, bool inStepPresets)
{
    if (mLiveMode || mPlaylistController->HasCurrentItem())
    {
        if (inStepPresets && inNext)
            mPlaylistController->SelectNextPreset();
        else if (inStepPresets)
            mPlaylistController->SelectPreviousPreset();
        else
            inNext ? mPlaylistController->SelectNextPlaylist() : mPlaylistController->SelectPreviousPlaylist();
        if (mLiveMode && mPlaylistController->HasCurrentItem())
            mPlaylistController->ScrollToCurrentItem();
        return;
    }
    if (inStepPresets)
        SelectPresetWithDelay(inNext ? 1 : -1, true);
    else
        StepFilterGroups(inNext);
}
} // namespace Brevoni::JuceBrevoniLib
