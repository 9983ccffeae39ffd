#include "InstallTestSupport.h"
#include "TestSupport.h"

#include "updatemanager/src/InstallThread.h"
#include "updatemanager/src/Installer.h"
#include "updatemanager/src/InstallerRing.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <thread>

namespace Brevoni::UpdateManager::Testing
{
namespace
{
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

TEST(InstallerRingTest, HoldsThirtyTwoRecordsInOrder)
{
    InstallerRing ring;
    std::array<Installer, InstallerRing::kSlots> records;
    for (std::uint32_t round = 0; round < 3; ++round)
    {
        for (std::uint32_t index = 0; index + 1 < InstallerRing::kSlots; ++index)
            ASSERT_TRUE(ring.Push(&records[index]));
        EXPECT_FALSE(ring.Push(&records.back()));
        for (std::uint32_t index = 0; index + 1 < InstallerRing::kSlots; ++index)
        {
            Installer* popped = nullptr;
            ASSERT_TRUE(ring.Pop(popped));
            EXPECT_EQ(popped, &records[index]);
        }
        Installer* popped = nullptr;
        EXPECT_FALSE(ring.Pop(popped));
        EXPECT_TRUE(ring.IsEmpty());
    }
}

class InstallThreadTest : public ::testing::Test
{
protected:
    ~InstallThreadTest() override { InstallThread::DestroyInstance(); }

    void PrepareInstall(Installer& ioInstaller, const std::string& inName, const std::string& inScript) const
    {
        ioInstaller.mDownloadFile = mFolder / inName;
        WriteScript(ioInstaller.mDownloadFile, inScript);
        ioInstaller.mState = ProductState::InstallInProgress;
    }

    // Pops answers until inCount have come, or gives up after a generous while.
    std::vector<Installer*> WaitForAnswers(std::size_t inCount) const
    {
        std::vector<Installer*> answers;
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        while (answers.size() < inCount && Clock::now() < deadline)
        {
            Installer* answer = nullptr;
            if (InstallThread::Instance()->PopAnswer(answer))
                answers.push_back(answer);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return answers;
    }

    LogCapture mLog;
    const fs::path mFolder = TestFolder();
};

TEST_F(InstallThreadTest, JobsRunOneAfterTheOtherInTheirOrder)
{
    const fs::path order = mFolder / "order.txt";
    Installer first;
    Installer failing;
    Installer untouched;
    Installer last;
    PrepareInstall(first, "first.exe", "sleep 0.2; echo first >> '" + order.string() + "'");
    PrepareInstall(failing, "failing.exe", "echo failing >> '" + order.string() + "'; exit 1");
    PrepareInstall(untouched, "untouched.exe", "echo untouched >> '" + order.string() + "'");
    untouched.mState = ProductState::InstallerAvailable;
    PrepareInstall(last, "last.exe", "echo last >> '" + order.string() + "'");

    InstallThread* thread = InstallThread::Instance();
    for (Installer* record : {&first, static_cast<Installer*>(nullptr), &failing, &untouched, &last})
        ASSERT_TRUE(thread->PushRequest(record));

    EXPECT_EQ(WaitForAnswers(4), (std::vector<Installer*>{&first, &failing, &untouched, &last}));
    EXPECT_EQ(ReadFile(order), "first\nfailing\nlast\n");
    EXPECT_EQ(first.mState.load(), ProductState::InstallComplete);
    EXPECT_EQ(failing.mState.load(), ProductState::Error);
    EXPECT_EQ(untouched.mState.load(), ProductState::InstallerAvailable);
    EXPECT_EQ(last.mState.load(), ProductState::InstallComplete);
}

TEST_F(InstallThreadTest, ThirtyThirdWaitingRequestIsRefusedAndNoAnswerIsLost)
{
    const fs::path started = mFolder / "started";
    const fs::path release = mFolder / "release";
    Installer busy;
    PrepareInstall(busy, "busy.exe",
                   "touch '" + started.string() + "'; while [ ! -e '" + release.string() + "' ]; do sleep 0.02; done");
    InstallThread* thread = InstallThread::Instance();
    ASSERT_TRUE(thread->PushRequest(&busy));
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (!fs::exists(started) && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));

    // Records in a state the worker leaves alone still come back as answers.
    std::array<Installer, InstallerRing::kSlots> waiting;
    for (std::size_t index = 0; index + 1 < waiting.size(); ++index)
    {
        waiting[index].mState = ProductState::InstallerAvailable;
        ASSERT_TRUE(thread->PushRequest(&waiting[index]));
    }
    EXPECT_FALSE(thread->PushRequest(&waiting.back()));

    WriteFile(release, "");
    // Gives the worker time to fill the answer ring before anything is taken out.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::vector<Installer*> answers = WaitForAnswers(InstallerRing::kSlots);
    ASSERT_EQ(answers.size(), InstallerRing::kSlots);
    EXPECT_EQ(answers.front(), &busy);
    EXPECT_EQ(answers.back(), &waiting[InstallerRing::kSlots - 2]);
    EXPECT_EQ(busy.mState.load(), ProductState::InstallComplete);
}

TEST_F(InstallThreadTest, UninstallCompletesOnlyWhenTheUninstallerSucceeds)
{
    Installer succeeding;
    Installer failing;
    succeeding.mUninstallerPath = mFolder / "uninstall-ok";
    failing.mUninstallerPath = mFolder / "uninstall-bad";
    WriteScript(succeeding.mUninstallerPath, "exit 0");
    WriteScript(failing.mUninstallerPath, "exit 2");
    fs::permissions(succeeding.mUninstallerPath, fs::perms::owner_exec, fs::perm_options::add);
    fs::permissions(failing.mUninstallerPath, fs::perms::owner_exec, fs::perm_options::add);
    succeeding.mState = ProductState::UninstallInProgress;
    failing.mState = ProductState::UninstallInProgress;

    ASSERT_TRUE(InstallThread::Instance()->PushRequest(&succeeding));
    ASSERT_TRUE(InstallThread::Instance()->PushRequest(&failing));

    EXPECT_EQ(WaitForAnswers(2).size(), 2U);
    EXPECT_EQ(succeeding.mState.load(), ProductState::UninstallComplete);
    EXPECT_EQ(failing.mState.load(), ProductState::UninstallInProgress);
}

TEST_F(InstallThreadTest, StopWaitsForTheRunningJob)
{
    const fs::path started = mFolder / "started";
    Installer slow;
    PrepareInstall(slow, "slow.exe", "touch '" + started.string() + "'; sleep 0.5");
    ASSERT_TRUE(InstallThread::Instance()->PushRequest(&slow));
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (!fs::exists(started) && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));

    InstallThread::Instance()->StopAndJoin();

    EXPECT_EQ(slow.mState.load(), ProductState::InstallComplete);
}

TEST_F(InstallThreadTest, StopEndsASleepingWorkerWithinItsPollPeriod)
{
    InstallThread* thread = InstallThread::Instance();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto before = Clock::now();
    thread->StopAndJoin();
    EXPECT_LT(Clock::now() - before, std::chrono::milliseconds(InstallThread::kPollMilliseconds + 250));
}
} // namespace
} // namespace Brevoni::UpdateManager::Testing
