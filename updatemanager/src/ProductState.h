#pragma once

#include <cstdint>

namespace Brevoni::UpdateManager
{
// Where a product stands between "installed" and "updated"; the numbers are the ones
// logs and the window show.
enum class ProductState : std::uint32_t
{
    Unknown = 0,
    UpToDate = 1,
    UpdateNeeded = 2,
    WaitingForOtherDownloads = 3,
    DownloadInProgress = 4,
    DownloadPaused = 5,
    DownloadInterrupted = 6,
    DownloadError = 7,
    InstallerAvailable = 8,
    InstallerStart = 9,
    InstallInProgress = 10,
    InstallComplete = 11,
    UninstallerStart = 12,
    UninstallInProgress = 13,
    UninstallComplete = 14,
    UnsupportedSystem = 15,
    Error = 16
};
} // namespace Brevoni::UpdateManager
