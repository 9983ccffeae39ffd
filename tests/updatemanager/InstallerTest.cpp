#include "InstallTestSupport.h"
#include "TestSupport.h"

#include "updatemanager/src/ConfirmFile.h"
#include "updatemanager/src/Installer.h"
#include "updatemanager/src/ZipPackage.h"

#include <gtest/gtest.h>

namespace Brevoni::UpdateManager::Testing
{
namespace
{
namespace fs = std::filesystem;

class InstallerTest : public ::testing::Test
{
protected:
    // A record about to be installed, as the update manager hands it to the worker.
    void Prepare(const fs::path& inDownload, const std::string& inRecordedExtension = "")
    {
        mInstaller.mDownloadFile = inDownload;
        if (!inRecordedExtension.empty())
        {
            ASSERT_TRUE(mInstaller.SetDownloadedFile("", inRecordedExtension));
        }
        mInstaller.mState = ProductState::InstallInProgress;
    }

    // The arguments and standard input the script saw, one per line.
    std::string ArgumentRecorder() const
    {
        return "for a in \"$0\" \"$@\"; do echo \"$a\"; done > '" + mRecord.string() +
               "'\nreadlink /proc/$$/fd/0 >> '" + mRecord.string() + "'";
    }

    LogCapture mLog;
    const fs::path mFolder = TestFolder();
    const fs::path mRecord = mFolder / "record.txt";
    Installer mInstaller;
};

TEST_F(InstallerTest, SilentInstallerGetsItsArgumentsWithoutAShell)
{
    const fs::path setup = mFolder / "a b" / "setup.exe";
    fs::create_directories(setup.parent_path());
    WriteScript(setup, ArgumentRecorder());
    Prepare(setup);
    mInstaller.mSilent = true;
    mInstaller.mArgument = "/DIR=x y;$(touch pwned)";
    ASSERT_FALSE(IsOwnerExecutable(setup));

    mInstaller.Install();

    EXPECT_EQ(mInstaller.mState.load(), ProductState::InstallComplete);
    EXPECT_EQ(ReadFile(mRecord), setup.string() + "\n/VERYSILENT\n/DIR=x y;$(touch pwned)\n/dev/null\n");
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
    EXPECT_TRUE(IsOwnerExecutable(setup));
    EXPECT_TRUE(mInstaller.mArgument.empty());
    EXPECT_DOUBLE_EQ(mInstaller.mInstallProgress.load(), -1.0);
}

TEST_F(InstallerTest, InteractiveInstallerGetsOnlyItsPath)
{
    const fs::path setup = mFolder / "setup.exe";
    WriteScript(setup, ArgumentRecorder());
    Prepare(setup);
    mInstaller.Install();
    EXPECT_EQ(mInstaller.mState.load(), ProductState::InstallComplete);
    EXPECT_EQ(ReadFile(mRecord), setup.string() + "\n/dev/null\n");
}

TEST_F(InstallerTest, FailingOrUnstartableInstallerEndsInError)
{
    struct Case
    {
        const char* mName;
        std::string mContent;
        bool mScript;
    };
    const Case cases[] = {
        {"exit code 1", "exit 1", true},
        {"killed by a signal", "kill -9 $$", true},
        {"not a program", "just some text\n", false},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.mName);
        const fs::path setup = mFolder / "setup.exe";
        if (testCase.mScript)
            WriteScript(setup, testCase.mContent);
        else
            WriteFile(setup, testCase.mContent);
        Prepare(setup);
        mInstaller.mArgument = "/LOG";
        mInstaller.Install();
        EXPECT_EQ(mInstaller.mState.load(), ProductState::Error);
        EXPECT_TRUE(mInstaller.mArgument.empty());
    }
}

TEST_F(InstallerTest, VanishedDownloadNeedsANewOne)
{
    const fs::path setup = mFolder / "we\"ird & name.exe";
    Prepare(setup);
    mInstaller.Install();
    EXPECT_EQ(mInstaller.mState.load(), ProductState::UpdateNeeded);
    const std::string folder = mFolder.string();
    EXPECT_TRUE(mLog.Contains("\"" + folder + "/we&\"ird && name.exe\" does not exist"));
}

TEST_F(InstallerTest, FileSystemErrorEndsInErrorInsteadOfStayingInProgress)
{
    Prepare(mFolder / std::string(300, 'x'));
    mInstaller.Install();
    EXPECT_EQ(mInstaller.mState.load(), ProductState::Error);
    EXPECT_TRUE(mLog.Contains("Failed to run installer: "));
}

TEST_F(InstallerTest, RecordedExtensionDecidesBetweenPackageAndProgram)
{
    const fs::path package = mFolder / "setup.exe";
    WriteFile(package, BuildZip({{"content/readme.txt", "hello"}}));
    Prepare(package, ".zip");
    mInstaller.Install();
    EXPECT_EQ(mInstaller.mState.load(), ProductState::InstallComplete);
    EXPECT_EQ(ReadFile(mFolder / "content" / "readme.txt"), "hello");
    EXPECT_FALSE(IsOwnerExecutable(package));

    const fs::path program = mFolder / "x.zip";
    WriteScript(program, ArgumentRecorder());
    Prepare(program, ".exe");
    mInstaller.Install();
    EXPECT_EQ(mInstaller.mState.load(), ProductState::InstallComplete);
    EXPECT_TRUE(fs::exists(mRecord));
}

TEST_F(InstallerTest, ZipGoesIntoTheDestinationFolderWhenOneIsSet)
{
    const fs::path package = mFolder / "package.zip";
    WriteFile(package, BuildZip({{"a/", ""}, {"a/b.txt", "b"}, {"c.txt", "c"}}));
    Prepare(package);
    mInstaller.mDestinationFolder = (mFolder / "target" / "deeper").string();
    mInstaller.Install();
    EXPECT_EQ(mInstaller.mState.load(), ProductState::InstallComplete);
    EXPECT_EQ(ReadFile(mFolder / "target" / "deeper" / "a" / "b.txt"), "b");
    EXPECT_EQ(ReadFile(mFolder / "target" / "deeper" / "c.txt"), "c");
    EXPECT_FALSE(fs::exists(mFolder / "c.txt"));
}

TEST_F(InstallerTest, UpperCaseZipExtensionIsRunAsAProgram)
{
    const fs::path package = mFolder / "PACKAGE.ZIP";
    WriteFile(package, BuildZip({{"c.txt", "c"}}));
    Prepare(package);
    mInstaller.Install();
    EXPECT_EQ(mInstaller.mState.load(), ProductState::Error);
    EXPECT_FALSE(fs::exists(mFolder / "c.txt"));
}

class ZipPackageTest : public ::testing::Test
{
protected:
    LogCapture mLog;
    const fs::path mFolder = TestFolder();
    const fs::path mTarget = mFolder / "target";
    const fs::path mOutside = mFolder / "outside";
    const fs::path mPackage = mFolder / "package.zip";
};

TEST_F(ZipPackageTest, EntriesLeavingTheDestinationAreSkipped)
{
    fs::create_directories(mTarget);
    fs::create_directories(mOutside);
    fs::create_directory_symlink(mOutside, mTarget / "link");
    WriteFile(mPackage, BuildZip({
                            {"../outside/climb.txt", "x"},
                            {"a/../../outside/deep.txt", "x"},
                            {(mOutside / "absolute.txt").string(), "x"},
                            {"..\\outside\\backslash.txt", "x"},
                            {"C:/outside/drive.txt", "x"},
                            {"link/through-link.txt", "x"},
                            {"a/../inside.txt", "kept"},
                            {"./sub/file.txt", "kept too"},
                        }));

    EXPECT_TRUE(UnpackZipPackage(mPackage, mTarget));

    EXPECT_TRUE(fs::is_empty(mOutside));
    EXPECT_FALSE(fs::exists(mFolder / "climb.txt"));
    EXPECT_EQ(ReadFile(mTarget / "inside.txt"), "kept");
    EXPECT_EQ(ReadFile(mTarget / "sub" / "file.txt"), "kept too");
    EXPECT_FALSE(fs::exists(mTarget / "C:"));
    EXPECT_TRUE(mLog.Contains("Skipped zip entry outside the destination folder: ../outside/climb.txt"));
    EXPECT_TRUE(mLog.Contains("Skipped zip entry outside the destination folder: link/through-link.txt"));
}

TEST_F(ZipPackageTest, ExistingFilesAreReplaced)
{
    fs::create_directories(mTarget);
    WriteFile(mTarget / "file.txt", "old");
    WriteFile(mPackage, BuildZip({{"file.txt", "new"}, {"empty.txt", ""}}));
    EXPECT_TRUE(UnpackZipPackage(mPackage, mTarget));
    EXPECT_EQ(ReadFile(mTarget / "file.txt"), "new");
    EXPECT_TRUE(fs::exists(mTarget / "empty.txt"));
}

TEST_F(ZipPackageTest, DamagedEntryFailsTheUnpackAndKeepsTheOldFile)
{
    fs::create_directories(mTarget);
    WriteFile(mTarget / "file.txt", "old");
    WriteFile(mPackage, BuildZip({{"first.txt", "1"}, {"file.txt", "new", true}, {"last.txt", "3"}}));
    EXPECT_FALSE(UnpackZipPackage(mPackage, mTarget));
    EXPECT_EQ(ReadFile(mTarget / "file.txt"), "old");
    EXPECT_FALSE(fs::exists(mTarget / "file.txt.unpacking"));
    EXPECT_TRUE(mLog.Contains("Failed to unpack " + mPackage.string()));
}

TEST_F(ZipPackageTest, UnreadablePackagesFailBeforeAnythingIsWritten)
{
    struct Case
    {
        const char* mName;
        std::optional<std::string> mBytes;
    };
    const Case cases[] = {
        {"missing", std::nullopt},
        {"not a zip archive", std::string("MZ this is a program, not an archive")},
        {"cut off before its directory", BuildZip({{"a.txt", "a"}, {"b.txt", "b"}}, false)},
        {"empty file", std::string()},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.mName);
        fs::remove(mPackage);
        if (testCase.mBytes)
            WriteFile(mPackage, *testCase.mBytes);
        EXPECT_FALSE(UnpackZipPackage(mPackage, mTarget));
        EXPECT_FALSE(fs::exists(mTarget));
    }
}

