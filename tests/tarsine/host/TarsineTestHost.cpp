// A small VST3 host for the plug-in's integration tests and the demo render. It loads
// a bundle through JUCE's VST3 hosting, prints what the plug-in reports (classes,
// busses, latency, parameters, whether a mono output is accepted) and, with --render,
// plays a short MIDI phrase (or, with --note, one key held from the given sample on)
// through it and writes a WAV file.
//
//   tarsine_test_host --bundle PATH [--rate HZ] [--block N] [--render OUT.wav]
//                     [--seconds S] [--set NAME=VALUE@SAMPLE] [--note KEY@SAMPLE]...
//                     [--offline 1] [--preset FILE] [--state-check SEED] [--rate-changes HZ,HZ...]
//                     [--session-set LIST]
//                     [--editor CYCLES] [--screenshot OUT.png] [--events SCRIPT]
//                     [--live-audio 1] [--listed-params automatable] [--windows-check 1]
//                     [--save-state FILE] [--state FILE] [--resend-values 1] [--editor-top Y]
//                     [--editor-move Y@MS] [--churn N] [--wakeups MS] [--show-again OUT.png] [--pause 1]
//
// --note may be given several times: each key is held from its sample on. With
// --offline 1 the render runs as a host's offline bounce does (non-realtime process
// mode); no render pumps the message loop between its blocks.
//
// --editor opens the plug-in's editor in a window of its own, lets the message loop
// run, and closes it again, CYCLES times; with --screenshot the screen area of the
// first window is written as a PNG file once the plug-in's first frame shows there.
// Every window after the first reports its size ("editor K size: WxH").
//
// --events plays a script of mouse and key input to the first editor window once the
// plug-in's first frame shows (see EventScript.h) and prints, in order, every gesture
// begin, parameter change and gesture end the plug-in sent the host from the first
// editor's opening until a moment after it closed, the closing marked "editor closing"
// (see HostEditRecorder.h); the screenshot is then taken after the script. With --render
// too, the phrase or note is played after the editor closed, with what it edited.
// With --live-audio 1 the audio engine runs in real time while the script plays (see
// LiveAudio.h), each marker reports the frame it was reached at ("live audio mark TEXT:
// FRAME"), and --render writes what the engine rendered meanwhile instead of playing
// after the editor closed.
//
// --rate-changes sets the plug-in up again at each further rate once the render has
// played, without releasing it in between, as a host does when its rate changes,
// and plays the phrase or note again there into OUT.wav.K.wav (K from 1); each
// reports "rate change K: HZ" and whether its samples were finite.
//
// --preset loads a preset file into the plug-in before playing (the plug-in's state is
// a preset archive), as a host loads a preset; one the plug-in refuses ends the run
// with code 5. The audio engine then runs idle in real time for half a second before
// the phrase, as a host's engine does between opening a session and playing it: the
// plug-in confirms a restored state between its two halves on its own timers,
// holding notes until then.
//
// --windows-check 1 reports the top-level X windows mapped when the script has ended
// ("windows mapped before close: N") and a second after the editor closed ("windows
// mapped after close: N"), and all top-level windows, mapped or not, before the first
// opening ("windows before opening: N") and a second after it closed ("windows after
// close: N"): no window of the plug-in should outlive its editor. With
// --close-by-hiding 1 the editor is closed as a host does that keeps it for the next
// opening: its window is hidden, and the view stays attached until the host ends.
// --show-again OUT.png then shows the hidden window again, as such a host does at the
// next opening, and writes what it shows half a second later.
//
// --editor-top Y opens the editor's window with its top Y pixels down the screen, as a
// host does that places it below its own bars; shots keep to what is on the screen.
// --editor-move Y@MS then moves the first editor's window to Y, MS milliseconds after it
// was put on the screen, as a host does that places its window again once it is shown:
// the plug-in's view, inside it, hears nothing of the move.
//
// --state restores a file --save-state wrote (the host's whole saved state, written
// once the editor and its script are done) into the fresh instance, as --preset does.
//
// --listed-params automatable hosts the plug-in as a host does that lists only the
// parameters it can automate or show: the others are missing from its parameter list
// and the edits the plug-in makes of them are dropped without error, never reaching
// the processor (ListedParamsModule.cpp stands between the host and the plug-in's
// module for that).
//
// --resend-values 1 does what --listed-params automatable does and also keeps the
// host's own copy of the listed values, driving the processor from it as some hosts
// do: once a state is restored, and whenever the plug-in says its values changed,
// the host reads them from the controller and sends each one that differs from its
// copy to the processor (TARSINE_LISTED_PARAMS_RESEND, ListedParamsModule.cpp).
//
// --state-check saves a session with every automatable parameter at a random value,
// restores it into a fresh instance and reports what that instance's parameters show
// and whether saving it again gives the same bytes. Each instance runs a second of
// blocks, the host's run loop turning, after its values were set and after its state
// was restored: what the plug-in changes by itself then (an effect line's values for
// its type) reaches the host's view before it is compared or saved.
// --session-set "NAME=VALUE;NAME=VALUE..." does the same with these values, set in this
// order, in place of random ones, and reports each named parameter's value in both
// instances ("source NAME: X", "restored NAME: X"); with --render, both instances then
// play the phrase (or --note) into OUT.source.wav and OUT.restored.wav.
//
// --churn N does what a host does whose user removes a track and adds another, N
// times in one process: each instance is created (its component and controller
// connected), prepared, has every automatable parameter set from the host, plays a
// block with a note and the host's changes in it, and is destroyed before the next
// is created. It reports "churned: N" once all of them went; a plug-in that leaves
// something of a destroyed instance behind for a later one to call ends the process
// before that.
//
// --wakeups MS reports what each thread woke per second over MS of the host's loop, the
// engine playing blocks throughout ("wakeups STATE THREAD #ID: N/s"), and the share of
// one core the process used ("cpu STATE: P %"): before the first opening ("no-editor",
// once the host asked whether there is an editor, which makes a view and lets it go),
// with the first editor open ("editor-open") and after it closed ("closed").
//
// --pause 1 stops the run at two moments and waits for a line on standard input: half
// way through the render ("paused: render" on standard error) and once the first
// editor has shown ("paused: editor"), for a test to change the world around the host
// (stop its X server) at a known point. The host outlives the loss of its own X
// connection, as a host without windows would, and reports it ("host display lost").
//
// Exit codes: 0 done, 1 usage, 2 the bundle offers no plug-in, 3 no instance, 4 the
// WAV or state file could not be written, 5 the preset or state file could not be
// read or the plug-in refused the preset, 6 the plug-in has no editor, 7 the
// screenshot could not be written, 8 the event script could not be read or played.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

