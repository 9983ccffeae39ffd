#include "SoundStore/SoundStoreController.h"

#include "Preset/samples/SamplesFolder.h"
#include "PresetBrowser/schema/PresetRows.h"
#include "SoundStore/StoreFolders.h"
#include "SoundStore/StoreStatements.h"
#include "basictools/CLog.h"
#include "basictools/CTiming.h"

#include <algorithm>

namespace Brevoni::JuceBrevoniLib
{
namespace fs = std::filesystem;

namespace
{
constexpr const char* kInstallChannel = "internal";

// Canonical, with forward slashes, as the database stores preset paths.
std::string CanonicalFolder(const fs::path& inFolder)
{
    std::string text = inFolder.string();
    std::replace(text.begin(), text.end(), '\\', '/');
    return PresetRows::GetCanonicalPath(text);
}

void RemoveStagedPart(const fs::path& inPart)
{
    std::error_code error;
    fs::remove_all(inPart, error);
    if (error)
        BREVONI_LOG(kInstallChannel, CLog::kError,
                    "Installed part left in staging: " << inPart.string() << ": " << error.message());
}
} // namespace

fs::path SoundStoreController::GetStagedPackFolder(const std::string& inPackName) const
{
    if (mStagingFolder.empty() || !IsPlainPathComponent(inPackName))
        return {};
    return mStagingFolder / inPackName;
}

bool SoundStoreController::IsCurrentPackInstalled()
{
    return HasMarker(GetDatabaseFolder(), mCurrentPack.mName) || mCurrentPack.mName == kTestPackName;
}

bool SoundStoreController::IsCurrentPackStaged()
{
    const fs::path staged = GetStagedPackFolder(mCurrentPack.mName);
    return !staged.empty() && HasMarker(staged / "Presets", mCurrentPack.mName);
}

bool SoundStoreController::IsPackPresent()
{
    const bool staged = IsCurrentPackStaged();
    const bool installed = IsCurrentPackInstalled();
    if (!staged && !installed)
        return false;
    if (GetModel().GetResultRows().empty())
        AddPackPresetsToDB(mCurrentPack.mProductId, staged);
    return true;
}

void SoundStoreController::SetPackBusy(int inProductId, bool inBusy)
{
    mPackBusy[inProductId] = inBusy;
    ShowPackProgress(inProductId, 0.0f);
    const std::string name = GetPackName(inProductId);
    for (PurchasablePacksController* list : {&mLibraryPacks, &mLatestPacks, &mAllPacks})
        list->RefreshInstallButton(name);
}

bool SoundStoreController::IsPackBusy(int inProductId) const
{
    const auto found = mPackBusy.find(inProductId);
    return found != mPackBusy.end() && found->second;
}

fs::path SoundStoreController::GetCurrentPackFolder()
{
    const std::string name = GetPackName(mCurrentPack.mProductId);
    const fs::path staged = GetStagedPackFolder(name);
    return staged.empty() ? mStagingFolder : staged;
}

void SoundStoreController::AddPackPresetsToDB(int inProductId, bool inHidden)
{
    CTiming timing("[SoundStore] AddPackPresetsToDB " + std::to_string(inProductId));
    const std::string packName =
        ReadLastStoreText(*GetDatabase(), "SELECT name FROM Purchasable_Packs WHERE product_id = ? AND instrument_id = ?",
                          {int64_t{inProductId}, int64_t{GetOwnInstrumentKey()}});
    fs::path folder = GetDatabaseFolder();
    if (!IsPackInstalled(inProductId))
    {
        const fs::path staged = GetStagedPackFolder(GetPackName(inProductId));
        folder = staged.empty() ? fs::path() : staged / "Presets";
    }
    if (!folder.empty())
    {
        const std::string presets = CanonicalFolder(folder);
        CTiming processing("[SoundStore] Processing Files " + std::to_string(inProductId));
        try
        {
            for (const fs::directory_entry& entry : fs::directory_iterator(presets))
                if (fs::is_directory(entry.symlink_status()))
                    RegisterPresetFolder(entry.path().string(), packName, inHidden);
        }
        catch (const fs::filesystem_error& inError)
        {
            BREVONI_LOG(kInstallChannel, CLog::kError,
                        "Error when adding presets from downloaded pack:" << inError.what());
        }
    }
    RefreshPackLists();
    if (!inHidden)
        filterResultList(true, true);
}

void SoundStoreController::InstallPack(int inProductId, const std::string& inPackName)
{
    CTiming timing("[SoundStore] InstallPack");
    if (IsPackInstalled(inProductId) || IsPackBusy(inProductId) || !IsPackStaged(inProductId))
        return;
    RunInstall(inProductId, inPackName);
}

void SoundStoreController::InstallCurrentPack()
{
    CTiming timing("[SoundStore] InstallCurrentPack");
    if (!IsPackPresent())
    {
        ProcessPackState();
        return;
    }
    if (mPackPageState != kPageReady || IsPackBusy(mCurrentPack.mProductId))
        return;
    if (IsCurrentPackInstalled())
    {
        MoveTo(kPageInstalled);
        return;
    }
    RunInstall(mCurrentPack.mProductId, mCurrentPack.mName);
}

// The pack is busy and shown as installing for the whole copy; whatever the outcome,
// its state is computed again from what the folders hold.
void SoundStoreController::RunInstall(int inProductId, const std::string& inPackName)
{
    SetPackBusy(inProductId, true);
    SetPackState(inProductId, kPackInstalling);
    try
    {
        if (InstallStagedParts(inPackName))
        {
            if (inProductId == mCurrentPack.mProductId)
                MoveTo(kPageInstalled);
            RemoveMissingPresetRows();
            AddPackPresetsToDB(inProductId, false);
        }
    }
    catch (const fs::filesystem_error& inError)
    {
        BREVONI_LOG(kInstallChannel, CLog::kError, "Error when installing downloaded preset pack:" << inError.what());
    }
    catch (const DatabaseError&)
    {
        FinishInstall(inProductId);
        throw;
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG(kInstallChannel, CLog::kError,
                    "Unknown error when installing downloaded preset pack (" << inError.what() << ")");
    }
    FinishInstall(inProductId);
}

void SoundStoreController::FinishInstall(int inProductId)
{
    SetPackBusy(inProductId, false);
    UpdatePackState(inProductId);
}

// The marker that makes the pack count as installed is copied only once everything
// else is in place, and nothing leaves staging before that: an interrupted or failed
// install leaves a pack that is not installed and can be installed again.
bool SoundStoreController::InstallStagedParts(const std::string& inPackName)
{
    const fs::path staged = GetStagedPackFolder(inPackName);
    if (staged.empty())
        return false;
    const fs::path presets = staged / "Presets";
    if (!fs::is_directory(fs::symlink_status(presets)))
        return false;
    const fs::path database = GetDatabaseFolder();
    const std::string marker = inPackName + ".json";
    bool copied = true;
    for (const fs::directory_entry& entry : fs::directory_iterator(presets))
        if (entry.path().filename() != marker)
            copied = CopyPathRecursive(entry.path(), database) && copied;
    const fs::path shared = staged / "Shared" / inPackName;
    if (copied && fs::exists(fs::symlink_status(shared)))
        copied = CopyPathRecursive(shared, (database / ".." / "Shared").lexically_normal());
    const fs::path samples = staged / "Samples";
    if (copied && fs::exists(fs::symlink_status(samples)))
        copied = CopyFolderContents(samples, GetSamplesFolder(""));
    if (!copied || !CopyPathRecursive(presets / marker, database))
    {
        BREVONI_LOG(kInstallChannel, CLog::kError, "The pack " << inPackName << " is not installed: a copy failed");
        return false;
    }
    for (const fs::path& part : {presets, shared, samples})
        RemoveStagedPart(part);
    return true;
}
} // namespace Brevoni::JuceBrevoniLib
