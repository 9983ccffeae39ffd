// The shipped panel's graphic editors driven with the mouse in a real VST3 host
// (tarsine_test_host) at 125%, the size a 1920 x 1080 display fits: what the host
// hears of their edits, what the knobs beside them show and what the note sounds like.
#include "HeardEdits.h"
#include "ProcessRunner.h"
#include "ShotPixels.h"
#include "ToneAnalysis.h"
#include "common/TempFolder.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace TarsineTest
{
namespace
{
constexpr double kRate = 48000.0;

// The test's own folder for its script, shots and render, and the home and data
// folders of the host's user, so that no two tests share preferences or presets.
class EditorsFolder
{
public:
    EditorsFolder() : mPath(TestSupport::UniqueTempPath("tarsine-panel-editors-"))
    {
        for (const char* folder : {"home", "data", "cache"})
            std::filesystem::create_directories(mPath / folder);
    }
    ~EditorsFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    EditorsFolder(const EditorsFolder&) = delete;
    EditorsFolder& operator=(const EditorsFolder&) = delete;

    std::filesystem::path File(const std::string& inName) const { return mPath / inName; }
    std::string Environment() const
    {
        return "env -u TARSINE_DATA_ROOT HOME=" + Quoted((mPath / "home").string()) +
               " XDG_DATA_HOME=" + Quoted((mPath / "data").string()) +
               " XDG_CACHE_HOME=" + Quoted((mPath / "cache").string()) + " ";
    }
    juce::Image Shot(const std::string& inName) const
    {
        return juce::ImageFileFormat::loadFrom(juce::File(File(inName + ".png").string()));
    }

private:
    std::filesystem::path mPath;
};

// Plays the script in the shipped editor on an X server of the host's own, then holds
// middle C for a few seconds with what the script edited; "shot NAME" writes NAME.png.
ProcessResult PlayThenRender(const EditorsFolder& inFolder, const std::vector<std::string>& inScript)
{
    std::ofstream script(inFolder.File("events.txt"));
    for (const std::string& line : inScript)
        script << (line.rfind("shot ", 0) == 0 ? "shot " + inFolder.File(line.substr(5) + ".png").string() : line)
               << "\n";
    script.close();
    const char* options = std::getenv("ASAN_OPTIONS");
    // The host unloads the module before it exits; its singletons would read as leaks.
    const std::string environment =
        "ASAN_OPTIONS=" + Quoted(std::string(options != nullptr ? options : "") + ":detect_leaks=0") + " ";
    const std::string display = "xvfb-run -a -n " + std::to_string(200 + getpid() % 700) +
                                " -s '-screen 0 1920x1080x24 -nolisten tcp' ";
    return RunCommand(inFolder.Environment() + environment + display + Quoted(TARSINE_TEST_HOST) + " --bundle " + Quoted(TARSINE_BUNDLE_DIR) +
                      " --editor 1 --events " + Quoted(inFolder.File("events.txt").string()) +
                      " --rate 48000 --block 512 --note 60@" + std::to_string(kNoteStart) + " --seconds 4 --render " +
                      Quoted(inFolder.File("note.wav").string()));
}

// One gesture, begin to end, of edits that never fall; its last value.
float LastValueOfOneRisingGesture(const std::vector<HeardEdit>& inEdits)
{
    EXPECT_GE(inEdits.size(), 3u);
    if (inEdits.size() < 3)
        return 0.0f;
    EXPECT_EQ(inEdits.front().mKind, "begin");
    EXPECT_EQ(inEdits.back().mKind, "end");
    float previous = 0.0f;
    for (size_t i = 1; i + 1 < inEdits.size(); ++i)
    {
        EXPECT_EQ(inEdits[i].mKind, "edit") << i;
        EXPECT_GE(inEdits[i].mValue, previous) << i;
        previous = inEdits[i].mValue;
    }
    return previous;
}

// The level of the render in 10 ms windows, in decibels.
std::vector<double> WindowLevels(const std::vector<float>& inSamples)
{
    constexpr size_t kWindow = 480;
    std::vector<double> levels;
    for (size_t start = 0; start + kWindow <= inSamples.size(); start += kWindow)
    {
        double sum = 0.0;
        for (size_t i = start; i < start + kWindow; ++i)
            sum += double(inSamples[i]) * inSamples[i];
        levels.push_back(10.0 * std::log10(sum / kWindow + 1e-30));
    }
    return levels;
}

// Seconds from the note's start until its level first lies 20 dB under its loudest
// window; the render's end when it never does.
double SecondsToMinus20Decibels(const std::vector<float>& inSamples)
{
    const std::vector<double> levels = WindowLevels(inSamples);
    const auto loudest = std::max_element(levels.begin(), levels.end());
    const auto quiet = std::find_if(loudest, levels.end(), [&](double inLevel) { return inLevel < *loudest - 20.0; });
    return double(quiet - levels.begin()) * 0.01 - double(kNoteStart) / kRate;
}

constexpr juce::uint32 kArc = 0xff60c0f0u;
// The upper part's second envelope (its amplifier's) at 125%: its decay knob's box,
// and its editor's decay handle, which sits on the editor's bottom edge once the
// sustain is 0, where it is pressed a little above its centre.
const juce::Rectangle<int> kEnvelope2DecayKnob(838, 474, 60, 60);
const juce::Point<int> kEnvelope2DecayHandle(829, 812);
} // namespace

// Dragging the handle to the right lengthens the decay: the host hears one gesture of
// rising values on the parameter the decay knob shows, the knob's arc grows, and the
// note takes longer to fall 20 dB.
TEST(PanelEditorsCurves, DraggingTheEnvelopesDecayHandleTurnsTheDecayKnobInOneGestureAndLengthensTheNotesDecay)
{
    const std::vector<std::string> silentSustain{"automate 0 Upper Env 2 Sustain", "wait 1000", "shot before"};
    const EditorsFolder untouched;
    const ProcessResult reference = PlayThenRender(untouched, silentSustain);
    ASSERT_EQ(reference.mExitCode, 0) << reference.mOutput;
    const double shortDecay = SecondsToMinus20Decibels(ReadWavLeft(untouched.File("note.wav").string()));

    std::vector<std::string> script = silentSustain;
    const std::string handle = std::to_string(kEnvelope2DecayHandle.x) + " " + std::to_string(kEnvelope2DecayHandle.y);
    script.insert(script.end(), {"drag " + handle + " " + std::to_string(kEnvelope2DecayHandle.x + 30) + " " +
                                     std::to_string(kEnvelope2DecayHandle.y) + " 12",
                                 "untilended Upper Env 2 Decay", "wait 1000", "shot after"});
    const EditorsFolder dragged;
    const ProcessResult result = PlayThenRender(dragged, script);
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    const double longDecay = SecondsToMinus20Decibels(ReadWavLeft(dragged.File("note.wav").string()));

    const std::vector<HeardEdit> edits = HeardEditsOf(result, "Upper Env 2 Decay");
    EXPECT_GT(LastValueOfOneRisingGesture(edits), 0.0f) << result.mOutput;
    const juce::Image before = dragged.Shot("before");
    const juce::Image after = dragged.Shot("after");
    ASSERT_TRUE(before.isValid() && after.isValid());
    EXPECT_GT(CountNear(after, kEnvelope2DecayKnob, kArc, 24), CountNear(before, kEnvelope2DecayKnob, kArc, 24) + 20);
    EXPECT_GT(longDecay, shortDecay * 3.0) << shortDecay << " s, then " << longDecay << " s";
}
} // namespace TarsineTest