// JUCE declares its display connection with the X headers alone.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "EventScript.h"
#include "HostEditRecorder.h"
#include "LiveAudio.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace
{
// The report is printed with C stdio at the end: a plug-in may redirect the C++
// standard output stream into its own log file.
std::ostringstream sReport;

// Between restoring a session and playing it.
constexpr double kSessionLeadInSeconds = 0.5;

struct Options
{
    std::string mBundle;
    double mRate = 48000.0;
    int mBlock = 512;
    std::string mRender;
    double mSeconds = 2.0;
    std::string mSetName;
    float mSetValue = 0.0f;
    long mSetAt = -1;
    struct HeldKey
    {
        int mKey;
        long mAt;
    };
    std::vector<HeldKey> mNotes;
    bool mOffline = false;
    std::string mPreset;
    int mStateSeed = -1;
    std::vector<std::pair<std::string, float>> mSessionSets;
    int mEditorCycles = 0;
    std::string mScreenshot;
    std::string mEvents;
    bool mLiveAudio = false;
    bool mListedOnly = false;
    bool mResendValues = false;
    bool mWindowsCheck = false;
    bool mCloseByHiding = false;
    std::string mShowAgainShot;
    int mEditorTop = 0;
    // Where and when the first editor's window is moved; a negative time, never.
    int mEditorMoveTop = 0;
    int mEditorMoveMs = -1;
    int mWakeupsMs = 0;
    std::string mSaveState;
    std::string mState;
    std::vector<double> mRateChanges;
    int mChurn = 0;
    bool mPause = false;
    // Read before anything starts: a script that cannot be played is known at once.
    TarsineTestHost::EventScript mScript;
};

// X errors of a headless server (a missing extension, a window gone) are harmless to
// a host that opens no window; the default handler would end the process.
int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

// Returning lets Xlib go on to the connection's own exit handler: the host's below, a
// plug-in's its own. Without one of those Xlib's default still ends the process.
int SurviveXIOError(Display*)
{
    return 0;
}

// Xlib keeps the display's lock taken for an exit that does not come.
void ReportHostDisplayLost(Display* inDisplay, void*)
{
    XUnlockDisplay(inDisplay);
    std::fputs("host display lost\n", stderr);
}

void Pause(const Options& inOptions, const char* inWhere)
{
    if (!inOptions.mPause)
        return;
    std::fprintf(stderr, "paused: %s\n", inWhere);
    std::fflush(stderr);
    std::string line;
    std::getline(std::cin, line);
}

bool ParseSet(const std::string& inText, Options& ioOptions)
{
    const size_t equals = inText.find('=');
    const size_t at = inText.find('@');
    if (equals == std::string::npos || at == std::string::npos || at < equals)
        return false;
    ioOptions.mSetName = inText.substr(0, equals);
    ioOptions.mSetValue = std::stof(inText.substr(equals + 1, at - equals - 1));
    ioOptions.mSetAt = std::stol(inText.substr(at + 1));
    return true;
}

bool ParseEditorMove(const std::string& inText, Options& ioOptions)
{
    const size_t at = inText.find('@');
    if (at == std::string::npos)
        return false;
    ioOptions.mEditorMoveTop = std::stoi(inText.substr(0, at));
    ioOptions.mEditorMoveMs = std::stoi(inText.substr(at + 1));
    return ioOptions.mEditorMoveMs >= 0;
}

bool ParseSessionSets(const std::string& inText, Options& ioOptions)
{
    std::istringstream list(inText);
    for (std::string item; std::getline(list, item, ';');)
    {
        const size_t equals = item.rfind('=');
        if (equals == std::string::npos || equals == 0)
            return false;
        ioOptions.mSessionSets.emplace_back(item.substr(0, equals), std::stof(item.substr(equals + 1)));
    }
    return !ioOptions.mSessionSets.empty();
}

bool ParseNote(const std::string& inText, Options& ioOptions)
{
    const size_t at = inText.find('@');
    if (at == std::string::npos)
        return false;
    const Options::HeldKey key{std::stoi(inText.substr(0, at)), std::stol(inText.substr(at + 1))};
    ioOptions.mNotes.push_back(key);
    return key.mKey >= 0 && key.mKey < 128 && key.mAt >= 0;
}

bool ParseRates(const std::string& inText, Options& ioOptions)
{
    std::stringstream list(inText);
    for (std::string rate; std::getline(list, rate, ',');)
    {
        ioOptions.mRateChanges.push_back(std::stod(rate));
        if (!(ioOptions.mRateChanges.back() > 0.0))
            return false;
    }
    return !ioOptions.mRateChanges.empty();
}

bool ParseOptions(int argc, char** argv, Options& outOptions)
{
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string key = argv[i];
        const std::string value = argv[i + 1];
        if (key == "--bundle")
            outOptions.mBundle = value;
        else if (key == "--rate")
            outOptions.mRate = std::stod(value);
        else if (key == "--block")
            outOptions.mBlock = std::stoi(value);
        else if (key == "--render")
            outOptions.mRender = value;
        else if (key == "--seconds")
            outOptions.mSeconds = std::stod(value);
        else if (key == "--preset")
            outOptions.mPreset = value;
        else if (key == "--state-check")
            outOptions.mStateSeed = std::stoi(value);
        else if (key == "--editor")
            outOptions.mEditorCycles = std::stoi(value);
        else if (key == "--screenshot")
            outOptions.mScreenshot = value;
        else if (key == "--events")
            outOptions.mEvents = value;
        else if (key == "--live-audio")
            outOptions.mLiveAudio = std::stoi(value) != 0;
        else if (key == "--offline")
            outOptions.mOffline = std::stoi(value) != 0;
        else if (key == "--listed-params" && value == "automatable")
            outOptions.mListedOnly = true;
        else if (key == "--listed-params")
            return false;
        else if (key == "--resend-values")
            outOptions.mListedOnly = outOptions.mResendValues = value == "1";
        else if (key == "--pause")
            outOptions.mPause = std::stoi(value) != 0;
        else if (key == "--close-by-hiding")
            outOptions.mCloseByHiding = std::stoi(value) != 0;
        else if (key == "--show-again")
            outOptions.mShowAgainShot = value;
        else if (key == "--editor-top")
            outOptions.mEditorTop = std::stoi(value);
        else if (key == "--editor-move" && !ParseEditorMove(value, outOptions))
            return false;
        else if (key == "--wakeups")
            outOptions.mWakeupsMs = std::stoi(value);
        else if (key == "--windows-check")
            outOptions.mWindowsCheck = std::stoi(value) != 0;
        else if (key == "--save-state")
            outOptions.mSaveState = value;
        else if (key == "--churn")
            outOptions.mChurn = std::stoi(value);
        else if (key == "--state")
            outOptions.mState = value;
        else if (key == "--set" && !ParseSet(value, outOptions))
            return false;
        else if (key == "--note" && !ParseNote(value, outOptions))
            return false;
        else if (key == "--rate-changes" && !ParseRates(value, outOptions))
            return false;
        else if (key == "--session-set" && !ParseSessionSets(value, outOptions))
            return false;
    }
    return !outOptions.mBundle.empty() && outOptions.mBlock > 0 && outOptions.mRate > 0.0;
}

long long MillisecondsSince(std::chrono::steady_clock::time_point inStart)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inStart).count();
}

