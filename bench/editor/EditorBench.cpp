// The plug-in in a host with nothing changing: first the processor time that N
// activated instances without an editor take while the host's loop sleeps between
// events (no input, no audio), per instance and for the message thread alone; then
// the median of several opens of the first instance's editor, each from the host's
// call to the editor's first frame on the screen, and the processor time the whole
// process spends while the open editor rests, with what the editor adds to the idle
// figure, with the pointer parked in the screen's corner (or resting at a point of the
// panel, over a control, with --pointer). All shares are of one core.
// The panel's size follows the display's (a 1280x800 screen shows it at 100 %, a
// 1920x1080 one at 125 %).
//
// What the host does for itself is measured apart and taken off, so that the figures
// say what the plug-in costs: before any instance is loaded, the same sleeping loop
// with the host's own per-instance work (JUCE's hosting flushes parameter changes to
// each instance's controller on a 60 Hz timer, which calls the plug-in only when a
// change is waiting); after the editor closed, an empty host window of the editor's
// size at rest (the host's own window repaints on its own timer).
//
//   editor_bench --vst3 BUNDLE [--instances N] [--opens N] [--rest SECONDS] [--pointer X,Y]
//
// --opens 0 measures the idle instances alone; --pointer X,Y rests the pointer at that
// point of the editor (from its top left corner) while it rests.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <dirent.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

// JUCE's event loop step that sleeps until one of its descriptors wakes it.
namespace juce
{
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
}

namespace
{
using Clock = std::chrono::steady_clock;
constexpr double kSampleRate = 48000.0;
constexpr int kBlockSize = 256;
constexpr int kSettleMs = 2000;

// A host's loop sleeps between events: JUCE's runDispatchLoopUntil wakes every
// millisecond, which would be measured as the plug-in's. A timer ends the wait.
void RunMessageLoop(int inMilliseconds)
{
    bool done = false;
    juce::Timer::callAfterDelay(inMilliseconds, [&done] { done = true; });
    while (!done)
        juce::dispatchNextMessageOnSystemQueue(false);
}

// The plug-in draws into windows of its own inside the host's: only the screen shows
// whether its first frame came (the windows are black until it does).
bool ShowsAFrame(juce::Rectangle<int> inArea)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    XImage* shot = XGetImage(display, DefaultRootWindow(display), inArea.getX(), inArea.getY(),
                             static_cast<unsigned>(inArea.getWidth()), static_cast<unsigned>(inArea.getHeight()),
                             AllPlanes, ZPixmap);
    bool drawn = false;
    if (shot != nullptr)
    {
        for (int y = 0; y < inArea.getHeight() && !drawn; y += 7)
            for (int x = 0; x < inArea.getWidth() && !drawn; x += 7)
                drawn = (XGetPixel(shot, x, y) & 0x00ffffffu) != 0;
        XDestroyImage(shot);
    }
    XCloseDisplay(display);
    return drawn;
}

// Moves the pointer to a point of the screen; negative coordinates park it in the
// screen's far corner, away from the panel, where no control counts as hovered.
void ParkPointer(juce::Point<int> inAt = {-1, -1})
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return;
    const Window root = DefaultRootWindow(display);
    const int x = inAt.x >= 0 ? inAt.x : DisplayWidth(display, DefaultScreen(display)) - 1;
    const int y = inAt.y >= 0 ? inAt.y : DisplayHeight(display, DefaultScreen(display)) - 1;
    XWarpPointer(display, None, root, 0, 0, 0, 0, x, y);
    XFlush(display);
    XCloseDisplay(display);
}

// Under a bare X server some window-manager atoms do not exist, and the window code of
// either JUCE copy in the process (the host's and the plug-in's) asks for them. Each
// copy installs a tolerant handler and puts back the one it found when it shuts down,
// which leaves Xlib's fatal default once the plug-in's copy has gone; the bench keeps
// a tolerant one in place before each open.
int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

double Seconds(const rusage& inUsage)
{
    return double(inUsage.ru_utime.tv_sec + inUsage.ru_stime.tv_sec) +
           double(inUsage.ru_utime.tv_usec + inUsage.ru_stime.tv_usec) / 1e6;
}

// Processor seconds of each thread of the process, by thread id.
using ThreadSeconds = std::map<long, double>;

