#include "LoopbackServer.h"
#include "TestSupport.h"

#include "updatemanager/src/BackgroundDownloader.h"
#include "updatemanager/src/FileChecks.h"

#include <Poco/Net/ServerSocket.h>
#include <Poco/Net/SocketAddress.h>
#include <Poco/String.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace Brevoni::UpdateManager::Testing
{
namespace
{
namespace fs = std::filesystem;

constexpr std::size_t kFileSize = 300000;

bool HasEnded(DownloadStatus inStatus)
{
    return inStatus != DownloadStatus::Idle && inStatus != DownloadStatus::Downloading;
}

std::string RangeOf(const LoopbackServer::Request& inRequest)
{
    const auto range = inRequest.mHeaders.find("Range");
    return range == inRequest.mHeaders.end() ? "<none>" : range->second;
}

class BackgroundDownloaderTest : public ::testing::Test
{
protected:
    BackgroundDownloaderTest() { mServer.Serve("/files/setup.exe", LoopbackServer::Route{200, mContent}); }

    DownloadRequest Request(const std::string& inPath = "/files/setup.exe") const
    {
        DownloadRequest request;
        request.mUrl = mServer.Url(inPath);
        request.mDestination = mDestination.string();
        request.mChecksum = Md5Of(mContent);
        request.mExpectedSize = static_cast<std::int64_t>(mContent.size());
        return request;
    }

    // Starts the download and waits, boundedly, for it to end by itself.
    DownloadStatus Download(const DownloadRequest& inRequest)
    {
        mDownloader.Start(inRequest);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!HasEnded(mDownloader.GetStatus()) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return mDownloader.GetStatus();
    }

    LogCapture mLog;
    LoopbackServer mServer;
    const std::string mContent = MakeContent(kFileSize);
    const fs::path mDestination = TestFolder() / "setup.exe";
    const fs::path mPartial = GetPartialDownloadPath(mDestination);
    BackgroundDownloader mDownloader;
};

TEST_F(BackgroundDownloaderTest, CompleteDownloadIsVerifiedAndMovedIntoPlace)
{
    DownloadRequest request = Request();
    request.mUrl += "?signature=hidden";
    ASSERT_EQ(Download(request), DownloadStatus::Verified);
    EXPECT_EQ(ReadFile(mDestination), mContent);
    EXPECT_FALSE(fs::exists(mPartial));
    EXPECT_EQ(mDownloader.GetComputedChecksum(), Md5Of(mContent));
    EXPECT_EQ(mDownloader.GetExtension(), ".exe");
    EXPECT_DOUBLE_EQ(mDownloader.GetProgress(), 1.0);
    EXPECT_TRUE(mLog.Contains("Download " + mDestination.string() + " : "));
    EXPECT_TRUE(mLog.Contains("Checksum : '" + Md5Of(mContent) + "'. Expected: '" + Md5Of(mContent) + "'"));
    EXPECT_TRUE(mLog.Contains("HttpDownload Start " + mServer.Url("/files/setup.exe") + " -> \"" +
                              mDestination.string() + "\" (expected size: 300000, checksum: "));
    for (const std::string& line : mLog.Lines())
        EXPECT_EQ(line.find("hidden"), std::string::npos) << line;
}

TEST_F(BackgroundDownloaderTest, PartialFileIsResumedOverItsLastBlock)
{
    WriteFile(mPartial, mContent.substr(0, 100000));
    ASSERT_EQ(Download(Request()), DownloadStatus::Verified);
    EXPECT_EQ(ReadFile(mDestination), mContent);
    EXPECT_EQ(RangeOf(mServer.Requests().at(0)), "bytes=67232-");

    // A partial file of at most 32 KiB is fetched again from its start, in place.
    fs::remove(mDestination);
    WriteFile(mPartial, std::string(20000, 'x'));
    ASSERT_EQ(Download(Request()), DownloadStatus::Verified);
    EXPECT_EQ(ReadFile(mDestination), mContent);
    EXPECT_EQ(RangeOf(mServer.Requests().at(1)), "<none>");
}

TEST_F(BackgroundDownloaderTest, OffsetWithoutItsFileStartsOver)
{
    DownloadRequest request = Request();
    request.mOffset = 50000;
    ASSERT_EQ(Download(request), DownloadStatus::Verified);
    EXPECT_EQ(RangeOf(mServer.Requests().at(0)), "<none>");
    EXPECT_EQ(ReadFile(mDestination), mContent);
}

TEST_F(BackgroundDownloaderTest, CutDownloadIsInterruptedThenResumesToTheSameBytes)
{
    LoopbackServer::Route route{200, mContent};
    route.mCutAfter = 100000;
    mServer.Serve("/files/setup.exe", route);

    EXPECT_EQ(Download(Request()), DownloadStatus::Interrupted);
    EXPECT_FALSE(fs::exists(mDestination));
    EXPECT_EQ(GetFileSizeOf(mPartial), 100000);

    ASSERT_EQ(Download(Request()), DownloadStatus::Verified);
    EXPECT_EQ(ReadFile(mDestination), mContent);
    EXPECT_EQ(RangeOf(mServer.Requests().at(1)), "bytes=67232-");
}

TEST_F(BackgroundDownloaderTest, BadChecksumIsRejectedAndTheGoodFileStays)
{
    for (const std::string& checksum : {std::string(32, '0'), Poco::toUpper(Md5Of(mContent))})
    {
        SCOPED_TRACE(checksum);
        WriteFile(mDestination, "the installer that was there");
        DownloadRequest request = Request();
        request.mChecksum = checksum;
        EXPECT_EQ(Download(request), DownloadStatus::Failed);
        EXPECT_EQ(ReadFile(mDestination), "the installer that was there");
        EXPECT_FALSE(fs::exists(mPartial));
        EXPECT_TRUE(mLog.Contains("Bad checksum for " + mPartial.string()));
    }
}

TEST_F(BackgroundDownloaderTest, PartialFileLongerThanTheResourceFailsOnItsSize)
{
    WriteFile(mPartial, mContent + std::string(32768, 'x'));
    EXPECT_EQ(Download(Request()), DownloadStatus::Failed);
    EXPECT_TRUE(mLog.Contains("The size of " + mPartial.string() + " is 332768 while 300000 is expected"));
    EXPECT_FALSE(fs::exists(mDestination));

    // The rejected file is gone, so the next attempt starts clean.
    ASSERT_EQ(Download(Request()), DownloadStatus::Verified);
    EXPECT_EQ(ReadFile(mDestination), mContent);
}

TEST_F(BackgroundDownloaderTest, BodyWithoutLengthIsMeasuredAgainstThePublishedSize)
{
    LoopbackServer::Route unsized{200, mContent};
    unsized.mWithoutLength = true;
    unsized.mCutAfter = 100000;
    mServer.Serve("/files/setup.exe", unsized);

    EXPECT_EQ(Download(Request()), DownloadStatus::Interrupted);
    ASSERT_EQ(Download(Request()), DownloadStatus::Verified);
    EXPECT_EQ(ReadFile(mDestination), mContent);

    fs::remove(mDestination);
    DownloadRequest request = Request();
    request.mExpectedSize = static_cast<std::int64_t>(kFileSize) - 10;
    EXPECT_EQ(Download(request), DownloadStatus::Failed);
    EXPECT_FALSE(fs::exists(mDestination));
}

TEST_F(BackgroundDownloaderTest, WholeFileAnswerToARangeReplacesThePartialFile)
{
    LoopbackServer::Route route{200, mContent};
    route.mHonourRange = false;
    mServer.Serve("/files/setup.exe", route);
    WriteFile(mPartial, std::string(kFileSize + 100000, 'x'));

    ASSERT_EQ(Download(Request()), DownloadStatus::Verified);
    EXPECT_EQ(RangeOf(mServer.Requests().at(0)), "bytes=367232-");
    EXPECT_EQ(ReadFile(mDestination), mContent);
}

TEST_F(BackgroundDownloaderTest, FailuresAreResumableOnlyWithEnoughOnDisk)
{
    Poco::Net::ServerSocket unused(Poco::Net::SocketAddress("127.0.0.1", 0));
    const std::uint16_t closedPort = unused.address().port();
    unused.close();
    DownloadRequest refused = Request();
    refused.mUrl = "https://localhost:" + std::to_string(closedPort) + "/files/setup.exe";
    EXPECT_EQ(Download(refused), DownloadStatus::Interrupted);

    EXPECT_EQ(Download(Request("/files/missing.exe")), DownloadStatus::Failed);

    WriteFile(mPartial, mContent.substr(0, 100000));
    EXPECT_EQ(Download(Request("/files/missing.exe")), DownloadStatus::Interrupted);
    EXPECT_EQ(GetFileSizeOf(mPartial), 100000);
}

TEST_F(BackgroundDownloaderTest, ChecksumOrTlsMustVouchForTheFile)
{
    LoopbackServer plain(std::nullopt);
    plain.Serve("/files/setup.exe", LoopbackServer::Route{200, mContent});

    DownloadRequest unchecked = Request();
    unchecked.mChecksum.clear();
    ASSERT_EQ(Download(unchecked), DownloadStatus::Verified);
    EXPECT_TRUE(mLog.Contains("No expected checksum for " + mPartial.string() + ". Can't verify download."));
    EXPECT_EQ(mDownloader.GetComputedChecksum(), "");

    fs::remove(mDestination);
    DownloadRequest plainChecked = Request();
    plainChecked.mUrl = plain.Url("/files/setup.exe");
    ASSERT_EQ(Download(plainChecked), DownloadStatus::Verified);
    EXPECT_EQ(ReadFile(mDestination), mContent);

    fs::remove(mDestination);
    DownloadRequest plainUnchecked = plainChecked;
    plainUnchecked.mChecksum.clear();
    EXPECT_EQ(Download(plainUnchecked), DownloadStatus::Failed);
    EXPECT_EQ(plain.Requests().size(), 1U);
    EXPECT_FALSE(fs::exists(mDestination));
}

TEST_F(BackgroundDownloaderTest, RedirectIsFollowedToTheFile)
{
    LoopbackServer::Route moved{302, "<html>moved</html>"};
    moved.mHeaders["Location"] = "/files/setup.exe";
    mServer.Serve("/latest", moved);

    ASSERT_EQ(Download(Request("/latest")), DownloadStatus::Verified);
    EXPECT_EQ(ReadFile(mDestination), mContent);
}

TEST_F(BackgroundDownloaderTest, OtherSchemesFailAtOnce)
{
    for (const std::string url : {"ftp://localhost/setup.exe", "file:///etc/hostname"})
    {
        SCOPED_TRACE(url);
        DownloadRequest request = Request();
        request.mUrl = url;
        mDownloader.Start(request);
        EXPECT_EQ(mDownloader.GetStatus(), DownloadStatus::Failed);
    }
    EXPECT_TRUE(mServer.Requests().empty());
}

TEST_F(BackgroundDownloaderTest, EmptyFileIsNeverVerified)
{
    mServer.Serve("/files/empty.exe", LoopbackServer::Route{200, ""});
    DownloadRequest request = Request("/files/empty.exe");
    request.mChecksum = Md5Of("");
    request.mExpectedSize = 0;
    EXPECT_EQ(Download(request), DownloadStatus::Failed);
    EXPECT_FALSE(fs::exists(mDestination));
}

TEST_F(BackgroundDownloaderTest, StopEndsAfterTheCurrentBlockAndTheDownloadResumes)
{
    LoopbackServer::Route slow{200, mContent};
    slow.mStallAfter = 100000;
    slow.mStallMilliseconds = 500;
    mServer.Serve("/files/setup.exe", slow);

    mDownloader.Start(Request());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (mDownloader.GetProgress() < 0.3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    mDownloader.Stop();
    EXPECT_EQ(mDownloader.GetStatus(), DownloadStatus::Stopped);
    EXPECT_FALSE(fs::exists(mDestination));
    EXPECT_GT(GetFileSizeOf(mPartial), 90000);

    ASSERT_EQ(Download(Request()), DownloadStatus::Verified);
    EXPECT_EQ(ReadFile(mDestination), mContent);
}
} // namespace
} // namespace Brevoni::UpdateManager::Testing
