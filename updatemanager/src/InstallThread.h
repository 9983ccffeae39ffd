#pragma once

#include "basictools/CSingleton.h"
#include "updatemanager/src/InstallerRing.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Brevoni::UpdateManager
{
class Installer;

// The one worker that runs installs and uninstalls, one after the other in the order
// they were asked for, so the update manager's thread never waits for an installer.
// The manager's thread pushes requests and pops answers; the worker does the rest.
class InstallThread : public CSingleton<InstallThread>
{
public:
    // Sleep of the idle worker between looks at its requests.
    static constexpr int kPollMilliseconds = 500;

    static InstallThread* Instance() { return GetInstance(); }

    ~InstallThread() override;
    InstallThread(const InstallThread&) = delete;
    InstallThread& operator=(const InstallThread&) = delete;

    // Ends the worker after its current job. Throws std::system_error when called from
    // the worker itself.
    void StopAndJoin();

    // Hands a record in state InstallInProgress or UninstallInProgress to the worker;
    // false when kSlots - 1 records are already waiting.
    bool PushRequest(Installer* inInstaller);
    // Takes back a record the worker has finished; false when there is none.
    bool PopAnswer(Installer*& outInstaller);

private:
    friend class CSingleton<InstallThread>;
    InstallThread();

    void Run();
    void RunJob(Installer& ioInstaller);
    void HandBack(Installer* inInstaller);
    // Waits one poll period at most; a stop request, and a new request when
    // inWakeOnRequest is set, end the wait early.
    void Pause(bool inWakeOnRequest);

    std::atomic<bool> mStopRequested{false};
    InstallerRing mRequests;
    InstallerRing mAnswers;
    std::mutex mWakeMutex;
    std::condition_variable mWake;
    std::thread mThread;
};
} // namespace Brevoni::UpdateManager