ThreadSeconds ReadThreadSeconds()
{
    ThreadSeconds seconds;
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr)
        return seconds;
    while (const dirent* entry = readdir(tasks))
    {
        const long thread = std::atol(entry->d_name);
        if (thread <= 0)
            continue;
        // The kernel's processor clock of one thread of this process, by its id.
        const clockid_t clock = (~static_cast<clockid_t>(thread) << 3) | 6;
        timespec time{};
        if (clock_gettime(clock, &time) == 0)
            seconds[thread] = double(time.tv_sec) + double(time.tv_nsec) / 1e9;
    }
    closedir(tasks);
    return seconds;
}

// The whole process's processor time, its calling (message) thread's alone, and each
// thread's.
struct ProcessorTime
{
    double mProcess = 0.0;
    double mMessageThread = 0.0;
    ThreadSeconds mThreads;
    // The times a thread of the process went to sleep: each is a wake-up that came
    // before, which, unlike the processor shares, a loaded machine does not blur.
    long mSleeps = 0;

    static ProcessorTime Now()
    {
        rusage process{};
        rusage thread{};
        getrusage(RUSAGE_SELF, &process);
        getrusage(RUSAGE_THREAD, &thread);
        return {Seconds(process), Seconds(thread), ReadThreadSeconds(), process.ru_nvcsw};
    }
};

// Shares of one core over a stretch of the host's loop: the process, its message
// thread, and the threads that did not exist before the plug-in was loaded (its own).
struct Shares
{
    double mProcess = 0.0;
    double mMessageThread = 0.0;
    double mPluginThreads = 0.0;
    double mWakeupsPerSecond = 0.0;
};

double PluginThreadSeconds(const ProcessorTime& inBefore, const ProcessorTime& inAfter,
                           const ThreadSeconds& inHostThreads)
{
    double seconds = 0.0;
    for (const auto& [thread, total] : inAfter.mThreads)
    {
        if (inHostThreads.count(thread) != 0)
            continue;
        const auto before = inBefore.mThreads.find(thread);
        seconds += total - (before != inBefore.mThreads.end() ? before->second : 0.0);
    }
    return seconds;
}

// The shares of one core the process took while the host's loop ran for inSeconds.
Shares RestShares(int inSeconds, const ThreadSeconds& inHostThreads)
{
    const ProcessorTime before = ProcessorTime::Now();
    const Clock::time_point start = Clock::now();
    RunMessageLoop(inSeconds * 1000);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const ProcessorTime after = ProcessorTime::Now();
    return {100.0 * (after.mProcess - before.mProcess) / wall,
            100.0 * (after.mMessageThread - before.mMessageThread) / wall,
            100.0 * PluginThreadSeconds(before, after, inHostThreads) / wall,
            double(after.mSleeps - before.mSleeps) / wall};
}

// What JUCE's hosting does for each instance on its own: a 60 Hz timer that walks one
// flag bit per parameter for changes to hand to the controller, and calls nothing in
// the plug-in while none waits. Room for 4,096 parameters, more than the plug-in has.
class HostParameterFlush : public juce::Timer
{
public:
    HostParameterFlush() : mFlags(kFlagWords) { startTimerHz(kFlushHz); }
    ~HostParameterFlush() override { stopTimer(); }
    void timerCallback() override
    {
        for (std::atomic<std::uint32_t>& word : mFlags)
            mChanged += word.exchange(0, std::memory_order_acq_rel) != 0 ? 1 : 0;
    }

private:
    static constexpr int kFlushHz = 60;
    static constexpr std::size_t kFlagWords = 4096 / 32;
    std::vector<std::atomic<std::uint32_t>> mFlags;
    int mChanged = 0;
};

// The host's sleeping loop with its own work for inInstances instances and no plug-in.
Shares HostLoopAlone(int inInstances, int inSeconds)
{
    std::vector<std::unique_ptr<HostParameterFlush>> flushes;
    for (int index = 0; index < inInstances; ++index)
    {
        flushes.push_back(std::make_unique<HostParameterFlush>());
        RunMessageLoop(7);
    }
    RunMessageLoop(500);
    return RestShares(inSeconds, ProcessorTime::Now().mThreads);
}