void PrintDescription(const juce::PluginDescription& inDescription)
{
    sReport << "name: " << inDescription.name << "\n"
              << "vendor: " << inDescription.manufacturerName << "\n"
              << "category: " << inDescription.category << "\n"
              << "instrument: " << (inDescription.isInstrument ? "yes" : "no") << "\n"
              << "inputs: " << inDescription.numInputChannels << "\n"
              << "outputs: " << inDescription.numOutputChannels << "\n";
}

void PrintInstance(juce::AudioPluginInstance& inInstance)
{
    for (const bool isInput : {true, false})
    {
        for (int i = 0; i < inInstance.getBusCount(isInput); ++i)
        {
            const auto* bus = inInstance.getBus(isInput, i);
            sReport << (isInput ? "audio input bus: " : "audio output bus: ") << bus->getName() << " ("
                      << bus->getNumberOfChannels() << ")\n";
        }
    }
    sReport << "midi input: " << (inInstance.acceptsMidi() ? "yes" : "no") << "\n";
    // Asked while the plug-in is not processing, so that the plug-in itself answers.
    auto mono = inInstance.getBusesLayout();
    if (!mono.outputBuses.isEmpty())
        mono.outputBuses.getReference(0) = juce::AudioChannelSet::mono();
    sReport << "mono output accepted: " << (inInstance.checkBusesLayoutSupported(mono) ? "yes" : "no") << "\n";
    const auto& parameters = inInstance.getParameters();
    sReport << "parameters: " << parameters.size() << "\n";
    for (auto* parameter : parameters)
        sReport << "parameter " << parameter->getParameterIndex() << ": " << parameter->getName(64) << " = "
                  << parameter->getValue() << "\n";
}

// As a host loads a preset file of the plug-in's: a VST3 preset holding the file's
// bytes as the state of both components, with the class of the instance's own
// preset. Unlike a restored session, the host learns whether the plug-in took it.
bool RestorePreset(juce::AudioPluginInstance& ioInstance, const std::string& inPath)
{
    juce::MemoryBlock preset;
    if (!juce::File(inPath).loadFileAsData(preset) || preset.getSize() == 0)
        return false;
    struct Loader : juce::ExtensionsVisitor
    {
        explicit Loader(const juce::MemoryBlock& inState) : mState(inState) {}
        void visitVST3Client(const VST3Client& inClient) override
        {
            // The header: its tag, its version, the class and the list's place.
            constexpr juce::int64 kHeaderSize = 4 + 4 + 32 + 8;
            const juce::MemoryBlock current = inClient.getPreset();
            if (current.getSize() < static_cast<size_t>(kHeaderSize))
                return;
            const auto size = static_cast<juce::int64>(mState.getSize());
            juce::MemoryOutputStream file;
            file.write(current.getData(), static_cast<size_t>(kHeaderSize - 8));
            file.writeInt64(kHeaderSize + 2 * size);
            file << mState << mState;
            file.write("List", 4);
            file.writeInt(2);
            const std::pair<const char*, juce::int64> chunks[] = {{"Comp", kHeaderSize}, {"Cont", kHeaderSize + size}};
            for (const auto& [chunk, offset] : chunks)
            {
                file.write(chunk, 4);
                file.writeInt64(offset);
                file.writeInt64(size);
            }
            mTaken = inClient.setPreset(file.getMemoryBlock());
        }
        const juce::MemoryBlock& mState;
        bool mTaken = false;
    } loader(preset);
    ioInstance.getExtensions(loader);
    return loader.mTaken;
}

bool RestoreState(juce::AudioPluginInstance& ioInstance, const std::string& inPath)
{
    juce::MemoryBlock state;
    if (!juce::File(inPath).loadFileAsData(state) || state.getSize() == 0)
        return false;
    ioInstance.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    return true;
}

bool SaveState(juce::AudioPluginInstance& inInstance, const std::string& inPath)
{
    juce::MemoryBlock state;
    inInstance.getStateInformation(state);
    return juce::File(inPath).replaceWithData(state.getData(), state.getSize());
}

// A bundle of its own whose module is ListedParamsModule, told where the plug-in's
// module is; removed with it.
class ListedParamsBundle
{
public:
    explicit ListedParamsBundle(const juce::File& inBundle)
        : mFolder(juce::File::getSpecialLocation(juce::File::tempDirectory).getNonexistentChildFile("tarsine-listed", ""))
    {
        const juce::String stem = inBundle.getFileNameWithoutExtension();
        const juce::File modules = mFolder.getChildFile(inBundle.getFileName()).getChildFile("Contents/x86_64-linux");
        modules.createDirectory();
        juce::File(TARSINE_LISTED_PARAMS_MODULE).createSymbolicLink(modules.getChildFile(stem + ".so"), true);
        const juce::File target = inBundle.getChildFile("Contents/x86_64-linux").getChildFile(stem + ".so");
        setenv("TARSINE_LISTED_PARAMS_TARGET", target.getFullPathName().toRawUTF8(), 1);
    }
    ~ListedParamsBundle() { mFolder.deleteRecursively(); }
    ListedParamsBundle(const ListedParamsBundle&) = delete;
    ListedParamsBundle& operator=(const ListedParamsBundle&) = delete;
    juce::File GetBundle(const juce::File& inBundle) const { return mFolder.getChildFile(inBundle.getFileName()); }

private:
    juce::File mFolder;
};

juce::AudioProcessorParameter* FindParameter(juce::AudioPluginInstance& inInstance, const std::string& inName)
{
    for (auto* parameter : inInstance.getParameters())
    {
        if (parameter->getName(64).toStdString() == inName)
            return parameter;
    }
    return nullptr;
}

// 32-bit float WAV: what the plug-in rendered, without conversion.
bool WriteWav(const std::string& inPath, const std::vector<float>& inInterleaved, int inChannels, double inRate)
{
    std::ofstream file(inPath, std::ios::binary | std::ios::trunc);
    const auto put32 = [&file](uint32_t inValue) { file.write(reinterpret_cast<const char*>(&inValue), 4); };
    const auto put16 = [&file](uint16_t inValue) { file.write(reinterpret_cast<const char*>(&inValue), 2); };
    const auto dataBytes = static_cast<uint32_t>(inInterleaved.size() * sizeof(float));
    file.write("RIFF", 4);
    put32(36 + dataBytes);
    file.write("WAVEfmt ", 8);
    put32(16);
    put16(3); // IEEE float
    put16(static_cast<uint16_t>(inChannels));
    put32(static_cast<uint32_t>(inRate));
    put32(static_cast<uint32_t>(inRate) * static_cast<uint32_t>(inChannels) * 4);
    put16(static_cast<uint16_t>(inChannels * 4));
    put16(32);
    file.write("data", 4);
    put32(dataBytes);
    file.write(reinterpret_cast<const char*>(inInterleaved.data()), dataBytes);
    return static_cast<bool>(file);
}

