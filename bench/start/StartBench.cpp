// How long a host's start of the plug-in takes over a user's data folder that holds
// many saved playlists and a few concerts: one start is what a host does when a
// project with the instrument opens and closes again: create the instance (the
// processor and the controller, each initialised, and connected), prepare it and
// play one block, run the host's loop for half a second (the plug-in's timers do
// their start-up work there), release and delete it (both terminated).
//
//   start_bench --vst3 BUNDLE [--playlists N] [--concerts N] [--starts N] [--settle SECONDS]
//
// The data folder is a new one of the bench's own (HOME and the XDG folders point
// into it), made like a user's: every playlist in the playlist file with two preset
// copies in folders of its own, as the panel's copy into a playlist leaves them (all
// of them links to one file, to keep the disk small), and the concerts as archives
// in the concerts folder. Two starts fill it first (the preset database is made and
// the playlists read into it), each followed by --settle seconds of the host's loop;
// each prints what creating the instance took. Then --starts starts are timed. Prints
// the median and spread of each phase, of the host's calls alone (all but the loop)
// and of the whole start.
#include <juce_audio_processors/juce_audio_processors.h>

#include "FolderArchive.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr double kSampleRate = 48000.0;
constexpr int kBlockSize = 256;
constexpr int kLoopMs = 500;
constexpr int kPresetsPerPlaylist = 2;

struct Options
{
    std::string mBundle;
    int mPlaylists = 2000;
    int mConcerts = 3;
    int mStarts = 7;
    int mSettleSeconds = 5;
};

bool ParseArguments(int inCount, char** inArguments, Options& outOptions)
{
    for (int index = 1; index + 1 < inCount; index += 2)
    {
        const std::string name = inArguments[index];
        const int number = std::max(0, std::atoi(inArguments[index + 1]));
        if (name == "--vst3")
            outOptions.mBundle = inArguments[index + 1];
        else if (name == "--playlists")
            outOptions.mPlaylists = number;
        else if (name == "--concerts")
            outOptions.mConcerts = number;
        else if (name == "--starts")
            outOptions.mStarts = std::max(1, number);
        else if (name == "--settle")
            outOptions.mSettleSeconds = number;
        else
            return false;
    }
    return !outOptions.mBundle.empty();
}

double SecondsSince(Clock::time_point inStart)
{
    return std::chrono::duration<double>(Clock::now() - inStart).count();
}

// A host's loop sleeps between events; a timer ends the wait. JUCE's timers may fire
// early, so the loop runs on until the time is up, and longer only when a callback
// does.
void RunMessageLoop(int inMilliseconds)
{
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(inMilliseconds);
    while (Clock::now() < end)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        auto done = std::make_shared<bool>(false);
        juce::Timer::callAfterDelay(static_cast<int>(std::max<long long>(1, left)), [done] { *done = true; });
        while (!*done)
            juce::dispatchNextMessageOnSystemQueue(false);
    }
}

// A folder of ten hex digits, as the panel names the folder of each copy.
std::string CopyFolderName(int inPlaylist, int inPreset)
{
    char name[16];
    std::snprintf(name, sizeof(name), "%05x%05x", inPlaylist, inPreset);
    return name;
}

std::string PlaylistName(int inPlaylist)
{
    return "Set " + std::to_string(inPlaylist + 1);
}

// The playlist file of inCount playlists, each naming its copies in its first slots;
// inCopies makes the copies too, below inFolder.
void WritePlaylists(const fs::path& inFolder, int inCount, const fs::path& inPreset, bool inCopies)
{
    fs::create_directories(inFolder);
    std::ofstream file(inFolder / "plugin.concert.xml", std::ios::binary);
    file << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>\n";
    for (int playlist = 0; playlist < inCount; ++playlist)
    {
        file << "\t<playlist index=\"" << playlist << "\" name=\"" << PlaylistName(playlist) << "\">\n";
        for (int preset = 0; preset < kPresetsPerPlaylist; ++preset)
        {
            const std::string relative = CopyFolderName(playlist, preset) + "/User/Factory/Default";
            if (inCopies)
            {
                const fs::path copy = inFolder / PlaylistName(playlist) / relative;
                fs::create_directories(copy.parent_path());
                fs::create_hard_link(inPreset, copy);
            }
            file << "\t\t<preset name=\"Default\" path=\"" << relative << "\" index=\"" << preset << "\"/>\n";
        }
        file << "\t</playlist>\n";
    }
    file << "\t<info current_index=\"-1\"/>\n</rootnode>\n";
}

// A concert holds the playlists folder as it was when the concert was saved.
void WriteConcerts(const fs::path& inProduct, int inCount, const fs::path& inWork)
{
    fs::create_directories(inProduct / "projects");
    for (int concert = 0; concert < inCount; ++concert)
    {
        const std::string name = "Concert " + std::to_string(concert + 1);
        const fs::path folder = inWork / name;
        WritePlaylists(folder / "Playlist", 3, {}, false);
        Brevoni::zip::CompressFolder((inProduct / "projects" / (name + ".pdconcert")).string(), folder.string(),
                                     name + ".pdconcert");
        fs::remove_all(folder);
    }
}

