#include "updatemanager/src/Installer.h"

#include "basictools/CLog.h"
#include "updatemanager/src/BackgroundDownloader.h"
#include "updatemanager/src/ConfirmFile.h"
#include "updatemanager/src/FileChecks.h"
#include "updatemanager/src/VersionNumber.h"
#include "updatemanager/src/ZipPackage.h"
#include "updatemanager/src/system/ProgramRunner.h"

#include <iomanip>
#include <system_error>
#include <vector>

namespace Brevoni::UpdateManager
{
namespace fs = std::filesystem;

namespace
{
const char* const kInstallChannel = "install";
const char* const kManagerChannel = "update_manager";

bool RunSetupProgram(const char* inKind, const std::string& inPath, bool inSilent, const std::string& inArgument)
{
    BREVONI_LOG(kInstallChannel, ::Brevoni::CLog::kInfo,
                "Open" << (inSilent ? " silent" : "") << " " << inKind << " " << inPath);
    std::vector<std::string> arguments{inPath};
    if (inSilent)
        arguments.emplace_back("/VERYSILENT");
    // One argument stays one argument: nothing splits or interprets it.
    if (!inArgument.empty())
        arguments.push_back(inArgument);
    try
    {
        return RunProgramAndWait(inPath, arguments) == 0;
    }
    catch (const std::system_error& error)
    {
        BREVONI_LOG(kInstallChannel, ::Brevoni::CLog::kError, error.what());
        return false;
    }
}

// Existence as far as it can be told: an error counts as missing, after a warning.
bool ExistsOrWarn(const fs::path& inPath)
{
    std::error_code error;
    const bool exists = fs::exists(inPath, error);
    if (error)
    {
        BREVONI_LOG(kManagerChannel, ::Brevoni::CLog::kWarning,
                    "Failed to check file existence. (" << error.message() << ")");
        return false;
    }
    return exists;
}
} // namespace

void Installer::Configure(const ProductKey& inKey, const std::string& inDownloadUrl, const fs::path& inDownloadFile,
                          const fs::path& inUninstallerPath, ProductState inState, const std::string& inLocalVersion,
                          const std::string& inLatestVersion)
{
    mKey = inKey;
    mDownloadUrl = inDownloadUrl;
    mDownloadFile = inDownloadFile;
    mUninstallerPath = inUninstallerPath;
    mState.store(inState);
    mDownloadedSize = 0;
    ValidateDownloadedFile(inLocalVersion, inLatestVersion);
    mConfigured = true;
}

void Installer::Install()
{
    BREVONI_LOG(kInstallChannel, ::Brevoni::CLog::kInfo, "Run " << mDownloadFile.string() << " " << mArgument);
    mInstallProgress.store(-1.0);
    // The worker must always hand back a finished state: a record left "in progress"
    // would keep the window waiting for an install that is over.
    try
    {
        if (!fs::exists(mDownloadFile))
        {
            BREVONI_LOG(kInstallChannel, ::Brevoni::CLog::kError,
                        std::quoted(mDownloadFile.string(), '"', '&') << " does not exist");
            mState.store(ProductState::UpdateNeeded);
            return;
        }
        const bool installed = GetPackageExtension(mDownloadFile) == ".zip"
                                   ? UnpackZip(mDownloadFile)
                                   : RunInstaller(mDownloadFile.string(), mSilent);
        mState.store(installed ? ProductState::InstallComplete : ProductState::Error);
    }
    catch (const std::exception& error)
    {
        BREVONI_LOG(kInstallChannel, ::Brevoni::CLog::kError, "Failed to run installer: " << error.what());
        mState.store(ProductState::Error);
    }
}

bool Installer::UnpackZip(const fs::path& inPackage)
{
    const fs::path target = mDestinationFolder.empty() ? inPackage.parent_path() : fs::path(mDestinationFolder);
    return UnpackZipPackage(inPackage, target);
}

bool Installer::RunInstaller(const std::string& inPath, bool inSilent)
{
    const std::string argument = std::move(mArgument);
    mArgument.clear();

    // The download is written without execute permission; it gets it only now that it
    // has been verified and is about to run.
    std::error_code error;
    fs::permissions(inPath, fs::perms::owner_exec, fs::perm_options::add, error);
    if (error)
        BREVONI_LOG(kInstallChannel, ::Brevoni::CLog::kError,
                    "Could not make " << inPath << " executable: " << error.message());
    return RunSetupProgram("installer", inPath, inSilent, argument);
}

fs::path Installer::GetConfirmFilePath() const
{
    return UpdateManager::GetConfirmFilePath(mDownloadFile);
}

bool Installer::SetDownloadedFile(const std::string& inChecksum, const std::string& inExtension)
{
    const auto size = static_cast<std::uint64_t>(GetFileSizeOf(mDownloadFile));
    const std::string checksum = inChecksum.empty() ? ComputeFileChecksum(mDownloadFile) : inChecksum;
    const std::string extension = inExtension.empty() ? GetFileNameExtension(mDownloadFile) : inExtension;
    return WriteConfirmFile(mDownloadFile, size, checksum, extension);
}

void Installer::ValidateDownloadedFile(const std::string& inLocalVersion, const std::string& inLatestVersion)
{
    mDownloadedSize = 0;
    if (mState.load() == ProductState::DownloadInProgress)
        return;

    const std::uint64_t latest = ParseVersionNumber(inLatestVersion);
    if (latest == 0)
    {
        mState.store(ProductState::Unknown);
        return;
    }
    if (ParseVersionNumber(inLocalVersion) >= latest)
    {
        mState.store(ProductState::UpToDate);
        return;
    }

    if (!ExistsOrWarn(mDownloadFile))
    {
        if (!TakePartialTransfer())
            mState.store(ProductState::UpdateNeeded);
        return;
    }

    const fs::path confirm = GetConfirmFilePath();
    if (ExistsOrWarn(confirm))
    {
        const auto actual = static_cast<std::uint64_t>(GetFileSizeOf(mDownloadFile));
        if (actual != 0 && ReadConfirmedSize(confirm) == actual)
        {
            mState.store(ProductState::InstallerAvailable);
            return;
        }
        std::error_code error;
        fs::remove(confirm, error);
        if (error)
            BREVONI_LOG(kManagerChannel, ::Brevoni::CLog::kError,
                        "Failed to remove " << confirm.string() << "(" << error.message() << ")");
    }
    MarkPartialDownload(static_cast<std::uint64_t>(GetFileSizeOf(mDownloadFile)));
}

bool Installer::TakePartialTransfer()
{
    // A record without a download file (its address gave no usable name) has no
    // partial file either; ".part" alone would name one in the working folder.
    if (mDownloadFile.empty())
        return false;
    const fs::path partial = GetPartialDownloadPath(mDownloadFile);
    std::error_code error;
    if (!fs::is_regular_file(partial, error))
        return false;
    MarkPartialDownload(static_cast<std::uint64_t>(GetFileSizeOf(partial)));
    return true;
}

void Installer::MarkPartialDownload(std::uint64_t inSize)
{
    mDownloadedSize = inSize;
    if (mState.load() != ProductState::DownloadInterrupted)
        mState.store(ProductState::DownloadPaused);
}

bool RunUninstaller(const std::string& inPath, bool inSilent)
{
    return RunSetupProgram("uninstaller", inPath, inSilent, {});
}

void UpdateUninstallerState(ProductDefinition& ioDefinition)
{
    ioDefinition.mUninstallerIndex = 0;
    ioDefinition.mHasUninstaller = false;
    if (ioDefinition.mUninstallers.empty())
        return;
    if (!ioDefinition.mUninstallerMinVersion.empty() &&
        ParseVersionNumber(ioDefinition.mLocalVersion) < ParseVersionNumber(ioDefinition.mUninstallerMinVersion))
        return;
    for (std::size_t index = 0; index < ioDefinition.mUninstallers.size(); ++index)
    {
        std::error_code error;
        if (fs::exists(ioDefinition.mUninstallers[index], error))
        {
            ioDefinition.mHasUninstaller = true;
            ioDefinition.mUninstallerIndex = static_cast<std::uint32_t>(index);
            return;
        }
    }
}
} // namespace Brevoni::UpdateManager
