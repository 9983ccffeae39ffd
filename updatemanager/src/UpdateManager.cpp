#include "updatemanager/src/UpdateManager.h"

#include "basictools/CLog.h"
#include "basictools/CTiming.h"
#include "basictools/platform/KnownFolders.h"
#include "updatemanager/src/HttpClient.h"
#include "updatemanager/src/InstallThread.h"
#include "updatemanager/src/ResourceServer.h"
#include "updatemanager/src/Urls.h"

#include <boost/property_tree/ptree.hpp>

#include <iomanip>
#include <iterator>
#include <system_error>

namespace Brevoni::UpdateManager
{
namespace fs = std::filesystem;

namespace
{
const char* const kChannel = "update_manager";

std::string JoinSkus(const std::vector<std::string>& inSkus)
{
    std::string joined;
    for (const std::string& sku : inSkus)
        joined += (joined.empty() ? "" : ";") + sku;
    return joined;
}

// An update this system cannot run is no update to download.
void ApplyPlatformLimit(ProductInfo& ioInfo)
{
    std::atomic<ProductState>& state = ioInfo.mInstaller.mState;
    if (state.load() == ProductState::UpdateNeeded && !ioInfo.mDescription.IsPlatformSupported())
        state.store(ProductState::UnsupportedSystem);
}

// The state computed again from the versions and what lies on disk.
void ValidateDownload(ProductInfo& ioInfo)
{
    ioInfo.mInstaller.ValidateDownloadedFile(ioInfo.mDescription.mLocalVersion, ioInfo.mDescription.mLatestVersion);
    ApplyPlatformLimit(ioInfo);
}

// The uninstaller the definition chose, else its first one, else none.
fs::path ChooseUninstaller(const ProductDefinition& inDefinition)
{
    const std::vector<std::string>& uninstallers = inDefinition.mUninstallers;
    if (inDefinition.mUninstallerIndex < uninstallers.size())
        return uninstallers[inDefinition.mUninstallerIndex];
    return uninstallers.empty() ? fs::path() : fs::path(uninstallers.front());
}

// The download has moved when the server names another address, or when the same
// address now maps to another file.
bool HasDownloadMoved(const Installer& inRecord, const std::string& inPermalink, const fs::path& inNewFile)
{
    return inPermalink != inRecord.mDownloadUrl || inNewFile != inRecord.mDownloadFile;
}

// States in which the record's download is in use and must stay where it is.
bool IsDownloadInUse(ProductState inState)
{
    switch (inState)
    {
    case ProductState::DownloadInProgress:
    case ProductState::DownloadPaused:
    case ProductState::DownloadInterrupted:
    case ProductState::InstallerStart: return true;
    default: return false;
    }
}

bool IsWithInstallThread(ProductState inState)
{
    return inState == ProductState::InstallInProgress || inState == ProductState::UninstallInProgress;
}

bool MayLaunchDownload(ProductState inState)
{
    return inState == ProductState::UpdateNeeded || inState == ProductState::DownloadPaused ||
           inState == ProductState::DownloadInterrupted || inState == ProductState::DownloadError;
}
} // namespace

UpdateManager::UpdateManager(const std::string& inScannerDefinitionPath, const std::string& inServer)
    : mScanner(kPlatformWord)
    , mServer(inServer)
    , mScannerDefinitionPath(inScannerDefinitionPath)
    , mPlatform(kPlatformWord)
{
    BREVONI_LOG(kChannel, CLog::kInfo, " Initialize UpdateManager");
    LoadScannerDefinition(inScannerDefinitionPath);
    // Without a Downloads folder the folder stays empty and downloads land in the
    // working folder.
    Platform::GetKnownFolder(Platform::KnownFolder::Downloads, mDownloadFolder);
}

UpdateManager::~UpdateManager()
{
    BREVONI_LOG(kChannel, CLog::kInfo, " Terminate UpdateManager");
    // The worker holds pointers into mProducts: it must end before they go.
    InstallThread::DestroyInstance();
}

void UpdateManager::LoadScannerDefinition(const std::string& inPath)
{
    if (inPath.empty() || mScanner.Load(inPath))
        return;
    const std::string backup = inPath + "_backup";
    std::error_code error;
    if (fs::exists(backup, error))
    {
        mScanner.LoadBackup(backup);
        mScannerDefinitionPath = backup;
    }
}

void UpdateManager::AddProduct(const ProductDefinition& inDefinition)
{
    ProcessProductInfo({inDefinition});
    const auto entry = mProducts.find(inDefinition.mKey);
    if (entry != mProducts.end())
        UpdateLocalStates(entry, std::next(entry));
}

bool UpdateManager::RefreshProduct(const ProductKey& inKey)
{
    ProductDefinition definition;
    if (mScanner.KnowsProduct(inKey))
        definition = mScanner.ScanProduct(inKey);
    else if (const ProductInfo* info = FindProduct(inKey))
        definition = info->mDescription;
    else
        return false;

    ProcessProductInfo({definition});
    const auto entry = mProducts.find(inKey);
    UpdateLocalStates(entry, std::next(entry));
    return true;
}

void UpdateManager::ProcessProductInfo(const std::vector<ProductDefinition>& inDefinitions)
{
    CTiming timing("ProcessProductInfo", CLog::kNotice, true);
    BREVONI_LOG(kChannel, CLog::kInfo, " Getting descriptions for all products");

    ResourceGroups groups;
    for (const ProductDefinition& definition : inDefinitions)
    {
        ProductInfo& info = mProducts.try_emplace(definition.mKey, definition).first->second;
        // The server's part of the description stays until the server is asked again.
        static_cast<ProductDefinition&>(info.mDescription) = definition;
        if (definition.mGetResources)
            groups[definition.mKey.type].push_back(definition.mKey.sku);
    }
    QueryResourceServer(groups);
}

void UpdateManager::QueryResourceServer(const ResourceGroups& inGroups)
{
    HttpClient client;
    const boost::property_tree::ptree noResources;
    for (const auto& [type, skus] : inGroups)
    {
        boost::property_tree::ptree reply;
        if (client.GetJson(BuildResourcesUrl(mServer, type, skus, mPlatform, kLatestRelease), reply, {}))
        {
            for (const auto& entry : reply.get_child("resources", noResources))
                ApplyResourceEntry(type, entry.second);
        }
        else if (client.GetStatus() == TransferStatus::ConnectionFailed)
        {
            BREVONI_LOG(kChannel, CLog::kError, " Could not connect to resources server.");
            return;
        }
        else
        {
            BREVONI_LOG(kChannel, CLog::kError,
                        " Could not get product information for "
                            << JoinSkus(skus) << ": invalid response (no response or invalid json format)");
        }
    }
}

void UpdateManager::ApplyResourceEntry(const std::string& inType, const boost::property_tree::ptree& inEntry)
{
    const std::string productSku = inEntry.get<std::string>("product_sku", "");
    const std::string productId = inEntry.get<std::string>("product_id", "");
    if (productSku.empty() && productId.empty())
        return;

    // An empty identifier names no product, even one registered with an empty SKU.
    ProductInfo* info = productId.empty() ? nullptr : FindProductInfo({productId, inType});
    if (info == nullptr && !productSku.empty())
        info = FindProductInfo({productSku, inType});
    if (info == nullptr)
    {
        BREVONI_LOG(kChannel, CLog::kError,
                    "Server gave an unknown sku/product_id: " << CLog::NamedValue("sku", productSku)
                                                              << CLog::NamedValue("product_id", productId));
        return;
    }
    if (!info->mDescription.AddResourceServerInfo(inEntry))
        BREVONI_LOG(kChannel, CLog::kWarning,
                    " Could not get product information for " << info->mDescription.mKey.sku
                                                              << ": invalid description data");
}

const ProductInfo* UpdateManager::FindProduct(const ProductKey& inKey) const
{
    const auto entry = mProducts.find(inKey);
    return entry == mProducts.end() ? nullptr : &entry->second;
}

ProductInfo* UpdateManager::FindProductInfo(const ProductKey& inKey)
{
    const auto entry = mProducts.find(inKey);
    return entry == mProducts.end() ? nullptr : &entry->second;
}

void UpdateManager::UpdateLocalStates(Products::iterator inFirst, Products::iterator inLast)
{
    for (auto entry = inFirst; entry != inLast; ++entry)
        UpdateLocalState(entry->first, entry->second);
    LogLocalData();
    Fire(ProductListChangedEvent{});
}

void UpdateManager::UpdateLocalState(const ProductKey& inKey, ProductInfo& ioInfo)
{
    const ProductDescription& description = ioInfo.mDescription;
    Installer& record = ioInfo.mInstaller;
    // The install thread owns the record while it has the job: nothing here may
    // touch it until it comes back.
    if (IsWithInstallThread(record.mState.load()))
        return;

    const fs::path newFile = GetDownloadFilePath(description.mPermalink);
    if (record.mConfigured)
    {
        if (HasDownloadMoved(record, description.mPermalink, newFile) && !IsDownloadInUse(record.mState.load()))
        {
            record.mDownloadUrl = description.mPermalink;
            record.mDownloadFile = newFile;
        }
        ValidateDownload(ioInfo);
        return;
    }
    record.Configure(inKey, description.mPermalink, newFile, ChooseUninstaller(description), ProductState::Unknown,
                     description.mLocalVersion, description.mLatestVersion);
    ApplyPlatformLimit(ioInfo);
    Fire(ProductChangedEvent{inKey});
}

void UpdateManager::LogLocalData() const
{
    if (!CLog::GetInstance()->IsEnabled(kChannel, CLog::kDebug))
        return;
    BREVONI_LOG_PLAIN(kChannel, CLog::kDebug, "  Local computed data:");
    for (const auto& [key, info] : mProducts)
    {
        const ProductDescription& description = info.mDescription;
        LogProductData(description.mName, description.mPermalink, key.sku, key.type, description.mLocalVersion,
                       description.mLatestVersion, info.mInstaller.mDownloadFile.string(),
                       GetProductStateName(info.mInstaller.mState.load()));
    }
}

fs::path UpdateManager::GetDownloadFilePath(const std::string& inUrl) const
{
    const std::string name = GetDownloadFileName(inUrl);
    if (name.empty())
    {
        BREVONI_LOG(kChannel, CLog::kError, "No usable file name in the download address " << UrlForLog(inUrl));
        return {};
    }
    return mDownloadFolder.empty() ? fs::path(name) : fs::path(mDownloadFolder) / name;
}

void UpdateManager::ProcessProducts()
{
    for (auto& [key, info] : mProducts)
        ProcessProduct(key, info);
}

void UpdateManager::ProcessProduct(const ProductKey& inKey, ProductInfo& ioInfo)
{
    Installer& record = ioInfo.mInstaller;
    const ProductState old = record.mState.load();
    UpdateUninstallerState(ioInfo.mDescription);

    switch (old)
    {
    case ProductState::DownloadInProgress:
        if (!PollDownload(inKey, ioInfo))
            return;
        break;
    case ProductState::DownloadPaused:
    case ProductState::DownloadInterrupted:
    case ProductState::InstallerAvailable:
        // A download deleted or changed on disk meanwhile is noticed here.
        ValidateDownload(ioInfo);
        break;
    case ProductState::InstallerStart:
        HandOverJob(ioInfo, ProductState::InstallInProgress, ProductState::InstallerStart);
        break;
    case ProductState::UninstallerStart:
        HandOverJob(ioInfo, ProductState::UninstallInProgress, ProductState::UninstallerStart);
        break;
    case ProductState::InstallComplete:
    case ProductState::UninstallComplete:
        // The owner acts on these final states; it is reminded until it has.
        Fire(ProductChangedEvent{inKey});
        break;
    case ProductState::WaitingForOtherDownloads:
    case ProductState::UnsupportedSystem: return;
    default: break;
    }

    const ProductState now = record.mState.load();
    if (now == old)
        return;
    BREVONI_LOG(kChannel, CLog::kInfo,
                "State for product " << inKey.sku << " (" << inKey.type << ") switch from "
                                     << GetProductStateName(old) << " to " << GetProductStateName(now));
    Fire(ProductChangedEvent{inKey});
}

bool UpdateManager::PollDownload(const ProductKey& inKey, ProductInfo& ioInfo)
{
    const BackgroundDownloader& downloader = *ioInfo.mDownloader;
    std::atomic<ProductState>& state = ioInfo.mInstaller.mState;
    switch (downloader.GetStatus())
    {
    case DownloadStatus::Idle: return true;
    case DownloadStatus::Downloading:
        Fire(DownloadProgressEvent{inKey, downloader.GetProgress(), false, false});
        return true;
    case DownloadStatus::Interrupted:
        state.store(ProductState::DownloadInterrupted);
        Fire(DownloadProgressEvent{inKey, downloader.GetProgress(), false, true});
        return true;
    case DownloadStatus::Stopped:
        state.store(ProductState::DownloadPaused);
        Fire(DownloadProgressEvent{inKey, downloader.GetProgress(), false, false});
        return true;
    case DownloadStatus::Verified: ConfirmDownload(inKey, ioInfo); return true;
    case DownloadStatus::Failed: state.store(ProductState::DownloadError); return true;
    }
    return false;
}

void UpdateManager::ConfirmDownload(const ProductKey& inKey, ProductInfo& ioInfo)
{
    const BackgroundDownloader& downloader = *ioInfo.mDownloader;
    Installer& record = ioInfo.mInstaller;
    // Without its side file the download would pass for a partial one at the next
    // validation: announcing it as complete would be a promise the next pass breaks.
    if (!record.SetDownloadedFile(downloader.GetComputedChecksum(), downloader.GetExtension()))
    {
        BREVONI_LOG(kChannel, CLog::kError,
                    "The download of " << ioInfo.mDescription.mName << " is complete but could not be confirmed");
        record.mState.store(ProductState::DownloadError);
        return;
    }
    record.mState.store(ProductState::InstallerAvailable);
    Fire(DownloadProgressEvent{inKey, 1.0, true, false});
    if (ioInfo.mDescription.mPermalink != record.mDownloadUrl)
        RefreshProduct(inKey);
}

void UpdateManager::HandOverJob(ProductInfo& ioInfo, ProductState inRunning, ProductState inWaiting)
{
    Installer& record = ioInfo.mInstaller;
    // The worker reads the job from the state, so the state is set first.
    record.mState.store(inRunning);
    if (InstallThread::Instance()->PushRequest(&record))
        return;
    // Never "in progress" without a job: the hand-over is tried again next pass.
    record.mState.store(inWaiting);
    BREVONI_LOG(kChannel, CLog::kWarning,
                "The install thread has too many jobs waiting; " << ioInfo.mDescription.mName
                                                                  << " waits for the next pass");
}

void UpdateManager::ProcessInstallResults()
{
    InstallThread* thread = InstallThread::Instance();
    Installer* record = nullptr;
    while (thread->PopAnswer(record))
        ReportInstallResult(*record);
}

void UpdateManager::ReportInstallResult(Installer& ioRecord)
{
    const ProductKey key = ioRecord.mKey;
    const ProductInfo* info = FindProduct(key);
    if (info == nullptr || &info->mInstaller != &ioRecord)
    {
        BREVONI_LOG(kChannel, CLog::kError, "An install result came back for a product this manager does not hold");
        return;
    }

    const ProductState finished = ioRecord.mState.load();
    const bool uninstall = finished == ProductState::UninstallComplete;
    const fs::path& file = uninstall ? ioRecord.mUninstallerPath : ioRecord.mDownloadFile;
    BREVONI_LOG(kChannel, CLog::kInfo,
                (uninstall ? "Uninstallation of" : "Installation of ")
                    << info->mDescription.mName << file.string() << " complete with status "
                    << GetProductStateName(finished));
    Fire(ProductChangedEvent{key});
    // A failed uninstall comes back still "in progress"; it is over, and the refresh
    // must be free to compute the state again.
    if (finished == ProductState::UninstallInProgress)
        ioRecord.mState.store(ProductState::Error);
    RefreshProduct(key);

    // An install is judged by how it ended, not by the refreshed state: a caller that
    // keeps an old local version would otherwise never see one succeed.
    const bool success = uninstall ? info->mInstaller.mState.load() != ProductState::UpToDate
                                   : finished == ProductState::InstallComplete;
    Fire(InstallFinishedEvent{key, success, uninstall});
    BREVONI_LOG(kChannel, CLog::kNotice,
                "Install of product '" << key.type << "/" << key.sku << "' "
                                       << (success ? "succeeded" : "failed or was cancelled"));
}

bool UpdateManager::LaunchDownload(const ProductKey& inKey, std::uint32_t inFlags)
{
    ProductInfo* info = FindProductInfo(inKey);
    if (info == nullptr)
    {
        BREVONI_LOG(kChannel, CLog::kError,
                    "Could not find product info for " << inKey.sku << " while launching download");
        return false;
    }
    const ProductDescription& description = info->mDescription;
    Installer& record = info->mInstaller;
    if (record.mDownloadFile.empty())
    {
        BREVONI_LOG(kChannel, CLog::kError,
                    "No download file for " << description.mName << " (" << inKey.type << "/" << inKey.sku
                                            << "): its address gives no usable file name");
        return false;
    }

    const bool force = (inFlags & kForceDownload) != 0;
    // The record is the install thread's: neither validated nor started over.
    if (IsWithInstallThread(record.mState.load()))
        return RefuseDownload(*info);
    // Validation makes a failed download look like a paused one; what a failed
    // download left is not resumed.
    const bool failed = record.mState.load() == ProductState::DownloadError;
    ValidateDownload(*info);
    if ((force || failed) && !CancelDownload(inKey))
        return false;
    if (!force && !MayLaunchDownload(record.mState.load()))
        return RefuseDownload(*info);
    if (!CreateDownloadFolder(record.mDownloadFile.parent_path()))
        return false;

    BREVONI_LOG(kChannel, CLog::kInfo,
                " Launch download for " << description.mName << " (" << inKey.type << "/" << inKey.sku << ")");
    DownloadRequest request;
    request.mUrl = record.mDownloadUrl;
    request.mDestination = record.mDownloadFile.string();
    request.mChecksum = description.mChecksum;
    request.mExpectedSize = static_cast<std::int64_t>(description.mSize);
    request.mOffset = static_cast<std::int64_t>(record.mDownloadedSize);
    info->mDownloader->Start(request);
    record.mState.store(ProductState::DownloadInProgress);
    return true;
}

bool UpdateManager::RefuseDownload(const ProductInfo& inInfo) const
{
    const ProductKey& key = inInfo.mDescription.mKey;
    BREVONI_LOG(kChannel, CLog::kWarning,
                " Attempt to launch download for " << inInfo.mDescription.mName << " (" << key.type << "/" << key.sku
                                                   << ") but status is "
                                                   << GetProductStateName(inInfo.mInstaller.mState.load()));
    return false;
}

bool UpdateManager::CreateDownloadFolder(const fs::path& inFolder) const
{
    std::error_code error;
    // Only one level is made: a folder whose parent is missing makes the download
    // fail when it opens its file.
    if (inFolder.empty() || fs::exists(inFolder, error) || !fs::is_directory(inFolder.parent_path(), error))
        return true;
    const bool created = fs::create_directory(inFolder, error);
    if (error)
    {
        BREVONI_LOG(kChannel, CLog::kError,
                    "Can't create download dir '" << std::quoted(inFolder.string(), '"', '&') << "': "
                                                  << error.message());
        return false;
    }
    if (!created)
    {
        BREVONI_LOG(kChannel, CLog::kError,
                    "Can't create download dir '" << std::quoted(inFolder.string(), '"', '&') << "'.");
        return false;
    }
    return true;
}

bool UpdateManager::StopDownload(const ProductKey& inKey)
{
    ProductInfo* info = FindProductInfo(inKey);
    if (info == nullptr)
    {
        BREVONI_LOG(kChannel, CLog::kError,
                    "Could not find product info for " << inKey.sku << " while stopping download");
        return false;
    }
    BREVONI_LOG(kChannel, CLog::kInfo, "Stop download for " << info->mDescription.mName << " (" << inKey.sku << ")");
    std::atomic<ProductState>& state = info->mInstaller.mState;
    if (state.load() == ProductState::DownloadInterrupted)
        state.store(ProductState::DownloadPaused);
    info->mDownloader->Stop();
    return true;
}

bool UpdateManager::CancelDownload(const ProductKey& inKey)
{
    const ProductInfo* known = FindProduct(inKey);
    if (known != nullptr && IsWithInstallThread(known->mInstaller.mState.load()))
    {
        BREVONI_LOG(kChannel, CLog::kWarning,
                    "Cannot cancel the download of " << known->mDescription.mName << " (" << inKey.sku
                                                     << ") while the install thread has it");
        return false;
    }
    if (!StopDownload(inKey))
        return false;

    ProductInfo& info = *FindProductInfo(inKey);
    if (!DeleteDownloadFiles(info))
        return false;
    // The download has just been stopped: "in progress" would keep the state from
    // being computed again.
    if (info.mInstaller.mState.load() == ProductState::DownloadInProgress)
        info.mInstaller.mState.store(ProductState::DownloadPaused);
    ValidateDownload(info);
    return true;
}

bool UpdateManager::DeleteDownloadFiles(const ProductInfo& inInfo) const
{
    const Installer& record = inInfo.mInstaller;
    if (record.mDownloadFile.empty())
        return true;
    for (const fs::path& file :
         {record.mDownloadFile, GetPartialDownloadPath(record.mDownloadFile), record.GetConfirmFilePath()})
    {
        std::error_code error;
        fs::remove(file, error);
        if (error)
        {
            BREVONI_LOG(kChannel, CLog::kError, "Could not delete " << file.string() << ": " << error.message());
            return false;
        }
    }
    return true;
}

bool UpdateManager::LaunchInstaller(const ProductKey& inKey, bool inSilent, const std::string& inArgument,
                                    const std::string& inDestinationFolder)
{
    ProductInfo* info = FindProductInfo(inKey);
    if (info == nullptr)
    {
        BREVONI_LOG(kChannel, CLog::kWarning,
                    "Could not find product info for " << inKey.sku << " while launching install");
        return false;
    }
    Installer& record = info->mInstaller;
    if (record.mState.load() != ProductState::InstallerAvailable)
    {
        BREVONI_LOG(kChannel, CLog::kWarning,
                    "Attempt to launch installer for " << info->mDescription.mName << " (" << inKey.sku
                                                       << ") but installer is not available.");
        return false;
    }
    record.mSilent = inSilent;
    record.mArgument = inArgument;
    record.mDestinationFolder =
        inDestinationFolder.empty() ? info->mDescription.mDestinationFolder : inDestinationFolder;
    record.mState.store(ProductState::InstallerStart);
    return true;
}
} // namespace Brevoni::UpdateManager
