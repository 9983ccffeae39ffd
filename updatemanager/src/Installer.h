#pragma once

#include "updatemanager/src/ProductDefinition.h"
#include "updatemanager/src/ProductKey.h"
#include "updatemanager/src/ProductState.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>

namespace Brevoni::UpdateManager
{
// A product's download, its uninstaller, its state and the options of the next
// installer run. The update manager's thread configures and validates it; while the
// record is with the install thread that thread alone uses it, apart from the state
// and the progress, which anyone may read.
class Installer
{
public:
    Installer() = default;
    virtual ~Installer() = default;
    Installer(const Installer&) = delete;
    Installer& operator=(const Installer&) = delete;

    // First set-up of the record; the state is then computed from the versions and
    // what lies on disk.
    void Configure(const ProductKey& inKey, const std::string& inDownloadUrl,
                   const std::filesystem::path& inDownloadFile, const std::filesystem::path& inUninstallerPath,
                   ProductState inState, const std::string& inLocalVersion, const std::string& inLatestVersion);

    // Installs the download: unpacks a zip package or runs an installer program. Ends
    // in InstallComplete, Error, or UpdateNeeded when the download has vanished.
    void Install();

    // Unpacks the package into mDestinationFolder, else next to the package. False
    // when it cannot be read as a zip archive or an entry cannot be unpacked.
    bool UnpackZip(const std::filesystem::path& inPackage);

    // Runs the downloaded installer and waits; true when it exited with code 0.
    // mArgument is used once and emptied.
    bool RunInstaller(const std::string& inPath, bool inSilent);

    std::filesystem::path GetConfirmFilePath() const;

    // Confirms a complete, verified download by writing its side file. An empty
    // checksum is computed from the file, an empty extension taken from its name.
    // False, logged, when the side file cannot be written; the download then counts
    // as partial at the next validation.
    bool SetDownloadedFile(const std::string& inChecksum, const std::string& inExtension);

    // Recomputes mState and mDownloadedSize from the two versions, the download and
    // its side file. A record whose download runs keeps its state.
    void ValidateDownloadedFile(const std::string& inLocalVersion, const std::string& inLatestVersion);

    bool mConfigured = false;
    ProductKey mKey;
    std::string mDownloadUrl;
    std::filesystem::path mDownloadFile;
    std::filesystem::path mUninstallerPath;
    // Bytes of an unconfirmed download on disk; 0 when there is none.
    std::uint64_t mDownloadedSize = 0;
    std::atomic<ProductState> mState{ProductState::Error};
    bool mSilent = false;
    std::string mArgument;
    // Where a zip package goes; empty means next to the package.
    std::string mDestinationFolder;
    // -1 while the progress cannot be told.
    std::atomic<double> mInstallProgress{-1.0};

private:
    // The downloader grows a file under its partial name until it is verified: a
    // transfer that broke off leaves only that file.
    bool TakePartialTransfer();
    void MarkPartialDownload(std::uint64_t inSize);
};

// Runs an uninstaller and waits; true when it exited with code 0.
bool RunUninstaller(const std::string& inPath, bool inSilent);

// Chooses the first of the definition's uninstallers that exists, when the installed
// version is one they apply to.
void UpdateUninstallerState(ProductDefinition& ioDefinition);
} // namespace Brevoni::UpdateManager