namespace TarsineTest
{
namespace
{
// Upward zero crossings of each 50 ms window from the note's first full window on:
// the note's pitch, whatever its partials' phases.
std::vector<int> WindowCrossings(const std::vector<float>& inSamples)
{
    constexpr size_t kWindow = 2400;
    std::vector<int> crossings;
    for (size_t start = size_t(kNoteStart) + kWindow; start + kWindow <= inSamples.size(); start += kWindow)
    {
        int count = 0;
        for (size_t i = start + 1; i < start + kWindow; ++i)
            count += inSamples[i - 1] < 0.0f && inSamples[i] >= 0.0f ? 1 : 0;
        crossings.push_back(count);
    }
    return crossings;
}

// The lengths of the runs of windows on either side of inThreshold, in order.
std::vector<int> RunsAround(const std::vector<int>& inCrossings, int inThreshold)
{
    std::vector<int> runs;
    for (size_t i = 0; i < inCrossings.size(); ++i)
        if (i == 0 || (inCrossings[i] > inThreshold) != (inCrossings[i - 1] > inThreshold))
            runs.push_back(1);
        else
            ++runs.back();
    return runs;
}

// The upper part's step sequencer at 125%: its steps 42.5 px wide from x = 102, its
// bars from y = 365 to 472.
int StepCentre(int inStep)
{
    return 102 + (2 * inStep - 1) * 85 / 4;
}
constexpr int kStepsTop = 368;
const std::vector<std::string> kSequencerSetUp{
    "click 377 160", "wait 800", "automate 0.25 Upper Seq Mode", "automate 0.125 Upper Seq Output 1 Destination",
    "automate 1 Upper Seq Output 1 Amount", "automate 0.25 Upper Seq Output 2 Destination",
    "automate 1 Upper Seq Output 2 Amount", "automate 0.2258 Upper Seq Length", "automate 0.8 Upper Seq Rate",
    "wait 500"};
} // namespace

// A drag along the tops of the first four steps draws them full: each step's parameter
// hears one gesture ending near 1; the sequencer, playing eight steps into the first
// oscillator's pitch, then raises the pitch for half of each of its rounds.
TEST(PanelEditorsStepSequencer, FourStepsDrawnWithTheMouseSetTheirParametersAndTheSequencerPlaysThem)
{
    const EditorsFolder untouched;
    const ProcessResult reference = PlayThenRender(untouched, kSequencerSetUp);
    ASSERT_EQ(reference.mExitCode, 0) << reference.mOutput;
    std::vector<std::string> script = kSequencerSetUp;
    script.insert(script.end(), {"drag " + std::to_string(StepCentre(1)) + " " + std::to_string(kStepsTop) + " " +
                                     std::to_string(StepCentre(4)) + " " + std::to_string(kStepsTop) + " 12",
                                 "untilended Upper Seq Step 1", "untilended Upper Seq Step 2",
                                 "untilended Upper Seq Step 3", "untilended Upper Seq Step 4", "wait 800", "shot drawn"});
    const EditorsFolder drawn;
    const ProcessResult result = PlayThenRender(drawn, script);
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    for (int step = 1; step <= 4; ++step)
    {
        const std::vector<HeardEdit> edits = HeardEditsOf(result, "Upper Seq Step " + std::to_string(step));
        ASSERT_GE(edits.size(), 3u) << step << result.mOutput;
        EXPECT_EQ(edits.front().mKind, "begin") << step;
        EXPECT_EQ(std::count_if(edits.begin(), edits.end(), [](const HeardEdit& inEdit) { return inEdit.mKind == "begin"; }), 1) << step;
        EXPECT_EQ(edits.back().mKind, "end") << step;
        EXPECT_GT(edits[edits.size() - 2].mValue, 0.9f) << step;
    }
    EXPECT_TRUE(HeardEditsOf(result, "Upper Seq Step 5").empty());
    // Untouched, every step sits at the middle: one pitch throughout.
    const std::vector<int> flat = WindowCrossings(ReadWavLeft(untouched.File("note.wav").string()));
    ASSERT_FALSE(flat.empty());
    // The detuned oscillators' beats lower some windows' counts, never raise them.
    std::vector<int> sorted = flat;
    std::sort(sorted.begin(), sorted.end());
    const int median = sorted[sorted.size() / 2];
    EXPECT_LE(sorted.back(), median * 3 / 2) << testing::PrintToString(flat);
    // Drawn, the four full steps play far higher and the four middle ones at the
    // untouched pitch, in rounds whose halves take as long as each other.
    const std::vector<int> stepped = WindowCrossings(ReadWavLeft(drawn.File("note.wav").string()));
    const int threshold = median * 3;
    std::vector<int> runs = RunsAround(stepped, threshold);
    ASSERT_GE(runs.size(), 4u) << testing::PrintToString(stepped);
    // The first and the last runs are cut by the render's start and end.
    runs = std::vector<int>(runs.begin() + 1, runs.end() - 1);
    const auto [shortest, longest] = std::minmax_element(runs.begin(), runs.end());
    EXPECT_LE(*longest, *shortest * 3 / 2 + 1) << testing::PrintToString(stepped);
    EXPECT_TRUE(std::any_of(stepped.begin(), stepped.end(), [&](int inCount) { return inCount <= median * 3 / 2; }))
        << testing::PrintToString(stepped);
}
} // namespace TarsineTest