TEST_F(ZipPackageTest, FileInTheWayOfAFolderFailsTheUnpack)
{
    WriteFile(mPackage, BuildZip({{"a", "file"}, {"a/b.txt", "b"}}));
    EXPECT_FALSE(UnpackZipPackage(mPackage, mTarget));
}

class UninstallerTest : public ::testing::Test
{
protected:
    const fs::path mFolder = TestFolder();
};

TEST_F(UninstallerTest, FirstExistingUninstallerIsChosen)
{
    const std::string missing = (mFolder / "missing.exe").string();
    const std::string present = (mFolder / "present.exe").string();
    WriteFile(present, "");
    struct Case
    {
        const char* mName;
        std::vector<std::string> mUninstallers;
        std::string mLocalVersion;
        std::string mMinimum;
        bool mExpectedHas;
        std::uint32_t mExpectedIndex;
    };
    const Case cases[] = {
        {"second exists", {missing, present}, "1.0", "", true, 1},
        {"none exists", {missing, missing}, "1.0", "", false, 0},
        {"none given", {}, "1.0", "", false, 0},
        {"version below minimum", {present}, "1.0", "2.0", false, 0},
        {"version at minimum", {present}, "2.0", "2.0", true, 0},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.mName);
        ProductDefinition definition({"sku", "soft"}, "name", testCase.mLocalVersion, "");
        definition.mUninstallers = testCase.mUninstallers;
        definition.mUninstallerMinVersion = testCase.mMinimum;
        definition.mHasUninstaller = !testCase.mExpectedHas;
        definition.mUninstallerIndex = 7;
        UpdateUninstallerState(definition);
        EXPECT_EQ(definition.mHasUninstaller, testCase.mExpectedHas);
        EXPECT_EQ(definition.mUninstallerIndex, testCase.mExpectedIndex);
    }
}

TEST_F(UninstallerTest, UninstallerSucceedsOnlyWithExitCodeZero)
{
    const fs::path good = mFolder / "good.sh";
    const fs::path bad = mFolder / "bad.sh";
    WriteFile(good, "#!/bin/sh\n[ \"$1\" = /VERYSILENT ] && [ $# -eq 1 ]\n");
    WriteFile(bad, "#!/bin/sh\nexit 3\n");
    fs::permissions(good, fs::perms::owner_all);
    fs::permissions(bad, fs::perms::owner_all);
    EXPECT_TRUE(RunUninstaller(good.string(), true));
    EXPECT_FALSE(RunUninstaller(good.string(), false));
    EXPECT_FALSE(RunUninstaller(bad.string(), true));
    EXPECT_FALSE(RunUninstaller((mFolder / "missing.sh").string(), true));
}
} // namespace
} // namespace Brevoni::UpdateManager::Testing
