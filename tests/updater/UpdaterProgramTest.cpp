#include "UpdaterTestSupport.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <thread>

namespace Brevoni::Updater::Testing
{
namespace
{
using UpdateManager::Testing::ReadFile;
using UpdateManager::Testing::TestCertificates;
using UpdateManager::Testing::TestFolder;

const char* const kInstallerName = "tarsine-setup.sh";

std::vector<std::string> SplitAtNul(const std::string& inText)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end = inText.find('\0'); end != std::string::npos; end = inText.find('\0', start))
    {
        parts.push_back(inText.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// The built program against a loopback server, with a home of its own so that its
// Downloads folder is the test's. It trusts the loopback server's authority through
// the environment it inherits.
class ProgramTest : public ::testing::Test
{
protected:
    std::optional<int> RunUpdater(const std::string& inServer, const std::vector<std::string>& inRelaunch = {},
                                  bool inWithSeparator = false)
    {
        const std::unique_ptr<ChildProcess> child = StartUpdater(inServer, inRelaunch, inWithSeparator);
        return child->Wait();
    }

    std::unique_ptr<ChildProcess> StartUpdater(const std::string& inServer, const std::vector<std::string>& inRelaunch,
                                               bool inWithSeparator)
    {
        std::vector<std::string> arguments{"--product-sku", kSku, "--server", inServer};
        if (inWithSeparator)
            arguments.emplace_back("--");
        arguments.insert(arguments.end(), inRelaunch.begin(), inRelaunch.end());
        auto child = std::make_unique<ChildProcess>(UPDATER_PROGRAM, arguments,
                                                    std::map<std::string, std::string>{
                                                        {"HOME", mHome.string()},
                                                        {"XDG_CONFIG_HOME", (mHome / ".config").string()},
                                                        {"UPDATER_PROBE_OUTPUT", mProbeOutput.string()}},
                                                    mOutput);
        mChildPid = child->Pid();
        return child;
    }

    std::string Output() const { return ReadFile(mOutput); }

    const std::filesystem::path mFolder = TestFolder();
    const std::filesystem::path mHome = mFolder / "home";
    const std::filesystem::path mDownloads = mHome / "Downloads";
    const std::filesystem::path mOutput = mFolder / "stdout";
    const std::filesystem::path mProbeOutput = mFolder / "probe";
    const std::filesystem::path mInstallerLog = mFolder / "installer.log";
    LoopbackServer mServer;
    pid_t mChildPid = -1;
};
} // namespace

// Without a usable release nothing is downloaded and no window opens.
TEST_F(ProgramTest, AServerThatCannotBeTrustedOrReachedEndsTheProgramWithCode1)
{
    std::filesystem::create_directories(mHome);
    LoopbackServer selfSigned(TestCertificates::Leaf::SelfSigned);
    const std::string content = InstallerScript(mInstallerLog, 0);
    ServeRelease(selfSigned, kInstallerName, content);

    const std::pair<const char*, std::string> servers[] = {
        {"untrusted certificate", selfSigned.Url("")},
        {"nothing listening", "https://localhost:1"},
    };
    for (const auto& [name, server] : servers)
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(RunUpdater(server, {"/bin/true"}, true), 1) << Output();
        EXPECT_EQ(Output(), "");
        EXPECT_TRUE(FilesIn(mDownloads).empty());
    }
    // The handshake failed: no request ever reached the server.
    EXPECT_TRUE(selfSigned.Requests().empty());
    EXPECT_FALSE(std::filesystem::exists(mInstallerLog));
    EXPECT_FALSE(std::filesystem::exists(mProbeOutput));
}

// A complete update: download, checks, silent install, clean-up, and the relaunch that
// replaces the updater's process with the product.
TEST_F(ProgramTest, ASuccessfulInstallRelaunchesTheProductInTheSameProcess)
{
    const std::string probe = RELAUNCH_PROBE_PROGRAM;
    struct RelaunchCase
    {
        const char* mName;
        bool mWithSeparator;
        std::vector<std::string> mArguments;
        int mExitCode;
        bool mRelaunched;
    };
    const RelaunchCase cases[] = {
        {"quoted program and odd arguments",
         true,
         {"\"" + probe + "\"", "with space", "--product-sku", "\xc3\xbcn\xc3\xaf", "", "--", "\"quoted\""},
         0,
         true},
        {"program path that is only a quote", true, {"\""}, 1, false},
        {"no relaunch command", true, {}, 0, false},
        {"no separator", false, {}, 0, false},
    };
    ServeRelease(mServer, kInstallerName, InstallerScript(mInstallerLog, 0));
    for (const RelaunchCase& relaunch : cases)
    {
        SCOPED_TRACE(relaunch.mName);
        std::filesystem::remove_all(mHome);
        std::filesystem::create_directories(mHome);
        std::filesystem::remove(mInstallerLog);
        std::filesystem::remove(mProbeOutput);

        EXPECT_EQ(RunUpdater(mServer.Url(""), relaunch.mArguments, relaunch.mWithSeparator), relaunch.mExitCode)
            << Output();
        EXPECT_EQ(ReadLines(mInstallerLog), std::vector<std::string>{"/VERYSILENT"});
        EXPECT_EQ(Output(), "");
        // The installer and its side file are gone; nothing else was left behind.
        EXPECT_TRUE(FilesIn(mDownloads).empty()) << FilesIn(mDownloads).front();

        if (!relaunch.mRelaunched)
        {
            EXPECT_FALSE(std::filesystem::exists(mProbeOutput));
            continue;
        }
        const std::vector<std::string> written = SplitAtNul(ReadFile(mProbeOutput));
        ASSERT_FALSE(written.empty());
        EXPECT_EQ(written.front(), std::to_string(mChildPid));
        EXPECT_EQ(std::vector<std::string>(written.begin() + 1, written.end()), relaunch.mArguments);
    }
}

// The system asks the program to quit in the middle of a download: it stops the
// download and ends normally, without installing or relaunching anything.
TEST_F(ProgramTest, AQuitDuringADownloadEndsWithCode0AndNoRelaunch)
{
    std::filesystem::create_directories(mHome);
    LoopbackServer::Route slow;
    slow.mStallAfter = 32768;
    slow.mStallMilliseconds = 3000;
    ServeRelease(mServer, kInstallerName, InstallerScript(mInstallerLog, 0) + std::string(65536, '#'), slow);

    const std::unique_ptr<ChildProcess> child = StartUpdater(mServer.Url(""), {RELAUNCH_PROBE_PROGRAM}, true);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (FilesIn(mDownloads).empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(FilesIn(mDownloads).empty());

    kill(child->Pid(), SIGINT);
    EXPECT_EQ(child->Wait(), 0) << Output();
    EXPECT_FALSE(std::filesystem::exists(mInstallerLog));
    EXPECT_FALSE(std::filesystem::exists(mProbeOutput));
}
} // namespace Brevoni::Updater::Testing