// A short phrase: a C major arpeggio, one note every quarter second, each held for
// 0.2 seconds.
void AddPhrase(juce::MidiBuffer& ioMidi, long inBlockStart, int inBlockSize, double inRate)
{
    static const int kNotes[] = {60, 64, 67, 72, 67, 64, 60};
    const auto noteStart = [inRate](int inIndex) { return static_cast<long>(inIndex * 0.25 * inRate); };
    const auto noteLength = static_cast<long>(0.2 * inRate);
    for (int i = 0; i < static_cast<int>(std::size(kNotes)); ++i)
    {
        for (const auto& [when, on] : {std::pair{noteStart(i), true}, std::pair{noteStart(i) + noteLength, false}})
        {
            if (when >= inBlockStart && when < inBlockStart + inBlockSize)
            {
                const auto offset = static_cast<int>(when - inBlockStart);
                ioMidi.addEvent(on ? juce::MidiMessage::noteOn(1, kNotes[i], 0.8f)
                                   : juce::MidiMessage::noteOff(1, kNotes[i]),
                                offset);
            }
        }
    }
}

// The host's run loop is JUCE's message loop: the plug-in's view gets its events, and
// the host its requests to read the values again, only while it runs.
void RunMessageLoop(int inMilliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(inMilliseconds);
}

// JUCE's hosting window answers an X resize of the plug-in's window with a call it
// posts to itself: what the window's last moments posted runs before it goes, not
// after, on its freed memory.
constexpr int kEditorDrainMs = 100;

void CloseEditor(std::unique_ptr<juce::AudioProcessorEditor>& ioEditor)
{
    RunMessageLoop(kEditorDrainMs);
    ioEditor.reset();
}

// Silent blocks at the pace of real time, the run loop turning between them; what they
// render is not kept.
void RunIdle(juce::AudioPluginInstance& ioInstance, const Options& inOptions, double inSeconds)
{
    juce::AudioBuffer<float> buffer(2, inOptions.mBlock);
    juce::MidiBuffer noMidi;
    const auto blockMs = 1000.0 * inOptions.mBlock / inOptions.mRate;
    for (double elapsed = 0.0; elapsed < inSeconds * 1000.0; elapsed += blockMs)
    {
        buffer.clear();
        ioInstance.processBlock(buffer, noMidi);
        RunMessageLoop(static_cast<int>(std::ceil(blockMs)));
    }
}

struct Rendered
{
    std::vector<float> mInterleaved;
    float mPeak = 0.0f;
    float mFirstNotePeak = 0.0f;
    bool mFinite = true;
};

// The phrase, or the note, played for the given seconds at the rate the plug-in is set
// up for.
Rendered PlaySeconds(juce::AudioPluginInstance& ioInstance, const Options& inOptions, double inRate)
{
    juce::AudioProcessorParameter* automated =
        inOptions.mSetName.empty() ? nullptr : FindParameter(ioInstance, inOptions.mSetName);
    const auto total = static_cast<long>(inOptions.mSeconds * inRate);
    Rendered rendered;
    rendered.mInterleaved.reserve(static_cast<size_t>(total) * 2);
    juce::AudioBuffer<float> buffer(2, inOptions.mBlock);
    // The phrase's first note sounds alone until the second starts.
    const auto firstNoteEnd = static_cast<long>(0.25 * inRate);
    for (long start = 0; start < total; start += inOptions.mBlock)
    {
        if (start <= total / 2 && total / 2 < start + inOptions.mBlock)
            Pause(inOptions, "render");
        // The host's changes reach the plug-in at the start of the block that follows.
        if (automated != nullptr && inOptions.mSetAt >= start && inOptions.mSetAt < start + inOptions.mBlock)
            automated->setValueNotifyingHost(inOptions.mSetValue);
        juce::MidiBuffer midi;
        if (inOptions.mNotes.empty())
            AddPhrase(midi, start, inOptions.mBlock, inRate);
        for (const Options::HeldKey& key : inOptions.mNotes)
        {
            if (key.mAt >= start && key.mAt < start + inOptions.mBlock)
                midi.addEvent(juce::MidiMessage::noteOn(1, key.mKey, 0.8f), static_cast<int>(key.mAt - start));
        }
        buffer.clear();
        ioInstance.processBlock(buffer, midi);
        for (int i = 0; i < inOptions.mBlock && start + i < total; ++i)
        {
            for (int channel = 0; channel < 2; ++channel)
            {
                const float sample = buffer.getSample(channel, i);
                rendered.mFinite = rendered.mFinite && std::isfinite(sample);
                rendered.mPeak = std::max(rendered.mPeak, std::abs(sample));
                if (start + i < firstNoteEnd)
                    rendered.mFirstNotePeak = std::max(rendered.mFirstNotePeak, std::abs(sample));
                rendered.mInterleaved.push_back(sample);
            }
        }
    }
    return rendered;
}

int Render(juce::AudioPluginInstance& ioInstance, const Options& inOptions)
{
    ioInstance.setNonRealtime(inOptions.mOffline);
    ioInstance.setPlayConfigDetails(0, 2, inOptions.mRate, inOptions.mBlock);
    ioInstance.prepareToPlay(inOptions.mRate, inOptions.mBlock);
    if (!inOptions.mPreset.empty() || !inOptions.mState.empty())
        RunIdle(ioInstance, inOptions, kSessionLeadInSeconds);
    const auto rendering = std::chrono::steady_clock::now();
    const Rendered rendered = PlaySeconds(ioInstance, inOptions, inOptions.mRate);
    sReport << "render took ms: " << MillisecondsSince(rendering) << "\n";
    std::vector<Rendered> changes;
    for (const double rate : inOptions.mRateChanges)
    {
        // Set up again while still prepared, as a host whose rate changes does. (Setting
        // the play configuration first would make JUCE take the set-up as unchanged.)
        ioInstance.prepareToPlay(rate, inOptions.mBlock);
        changes.push_back(PlaySeconds(ioInstance, inOptions, rate));
    }
    ioInstance.releaseResources();
    if (!WriteWav(inOptions.mRender, rendered.mInterleaved, 2, inOptions.mRate))
    {
        std::cerr << "could not write " << inOptions.mRender << "\n";
        return 4;
    }
    sReport << "rendered: " << inOptions.mRender << "\n"
              << "frames: " << rendered.mInterleaved.size() / 2 << "\n"
              << "finite: " << (rendered.mFinite ? "yes" : "no") << "\n"
              << "peak: " << rendered.mPeak << "\n"
              << "first note peak: " << rendered.mFirstNotePeak << "\n";
    for (size_t change = 0; change < changes.size(); ++change)
    {
        const std::string path = inOptions.mRender + "." + std::to_string(change + 1) + ".wav";
        if (!WriteWav(path, changes[change].mInterleaved, 2, inOptions.mRateChanges[change]))
        {
            std::cerr << "could not write " << path << "\n";
            return 4;
        }
        sReport << "rate change " << change + 1 << ": " << inOptions.mRateChanges[change] << "\n"
                << "rate change " << change + 1 << " finite: " << (changes[change].mFinite ? "yes" : "no") << "\n";
    }
    return 0;
}

