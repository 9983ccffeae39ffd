#include "updatemanager/src/InstallThread.h"

#include "basictools/CLog.h"
#include "updatemanager/src/Installer.h"

#include <chrono>

namespace Brevoni::UpdateManager
{
namespace
{
const char* const kChannel = "install";
}

InstallThread::InstallThread()
    : mThread([this] { Run(); })
{
}

InstallThread::~InstallThread()
{
    StopAndJoin();
}

void InstallThread::StopAndJoin()
{
    mStopRequested.exchange(true);
    {
        // Taken so that a worker between its look at the flag and its wait cannot miss
        // the notification.
        std::lock_guard<std::mutex> lock(mWakeMutex);
    }
    mWake.notify_all();
    if (mThread.joinable())
        mThread.join();
}

bool InstallThread::PushRequest(Installer* inInstaller)
{
    if (!mRequests.Push(inInstaller))
        return false;
    // Without the mutex, so the manager's thread never blocks; a missed notification
    // only delays the job to the end of the worker's poll period.
    mWake.notify_one();
    return true;
}

bool InstallThread::PopAnswer(Installer*& outInstaller)
{
    return mAnswers.Pop(outInstaller);
}

void InstallThread::Run()
{
    BREVONI_LOG(kChannel, ::Brevoni::CLog::kInfo, "Start install thread");
    while (!mStopRequested.load())
    {
        Installer* installer = nullptr;
        while (!mStopRequested.load() && mRequests.Pop(installer))
        {
            if (installer == nullptr)
                continue;
            RunJob(*installer);
            HandBack(installer);
        }
        if (mStopRequested.load())
            break;
        Pause(true);
    }
}

void InstallThread::RunJob(Installer& ioInstaller)
{
    switch (ioInstaller.mState.load())
    {
    case ProductState::InstallInProgress: ioInstaller.Install(); break;
    case ProductState::UninstallInProgress:
        if (RunUninstaller(ioInstaller.mUninstallerPath.string(), ioInstaller.mSilent))
            ioInstaller.mState.store(ProductState::UninstallComplete);
        break;
    default: break;
    }
}

void InstallThread::HandBack(Installer* inInstaller)
{
    // The manager learns of an outcome only through the answer ring: a full ring is
    // waited out rather than losing the answer.
    while (!mAnswers.Push(inInstaller))
    {
        if (mStopRequested.load())
            return;
        Pause(false);
    }
}

void InstallThread::Pause(bool inWakeOnRequest)
{
    std::unique_lock<std::mutex> lock(mWakeMutex);
    mWake.wait_for(lock, std::chrono::milliseconds(kPollMilliseconds),
                   [&] { return mStopRequested.load() || (inWakeOnRequest && !mRequests.IsEmpty()); });
}
} // namespace Brevoni::UpdateManager
