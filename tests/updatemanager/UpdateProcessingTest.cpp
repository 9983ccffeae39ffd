#include "ManagerTestSupport.h"

#include "updatemanager/src/ConfirmFile.h"
#include "updatemanager/src/FileChecks.h"

#include <chrono>
#include <thread>

namespace Brevoni::UpdateManager::Testing
{
namespace
{
namespace fs = std::filesystem;

const ProductKey kA{"A", "soft"};

std::string RangeOf(const LoopbackServer::Request& inRequest)
{
    const auto range = inRequest.mHeaders.find("Range");
    return range == inRequest.mHeaders.end() ? "<none>" : range->second;
}

class ProcessingTest : public ManagerTest
{
protected:
    const std::string mContent = MakeContent(200000);
    const fs::path mFile = mDownloads / "setup.exe";

    std::vector<LoopbackServer::Request> FileRequests() const
    {
        std::vector<LoopbackServer::Request> requests;
        for (const LoopbackServer::Request& request : mServer.Requests())
            if (request.mUri.rfind("/files/", 0) == 0)
                requests.push_back(request);
        return requests;
    }

    // Downloads A's installer until it is available.
    void Download()
    {
        ASSERT_TRUE(mManager.LaunchDownload(kA, 0));
        FinishDownload("A");
        ASSERT_EQ(StateOf("A"), ProductState::InstallerAvailable);
    }