// The state each component gave, as JUCE's hosting keeps them.
std::map<std::string, std::string> ComponentStates(const juce::MemoryBlock& inState)
{
    std::map<std::string, std::string> states;
    if (auto xml = juce::AudioProcessor::getXmlFromBinary(inState.getData(), static_cast<int>(inState.getSize())))
        for (auto* child : xml->getChildIterator())
            states[child->getTagName().toStdString()] = child->getAllSubText().toStdString();
    return states;
}

std::unique_ptr<juce::AudioPluginInstance> CreateInstance(juce::VST3PluginFormat& ioFormat,
                                                          const juce::PluginDescription& inDescription,
                                                          const Options& inOptions)
{
    juce::String error;
    auto instance = ioFormat.createInstanceFromDescription(inDescription, inOptions.mRate, inOptions.mBlock, error);
    if (instance != nullptr)
    {
        instance->setPlayConfigDetails(0, 2, inOptions.mRate, inOptions.mBlock);
        instance->prepareToPlay(inOptions.mRate, inOptions.mBlock);
    }
    return instance;
}

// A second of blocks, as a host runs between setting values and saving, or between
// restoring a session and saving it again.
constexpr double kSettleSeconds = 1.0;
// How near the host's value of a parameter must come back.
constexpr float kStateTolerance = 0.01f;

void SetSessionValues(juce::AudioPluginInstance& ioInstance, const Options& inOptions)
{
    if (!inOptions.mSessionSets.empty())
    {
        // Each is an edit of its own, as a user makes them: what the plug-in does about
        // one (an effect type's starting values) lands before the next.
        constexpr double kBetweenEditsSeconds = 0.1;
        for (const auto& [name, value] : inOptions.mSessionSets)
        {
            if (auto* parameter = FindParameter(ioInstance, name))
                parameter->setValueNotifyingHost(value);
            RunIdle(ioInstance, inOptions, kBetweenEditsSeconds);
        }
        return;
    }
    juce::Random random(inOptions.mStateSeed);
    for (auto* parameter : ioInstance.getParameters())
    {
        if (!parameter->isAutomatable())
            continue;
        const int steps = parameter->getNumSteps();
        float value = random.nextFloat();
        if (parameter->isDiscrete() && steps > 1)
            value = static_cast<float>(random.nextInt(steps)) / static_cast<float>(steps - 1);
        parameter->setValueNotifyingHost(value);
    }
}

void ReportSessionValues(juce::AudioPluginInstance& inInstance, const Options& inOptions, const char* inWhich)
{
    for (const auto& [name, value] : inOptions.mSessionSets)
        if (auto* parameter = FindParameter(inInstance, name))
            sReport << inWhich << " " << name << ": " << parameter->getValue() << "\n";
}

int RenderSession(juce::AudioPluginInstance& ioInstance, const Options& inOptions, const char* inWhich)
{
    if (inOptions.mRender.empty())
        return 0;
    Options render = inOptions;
    render.mRender = inOptions.mRender + "." + inWhich + ".wav";
    render.mPreset.clear();
    return Render(ioInstance, render);
}

// Where two saved states (base64, as JUCE keeps them) part: what each holds there.
void ReportFirstDifference(const char* inComponent, const std::string& inFirst, const std::string& inSecond)
{
    juce::MemoryBlock first;
    juce::MemoryBlock second;
    first.fromBase64Encoding(inFirst);
    second.fromBase64Encoding(inSecond);
    const std::string a(static_cast<const char*>(first.getData()), first.getSize());
    const std::string b(static_cast<const char*>(second.getData()), second.getSize());
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    const size_t from = at > 40 ? at - 40 : 0;
    sReport << "state " << inComponent << " first difference: [" << a.substr(from, 80) << "] [" << b.substr(from, 80)
            << "]\n";
}

int CheckState(juce::VST3PluginFormat& ioFormat, const juce::PluginDescription& inDescription, const Options& inOptions)
{
    auto saved = CreateInstance(ioFormat, inDescription, inOptions);
    auto restored = CreateInstance(ioFormat, inDescription, inOptions);
    if (saved == nullptr || restored == nullptr)
        return 3;
    SetSessionValues(*saved, inOptions);
    RunIdle(*saved, inOptions, kSettleSeconds);
    juce::MemoryBlock session;
    saved->getStateInformation(session);

    restored->setStateInformation(session.getData(), static_cast<int>(session.getSize()));
    RunIdle(*restored, inOptions, kSettleSeconds);
    int automatable = 0;
    int mismatches = 0;
    int defaultsOutside = 0;
    const auto& before = saved->getParameters();
    const auto& after = restored->getParameters();
    for (int i = 0; i < before.size() && i < after.size(); ++i)
    {
        const float expected = before[i]->getValue();
        const float actual = after[i]->getValue();
        if (before[i]->isAutomatable())
            ++automatable;
        if (before[i]->isAutomatable() && !(std::abs(expected - actual) <= kStateTolerance))
        {
            ++mismatches;
            sReport << "state mismatch: " << i << " " << before[i]->getName(64) << " " << expected << " " << actual
                    << "\n";
        }
        const float defaultValue = after[i]->getDefaultValue();
        if (!(defaultValue >= 0.0f && defaultValue <= 1.0f))
            ++defaultsOutside;
    }
    juce::MemoryBlock again;
    restored->getStateInformation(again);
    const auto first = ComponentStates(session);
    const auto second = ComponentStates(again);
    sReport << "state automatable: " << automatable << "\n"
            << "state mismatches: " << mismatches << "\n"
            << "state defaults outside 0..1: " << defaultsOutside << "\n";
    for (const char* component : {"IComponent", "IEditController"})
    {
        const bool same = first.count(component) != 0 && second.count(component) != 0 &&
                          first.at(component) == second.at(component);
        sReport << "state " << component << " saved again identical: " << (same ? "yes" : "no") << "\n";
        if (!same && first.count(component) != 0 && second.count(component) != 0)
            ReportFirstDifference(component, first.at(component), second.at(component));
    }
    ReportSessionValues(*saved, inOptions, "source");
    ReportSessionValues(*restored, inOptions, "restored");
    saved->releaseResources();
    restored->releaseResources();
    if (const int result = RenderSession(*saved, inOptions, "source"); result != 0)
        return result;
    return RenderSession(*restored, inOptions, "restored");
}

// What the screen shows in inArea, the plug-in's own windows included: it draws into
// windows of its own inside the host's (the last one its OpenGL surface), which only
// the screen's pixels show.
juce::Image CaptureScreen(juce::Rectangle<int> inArea)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return {};
    // The screen holds no pixels past its edges.
    const juce::Rectangle<int> area = inArea.getIntersection(
        {0, 0, DisplayWidth(display, DefaultScreen(display)), DisplayHeight(display, DefaultScreen(display))});
    if (area.isEmpty())
    {
        XCloseDisplay(display);
        return {};
    }
    XImage* shot = XGetImage(display, DefaultRootWindow(display), area.getX(), area.getY(),
                             static_cast<unsigned>(area.getWidth()), static_cast<unsigned>(area.getHeight()),
                             AllPlanes, ZPixmap);
    juce::Image image;
    if (shot != nullptr)
    {
        image = juce::Image(juce::Image::RGB, area.getWidth(), area.getHeight(), false);
        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
                image.setPixelAt(x, y, juce::Colour(static_cast<juce::uint32>(XGetPixel(shot, x, y)) | 0xff000000u));
        XDestroyImage(shot);
    }
    XCloseDisplay(display);
    return image;
}