namespace TarsineTest
{
namespace
{
// Plays the script in the shipped editor while the host's audio engine runs, with the
// host's further options.
ProcessResult PlayLive(const EditorsFolder& inFolder, const std::vector<std::string>& inScript,
                       const std::string& inOptions = "")
{
    std::ofstream script(inFolder.File("events.txt"));
    for (const std::string& line : inScript)
        script << (line.rfind("shot ", 0) == 0 ? "shot " + inFolder.File(line.substr(5) + ".png").string() : line)
               << "\n";
    script.close();
    const char* options = std::getenv("ASAN_OPTIONS");
    const std::string environment =
        "ASAN_OPTIONS=" + Quoted(std::string(options != nullptr ? options : "") + ":detect_leaks=0") + " ";
    const std::string display = "xvfb-run -a -n " + std::to_string(200 + getpid() % 700) +
                                " -s '-screen 0 1920x1080x24 -nolisten tcp' ";
    return RunCommand(inFolder.Environment() + environment + display + Quoted(TARSINE_TEST_HOST) + " --bundle " +
                      Quoted(TARSINE_BUNDLE_DIR) + inOptions + " --editor 1 --live-audio 1 --events " +
                      Quoted(inFolder.File("events.txt").string()));
}

constexpr juce::uint32 kPlayedKey = 0xfff0c060u;
// The global page's keyboard at 125%: C2 to C7, 36 white keys of 40.4 px from x = 22;
// middle C's white key, below the black keys.
const juce::Rectangle<int> kMiddleCBelowTheBlackKeys(22 + 14 * 1455 / 36 + 6, 790, 26, 20);
const juce::Rectangle<int> kKeyboard(22, 700, 1455, 130);
const juce::Rectangle<int> kMiddleCColumn(22 + 14 * 1455 / 36 - 1, 700, 1455 / 36 + 3, 130);
} // namespace

// The note the host plays lights its key, from the processor's report of the notes it
// played, and its release darkens it again; no other key lights.
TEST(PanelEditorsKeyboard, APlayedNoteLightsItsKeyOnTheKeyboardUntilItIsReleased)
{
    const EditorsFolder folder;
    const ProcessResult result = PlayLive(folder, {"click 1264 160", "wait 800", "shot idle", "note 60 0 100",
                                                   "wait 1500", "shot held", "note 60 0 0", "wait 1500", "shot released"});
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    const juce::Image idle = folder.Shot("idle");
    const juce::Image held = folder.Shot("held");
    const juce::Image released = folder.Shot("released");
    ASSERT_TRUE(idle.isValid() && held.isValid() && released.isValid());
    const int area = kMiddleCBelowTheBlackKeys.getWidth() * kMiddleCBelowTheBlackKeys.getHeight();
    EXPECT_EQ(CountNear(idle, kKeyboard, kPlayedKey, 12), 0);
    EXPECT_EQ(CountNear(held, kMiddleCBelowTheBlackKeys, kPlayedKey, 12), area);
    EXPECT_EQ(CountNear(held, kKeyboard, kPlayedKey, 12), CountNear(held, kMiddleCColumn, kPlayedKey, 12));
    EXPECT_EQ(CountNear(released, kKeyboard, kPlayedKey, 12), 0);
}

namespace
{
constexpr juce::uint32 kUpperWhite = 0xffe0e4e8u;
constexpr juce::uint32 kLowerWhite = 0xff9cc4e8u;
constexpr juce::uint32 kUpperBlack = 0xff141c26u;
constexpr juce::uint32 kLowerBlack = 0xff1e4468u;

// A white key's part below the black keys, by its index from C2.
juce::Rectangle<int> WhiteKeyBelowTheBlackKeys(int inWhiteIndex)
{
    return {22 + inWhiteIndex * 1455 / 36 + 6, 790, 26, 20};
}

// The middle of a black key: the white key after it, shifted as the keyboard shifts it.
juce::Rectangle<int> BlackKeyMiddle(int inNextWhiteIndex, float inShift)
{
    const int centre = 22 + inNextWhiteIndex * 1455 / 36 + static_cast<int>(inShift * 1455.0f / 36.0f);
    return {centre - 5, 725, 10, 20};
}

int Area(juce::Rectangle<int> inArea)
{
    return inArea.getWidth() * inArea.getHeight();
}

// "Split Key" item n is MIDI note n - 1, over 98 items.
std::string SplitKeyValue(int inNote)
{
    return std::to_string(static_cast<double>(inNote + 1) / 97.0);
}
} // namespace

// In Split mode the keys below the split key (the lower part) take the lower part's
// colours and the split key itself starts the upper part; Single and Layer show one
// zone over every key, and a played key still lights whichever part it is in.
TEST(PanelEditorsKeyboard, TheKeyboardShowsTheSplitKeyAndItsTwoPartsInSplitModeOnly)
{
    const EditorsFolder folder;
    const juce::Rectangle<int> b3 = WhiteKeyBelowTheBlackKeys(13);
    const juce::Rectangle<int> c4 = WhiteKeyBelowTheBlackKeys(14);
    const juce::Rectangle<int> f3 = WhiteKeyBelowTheBlackKeys(10);
    const juce::Rectangle<int> g3 = WhiteKeyBelowTheBlackKeys(11);
    const juce::Rectangle<int> aSharp3 = BlackKeyMiddle(13, 0.10f);
    const juce::Rectangle<int> cSharp4 = BlackKeyMiddle(15, -0.05f);
    const std::string lowerB3 = std::to_string(b3.getCentreX()) + " 800 ";
    const ProcessResult result = PlayLive(folder, {
        "click 1264 160", "wait 800", "automate 0 Keyboard Mode", "automate " + SplitKeyValue(60) + " Split Key",
        "until " + lowerB3 + "ffe0e4e8", "shot single",
        "automate 1 Keyboard Mode", "until " + lowerB3 + "ff9cc4e8", "shot split",
        "note 55 0 100", "until " + std::to_string(g3.getCentreX()) + " 800 fff0c060", "shot played",
        "note 55 0 0", "automate " + SplitKeyValue(55) + " Split Key",
        "until " + std::to_string(g3.getCentreX()) + " 800 ffe0e4e8",
        "shot moved", "automate 0.5 Keyboard Mode", "until " + std::to_string(f3.getCentreX()) + " 800 ffe0e4e8",
        "shot layer"});
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    const juce::Image single = folder.Shot("single");
    const juce::Image split = folder.Shot("split");
    const juce::Image played = folder.Shot("played");
    const juce::Image moved = folder.Shot("moved");
    const juce::Image layer = folder.Shot("layer");
    ASSERT_TRUE(single.isValid() && split.isValid() && played.isValid() && moved.isValid() && layer.isValid());

    for (const juce::Image* whole : {&single, &layer})
    {
        EXPECT_EQ(CountNear(*whole, kKeyboard, kLowerWhite, 12), 0);
        EXPECT_EQ(CountNear(*whole, kKeyboard, kLowerBlack, 6), 0);
        EXPECT_EQ(CountNear(*whole, b3, kUpperWhite, 8), Area(b3));
        EXPECT_EQ(CountNear(*whole, c4, kUpperWhite, 8), Area(c4));
    }
    // Split at C4: B3 and A#3 are the lower part's, C4 and C#4 the upper part's.
    EXPECT_EQ(CountNear(split, b3, kLowerWhite, 8), Area(b3));
    EXPECT_EQ(CountNear(split, c4, kUpperWhite, 8), Area(c4));
    EXPECT_EQ(CountNear(split, aSharp3, kLowerBlack, 6), Area(aSharp3));
    EXPECT_EQ(CountNear(split, cSharp4, kUpperBlack, 6), Area(cSharp4));
    EXPECT_EQ(CountNear(split, kKeyboard, kPlayedKey, 12), 0);

    EXPECT_EQ(CountNear(played, g3, kPlayedKey, 12), Area(g3));
    EXPECT_EQ(CountNear(played, b3, kLowerWhite, 8), Area(b3));

    // Split at G3: F3 stays below, G3 and B3 join the upper part.
    EXPECT_EQ(CountNear(moved, f3, kLowerWhite, 8), Area(f3));
    EXPECT_EQ(CountNear(moved, g3, kUpperWhite, 8), Area(g3));
    EXPECT_EQ(CountNear(moved, b3, kUpperWhite, 8), Area(b3));
}
} // namespace TarsineTest