    // Waits, boundedly, for the install thread to set the state.
    void WaitForState(const std::string& inSku, ProductState inState)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (StateOf(inSku) != inState && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
};

TEST_F(ProcessingTest, VerifiedDownloadIsConfirmedAndAnnounced)
{
    AddServedProduct("A", "setup.exe", mContent);
    mEvents.Clear();
    ASSERT_TRUE(mManager.LaunchDownload(kA, 0));
    EXPECT_EQ(StateOf("A"), ProductState::DownloadInProgress);
    EXPECT_TRUE(mLog.Contains(" Launch download for Product A (soft/A)"));

    FinishDownload("A");
    EXPECT_EQ(StateOf("A"), ProductState::InstallerAvailable);
    EXPECT_EQ(ReadFile(mFile), mContent);
    EXPECT_EQ(ReadConfirmedSize(GetConfirmFilePath(mFile)), mContent.size());
    ASSERT_FALSE(mEvents.mProgress.empty());
    const DownloadProgressEvent& last = mEvents.mProgress.back();
    EXPECT_EQ(last.key, kA);
    EXPECT_DOUBLE_EQ(last.progress, 1.0);
    EXPECT_TRUE(last.complete);
    EXPECT_FALSE(last.interrupted);
    EXPECT_EQ(mEvents.mChanged, std::vector<std::string>{"A: installer available"});
    EXPECT_TRUE(mLog.Contains("State for product A (soft) switch from download in progress to installer available"));

    // A confirmed download stays available; one deleted behind the manager's back is
    // noticed by the next pass.
    mManager.ProcessProducts();
    EXPECT_EQ(mEvents.mChanged.size(), 1U);
    EXPECT_FALSE(mManager.LaunchDownload(kA, 0));
    EXPECT_TRUE(mLog.Contains(" Attempt to launch download for Product A (soft/A) but status is installer available"));
    fs::remove(mFile);
    mManager.ProcessProducts();
    EXPECT_EQ(StateOf("A"), ProductState::UpdateNeeded);
    EXPECT_TRUE(mLog.Contains("State for product A (soft) switch from installer available to update needed"));
}

TEST_F(ProcessingTest, InterruptedDownloadIsPausedByAStopAndResumed)
{
    LoopbackServer::Route cut{200, mContent};
    cut.mCutAfter = 100000;
    mServer.Serve("/files/setup.exe", cut);
    ServeResources("soft", {"A"}, {Entry("A", "", "setup.exe", mContent)});
    mManager.AddProduct(Definition("A"));

    ASSERT_TRUE(mManager.LaunchDownload(kA, 0));
    FinishDownload("A");
    EXPECT_EQ(StateOf("A"), ProductState::DownloadInterrupted);
    ASSERT_FALSE(mEvents.mProgress.empty());
    EXPECT_TRUE(mEvents.mProgress.back().interrupted);
    EXPECT_FALSE(mEvents.mProgress.back().complete);
    EXPECT_GT(mEvents.mProgress.back().progress, 0.3);

    EXPECT_TRUE(mManager.StopDownload(kA));
    EXPECT_EQ(StateOf("A"), ProductState::DownloadPaused);
    EXPECT_TRUE(mLog.Contains("Stop download for Product A (A)"));

    ASSERT_TRUE(mManager.LaunchDownload(kA, 0));
    FinishDownload("A");
    EXPECT_EQ(StateOf("A"), ProductState::InstallerAvailable);
    EXPECT_EQ(ReadFile(mFile), mContent);
    EXPECT_EQ(RangeOf(FileRequests().back()), "bytes=" + std::to_string(100000 - 32768) + "-");
}

TEST_F(ProcessingTest, DownloadStoppedWhileRunningIsPausedByTheNextPass)
{
    LoopbackServer::Route slow{200, mContent};
    slow.mStallAfter = 100000;
    slow.mStallMilliseconds = 300;
    mServer.Serve("/files/setup.exe", slow);
    ServeResources("soft", {"A"}, {Entry("A", "", "setup.exe", mContent)});
    mManager.AddProduct(Definition("A"));

    ASSERT_TRUE(mManager.LaunchDownload(kA, 0));
    EXPECT_TRUE(mManager.StopDownload(kA));
    EXPECT_EQ(StateOf("A"), ProductState::DownloadInProgress);
    mEvents.Clear();
    mManager.ProcessProducts();
    EXPECT_EQ(StateOf("A"), ProductState::DownloadPaused);
    ASSERT_EQ(mEvents.mProgress.size(), 1U);
    EXPECT_FALSE(mEvents.mProgress[0].complete);
    EXPECT_FALSE(mEvents.mProgress[0].interrupted);
    EXPECT_EQ(mEvents.mChanged, std::vector<std::string>{"A: download paused"});
}

TEST_F(ProcessingTest, FailedDownloadStartsAgainFromNothing)
{
    std::string wrong = mContent;
    wrong[1000] ^= 1;
    mServer.Serve("/files/setup.exe", LoopbackServer::Route{200, wrong});
    ServeResources("soft", {"A"}, {Entry("A", "", "setup.exe", mContent)});
    mManager.AddProduct(Definition("A"));
    ASSERT_TRUE(mManager.LaunchDownload(kA, 0));
    mEvents.Clear();
    FinishDownload("A");
    EXPECT_EQ(StateOf("A"), ProductState::DownloadError);
    EXPECT_TRUE(mEvents.mProgress.empty());
    EXPECT_EQ(mEvents.mChanged, std::vector<std::string>{"A: download error"});

    // Whatever lies on disk from before is not resumed.
    WriteFile(GetPartialDownloadPath(mFile), mContent.substr(0, 100000));
    mServer.Serve("/files/setup.exe", LoopbackServer::Route{200, mContent});
    ASSERT_TRUE(mManager.LaunchDownload(kA, 0));
    FinishDownload("A");
    EXPECT_EQ(StateOf("A"), ProductState::InstallerAvailable);
    EXPECT_EQ(RangeOf(FileRequests().back()), "<none>");
    EXPECT_EQ(ReadFile(mFile), mContent);
}

TEST_F(ProcessingTest, ForcedDownloadDeletesTheOldOneWhateverTheState)
{
    LoopbackServer::Route slow{200, mContent};
    slow.mStallAfter = 1000;
    slow.mStallMilliseconds = 300;
    mServer.Serve("/files/setup.exe", slow);
    ServeResources("soft", {"A"}, {Entry("A", "", "setup.exe", mContent)});
    mManager.AddProduct(Definition("A", "soft", kLatest));
    ASSERT_EQ(StateOf("A"), ProductState::UpToDate);

    EXPECT_FALSE(mManager.LaunchDownload(kA, 0));
    EXPECT_TRUE(mLog.Contains(" Attempt to launch download for Product A (soft/A) but status is up-to-date"));

    fs::create_directories(mDownloads);
    WriteFile(mFile, "old installer");
    ASSERT_TRUE(WriteConfirmFile(mFile, 13, Md5Of("old installer"), ".exe"));
    WriteFile(GetPartialDownloadPath(mFile), mContent.substr(0, 100000));

    ASSERT_TRUE(mManager.LaunchDownload(kA, UpdateManager::kForceDownload));
    EXPECT_EQ(StateOf("A"), ProductState::DownloadInProgress);
    EXPECT_FALSE(fs::exists(mFile));
    EXPECT_FALSE(fs::exists(GetConfirmFilePath(mFile)));
    EXPECT_FALSE(mManager.LaunchDownload(kA, 0));
    EXPECT_TRUE(mLog.Contains("but status is download in progress"));

    FinishDownload("A");
    EXPECT_EQ(StateOf("A"), ProductState::InstallerAvailable);
    EXPECT_EQ(ReadFile(mFile), mContent);
    EXPECT_EQ(RangeOf(FileRequests().back()), "<none>");
    // Validated again, the download counts for nothing: the product is up to date.
    EXPECT_FALSE(mManager.LaunchDownload(kA, 0));
    EXPECT_EQ(StateOf("A"), ProductState::UpToDate);
}

TEST_F(ProcessingTest, DownloadFolderIsMadeOneLevelDeepOnly)
{
    AddServedProduct("A", "setup.exe", mContent);
    // A dangling link where the folder belongs: the folder cannot be made.
    fs::create_symlink(mFolder / "nowhere", mDownloads);
    EXPECT_FALSE(mManager.LaunchDownload(kA, 0));
    EXPECT_TRUE(mLog.Contains("Can't create download dir '\"" + mDownloads.string() + "\"': "));
    EXPECT_EQ(StateOf("A"), ProductState::UpdateNeeded);
    EXPECT_TRUE(FileRequests().empty());
}

TEST_F(ProcessingTest, UnconfirmableDownloadIsAnError)
{
    AddServedProduct("A", "setup.exe", mContent);
    // A folder in the side file's place makes its writing fail.
    fs::create_directories(GetConfirmFilePath(mFile) / "blocked");
    ASSERT_TRUE(mManager.LaunchDownload(kA, 0));
    mEvents.Clear();
    FinishDownload("A");
    EXPECT_EQ(StateOf("A"), ProductState::DownloadError);
    EXPECT_TRUE(mLog.Contains("The download of Product A is complete but could not be confirmed"));
    EXPECT_TRUE(mEvents.mProgress.empty());
    EXPECT_EQ(mEvents.mChanged, std::vector<std::string>{"A: download error"});
}

TEST_F(ProcessingTest, VerifiedDownloadOfAnOldAddressRefreshesTheProduct)
{
    AddServedProduct("A", "setup.exe", mContent);
    ASSERT_TRUE(mManager.LaunchDownload(kA, 0));
    // The server publishes a new release while the old one downloads.
    ServeResources("soft", {"A"}, {Entry("A", "", "setup-2.exe", mContent)});
    ASSERT_TRUE(mManager.RefreshProduct(kA));
    EXPECT_EQ(RecordOf("A").mDownloadFile, mFile);

    FinishDownload("A");
    EXPECT_EQ(RequestedPaths("/api/").size(), 3U);
    EXPECT_EQ(RecordOf("A").mDownloadFile, mDownloads / "setup-2.exe");
    EXPECT_EQ(StateOf("A"), ProductState::UpdateNeeded);
    ASSERT_FALSE(mEvents.mProgress.empty());
    EXPECT_TRUE(mEvents.mProgress.back().complete);
}

TEST_F(ProcessingTest, UnknownProductsAreRefused)
{
    const ProductKey unknown{"Z", "soft"};
    EXPECT_FALSE(mManager.LaunchDownload(unknown, UpdateManager::kForceDownload));
    EXPECT_FALSE(mManager.StopDownload(unknown));
    EXPECT_FALSE(mManager.CancelDownload(unknown));
    EXPECT_FALSE(mManager.LaunchInstaller(unknown, true, "", ""));
    for (const char* operation : {"launching download", "stopping download", "launching install"})
        EXPECT_TRUE(mLog.Contains(std::string("Could not find product info for Z while ") + operation)) << operation;
}

TEST_F(ProcessingTest, InstallerIsLaunchedOnlyWhenAvailable)
{
    AddServedProduct("A", "setup.exe", mContent);
    EXPECT_FALSE(mManager.LaunchInstaller(kA, true, "", ""));
    EXPECT_TRUE(mLog.Contains("Attempt to launch installer for Product A (A) but installer is not available."));
    EXPECT_EQ(StateOf("A"), ProductState::UpdateNeeded);
}

TEST_F(ProcessingTest, InstallRunsOnTheInstallThreadAndIsJudgedByItsOutcome)
{
    struct Case
    {
        std::string mSku;
        int mExitCode;
        bool mSuccess;
        std::string mVerdict;
    };
    for (const Case& test : {Case{"OK", 0, true, "succeeded"}, Case{"BAD", 3, false, "failed or was cancelled"}})
    {
        SCOPED_TRACE(test.mSku);
        const std::string script = "#!/bin/sh\necho \"$@\" > '" + (mFolder / (test.mSku + ".txt")).string() +
                                   "'\nexit " + std::to_string(test.mExitCode) + "\n";
        const std::string file = test.mSku + ".run";
        mServer.Serve("/files/" + file, LoopbackServer::Route{200, script});
        ServeResources("soft", {test.mSku}, {Entry(test.mSku, "", file, script)});
        ProductDefinition definition = Definition(test.mSku);
        definition.mDestinationFolder = "kept";
        mManager.AddProduct(definition);
        const ProductKey key{test.mSku, "soft"};
        ASSERT_TRUE(mManager.LaunchDownload(key, 0));
        FinishDownload(test.mSku);

        ASSERT_TRUE(mManager.LaunchInstaller(key, true, "--fast", ""));
        EXPECT_EQ(StateOf(test.mSku), ProductState::InstallerStart);
        EXPECT_EQ(RecordOf(test.mSku).mDestinationFolder, "kept");
        EXPECT_FALSE(mManager.LaunchInstaller(key, true, "", ""));

        mEvents.Clear();
        mManager.ProcessProducts();
        EXPECT_TRUE(mLog.Contains("State for product " + test.mSku + " (soft) switch from installer start to "));
        const ProductState finished = test.mSuccess ? ProductState::InstallComplete : ProductState::Error;
        WaitForState(test.mSku, finished);

        // A final state is announced on every pass until something changes it.
        mEvents.Clear();
        mManager.ProcessProducts();
        mManager.ProcessProducts();
        if (test.mSuccess)
            EXPECT_EQ(mEvents.mChanged, std::vector<std::string>(2, "OK: install complete"));
        else
            EXPECT_TRUE(mEvents.mChanged.empty());

        mEvents.Clear();
        WaitForInstallResult();
        ASSERT_EQ(mEvents.mFinished.size(), 1U);
        EXPECT_EQ(mEvents.mFinished[0].key, key);
        EXPECT_EQ(mEvents.mFinished[0].success, test.mSuccess);
        EXPECT_FALSE(mEvents.mFinished[0].uninstall);
        EXPECT_EQ(mEvents.mChanged.front(), test.mSku + ": " + GetProductStateName(finished));
        EXPECT_EQ(ReadFile(mFolder / (test.mSku + ".txt")), "/VERYSILENT --fast\n");
        EXPECT_TRUE(mLog.Contains("Installation of Product " + test.mSku + (mDownloads / file).string() +
                                  " complete with status " + GetProductStateName(finished)));
        EXPECT_TRUE(mLog.Contains("Install of product 'soft/" + test.mSku + "' " + test.mVerdict));
        // The refresh computes the state again: the caller's version is still the old one.
        EXPECT_EQ(StateOf(test.mSku), ProductState::InstallerAvailable);
    }
}

TEST_F(ProcessingTest, UninstallResultIsReportedAndTheStateComputedAgain)
{
    struct Case
    {
        std::string mSku;
        int mExitCode;
        bool mUninstall;
        std::string mStatus;
    };
    for (const Case& test :
         {Case{"GONE", 0, true, "uninstall complete"}, Case{"STUCK", 1, false, "uninstall in progress"}})
    {
        SCOPED_TRACE(test.mSku);
        const fs::path uninstaller = mFolder / (test.mSku + "-uninstall");
        WriteScript(uninstaller, "exit " + std::to_string(test.mExitCode));
        fs::permissions(uninstaller, fs::perms::owner_exec, fs::perm_options::add);
        ServeResources("soft", {test.mSku}, {Entry(test.mSku, "", test.mSku + ".exe", "x")});
        ProductDefinition definition = Definition(test.mSku);
        definition.mUninstallers = {uninstaller.string()};
        mManager.AddProduct(definition);
        EXPECT_EQ(RecordOf(test.mSku).mUninstallerPath, uninstaller);

        // Nothing in the updater asks for an uninstall: the state is set by hand.
        const_cast<Installer&>(RecordOf(test.mSku)).mState.store(ProductState::UninstallerStart);
        mManager.ProcessProducts();
        mEvents.Clear();
        WaitForInstallResult();
        ASSERT_EQ(mEvents.mFinished.size(), 1U);
        EXPECT_EQ(mEvents.mFinished[0].uninstall, test.mUninstall);
        EXPECT_EQ(mEvents.mFinished[0].success, test.mUninstall);
        EXPECT_EQ(StateOf(test.mSku), ProductState::UpdateNeeded);
        EXPECT_TRUE(mLog.Contains(" complete with status " + test.mStatus));
    }
    EXPECT_TRUE(mLog.Contains("Uninstallation ofProduct GONE" + (mFolder / "GONE-uninstall").string()));
}

TEST_F(ProcessingTest, ZipPackageIsUnpackedIntoTheGivenFolder)
{
    const std::string package = BuildZip({{"inside/readme.txt", "hello"}});
    mServer.Serve("/files/pack.zip", LoopbackServer::Route{200, package});
    ServeResources("soft", {"A"}, {Entry("A", "", "pack.zip", package)});
    ProductDefinition definition = Definition("A");
    definition.mDestinationFolder = (mFolder / "unused").string();
    mManager.AddProduct(definition);
    ASSERT_TRUE(mManager.LaunchDownload(kA, 0));
    FinishDownload("A");

    const fs::path target = mFolder / "target";
    ASSERT_TRUE(mManager.LaunchInstaller(kA, false, "", target.string()));
    mManager.ProcessInstallResults();
    mManager.ProcessProducts();
    WaitForInstallResult();
    ASSERT_EQ(mEvents.mFinished.size(), 1U);
    EXPECT_TRUE(mEvents.mFinished[0].success);
    EXPECT_EQ(ReadFile(target / "inside" / "readme.txt"), "hello");
    EXPECT_FALSE(fs::exists(mFolder / "unused"));
}

TEST_F(ProcessingTest, FullInstallQueueKeepsTheJobScheduled)
{
    const fs::path gate = mFolder / "gate";
    constexpr int kProducts = 34;
    std::vector<std::string> skus;
    for (int index = 0; index < kProducts; ++index)
    {
        const std::string sku = "Q" + std::to_string(100 + index);
        skus.push_back(sku);
        // The first job holds the install thread until the gate opens.
        const std::string script =
            index == 0 ? "#!/bin/sh\ni=0\nwhile [ ! -e '" + gate.string() +
                             "' ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done\n"
                       : "#!/bin/sh\nexit 0\n";
        const std::string file = sku + ".run";
        mServer.Serve("/files/" + file, LoopbackServer::Route{200, script});
        ServeResources("soft", {sku}, {Entry(sku, "", file, script)});
        // Downloads confirmed earlier make the products available at once.
        fs::create_directories(mDownloads);
        WriteFile(mDownloads / file, script);
        ASSERT_TRUE(WriteConfirmFile(mDownloads / file, script.size(), Md5Of(script), ".run"));
        mManager.AddProduct(Definition(sku));
        ASSERT_TRUE(mManager.LaunchInstaller({sku, "soft"}, true, "", ""));
    }

    mManager.ProcessProducts();
    EXPECT_EQ(StateOf(skus.back()), ProductState::InstallerStart);
    EXPECT_EQ(StateOf(skus[1]), ProductState::InstallInProgress);
    EXPECT_TRUE(mLog.Contains("The install thread has too many jobs waiting; Product " + skus.back() +
                              " waits for the next pass"));
    // The install thread has the waiting record: its download stays.
    const ProductKey waiting{skus[1], "soft"};
    EXPECT_FALSE(mManager.CancelDownload(waiting));
    EXPECT_FALSE(mManager.LaunchDownload(waiting, UpdateManager::kForceDownload));
    EXPECT_TRUE(mLog.Contains("Cannot cancel the download of Product " + skus[1] + " (" + skus[1] +
                              ") while the install thread has it"));
    EXPECT_TRUE(fs::exists(mDownloads / (skus[1] + ".run")));
    ASSERT_TRUE(mManager.RefreshProduct(waiting));
    EXPECT_EQ(StateOf(skus[1]), ProductState::InstallInProgress);

    WriteFile(gate, "");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (mEvents.mFinished.size() < skus.size() && std::chrono::steady_clock::now() < deadline)
    {
        mManager.ProcessInstallResults();
        mManager.ProcessProducts();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(mEvents.mFinished.size(), skus.size());
    for (const InstallFinishedEvent& event : mEvents.mFinished)
        EXPECT_TRUE(event.success) << event.key.sku;
}
} // namespace
} // namespace Brevoni::UpdateManager::Testing