struct Options
{
    std::string mBundle;
    int mInstances = 1;
    int mOpens = 10;
    int mRestSeconds = 10;
    // Where the pointer rests over the open editor; negative: in the screen's corner.
    juce::Point<int> mPointer{-1, -1};
};

bool ParseArguments(int inCount, char** inArguments, Options& outOptions)
{
    for (int index = 1; index + 1 < inCount; index += 2)
    {
        const std::string name = inArguments[index];
        const std::string value = inArguments[index + 1];
        if (name == "--vst3")
            outOptions.mBundle = value;
        else if (name == "--instances")
            outOptions.mInstances = std::max(1, std::atoi(value.c_str()));
        else if (name == "--opens")
            outOptions.mOpens = std::max(0, std::atoi(value.c_str()));
        else if (name == "--rest")
            outOptions.mRestSeconds = std::max(1, std::atoi(value.c_str()));
        else if (name == "--pointer" && value.find(',') != std::string::npos)
            outOptions.mPointer = {std::max(0, std::atoi(value.c_str())),
                                   std::max(0, std::atoi(value.c_str() + value.find(',') + 1))};
        else
            return false;
    }
    return !outOptions.mBundle.empty();
}

// Seconds from the host's request to the first frame on the screen; negative when
// none came within half a minute.
double OpenOnce(juce::AudioPluginInstance& ioInstance, std::unique_ptr<juce::AudioProcessorEditor>& outEditor)
{
    XSetErrorHandler(IgnoreXError);
    const Clock::time_point start = Clock::now();
    outEditor.reset(ioInstance.createEditorIfNeeded());
    if (outEditor == nullptr)
        return -1.0;
    outEditor->setTopLeftPosition(0, 0);
    outEditor->addToDesktop(0);
    outEditor->setVisible(true);
    while (!ShowsAFrame(outEditor->getScreenBounds()))
    {
        if (Clock::now() - start > std::chrono::seconds(30))
            return -1.0;
        RunMessageLoop(2);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Activated as a host does when a project opens, then left alone.
bool LoadInstances(const Options& inOptions, std::vector<std::unique_ptr<juce::AudioPluginInstance>>& outInstances)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile(types, juce::File::getCurrentWorkingDirectory().getChildFile(inOptions.mBundle)
                                          .getFullPathName());
    if (types.isEmpty())
    {
        std::fprintf(stderr, "no plug-in in %s\n", inOptions.mBundle.c_str());
        return false;
    }
    for (int index = 0; index < inOptions.mInstances; ++index)
    {
        juce::String error;
        outInstances.push_back(format.createInstanceFromDescription(*types[0], kSampleRate, kBlockSize, error));
        if (outInstances.back() == nullptr)
        {
            std::fprintf(stderr, "could not create the plug-in: %s\n", error.toRawUTF8());
            outInstances.pop_back();
            return false;
        }
        outInstances.back()->setPlayConfigDetails(0, 2, kSampleRate, kBlockSize);
        outInstances.back()->prepareToPlay(kSampleRate, kBlockSize);
    }
    return true;
}

// The host's own window of the editor's size, empty, as the host shows it around an
// editor: what it costs at rest is the host's, not the plug-in's.
class EmptyHostWindow : public juce::Component
{
public:
    explicit EmptyHostWindow(juce::Rectangle<int> inBounds)
    {
        setOpaque(true);
        setBounds(inBounds);
        addToDesktop(0);
        setVisible(true);
    }
    void paint(juce::Graphics& inGraphics) override { inGraphics.fillAll(juce::Colours::black); }
};

// Opens the editor inOptions.mOpens times and measures the last one at rest against
// the idle figures and against the host's own empty window of its size.
int MeasureEditor(const Options& inOptions, juce::AudioPluginInstance& ioInstance, const Shares& inIdle,
                  const ThreadSeconds& inHostThreads)
{
    std::vector<double> opens;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    ParkPointer();
    for (int open = 0; open < inOptions.mOpens; ++open)
    {
        const double seconds = OpenOnce(ioInstance, editor);
        if (seconds < 0.0)
        {
            std::fprintf(stderr, "the editor showed no frame\n");
            return 4;
        }
        opens.push_back(seconds);
        if (open + 1 < inOptions.mOpens)
        {
            editor.reset();
            RunMessageLoop(200);
        }
    }
    std::vector<double> sorted = opens;
    std::sort(sorted.begin(), sorted.end());
    const juce::Rectangle<int> bounds = editor->getScreenBounds();
    std::printf("editor size: %dx%d\n", bounds.getWidth(), bounds.getHeight());
    std::printf("opens: %d, median %.3f s, fastest %.3f s, slowest %.3f s\n", int(sorted.size()),
                sorted[sorted.size() / 2], sorted.front(), sorted.back());

    if (inOptions.mPointer.x >= 0)
        ParkPointer(bounds.getTopLeft() + inOptions.mPointer);
    // The editor settles (its first timers, the preset's values, the hovered control's
    // help) before the rest is measured.
    RunMessageLoop(kSettleMs);
    const Shares rest = RestShares(inOptions.mRestSeconds, inHostThreads);
    std::printf("at rest: %.2f %% of one core over %d s, %.2f %% more than without the editor "
                "(message thread %.2f %%, the plug-in's threads %.2f %%)\n",
                rest.mProcess, inOptions.mRestSeconds, rest.mProcess - inIdle.mProcess, rest.mMessageThread,
                rest.mPluginThreads);
    editor.reset();
    RunMessageLoop(200);

    Shares window;
    {
        const EmptyHostWindow empty(bounds);
        RunMessageLoop(kSettleMs);
        window = RestShares(inOptions.mRestSeconds, inHostThreads);
    }
    RunMessageLoop(200);
    std::printf("the host's own empty window of that size: %.2f %% more than without it; "
                "the plug-in's editor at rest adds %.2f %%\n",
                window.mProcess - inIdle.mProcess, rest.mProcess - window.mProcess);
    std::printf("wake-ups a second: idle %.0f, the host's empty window %.0f, the editor at rest %.0f "
                "(%.0f more than the empty window)\n",
                inIdle.mWakeupsPerSecond, window.mWakeupsPerSecond, rest.mWakeupsPerSecond,
                rest.mWakeupsPerSecond - window.mWakeupsPerSecond);
    return 0;
}

int Run(const Options& inOptions)
{
    const int count = inOptions.mInstances;
    const Shares host = HostLoopAlone(count, inOptions.mRestSeconds);
    // Every thread from here on that was not there before is the plug-in's.
    const ThreadSeconds hostThreads = ProcessorTime::Now().mThreads;
    std::vector<std::unique_ptr<juce::AudioPluginInstance>> instances;
    if (!LoadInstances(inOptions, instances))
        return 2;
    RunMessageLoop(kSettleMs);
    const Shares idle = RestShares(inOptions.mRestSeconds, hostThreads);
    std::printf("idle, no editor, %d instance(s) over %d s: %.2f %% of one core per instance (%.2f %% together), "
                "message thread %.2f %% per instance\n",
                count, inOptions.mRestSeconds, idle.mProcess / count, idle.mProcess, idle.mMessageThread / count);
    std::printf("the host's loop alone with its own per-instance work: %.2f %% together; "
                "the plug-in's share per instance %.2f %% (%.2f %% together), of which its own threads %.2f %%\n",
                host.mProcess, (idle.mProcess - host.mProcess) / count, idle.mProcess - host.mProcess,
                idle.mPluginThreads / count);
    std::printf("wake-ups a second: the host's loop alone %.0f, with the idle instances %.0f\n",
                host.mWakeupsPerSecond, idle.mWakeupsPerSecond);
    const int result = inOptions.mOpens > 0 ? MeasureEditor(inOptions, *instances.front(), idle, hostThreads) : 0;
    for (auto& instance : instances)
        instance->releaseResources();
    return result;
}
} // namespace

int main(int inCount, char** inArguments)
{
    Options options;
    if (!ParseArguments(inCount, inArguments, options))
    {
        std::fprintf(stderr, "usage: editor_bench --vst3 BUNDLE [--instances N] [--opens N] [--rest SECONDS] "
                             "[--pointer X,Y]\n");
        return 1;
    }
    const juce::ScopedJuceInitialiser_GUI gui;
    const int result = Run(options);
    juce::DeletedAtShutdown::deleteAll();
    return result;
}
