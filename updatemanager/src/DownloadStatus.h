#pragma once

#include <cstdint>

namespace Brevoni::UpdateManager
{
// Where a BackgroundDownloader stands; the update manager polls it.
enum class DownloadStatus : std::int32_t
{
    Idle = 0,
    Downloading = 1,
    // Ended early with enough on disk to be worth resuming.
    Interrupted = 2,
    Stopped = 3,
    // Complete, checked, and moved to its destination.
    Verified = 4,
    Failed = 5
};
} // namespace Brevoni::UpdateManager
