// The plug-in in a host with nothing changing: first the processor time that N
// activated instances without an editor take while the host's loop sleeps between
// events (no input, no audio), per instance and for the message thread alone; then
// the median of several opens of the first instance's editor, each from the host's
// call to the editor's first frame on the screen, and the processor time the whole
// process spends while the open editor rests, with what the editor adds to the idle
// figure. All shares are of one core. The panel's size follows the display's
// (a 1280x800 screen shows it at 100 %, a 1920x1080 one at 125 %).
//
//   editor_bench --vst3 BUNDLE [--instances N] [--opens N] [--rest SECONDS]
//
// --opens 0 measures the idle instances alone.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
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

// The whole process's processor time, and the calling (message) thread's alone.
struct ProcessorTime
{
    double mProcess = 0.0;
    double mMessageThread = 0.0;

    static ProcessorTime Now()
    {
        rusage process{};
        rusage thread{};
        getrusage(RUSAGE_SELF, &process);
        getrusage(RUSAGE_THREAD, &thread);
        return {Seconds(process), Seconds(thread)};
    }
};

// The shares of one core the process and its message thread took while the host's
// loop ran for inSeconds.
ProcessorTime RestShares(int inSeconds)
{
    const ProcessorTime before = ProcessorTime::Now();
    const Clock::time_point start = Clock::now();
    RunMessageLoop(inSeconds * 1000);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const ProcessorTime after = ProcessorTime::Now();
    return {100.0 * (after.mProcess - before.mProcess) / wall,
            100.0 * (after.mMessageThread - before.mMessageThread) / wall};
}

struct Options
{
    std::string mBundle;
    int mInstances = 1;
    int mOpens = 10;
    int mRestSeconds = 10;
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

// Opens the editor inOptions.mOpens times and measures the last one at rest against
// the idle figures.
int MeasureEditor(const Options& inOptions, juce::AudioPluginInstance& ioInstance, const ProcessorTime& inIdle)
{
    std::vector<double> opens;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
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
    std::printf("editor size: %dx%d\n", editor->getWidth(), editor->getHeight());
    std::printf("opens: %d, median %.3f s, fastest %.3f s, slowest %.3f s\n", int(sorted.size()),
                sorted[sorted.size() / 2], sorted.front(), sorted.back());

    // The editor settles (its first timers, the preset's values) before the rest is measured.
    RunMessageLoop(kSettleMs);
    const ProcessorTime rest = RestShares(inOptions.mRestSeconds);
    std::printf("at rest: %.2f %% of one core over %d s, %.2f %% more than without the editor "
                "(message thread %.2f %%)\n",
                rest.mProcess, inOptions.mRestSeconds, rest.mProcess - inIdle.mProcess, rest.mMessageThread);
    editor.reset();
    RunMessageLoop(200);
    return 0;
}

int Run(const Options& inOptions)
{
    std::vector<std::unique_ptr<juce::AudioPluginInstance>> instances;
    if (!LoadInstances(inOptions, instances))
        return 2;
    RunMessageLoop(kSettleMs);
    const ProcessorTime idle = RestShares(inOptions.mRestSeconds);
    std::printf("idle, no editor, %d instance(s): %.2f %% of one core per instance (%.2f %% together), "
                "message thread %.2f %% per instance, over %d s\n",
                inOptions.mInstances, idle.mProcess / inOptions.mInstances, idle.mProcess,
                idle.mMessageThread / inOptions.mInstances, inOptions.mRestSeconds);
    const int result = inOptions.mOpens > 0 ? MeasureEditor(inOptions, *instances.front(), idle) : 0;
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
        std::fprintf(stderr, "usage: editor_bench --vst3 BUNDLE [--instances N] [--opens N] [--rest SECONDS]\n");
        return 1;
    }
    const juce::ScopedJuceInitialiser_GUI gui;
    const int result = Run(options);
    juce::DeletedAtShutdown::deleteAll();
    return result;
}
