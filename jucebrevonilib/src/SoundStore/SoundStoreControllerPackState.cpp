#include "SoundStore/SoundStoreController.h"

#include "SoundStore/IPackInfoView.h"
#include "SoundStore/IStoreView.h"
#include "SoundStore/StoreFolders.h"
#include "basictools/CLog.h"

namespace Brevoni::JuceBrevoniLib
{
namespace fs = std::filesystem;

void SoundStoreController::SetPackPageState(int inState)
{
    if (inState != mPackPageState)
        MoveTo(inState);
}

void SoundStoreController::MoveTo(int inPageState)
{
    const int old = mPackPageState;
    mPackPageState = inPageState;
    if (inPageState == kPageNoPack)
    {
        mCurrentPack = {};
        mCurrentPackName.clear();
    }
    if (mStoreView != nullptr && old == kPagePresent && inPageState != kPagePresent)
        mStoreView->EmitStoreSignal("PackDownloading", 0);
    UpdateCurrentPackState();
}

void SoundStoreController::UpdatePackState(int inProductId)
{
    if (inProductId == mCurrentPack.mProductId)
        UpdateCurrentPackState();
    else if (IsPackBusy(inProductId))
        SetPackState(inProductId, kPackInstalling);
    else
        SetPackState(inProductId, IsPackInstalled(inProductId) ? kPackInstalled : kPackNotInstalled);
}

// The page offers its installation until the page itself reaches "installed".
void SoundStoreController::UpdateCurrentPackState()
{
    const int id = mCurrentPack.mProductId;
    if (id == 0 || mPackPageState == kPageNoPack)
        return;
    if (IsPackBusy(id))
        SetPackState(id, kPackInstalling);
    else
        SetPackState(id, mPackPageState == kPageInstalled ? kPackInstalled : kPackNotInstalled);
}

void SoundStoreController::ProcessPackState()
{
    for (;;)
    {
        switch (mPackPageState)
        {
        case kPageSelected:
            if (!IsPackPresent())
                return;
            MoveTo(kPagePresent);
            break;
        case kPagePresent:
            MoveTo(kPageReady);
            break;
        case kPageReady:
            if (IsCurrentPackInstalled() && IsCurrentPackStaged())
            {
                RemoveStagedCopy(mCurrentPack.mName);
                RemoveMissingPresetRows();
                MoveTo(kPageInstalled);
            }
            return;
        default:
            return;
        }
    }
}

void SoundStoreController::RemoveStagedCopy(const std::string& inPackName)
{
    const fs::path staged = GetStagedPackFolder(inPackName);
    if (staged.empty())
        return;
    for (const fs::path& part : {staged / "Presets", staged / "Samples", staged / "Shared" / inPackName})
    {
        std::error_code error;
        fs::remove_all(part, error);
        if (error)
            BREVONI_LOG("internal", CLog::kError, "Staged copy not removed: " << part.string() << ": " << error.message());
    }
}

void SoundStoreController::SetPackState(int inProductId, int inState)
{
    int& recorded = mPackStates[inProductId];
    const int old = recorded;
    recorded = inState;
    if (inProductId == mCurrentPack.mProductId && inState != old)
    {
        mCurrentPack.mState = inState;
        if (mPackInfoViewer != nullptr)
            mPackInfoViewer->SetActionState(inState);
    }
    const std::string name = GetPackName(inProductId);
    mLatestPacks.SetPackActionState(name, inState);
    mAllPacks.SetPackActionState(name, inState);
    // The library's card is refilled during an install and would keep spinning after it.
    mLibraryPacks.SetPackActionState(name, inState);
}

int SoundStoreController::GetPackState(int inProductId) const
{
    const auto found = mPackStates.find(inProductId);
    return found != mPackStates.end() ? found->second : kPackNoState;
}

bool SoundStoreController::HasMarker(const fs::path& inFolder, const std::string& inPackName) const
{
    if (inFolder.empty() || !IsPlainPathComponent(inPackName))
        return false;
    std::error_code error;
    return fs::exists(inFolder / (inPackName + ".json"), error) && !error;
}

bool SoundStoreController::IsPackInstalled(int inProductId)
{
    return HasMarker(GetDatabaseFolder(), GetPackName(inProductId));
}

bool SoundStoreController::IsPackStaged(int inProductId)
{
    const std::string name = GetPackName(inProductId);
    const fs::path staged = GetStagedPackFolder(name);
    return !staged.empty() && HasMarker(staged / "Presets", name);
}

void SoundStoreController::ShowPackProgress(int inProductId, float inValue)
{
    const std::string name = GetPackName(inProductId);
    for (PurchasablePacksController* list : {&mLibraryPacks, &mAllPacks, &mLatestPacks})
        list->SetPackProgress(name, inValue);
    if (inProductId == mCurrentPack.mProductId && mPackInfoViewer != nullptr)
        mPackInfoViewer->ShowProgress(inValue);
}

void SoundStoreController::OnPackActionButton()
{
    if (GetPackState(mCurrentPack.mProductId) == kPackNotInstalled)
        InstallCurrentPack();
}

void SoundStoreController::OnPackCardAction(const std::string& inPackName)
{
    const int id = GetPackProductId(inPackName);
    if (!IsPackInstalled(id))
        InstallPack(id, inPackName);
}
} // namespace Brevoni::JuceBrevoniLib
