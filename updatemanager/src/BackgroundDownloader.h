#pragma once

#include "updatemanager/src/DownloadRequest.h"
#include "updatemanager/src/DownloadStatus.h"
#include "updatemanager/src/HttpClient.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>

namespace Brevoni::UpdateManager
{
// The file a download grows in until it has been verified; only then is it renamed
// to the destination, so a short or corrupt transfer never replaces a good file.
std::filesystem::path GetPartialDownloadPath(const std::filesystem::path& inDestination);

// Fetches one file on a worker task, resuming a partial file with a byte range,
// then checks its size and MD5. Start, Stop and the destructor belong to one thread
// (the update manager's); status and progress may be read from it at any time, the
// computed checksum and the extension once the status is Verified.
class BackgroundDownloader
{
public:
    // The tail of a partial file that is always fetched again, and the amount on
    // disk from which a failed transfer still counts as worth resuming.
    static constexpr std::int64_t kResumeOverlap = 32768;

    BackgroundDownloader() = default;
    ~BackgroundDownloader();
    BackgroundDownloader(const BackgroundDownloader&) = delete;
    BackgroundDownloader& operator=(const BackgroundDownloader&) = delete;

    // Ends any running download and starts this one; returns once it is launched.
    void Start(const DownloadRequest& inRequest);

    // Asks the running download to stop after its current block and waits for it.
    void Stop();

    DownloadStatus GetStatus() const { return mStatus.load(); }
    double GetProgress() const { return mProgress.load(); }
    const std::string& GetComputedChecksum() const { return mComputedChecksum; }
    const std::string& GetExtension() const { return mExtension; }

private:
    void HttpDownload(DownloadRequest inRequest);
    std::int64_t PrepareResumeOffset(const DownloadRequest& inRequest, const std::filesystem::path& inPartial);
    DownloadStatus Transfer(const DownloadRequest& inRequest, const std::string& inUrl,
                            const std::filesystem::path& inPartial, std::int64_t inOffset);
    DownloadStatus ReceiveBody(const DownloadRequest& inRequest, std::fstream& ioFile,
                               const std::filesystem::path& inPartial);
    DownloadStatus Finish(const DownloadRequest& inRequest, const std::filesystem::path& inPartial);
    DownloadStatus VerifyDownload(const DownloadRequest& inRequest, const std::filesystem::path& inFile);
    DownloadStatus StatusAfterFailure() const;
    void PublishProgress(const DownloadRequest& inRequest);

    std::future<void> mTask;
    std::atomic<bool> mRunning{false};
    std::atomic<double> mProgress{0.0};
    std::atomic<DownloadStatus> mStatus{DownloadStatus::Idle};
    HttpClient mClient;
    std::int64_t mBytes = 0;
    std::int64_t mExpectedTotal = 0;
    std::string mComputedChecksum;
    std::string mExtension;
};
} // namespace Brevoni::UpdateManager