// The screen's top-level windows, all of them or only those mapped; a host without
// window manager has no others than the windows it and the plug-in opened.
int CountTopLevelWindows(bool inMappedOnly)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return -1;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    int mapped = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0)
    {
        for (unsigned i = 0; i < count; ++i)
        {
            XWindowAttributes attributes;
            if (!inMappedOnly ||
                (XGetWindowAttributes(display, children[i], &attributes) != 0 && attributes.map_state == IsViewable))
                ++mapped;
        }
        XFree(children);
    }
    XCloseDisplay(display);
    return mapped;
}

// The windows are black until the plug-in's first frame reaches the screen.
bool ShowsAFrame(const juce::Image& inImage)
{
    const juce::Image::BitmapData pixels(inImage, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            if ((pixels.getPixelColour(x, y).getARGB() & 0x00ffffffu) != 0)
                return true;
    return false;
}

constexpr int kEditorSettleMs = 1500;
constexpr int kEditorCloseMs = 100;
constexpr int kWindowsCheckMs = 1000;
constexpr int kShowAgainMs = 500;
constexpr int kFirstFrameTimeoutMs = 30000;
constexpr int kFirstFramePollMs = 100;

// The first frame comes from the plug-in's render thread once its context is up,
// which takes seconds on a software renderer under the sanitizers: the screen is
// read again, the message loop running, until it shows that frame or the time is up.
juce::Image WaitForFirstFrame(const juce::Component& inEditor)
{
    const juce::uint32 start = juce::Time::getMillisecondCounter();
    juce::Image shot = CaptureScreen(inEditor.getScreenBounds());
    while (shot.isValid() && !ShowsAFrame(shot) &&
           juce::Time::getMillisecondCounter() - start < static_cast<juce::uint32>(kFirstFrameTimeoutMs))
    {
        RunMessageLoop(kFirstFramePollMs);
        shot = CaptureScreen(inEditor.getScreenBounds());
    }
    sReport << "editor first frame: " << (shot.isValid() && ShowsAFrame(shot) ? "yes" : "no") << "\n";
    return shot;
}

bool WritePng(const juce::Image& inImage, const std::string& inPath)
{
    if (!inImage.isValid())
        return false;
    juce::File file(inPath);
    file.deleteFile();
    juce::FileOutputStream stream(file);
    return stream.openedOk() && juce::PNGImageFormat().writeImageToStream(inImage, stream);
}

// The script runs once the first frame shows: before it, the plug-in's windows may not
// be mapped yet and a click would land on the host's empty window.
int PlayEvents(juce::AudioPluginInstance& ioInstance, juce::Component& ioEditor, const Options& inOptions,
               TarsineTestHost::HostEditRecorder& ioRecorder)
{
    WaitForFirstFrame(ioEditor);
    TarsineTestHost::EventScript::Host host;
    host.mOrigin = ioEditor.getScreenPosition();
    host.mRunLoop = RunMessageLoop;
    host.mShot = [&ioEditor](const std::string& inPath) {
        return WritePng(CaptureScreen(ioEditor.getScreenBounds()), inPath);
    };
    host.mValueOf = [&ioInstance](const std::string& inName, float& outValue) {
        const juce::AudioProcessorParameter* parameter = FindParameter(ioInstance, inName);
        if (parameter != nullptr)
            outValue = parameter->getValue();
        return parameter != nullptr;
    };
    host.mPixel = [&ioEditor](juce::Point<int> inPoint) {
        const juce::Image pixel = CaptureScreen(juce::Rectangle<int>(1, 1) + ioEditor.getScreenPosition() + inPoint);
        return pixel.isValid() ? pixel.getPixelAt(0, 0) : juce::Colour();
    };
    host.mCapture = [&ioEditor](juce::Rectangle<int> inBox) {
        return CaptureScreen(inBox + ioEditor.getScreenPosition());
    };
    host.mEditorSize = [&ioEditor] { return ioEditor.getLocalBounds(); };
    host.mPlaceEditor = [&ioEditor](int inTop) { ioEditor.setTopLeftPosition(0, inTop); };
    std::optional<TarsineTestHost::LiveAudio> audio;
    host.mMark = [&ioRecorder, &audio](const std::string& inText) {
        ioRecorder.Mark(inText);
        if (audio)
            sReport << "live audio mark " << inText << ": " << audio->GetFrames() << "\n";
    };
    std::string error;
    if (inOptions.mLiveAudio)
        audio.emplace(ioInstance, inOptions.mRate, inOptions.mBlock);
    host.mController = [&audio](int inController, int inChannel, int inValue) {
        if (!audio)
            return false;
        audio->SendController(inController, inChannel, inValue);
        return true;
    };
    host.mNote = [&audio](int inKey, int inChannel, int inVelocity) {
        if (!audio)
            return false;
        audio->SendNote(inKey, inChannel, inVelocity);
        return true;
    };
    host.mNotes = [&audio](int inChannel, const std::vector<std::pair<int, int>>& inNotes) {
        if (!audio)
            return false;
        audio->SendNotes(inChannel, inNotes);
        return true;
    };
    host.mProgram = [&audio](int inProgram, int inChannel) {
        if (!audio)
            return false;
        audio->SendProgramChange(inProgram, inChannel);
        return true;
    };
    host.mValue = [&ioInstance](const std::string& inName) {
        const juce::AudioProcessorParameter* parameter = FindParameter(ioInstance, inName);
        // What the host shows of the value, as an automation lane reads it.
        if (parameter != nullptr)
            sReport << "value " << inName << ": " << parameter->getValue() << "\n"
                    << "text " << inName << ": " << parameter->getText(parameter->getValue(), 128) << "\n";
        // A hardware knob takes the title of what it drives: its value is told apart by
        // its index.
        for (const auto* other : ioInstance.getParameters())
            if (other != parameter && other->getName(64).toStdString() == inName)
                sReport << "value " << inName << " #" << other->getParameterIndex() << ": " << other->getValue() << "\n";
        return parameter != nullptr;
    };
    host.mReport = [](const std::string& inLine) { sReport << inLine << "\n"; };
    host.mEnded = [&ioRecorder](const std::string& inName) { return ioRecorder.HasHeardEnd(inName); };
    host.mAutomate = [&ioInstance](const std::string& inName, float inValue) {
        juce::AudioProcessorParameter* parameter = FindParameter(ioInstance, inName);
        if (parameter != nullptr)
            parameter->setValue(inValue);
        return parameter != nullptr;
    };
    const bool played = inOptions.mScript.Play(host, error);
    if (audio && !inOptions.mRender.empty() && !WriteWav(inOptions.mRender, audio->Stop(), 2, inOptions.mRate))
    {
        std::cerr << "could not write " << inOptions.mRender << "\n";
        return 4;
    }
    audio.reset();
    if (!played)
    {
        sReport << ioRecorder.GetLines();
        std::cerr << error << "\n";
        return 8;
    }
    return 0;
}

// The first window's size, the script played to it and its screenshot.
int UseFirstEditor(juce::AudioPluginInstance& ioInstance, juce::Component& ioEditor, const Options& inOptions,
                   TarsineTestHost::HostEditRecorder* ioRecorder)
{
    sReport << "editor size: " << ioEditor.getWidth() << "x" << ioEditor.getHeight() << "\n";
    if (ioRecorder != nullptr)
    {
        if (const int result = PlayEvents(ioInstance, ioEditor, inOptions, *ioRecorder); result != 0)
            return result;
        if (!inOptions.mScreenshot.empty() && !WritePng(CaptureScreen(ioEditor.getScreenBounds()), inOptions.mScreenshot))
            return 7;
        return 0;
    }
    if (!inOptions.mScreenshot.empty() && !WritePng(WaitForFirstFrame(ioEditor), inOptions.mScreenshot))
        return 7;
    return 0;
}

// Voluntary context switches of each thread of the process, by thread name and id: a
// thread that sleeps in a timer wakes once per switch.
std::map<std::string, long> ReadThreadWakeups()
{
    std::map<std::string, long> wakeups;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error))
    {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                wakeups[name + " #" + task.path().filename().string()] = std::stol(line.substr(line.find(':') + 1));
    }
    return wakeups;
}

