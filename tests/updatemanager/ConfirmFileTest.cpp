#include "TestSupport.h"

#include "updatemanager/src/BackgroundDownloader.h"
#include "updatemanager/src/ConfirmFile.h"
#include "updatemanager/src/Installer.h"

#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include <gtest/gtest.h>

#include <optional>

namespace Brevoni::UpdateManager::Testing
{
namespace
{
namespace fs = std::filesystem;

class ConfirmFileTest : public ::testing::Test
{
protected:
    ConfirmFileTest() { mInstaller.mDownloadFile = mDownload; }

    void WriteSideFile(const std::string& inText) const { WriteFile(mInstaller.GetConfirmFilePath(), inText); }

    LogCapture mLog;
    const fs::path mFolder = TestFolder();
    const fs::path mDownload = mFolder / "setup.exe";
    Installer mInstaller;
};

struct ValidationCase
{
    const char* mName;
    std::optional<std::string> mDownload;
    std::optional<std::string> mSideFile;
    ProductState mStateBefore;
    std::string mLocal;
    std::string mLatest;
    ProductState mExpectedState;
    std::uint64_t mExpectedDownloadedSize;
    bool mSideFileKept;
};

TEST_F(ConfirmFileTest, StateFollowsVersionsDownloadAndSideFile)
{
    const std::string bytes = "0123456789";
    const std::string matching = R"({"size": "10", "checksum": "", "extension": ".exe"})";
    const std::string oneByteMore = R"({"size": "11"})";
    const ValidationCase cases[] = {
        {"confirmed", bytes, matching, ProductState::Error, "1.0", "1.1", ProductState::InstallerAvailable, 0, true},
        {"size as a number", bytes, R"({"size": 10})", ProductState::Error, "1.0", "1.1",
         ProductState::InstallerAvailable, 0, true},
        {"one byte short", bytes, oneByteMore, ProductState::Error, "1.0", "1.1", ProductState::DownloadPaused, 10,
         false},
        {"interrupted stays", bytes, oneByteMore, ProductState::DownloadInterrupted, "1.0", "1.1",
         ProductState::DownloadInterrupted, 10, false},
        {"no side file", bytes, std::nullopt, ProductState::Error, "1.0", "1.1", ProductState::DownloadPaused, 10,
         false},
        {"side file without size", bytes, R"({"extension": ".exe"})", ProductState::Error, "1.0", "1.1",
         ProductState::DownloadPaused, 10, false},
        {"side file not JSON", bytes, "{size", ProductState::Error, "1.0", "1.1", ProductState::DownloadPaused, 10,
         false},
        {"empty download never confirmed", "", R"({"size": "0"})", ProductState::Error, "1.0", "1.1",
         ProductState::DownloadPaused, 0, false},
        {"no download", std::nullopt, matching, ProductState::Error, "1.0", "1.1", ProductState::UpdateNeeded, 0,
         true},
        {"no latest version", bytes, matching, ProductState::Error, "1.0", "", ProductState::Unknown, 0, true},
        {"single-part latest", bytes, matching, ProductState::Error, "1.0", "1", ProductState::Unknown, 0, true},
        {"up to date", bytes, matching, ProductState::Error, "1.1", "1.1", ProductState::UpToDate, 0, true},
        {"download running", bytes, oneByteMore, ProductState::DownloadInProgress, "1.0", "1.1",
         ProductState::DownloadInProgress, 0, true},
    };
    for (const ValidationCase& testCase : cases)
    {
        SCOPED_TRACE(testCase.mName);
        fs::remove(mDownload);
        fs::remove(mInstaller.GetConfirmFilePath());
        if (testCase.mDownload)
            WriteFile(mDownload, *testCase.mDownload);
        if (testCase.mSideFile)
            WriteSideFile(*testCase.mSideFile);
        mInstaller.mState = testCase.mStateBefore;
        mInstaller.mDownloadedSize = 1234;

        mInstaller.ValidateDownloadedFile(testCase.mLocal, testCase.mLatest);

        EXPECT_EQ(mInstaller.mState.load(), testCase.mExpectedState);
        EXPECT_EQ(mInstaller.mDownloadedSize, testCase.mExpectedDownloadedSize);
        EXPECT_EQ(fs::exists(mInstaller.GetConfirmFilePath()), testCase.mSideFile && testCase.mSideFileKept);
        EXPECT_TRUE(fs::exists(mDownload) == testCase.mDownload.has_value());
    }
    EXPECT_TRUE(mLog.Contains("Error reading confirm file " + mInstaller.GetConfirmFilePath().string() + "("));
}

TEST_F(ConfirmFileTest, TransferStillUnderItsPartialNameIsAPausedDownload)
{
    WriteFile(GetPartialDownloadPath(mDownload), "01234");
    mInstaller.mState = ProductState::Error;
    mInstaller.ValidateDownloadedFile("1.0", "1.1");
    EXPECT_EQ(mInstaller.mState.load(), ProductState::DownloadPaused);
    EXPECT_EQ(mInstaller.mDownloadedSize, 5U);
}

TEST_F(ConfirmFileTest, ThreeGibibyteDownloadIsComparedOverSixtyFourBits)
{
    constexpr std::uint64_t kSize = 3ULL << 30;
    std::ofstream(mDownload).close();
    fs::resize_file(mDownload, kSize); // sparse: no disk space used
    WriteSideFile(R"({"size": ")" + std::to_string(kSize) + R"("})");
    mInstaller.ValidateDownloadedFile("0.0", "2.0");
    EXPECT_EQ(mInstaller.mState.load(), ProductState::InstallerAvailable);
}

TEST_F(ConfirmFileTest, SideFileHoldsExactlyThreeStrings)
{
    WriteFile(mDownload, "installer bytes");
    ASSERT_TRUE(mInstaller.SetDownloadedFile("", ""));

    const std::string text = ReadFile(mInstaller.GetConfirmFilePath());
    EXPECT_EQ(text.back(), '\n');
    EXPECT_NE(text.find(R"("size": "15")"), std::string::npos) << text;
    boost::property_tree::ptree tree;
    std::istringstream stream(text);
    boost::property_tree::read_json(stream, tree);
    std::vector<std::string> keys;
    for (const auto& [key, value] : tree)
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"size", "checksum", "extension"}));
    EXPECT_EQ(tree.get<std::string>("checksum"), Md5Of("installer bytes"));
    EXPECT_EQ(tree.get<std::string>("extension"), ".exe");
    EXPECT_NE(text.find(R"("extension": ".exe")"), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(mFolder / "setup.exe.confirm.tmp"));

    // A confirmed download stays confirmed.
    mInstaller.ValidateDownloadedFile("1.0", "1.1");
    EXPECT_EQ(mInstaller.mState.load(), ProductState::InstallerAvailable);
}