namespace TarsineTest
{
namespace
{
// Plays the script in the shipped editor while the host's audio engine runs, as a user
// edits while the host plays: each edit reaches the engine in the order it was made.
// Keeps what the engine rendered, and gives the frame of each "mark NAME".
ProcessResult PlayLiveAndRender(const EditorsFolder& inFolder, const std::vector<std::string>& inScript)
{
    return PlayLive(inFolder, inScript,
                    " --rate 48000 --block 512 --render " + Quoted(inFolder.File("live.wav").string()));
}

long MarkedFrame(const ProcessResult& inResult, const std::string& inName)
{
    const std::string prefix = "live audio mark " + inName + ": ";
    const size_t at = inResult.mOutput.find(prefix);
    return at == std::string::npos ? -1 : std::stol(inResult.mOutput.substr(at + prefix.size()));
}

// The level of one frequency over the second before the frame, in decibels (Goertzel).
double LevelBefore(const std::vector<float>& inSamples, long inFrame, double inFrequency)
{
    const long length = long(kRate);
    const long end = std::min<long>(inFrame, long(inSamples.size()));
    if (end < length)
        return -1000.0;
    const double coefficient = 2.0 * std::cos(2.0 * M_PI * inFrequency / kRate);
    double previous = 0.0;
    double beforePrevious = 0.0;
    for (long i = end - length; i < end; ++i)
    {
        const double current = inSamples[size_t(i)] + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    const double power =
        previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
    return 10.0 * std::log10(power / (double(length) * double(length)) + 1e-30);
}

// The upper part's first effect line made a Param EQ heard whole, its first peak on
// at 1 kHz (Param 3 at 0.4), 0 dB (Param 4 at 0.5) and a Q of 2 (Param 5 at 0.2); the
// kind is chosen first, as a user would, since a new kind starts from its own values.
const std::vector<std::string> kEqualiserSetUp{
    "click 526 161", "wait 800", "automate 0.6 Upper Effect 1 Type", "wait 500",
    "automate 1 Upper Effect 1 Dry/Wet", "automate 1 Upper Effect 1 EQ Band 2", "automate 0.4 Upper Effect 1 Param 3",
    "automate 0.5 Upper Effect 1 Param 4", "automate 0.2 Upper Effect 1 Param 5", "wait 500", "note 60 0 100",
    "wait 2000", "mark before", "shot before"};
// At 125%: the line's equaliser curve under its controls, the first peak's point at
// 1 kHz on its 0 dB line, and the box of the knob of that peak's gain (Param 4).
const juce::Rectangle<int> kEqualiser(22, 750, 711, 152);
const juce::Point<int> kPeakAt1Kilohertz(431, 826);
const juce::Rectangle<int> kParam4Knob(238, 307, 60, 60);
} // namespace

// Dragging the first peak's point up raises its gain: the host hears one gesture of
// rising values on Param 4, the parameter the peak's gain knob shows, and one on
// its frequency, which stays; the knob's arc grows, the curve rises where the point
// went, and the held note grows louder at its 4th harmonic (1046 Hz) while its 16th
// (4186 Hz) stays as it was.
TEST(PanelEditorsCurves, DraggingAnEqualiserPointUpTurnsTheGainKnobInOneGestureAndRaisesTheLevelAtItsFrequency)
{
    std::vector<std::string> script = kEqualiserSetUp;
    const std::string from = std::to_string(kPeakAt1Kilohertz.x) + " " + std::to_string(kPeakAt1Kilohertz.y);
    script.insert(script.end(), {"drag " + from + " " + std::to_string(kPeakAt1Kilohertz.x) + " " +
                                     std::to_string(kPeakAt1Kilohertz.y - 40) + " 10",
                                 "untilended Upper Effect 1 Param 4", "wait 2000", "mark after", "shot after",
                                 "note 60 0 0"});
    const EditorsFolder folder;
    const ProcessResult result = PlayLiveAndRender(folder, script);
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;

    EXPECT_GT(LastValueOfOneRisingGesture(HeardEditsOf(result, "Upper Effect 1 Param 4")), 0.55f) << result.mOutput;
    // The host's own automation in the set-up is not an edit it hears.
    const std::vector<HeardEdit> frequency = HeardEditsOf(result, "Upper Effect 1 Param 3");
    ASSERT_GE(frequency.size(), 2u) << result.mOutput;
    EXPECT_EQ(frequency.front().mKind, "begin");
    EXPECT_EQ(frequency.back().mKind, "end");
    EXPECT_EQ(std::count_if(frequency.begin(), frequency.end(),
                            [](const HeardEdit& inEdit) { return inEdit.mKind == "begin"; }),
              1);
    for (const HeardEdit& edit : frequency)
        if (edit.mKind == "edit")
            EXPECT_NEAR(edit.mValue, 0.4f, 0.01f) << "the point moved straight up";

    const juce::Image before = folder.Shot("before");
    const juce::Image after = folder.Shot("after");
    ASSERT_TRUE(before.isValid() && after.isValid());
    EXPECT_GT(CountNear(after, kParam4Knob, kArc, 24), CountNear(before, kParam4Knob, kArc, 24) + 20);
    // Beside the point too, which covers the curve's top.
    const juce::Rectangle<int> aboveTheLine(kPeakAt1Kilohertz.x - 20, kEqualiser.getY() + 4, 40,
                                            kPeakAt1Kilohertz.y - 20 - kEqualiser.getY() - 4);
    EXPECT_GT(CountNear(after, aboveTheLine, kArc, 40), CountNear(before, aboveTheLine, kArc, 40) + 10);

    const std::vector<float> samples = ReadWavLeft(folder.File("live.wav").string());
    const long flat = MarkedFrame(result, "before");
    const long raised = MarkedFrame(result, "after");
    ASSERT_GT(flat, 0) << result.mOutput;
    ASSERT_GT(raised, flat);
    const double fourthBefore = LevelBefore(samples, flat, 4.0 * kMiddleC);
    const double fourthAfter = LevelBefore(samples, raised, 4.0 * kMiddleC);
    EXPECT_GT(fourthAfter, fourthBefore + 3.0) << fourthBefore << " dB, then " << fourthAfter << " dB";
    EXPECT_NEAR(LevelBefore(samples, raised, 16.0 * kMiddleC), LevelBefore(samples, flat, 16.0 * kMiddleC), 1.0);
}
} // namespace TarsineTest