// The processor time the whole process has used, in milliseconds.
double ProcessCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& inTime) { return inTime.tv_sec * 1000.0 + inTime.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// What each thread woke per second while the host's loop ran for inMs: "wakeups STATE
// THREAD: N/s" for every thread that woke, and the whole process's figure; and the
// share of one core the process used meanwhile ("cpu STATE: P %").
void ReportWakeups(const std::string& inState, int inMs)
{
    if (inMs <= 0)
        return;
    const std::map<std::string, long> before = ReadThreadWakeups();
    const double cpuBefore = ProcessCpuMs();
    RunMessageLoop(inMs);
    const double cpu = ProcessCpuMs() - cpuBefore;
    const std::map<std::string, long> after = ReadThreadWakeups();
    sReport << "cpu " << inState << ": " << juce::String(cpu * 100.0 / inMs, 2) << " %\n";
    long total = 0;
    for (const auto& [thread, count] : after)
    {
        const auto previous = before.find(thread);
        const long woke = count - (previous != before.end() ? previous->second : 0);
        total += woke;
        if (woke > 0)
            sReport << "wakeups " << inState << " " << thread << ": " << woke * 1000 / inMs << "/s\n";
    }
    sReport << "wakeups " << inState << " total: " << total * 1000 / inMs << "/s\n";
}

int RunEditor(juce::AudioPluginInstance& ioInstance, const Options& inOptions)
{
    // The engine plays blocks throughout, as in a host whose transport is stopped.
    std::optional<TarsineTestHost::LiveAudio> engine;
    if (inOptions.mWakeupsMs > 0)
    {
        engine.emplace(ioInstance, inOptions.mRate, inOptions.mBlock);
        // A host that lists the instrument asks whether it has an editor, which makes a
        // view and lets it go at once: the panel it built stays unseen, and what its
        // building started has ended well before a user looks.
        if (!ioInstance.hasEditor())
        {
            std::cerr << "the plug-in has no editor\n";
            return 6;
        }
        RunMessageLoop(3 * kEditorSettleMs);
        ReportWakeups("no-editor", inOptions.mWakeupsMs);
    }
    // With a script, what the host hears is recorded over the first editor's whole life:
    // opening and closing it are no edits of the user's.
    std::optional<TarsineTestHost::HostEditRecorder> recorder;
    if (!inOptions.mEvents.empty())
        recorder.emplace(ioInstance);
    if (inOptions.mWindowsCheck)
        sReport << "windows before opening: " << CountTopLevelWindows(false) << "\n";
    for (int cycle = 0; cycle < inOptions.mEditorCycles; ++cycle)
    {
        const auto opening = std::chrono::steady_clock::now();
        std::unique_ptr<juce::AudioProcessorEditor> editor(ioInstance.createEditorIfNeeded());
        if (editor == nullptr)
        {
            std::cerr << "the plug-in has no editor\n";
            return 6;
        }
        if (cycle == 0)
            sReport << "editor created in ms: " << MillisecondsSince(opening) << "\n";
        editor->setTopLeftPosition(0, inOptions.mEditorTop);
        editor->addToDesktop(0);
        editor->setVisible(true);
        if (cycle == 0 && inOptions.mEditorMoveMs >= 0)
            juce::Timer::callAfterDelay(inOptions.mEditorMoveMs,
                                        [window = juce::Component::SafePointer<juce::Component>(editor.get()),
                                         top = inOptions.mEditorMoveTop] {
                                            if (window != nullptr)
                                                window->setTopLeftPosition(0, top);
                                        });
        RunMessageLoop(cycle == 0 ? kEditorSettleMs : kEditorCloseMs * 3);
        if (cycle == 0 && inOptions.mPause)
        {
            Pause(inOptions, "editor");
            RunMessageLoop(kEditorSettleMs);
        }
        // Each reopened window's size, which the first window's script may have chosen.
        if (cycle > 0)
            sReport << "editor " << cycle + 1 << " size: " << editor->getWidth() << "x" << editor->getHeight() << "\n";
        if (cycle == 0)
        {
            if (const int result = UseFirstEditor(ioInstance, *editor, inOptions, recorder ? &*recorder : nullptr);
                result != 0)
                return result;
            if (inOptions.mWakeupsMs > 0)
                ReportWakeups("editor-open", inOptions.mWakeupsMs);
            if (inOptions.mWindowsCheck)
                sReport << "windows mapped before close: " << CountTopLevelWindows(true) << "\n";
            if (recorder)
                recorder->Mark("editor closing");
        }
        if (inOptions.mCloseByHiding)
            editor->setVisible(false);
        else
            CloseEditor(editor);
        RunMessageLoop(kEditorCloseMs);
        if (cycle == 0 && recorder)
        {
            sReport << recorder->GetLines() << "events played: yes\n";
            recorder.reset();
        }
        if (cycle == 0 && inOptions.mWindowsCheck)
        {
            RunMessageLoop(kWindowsCheckMs - kEditorCloseMs);
            sReport << "windows mapped after close: " << CountTopLevelWindows(true) << "\n";
            sReport << "windows after close: " << CountTopLevelWindows(false) << "\n";
        }
        if (cycle == 0 && inOptions.mWakeupsMs > 0)
        {
            // At rest after the closing: what the closing itself handed over is done.
            RunMessageLoop(kEditorSettleMs);
            ReportWakeups("closed", inOptions.mWakeupsMs);
        }
        if (cycle == 0 && inOptions.mCloseByHiding && !inOptions.mShowAgainShot.empty())
        {
            editor->setVisible(true);
            RunMessageLoop(kShowAgainMs);
            if (!WritePng(CaptureScreen(editor->getScreenBounds()), inOptions.mShowAgainShot))
                return 7;
        }
        CloseEditor(editor);
    }
    sReport << "editor cycles: " << inOptions.mEditorCycles << "\n";
    return 0;
}

// One instance's life in a host: created and prepared, set from the host, one block
// played, destroyed.
bool ChurnOnce(juce::VST3PluginFormat& ioFormat, const juce::PluginDescription& inDescription,
               const Options& inOptions, int inRound)
{
    auto instance = CreateInstance(ioFormat, inDescription, inOptions);
    if (instance == nullptr)
        return false;
    // A value of its own for each instance: every parameter then changes, in the
    // controller and in the block that follows.
    const float value = static_cast<float>(inRound % 7 + 1) / 8.0f;
    for (auto* parameter : instance->getParameters())
    {
        if (parameter->isAutomatable())
            parameter->setValueNotifyingHost(value);
    }
    juce::AudioBuffer<float> buffer(2, inOptions.mBlock);
    buffer.clear();
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::noteOn(1, 60, 0.8f), 0);
    instance->processBlock(buffer, midi);
    // What the plug-in posted to its message thread meanwhile is handled while the
    // instance lives, as in a host.
    RunMessageLoop(1);
    instance->releaseResources();
    return true;
}