// The user's folders, all below inRoot; the plug-in finds them through these
// variables, so they are set before it is loaded.
void MakeUserFolders(const fs::path& inRoot, const Options& inOptions)
{
    for (const char* folder : {"home", "data", "config", "cache"})
        fs::create_directories(inRoot / folder);
    setenv("HOME", (inRoot / "home").c_str(), 1);
    setenv("XDG_DATA_HOME", (inRoot / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (inRoot / "config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (inRoot / "cache").c_str(), 1);
    unsetenv("TARSINE_DATA_ROOT");
    const fs::path product = inRoot / "data" / "Brevoni" / "tarsine_vst3";
    const fs::path preset = inRoot / "Default";
    fs::copy_file(fs::path(inOptions.mBundle) / "Contents" / "Resources" / "preset" / "Tarsine Synth3" / "Factory" /
                      "Factory" / "Default",
                  preset);
    if (inOptions.mPlaylists > 0)
        WritePlaylists(product / "User" / "Playlist", inOptions.mPlaylists, preset, true);
    WriteConcerts(product, inOptions.mConcerts, inRoot);
}

struct Phases
{
    double mCreate = 0.0;
    double mBlock = 0.0;
    double mLoop = 0.0;
    double mTeardown = 0.0;
    double Total() const { return mCreate + mBlock + mLoop + mTeardown; }
    // What the host's own calls took: the loop's time is the host's to choose.
    double HostCalls() const { return mCreate + mBlock + mTeardown; }
};

bool StartOnce(juce::VST3PluginFormat& ioFormat, const juce::PluginDescription& inType, int inLoopMs,
               Phases& outPhases)
{
    Clock::time_point start = Clock::now();
    juce::String error;
    std::unique_ptr<juce::AudioPluginInstance> instance =
        ioFormat.createInstanceFromDescription(inType, kSampleRate, kBlockSize, error);
    if (instance == nullptr)
    {
        std::fprintf(stderr, "could not create the plug-in: %s\n", error.toRawUTF8());
        return false;
    }
    outPhases.mCreate = SecondsSince(start);
    start = Clock::now();
    instance->setPlayConfigDetails(0, 2, kSampleRate, kBlockSize);
    instance->prepareToPlay(kSampleRate, kBlockSize);
    juce::AudioBuffer<float> buffer(2, kBlockSize);
    juce::MidiBuffer midi;
    instance->processBlock(buffer, midi);
    outPhases.mBlock = SecondsSince(start);
    start = Clock::now();
    RunMessageLoop(inLoopMs);
    outPhases.mLoop = SecondsSince(start);
    start = Clock::now();
    instance->releaseResources();
    instance.reset();
    outPhases.mTeardown = SecondsSince(start);
    return true;
}

void PrintFigure(const char* inName, std::vector<double> inValues)
{
    std::sort(inValues.begin(), inValues.end());
    std::printf("  %-9s median %8.3f s   min %8.3f s   max %8.3f s\n", inName, inValues[inValues.size() / 2],
                inValues.front(), inValues.back());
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
        return 1;
    }
    Phases phases;
    for (int warmUp = 0; warmUp < 2; ++warmUp)
    {
        if (!StartOnce(format, *types[0], inOptions.mSettleSeconds * 1000, phases))
            return 1;
        // The first start reads the playlist file into the new database: its create is
        // the host's longest call.
        std::printf("filling start %d: %.3f s, of which the create %.3f s and the loop %.3f s\n", warmUp + 1,
                    phases.Total(), phases.mCreate, phases.mLoop);
    }
    std::vector<double> create, block, loop, teardown, calls, total;
    for (int start = 0; start < inOptions.mStarts; ++start)
    {
        if (!StartOnce(format, *types[0], kLoopMs, phases))
            return 1;
        create.push_back(phases.mCreate);
        block.push_back(phases.mBlock);
        loop.push_back(phases.mLoop);
        teardown.push_back(phases.mTeardown);
        calls.push_back(phases.HostCalls());
        total.push_back(phases.Total());
    }
    std::printf("%d starts with %d playlists and %d concerts (the loop runs %d ms of each):\n", inOptions.mStarts,
                inOptions.mPlaylists, inOptions.mConcerts, kLoopMs);
    PrintFigure("create", create);
    PrintFigure("block", block);
    PrintFigure("loop", loop);
    PrintFigure("teardown", teardown);
    PrintFigure("calls", calls);
    PrintFigure("start", total);
    return 0;
}
} // namespace

int main(int inCount, char** inArguments)
{
    Options options;
    if (!ParseArguments(inCount, inArguments, options))
    {
        std::fprintf(stderr, "usage: start_bench --vst3 BUNDLE [--playlists N] [--concerts N] [--starts N] "
                             "[--settle SECONDS]\n");
        return 1;
    }
    options.mBundle = fs::absolute(options.mBundle).string();
    const fs::path root = fs::temp_directory_path() / ("tarsine-start-bench-" + std::to_string(getpid()));
    int result = 1;
    try
    {
        MakeUserFolders(root, options);
        const juce::ScopedJuceInitialiser_GUI gui;
        result = Run(options);
        juce::DeletedAtShutdown::deleteAll();
    }
    catch (const std::exception& inError)
    {
        std::fprintf(stderr, "the data folder could not be made: %s\n", inError.what());
    }
    std::error_code ignored;
    fs::remove_all(root, ignored);
    return result;
}
