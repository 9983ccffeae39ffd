// The plug-in's editor in a host: the median of several opens, each from the host's
// call to the editor's first frame on the screen, and the processor time the whole
// process spends while the open editor rests (no input, no audio), as a share of one
// core.
//
//   editor_bench --vst3 BUNDLE [--opens N] [--rest SECONDS]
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

namespace
{
using Clock = std::chrono::steady_clock;

void RunMessageLoop(int inMilliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(inMilliseconds);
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

double ProcessorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Options
{
    std::string mBundle;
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
        else if (name == "--opens")
            outOptions.mOpens = std::max(1, std::atoi(value.c_str()));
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

int Run(const Options& inOptions)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile(types, juce::File::getCurrentWorkingDirectory().getChildFile(inOptions.mBundle)
                                          .getFullPathName());
    if (types.isEmpty())
    {
        std::fprintf(stderr, "no plug-in in %s\n", inOptions.mBundle.c_str());
        return 2;
    }
    juce::String error;
    std::unique_ptr<juce::AudioPluginInstance> instance =
        format.createInstanceFromDescription(*types[0], 48000.0, 256, error);
    if (instance == nullptr)
    {
        std::fprintf(stderr, "could not create the plug-in: %s\n", error.toRawUTF8());
        return 3;
    }
    std::vector<double> opens;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    for (int open = 0; open < inOptions.mOpens; ++open)
    {
        const double seconds = OpenOnce(*instance, editor);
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
    RunMessageLoop(2000);
    const double before = ProcessorSeconds();
    const Clock::time_point start = Clock::now();
    RunMessageLoop(inOptions.mRestSeconds * 1000);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("at rest: %.2f %% of one core over %.1f s\n", 100.0 * (ProcessorSeconds() - before) / wall, wall);
    editor.reset();
    RunMessageLoop(200);
    return 0;
}
} // namespace

int main(int inCount, char** inArguments)
{
    Options options;
    if (!ParseArguments(inCount, inArguments, options))
    {
        std::fprintf(stderr, "usage: editor_bench --vst3 BUNDLE [--opens N] [--rest SECONDS]\n");
        return 1;
    }
    const juce::ScopedJuceInitialiser_GUI gui;
    const int result = Run(options);
    juce::DeletedAtShutdown::deleteAll();
    return result;
}