TEST_F(ConfirmFileTest, GivenChecksumAndExtensionAreWrittenAsTheyAre)
{
    WriteFile(mDownload, "bytes");
    ASSERT_TRUE(mInstaller.SetDownloadedFile("abc", ".zip"));
    boost::property_tree::ptree tree;
    boost::property_tree::read_json(mInstaller.GetConfirmFilePath().string(), tree);
    EXPECT_EQ(tree.get<std::string>("checksum"), "abc");
    EXPECT_EQ(tree.get<std::string>("extension"), ".zip");
}

TEST_F(ConfirmFileTest, UnwritableSideFileIsReportedAndLeavesNothingBehind)
{
    mInstaller.mDownloadFile = mFolder / "missing-folder" / "setup.exe";
    EXPECT_FALSE(mInstaller.SetDownloadedFile("abc", ".exe"));
    EXPECT_TRUE(mLog.Contains("Failed to write confirm file"));
    EXPECT_FALSE(fs::exists(mFolder / "missing-folder"));
}

TEST_F(ConfirmFileTest, PackageExtensionComesFromTheSideFileElseTheName)
{
    const fs::path package = mFolder / "package.bin";
    EXPECT_EQ(GetPackageExtension(package), ".bin");
    EXPECT_EQ(GetPackageExtension(mFolder / "package"), "");
    EXPECT_EQ(GetPackageExtension(mFolder / "archive.tar.gz"), ".gz");

    WriteFile(GetConfirmFilePath(package), R"({"size": "1", "extension": ".zip"})");
    EXPECT_EQ(GetPackageExtension(package), ".zip");
    WriteFile(GetConfirmFilePath(package), R"({"size": "1", "extension": ""})");
    EXPECT_EQ(GetPackageExtension(package), ".bin");
    WriteFile(GetConfirmFilePath(package), "not json");
    EXPECT_EQ(GetPackageExtension(package), ".bin");
}
} // namespace
} // namespace Brevoni::UpdateManager::Testing
