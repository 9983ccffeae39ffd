#include "updatemanager/src/BackgroundDownloader.h"

#include "updatemanager/src/FileChecks.h"
#include "basictools/CLog.h"
#include "updatemanager/src/Urls.h"

#include "basictools/CTiming.h"

#include <algorithm>
#include <system_error>

namespace Brevoni::UpdateManager
{
namespace fs = std::filesystem;

namespace
{
const char* const kChannel = "download";

// The path between double quotes, a quote or an ampersand inside preceded by "&".
std::string Quoted(const fs::path& inPath)
{
    std::string quoted = "\"";
    for (const char c : inPath.string())
    {
        if (c == '"' || c == '&')
            quoted += '&';
        quoted += c;
    }
    return quoted + "\"";
}

double FractionOf(std::int64_t inBytes, std::int64_t inTotal)
{
    if (inTotal <= 0 || inBytes < 0)
        return 0.0;
    return std::min(static_cast<double>(inBytes) / static_cast<double>(inTotal), 1.0);
}

// Opens the partial file for writing at inOffset without cutting what lies beyond;
// a failed stream when it cannot be created, opened or positioned.
std::fstream OpenPartialFile(const fs::path& inPartial, std::int64_t inOffset)
{
    std::error_code error;
    if (!fs::exists(inPartial, error))
        std::ofstream(inPartial, std::ios::out | std::ios::binary);
    std::fstream file(inPartial, std::ios::in | std::ios::out | std::ios::binary);
    if (file)
        file.seekp(inOffset);
    return file;
}
} // namespace

fs::path GetPartialDownloadPath(const fs::path& inDestination)
{
    fs::path partial = inDestination;
    partial += ".part";
    return partial;
}

BackgroundDownloader::~BackgroundDownloader()
{
    Stop();
}

void BackgroundDownloader::Start(const DownloadRequest& inRequest)
{
    Stop();

    DownloadRequest request = inRequest;
    const fs::path partial = GetPartialDownloadPath(request.mDestination);
    try
    {
        if (fs::exists(partial))
            request.mOffset = static_cast<std::int64_t>(fs::file_size(partial));
    }
    catch (const std::exception& error)
    {
        BREVONI_LOG(kChannel, CLog::kError,
                    "Error while reading file size for " << request.mDestination << " : " << error.what());
    }

    mStatus.store(DownloadStatus::Idle);
    mProgress.store(request.mExpectedSize > 0 ? FractionOf(request.mOffset, request.mExpectedSize) : 0.0);
    mRunning.store(true);

    if (!IsHttpUrl(request.mUrl))
    {
        BREVONI_LOG(kChannel, CLog::kError,
                    "Unsupported download address " << UrlForLog(request.mUrl) << " for " << request.mDestination);
        mStatus.store(DownloadStatus::Failed);
        return;
    }
    try
    {
        mTask = std::async(std::launch::async, [this, request] { HttpDownload(request); });
    }
    catch (const std::system_error& error)
    {
        BREVONI_LOG(kChannel, CLog::kError, "Could not start a download: " << error.what());
        mStatus.store(DownloadStatus::Failed);
    }
}

void BackgroundDownloader::Stop()
{
    mRunning.store(false);
    if (mTask.valid())
    {
        std::future<void> task = std::move(mTask);
        task.wait();
    }
}

void BackgroundDownloader::HttpDownload(DownloadRequest inRequest)
{
    const std::string url = WithDefaultScheme(inRequest.mUrl);
    const fs::path destination(inRequest.mDestination);
    BREVONI_LOG(kChannel, CLog::kInfo,
                "HttpDownload Start " << UrlForLog(inRequest.mUrl) << " -> " << Quoted(destination)
                                      << " (expected size: " << inRequest.mExpectedSize
                                      << ", checksum: " << inRequest.mChecksum << ")");

    // Without TLS only the published checksum can vouch for the file.
    if (!IsSecureUrl(url) && inRequest.mChecksum.empty())
    {
        BREVONI_LOG(kChannel, CLog::kError,
                    "Refused to download " << UrlForLog(url) << " without TLS and without an expected checksum");
        mStatus.store(DownloadStatus::Failed);
        return;
    }

    mBytes = 0;
    try
    {
        mStatus.store(DownloadStatus::Downloading);
        const fs::path partial = GetPartialDownloadPath(destination);
        const std::int64_t offset = PrepareResumeOffset(inRequest, partial);
        mProgress.store(inRequest.mExpectedSize > 0 ? FractionOf(inRequest.mOffset, inRequest.mExpectedSize) : 0.0);
        mBytes = offset;

        DownloadStatus status = Transfer(inRequest, url, partial, offset);
        if (status == DownloadStatus::Downloading)
        {
            BREVONI_LOG(kChannel, CLog::kInfo, "Download complete (" << Quoted(partial) << ")");
            status = Finish(inRequest, partial);
        }
        mStatus.store(status);
    }
    catch (const std::exception& error)
    {
        BREVONI_LOG(kChannel, CLog::kError,
                    "Error while downloading " << UrlForLog(inRequest.mUrl) << " to " << inRequest.mDestination << " : "
                                               << error.what());
        mStatus.store(StatusAfterFailure());
    }
}

std::int64_t BackgroundDownloader::PrepareResumeOffset(const DownloadRequest& inRequest, const fs::path& inPartial)
{
    const std::int64_t size = GetFileSizeOf(inPartial);
    if (inRequest.mOffset != size)
    {
        // The file is not the one the caller knows of: start again from nothing.
        fs::remove(inPartial);
        return 0;
    }
    if (size <= 0)
        return 0;
    // The tail of an interrupted write may be damaged: fetch it again.
    return size > kResumeOverlap ? size - kResumeOverlap : 0;
}

DownloadStatus BackgroundDownloader::Transfer(const DownloadRequest& inRequest, const std::string& inUrl,
                                              const fs::path& inPartial, std::int64_t inOffset)
{
    std::fstream file = OpenPartialFile(inPartial, inOffset);
    if (!file)
    {
        BREVONI_LOG(kChannel, CLog::kError,
                    "Error while downloading " << UrlForLog(inRequest.mUrl) << " to " << inRequest.mDestination
                                               << " : cannot write " << inPartial.string());
        return DownloadStatus::Failed;
    }

    CTiming timing("Download " + inRequest.mDestination, 2, true);
    mClient.SetResumeOffset(inOffset);
    mClient.SendRequest(inUrl, {});

    const std::int64_t length = mClient.GetContentLength();
    if (length >= 0)
        mExpectedTotal = mClient.GetResumeOffset() + length;
    else
        mExpectedTotal = inRequest.mExpectedSize > 0 ? inRequest.mExpectedSize : -1;

    if (!mClient.IsOk())
        return mClient.GetStatus() == TransferStatus::ConnectionFailed ? DownloadStatus::Interrupted
                                                                       : StatusAfterFailure();
    return ReceiveBody(inRequest, file, inPartial);
}

DownloadStatus BackgroundDownloader::ReceiveBody(const DownloadRequest& inRequest, std::fstream& ioFile,
                                                 const fs::path& inPartial)
{
    if (mClient.GetResumeOffset() == 0 && mBytes > 0)
    {
        // The server answered the range with the whole file: it replaces the old bytes.
        fs::resize_file(inPartial, 0);
        ioFile.seekp(0);
        mBytes = 0;
    }
    mExtension = mClient.GetExtension();
    PublishProgress(inRequest);

    while (mClient.HasMoreData())
    {
        mClient.ReadChunk(ioFile);
        mBytes = mClient.GetBytesInFile();
        if (mBytes < 0)
        {
            BREVONI_LOG(kChannel, CLog::kError,
                        "Error while downloading " << UrlForLog(inRequest.mUrl) << " to " << inRequest.mDestination
                                                   << " : cannot write " << inPartial.string());
            return DownloadStatus::Failed;
        }
        PublishProgress(inRequest);
        if (!mRunning.load())
            return DownloadStatus::Stopped;
    }

    switch (mClient.GetStatus())
    {
    case TransferStatus::Complete:
        // Without a length from the server, a body shorter than the published size
        // was cut off rather than complete.
        if (mClient.GetContentLength() < 0 && inRequest.mExpectedSize > 0 && mBytes < inRequest.mExpectedSize)
            return DownloadStatus::Interrupted;
        return DownloadStatus::Downloading;
    case TransferStatus::Interrupted:
        return DownloadStatus::Interrupted;
    default:
        return StatusAfterFailure();
    }
}

void BackgroundDownloader::PublishProgress(const DownloadRequest& inRequest)
{
    if (mClient.GetContentLength() >= 0)
        mProgress.store(mClient.GetProgress());
    else
        mProgress.store(FractionOf(mBytes, inRequest.mExpectedSize));
}

DownloadStatus BackgroundDownloader::Finish(const DownloadRequest& inRequest, const fs::path& inPartial)
{
    const DownloadStatus result = VerifyDownload(inRequest, inPartial);
    if (result != DownloadStatus::Verified)
    {
        // Resuming a rejected file would only rebuild the same wrong file.
        std::error_code error;
        fs::remove(inPartial, error);
        return result;
    }
    std::error_code error;
    fs::rename(inPartial, inRequest.mDestination, error);
    if (error)
    {
        BREVONI_LOG(kChannel, CLog::kError,
                    "Error while downloading " << UrlForLog(inRequest.mUrl) << " to " << inRequest.mDestination << " : "
                                               << error.message());
        return DownloadStatus::Failed;
    }
    return result;
}

DownloadStatus BackgroundDownloader::VerifyDownload(const DownloadRequest& inRequest, const fs::path& inFile)
{
    DownloadStatus result = DownloadStatus::Verified;
    const std::int64_t size = GetFileSizeOf(inFile);
    if (size == 0)
    {
        BREVONI_LOG(kChannel, CLog::kError, "The download " << inFile.string() << " is empty");
        return DownloadStatus::Failed;
    }

    const bool sizeChecked = mExpectedTotal > 0;
    if (!sizeChecked)
    {
        BREVONI_LOG(kChannel, CLog::kError,
                    "Invalid expected size for " << inRequest.mDestination << " (" << mExpectedTotal << ")");
    }
    else
    {
        mBytes = size;
        if (mBytes != mExpectedTotal)
        {
            BREVONI_LOG(kChannel, CLog::kError,
                        "The size of " << inFile.string() << " is " << mBytes << " while " << mExpectedTotal
                                       << " is expected");
            result = DownloadStatus::Failed;
        }
    }

    mComputedChecksum.clear();
    if (!inRequest.mChecksum.empty())
    {
        mComputedChecksum = ComputeFileChecksum(inFile);
        BREVONI_LOG(kChannel, CLog::kDebug,
                    "Checksum : '" << mComputedChecksum << "'. Expected: '" << inRequest.mChecksum << "'");
        // Compared byte for byte: the published value must be lowercase hex.
        if (mComputedChecksum != inRequest.mChecksum)
        {
            BREVONI_LOG(kChannel, CLog::kError, "Bad checksum for " << inFile.string());
            result = DownloadStatus::Failed;
        }
        return result;
    }

    BREVONI_LOG(kChannel, CLog::kWarning, "No expected checksum for " << inFile.string() << ". Can't verify download.");
    // Without a checksum, TLS must vouch for the content and the size for its end.
    if (!mClient.IsSecure() || !sizeChecked)
        result = DownloadStatus::Failed;
    return result;
}

DownloadStatus BackgroundDownloader::StatusAfterFailure() const
{
    return mBytes > kResumeOverlap ? DownloadStatus::Interrupted : DownloadStatus::Failed;
}
} // namespace Brevoni::UpdateManager
