#pragma once

#include <atomic>
#include <mutex>
#include <thread>

namespace Brevoni::WrapperLib
{
// The plug-in's own JUCE message thread.
//
// The plug-in carries its own, hidden copy of JUCE. Its timers (the data manager's
// 20 ms hand-over to the controller among them) and its posted messages only run
// where that copy's message loop runs. On Linux a host drives nothing of it: the host's
// run loop reaches a plug-in only through an open editor view (IRunLoop), and without
// an editor nothing would ever dispatch. So while any component of the plug-in exists,
// a thread of our own becomes JUCE's message thread and runs its dispatch loop. When
// the editor view exists it will take the host's run loop over instead.
//
// One per process, shared by every component through Acquire/Release (or a User
// member). The last Release stops and joins the thread and gives the message-thread
// role back to the releasing thread, so that JUCE's shutdown runs where it expects.
// The caller must hold a JUCE initialiser around its use.
//
// A host may unload the module while it still holds components (one that leaks a
// component whose initialize failed, or one that calls ModuleExit first): StopForUnload
// joins the thread whatever the count of users, since the code it runs is about to be
// unmapped. A component acquired afterwards starts a new thread.
//
// The instance is never destroyed: a library the thread calls into may end the process
// from it (Xlib on a lost display), and exit's handlers then run on the thread itself,
// where destroying what it runs on, joining or detaching it would end the host in
// std::terminate. Asked to stop on the thread itself (that exit, or a component
// released from one of its own messages), it only raises the flag and returns to its
// loop to end there; the next start or the unload joins it from another thread.
//
// While an editor view has the host's run loop dispatch JUCE's events (HandOverToHost),
// the thread stands aside and the host's user-interface thread is JUCE's message
// thread; the last TakeBackFromHost starts it again for the components still alive.
class PluginMessageThread
{
public:
    // The thread's name in the system's thread lists (at most 15 characters).
    static constexpr const char* kThreadName = "tarsine events";

    // A component's share of the thread, for its lifetime.
    class User
    {
    public:
        User() { PluginMessageThread::Acquire(); }
        ~User() { PluginMessageThread::Release(); }
        User(const User&) = delete;
        User& operator=(const User&) = delete;
    };

    static void Acquire();
    static void Release();
    static bool IsRunning();
    // True on the thread itself: the module's exit hooks reach it there only when a
    // library ends the process from one of its messages.
    static bool IsCurrentThread();
    static void StopForUnload();
    // Called on the host's user-interface thread, holding no JUCE lock: joining the
    // thread would otherwise wait for a message the lock holder blocks.
    static void HandOverToHost();
    static void TakeBackFromHost();
    static bool IsHandedOverToHost();

private:
    PluginMessageThread() = default;
    ~PluginMessageThread() = delete;

    void EnsureRunning();
    void Start();
    void Stop();
    bool IsOwnThread() const;
    void Run();
    void Wake() const;

    static PluginMessageThread& GetInstance();
    static PluginMessageThread& sInstance;

    std::mutex mMutex;
    int mUsers = 0;
    int mHostLoops = 0;
    std::thread mThread;
    std::atomic<bool> mStopping{false};
    std::atomic<bool> mRunning{false};
    // Read without the mutex: an exit on the thread must not wait for a Stop that
    // holds it while joining that very thread.
    std::atomic<std::thread::id> mThreadId{};
    // Ends the thread's sleep when it must stop; -1 when the system gave none. It lives
    // as long as the thread, so that a module loaded and unloaded keeps no descriptor.
    int mWakeFd = -1;
};
} // namespace Brevoni::WrapperLib