int Churn(juce::VST3PluginFormat& ioFormat, const juce::PluginDescription& inDescription, const Options& inOptions)
{
    for (int round = 0; round < inOptions.mChurn; ++round)
    {
        if (!ChurnOnce(ioFormat, inDescription, inOptions, round))
        {
            std::cerr << "could not create instance " << round << "\n";
            return 3;
        }
    }
    std::printf("churned: %d\n", inOptions.mChurn);
    std::fflush(stdout);
    return 0;
}

int Run(const Options& inOptions)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    juce::File bundle = juce::File::getCurrentWorkingDirectory().getChildFile(inOptions.mBundle);
    std::optional<ListedParamsBundle> listed;
    if (inOptions.mResendValues)
        setenv("TARSINE_LISTED_PARAMS_RESEND", "1", 1);
    if (inOptions.mListedOnly)
        bundle = listed.emplace(bundle).GetBundle(bundle);
    format.findAllTypesForFile(types, bundle.getFullPathName());
    if (types.isEmpty())
    {
        std::cerr << "no plug-in in " << inOptions.mBundle << "\n";
        return 2;
    }
    PrintDescription(*types[0]);
    if (inOptions.mChurn > 0)
        return Churn(format, *types[0], inOptions);
    if (inOptions.mStateSeed >= 0 || !inOptions.mSessionSets.empty())
    {
        const int result = CheckState(format, *types[0], inOptions);
        std::fputs(sReport.str().c_str(), stdout);
        std::fflush(stdout);
        return result;
    }
    juce::String error;
    const auto creating = std::chrono::steady_clock::now();
    auto instance = format.createInstanceFromDescription(*types[0], inOptions.mRate, inOptions.mBlock, error);
    if (instance == nullptr)
    {
        std::cerr << "could not create the plug-in: " << error << "\n";
        return 3;
    }
    sReport << "instance created in ms: " << MillisecondsSince(creating) << "\n";
    // The thread of the host's calls, as the plug-in's log lines name threads.
    sReport << "host thread: " << getpid() << "\n";
    PrintInstance(*instance);
    if (!inOptions.mPreset.empty())
    {
        if (!RestorePreset(*instance, inOptions.mPreset))
        {
            std::cerr << "could not read the preset, or the plug-in refused it: " << inOptions.mPreset << "\n";
            return 5;
        }
        sReport << "preset: " << inOptions.mPreset << "\n";
    }
    if (!inOptions.mState.empty())
    {
        if (!RestoreState(*instance, inOptions.mState))
        {
            std::cerr << "could not read the state " << inOptions.mState << "\n";
            return 5;
        }
        sReport << "state: " << inOptions.mState << "\n";
    }
    instance->prepareToPlay(inOptions.mRate, inOptions.mBlock);
    sReport << "latency: " << instance->getLatencySamples() << "\n";
    instance->releaseResources();
    // A script's edits are heard in the render that follows the editor.
    const bool editFirst = !inOptions.mEvents.empty();
    int result = 0;
    if (editFirst && inOptions.mEditorCycles > 0)
        result = RunEditor(*instance, inOptions);
    if (result == 0 && !inOptions.mSaveState.empty() && !SaveState(*instance, inOptions.mSaveState))
    {
        std::cerr << "could not write the state " << inOptions.mSaveState << "\n";
        result = 4;
    }
    // Live audio played while the script ran has been written already.
    const bool renderedLive = editFirst && inOptions.mLiveAudio;
    if (result == 0 && !inOptions.mRender.empty() && !renderedLive)
        result = Render(*instance, inOptions);
    if (result == 0 && !editFirst && inOptions.mEditorCycles > 0)
        result = RunEditor(*instance, inOptions);
    std::fputs(sReport.str().c_str(), stdout);
    std::fflush(stdout);
    return result;
}
} // namespace

int main(int argc, char** argv)
{
    Options options;
    try
    {
        if (!ParseOptions(argc, argv, options))
        {
            std::cerr << "usage: tarsine_test_host --bundle PATH [--rate HZ] [--block N] [--render OUT.wav] "
                         "[--seconds S] [--set NAME=VALUE@SAMPLE] [--note KEY@SAMPLE]... [--offline 1] [--preset FILE] [--state-check SEED] [--rate-changes HZ,HZ...] [--session-set LIST] [--editor CYCLES] [--screenshot OUT.png] [--events SCRIPT] [--live-audio 1] [--listed-params automatable] [--resend-values 1] [--save-state FILE] [--state FILE] [--windows-check 1] [--close-by-hiding 1] [--show-again OUT.png] [--editor-move Y@MS] [--churn N] [--editor-top Y] [--wakeups MS] [--pause 1]\n";
            return 1;
        }
    }
    catch (const std::exception&)
    {
        std::cerr << "bad option value\n";
        return 1;
    }
    std::string scriptError;
    if (!options.mEvents.empty() && !options.mScript.Load(options.mEvents, scriptError))
    {
        std::cerr << scriptError << "\n";
        return 8;
    }
    // Before JUCE starts: the plug-in and JUCE may use X from several threads.
    XInitThreads();
    XSetErrorHandler(&IgnoreXError);
    XSetIOErrorHandler(&SurviveXIOError);
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    // The desktop asks the system for its dark mode through a child process. Forked
    // once the plug-in's threads run, that child can hang in the sanitizers' allocator
    // before it starts the command, and outlive the host: it is made here, while the
    // host still runs one thread.
    if (options.mEditorCycles > 0)
    {
        juce::Desktop::getInstance();
        if (Display* display = juce::XWindowSystem::getInstance()->getDisplay())
            XSetIOErrorExitHandler(display, &ReportHostDisplayLost, nullptr);
    }
    return Run(options);
}
