// An effect type chosen by the host's automation on every effect line of both parts and
// on both stereo units, in the shipped instrument in a real VST3 host (tarsine_test_host)
// with its audio running and with it stopped: what the host then reads of the line's or
// unit's settings, what the panel shows of them, and what a saved session whose lower
// part has an effect plays once reopened.
#include "OutputMeasures.h"
#include "ProcessRunner.h"
#include "ToneAnalysis.h"
#include "common/TempFolder.h"

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace TarsineTest
{
namespace
{
const std::string kSource = std::string(TARSINE_TEST_SOURCE_DIR) + "/../../";
const char* const kParts[] = {"Upper", "Lower"};
const char* const kLineKinds[] = {"Chorus/Flanger", "Distortion", "Param EQ", "Phaser", "Ring Mod"};
const char* const kUnitKinds[] = {"Stereo Chorus/Flanger", "Stereo Delay", "Stereo Reverb", "Stereo Phaser"};
// Where the panel's page tabs lie in the editor at 125%, the size a 1920 x 1080 screen fits.
constexpr int kTabsY = 160;
constexpr int kUpperEffectsTabX = 525;
constexpr int kLowerEffectsTabX = 1115;
constexpr int kStereoEffectsTabX = 1410;
// Below the tabs: the page with its two effect lines or units side by side.
constexpr int kPageTop = 190;
// The row of the page tabs, whose chosen tab shows which page is up.
const std::string kTabsRow = "0 140 1500 48";

// The test's own folder for its script, shots, sessions and renders, and the home and
// data folders of the host's user.
class HostFolder
{
public:
    HostFolder() : mPath(TestSupport::UniqueTempPath("tarsine-effect-starts-"))
    {
        for (const char* folder : {"home", "data", "cache"})
            std::filesystem::create_directories(mPath / folder);
    }
    ~HostFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    HostFolder(const HostFolder&) = delete;
    HostFolder& operator=(const HostFolder&) = delete;

    std::string File(const std::string& inName) const { return (mPath / inName).string(); }
    // The host under the test's own X server and user folders; the host unloads the
    // module before it exits, and its singletons would read as leaks.
    ProcessResult RunHost(const std::string& inArguments) const
    {
        const char* options = std::getenv("ASAN_OPTIONS");
        return RunCommand("env -u TARSINE_DATA_ROOT HOME=" + Quoted(File("home")) + " XDG_DATA_HOME=" +
                          Quoted(File("data")) + " XDG_CACHE_HOME=" + Quoted(File("cache")) + " ASAN_OPTIONS=" +
                          Quoted(std::string(options != nullptr ? options : "") + ":detect_leaks=0") +
                          " xvfb-run -a -n " + std::to_string(200 + getpid() % 700) +
                          " -s '-screen 0 1920x1080x24 -nolisten tcp' " + Quoted(TARSINE_TEST_HOST) + " --bundle " +
                          Quoted(TARSINE_BUNDLE_DIR) + " --rate 48000 --block 512 " + inArguments);
    }

private:
    std::filesystem::path mPath;
};

// The host's names of a block's parameters ("Upper Effect 1 Dry/Wet"), by their keys'
// suffixes ("DW"), from the instrument's description.
std::map<std::string, std::string> BlockDisplayNames(const char* inBlock)
{
    std::map<std::string, std::string> names;
    const auto root = juce::XmlDocument::parse(juce::File(kSource + "resources/tarsine_vst3.xml"));
    if (root == nullptr)
        return names;
    std::vector<const juce::XmlElement*> open{root.get()};
    while (!open.empty())
    {
        const juce::XmlElement* element = open.back();
        open.pop_back();
        if (element->hasTagName("block") && element->getStringAttribute("name") == inBlock)
        {
            for (const auto* param : element->getChildWithTagNameIterator("param"))
                names[param->getStringAttribute("name").toStdString()] =
                    param->getStringAttribute("display_name").toStdString() + (param->hasAttribute("defaultvalnorm") ? "" : "\t");
            return names;
        }
        for (const auto* child : element->getChildIterator())
            open.push_back(child);
    }
    return names;
}

struct Expected
{
    std::string mHostName;
    float mValue = 0.0f;
    // A continuous value: the host reads the engine's own.
    bool mContinuous = true;
};

// Every starting value of a type on one line or unit, as the engine gives it
// (tools/data/effect_type_defaults.tsv), under the host's names.
std::vector<Expected> StartingValues(const std::string& inType, const std::string& inItem,
                                     const std::string& inKeyPrefix, const std::string& inHostPrefix,
                                     const std::map<std::string, std::string>& inNames)
{
    std::vector<Expected> values;
    std::ifstream table(kSource + "tools/data/effect_type_defaults.tsv");
    for (std::string line; std::getline(table, line);)
    {
        std::istringstream fields(line);
        std::string type, item, key, value;
        std::getline(fields, type, '\t');
        std::getline(fields, item, '\t');
        std::getline(fields, key, '\t');
        std::getline(fields, value, '\t');
        if (type != inType || item != inItem || key.rfind(inKeyPrefix, 0) != 0)
            continue;
        const auto name = inNames.find(key.substr(inKeyPrefix.size()));
        if (name == inNames.end())
            continue;
        const bool continuous = name->second.back() != '\t';
        const std::string display = continuous ? name->second : name->second.substr(0, name->second.size() - 1);
        values.push_back({inHostPrefix + display, std::stof(value), continuous});
    }
    return values;
}

std::string LinePrefix(int inPart, int inLine)
{
    return std::string(kParts[inPart]) + " Effect " + std::to_string(inLine + 1) + " ";
}

std::string LineKeyPrefix(int inPart, int inLine)
{
    return "PROG" + std::to_string(inPart + 1) + "_Ef" + std::to_string(inLine + 1);
}

std::string UnitPrefix(int inUnit)
{
    return "FX " + std::to_string(inUnit + 1) + " ";
}

// One script for a host run: each type chosen in turn on all four lines (and each
// stereo type on both units), the host's values read once the engine's settled; then
// the two pages of the parts' effects and the stereo page shot with one type a line.
class TypeTable
{
public:
    TypeTable() : mLineNames(BlockDisplayNames("Ef")), mUnitNames(BlockDisplayNames("FX")) {}

    std::vector<std::string> Script(const HostFolder& inFolder)
    {
        std::vector<std::string> script{"wait 500"};
        for (int kind = 1; kind <= 5; ++kind)
        {
            for (int part = 0; part < 2; ++part)
                for (int line = 0; line < 2; ++line)
                    script.push_back("automate " + std::to_string(kind / 5.0) + " " + LinePrefix(part, line) + "Type");
            const int unitKind = std::min(kind, 4);
            for (int unit = 0; unit < 2; ++unit)
                script.push_back("automate " + std::to_string(unitKind / 4.0) + " " + UnitPrefix(unit) + "Type");
            // Each kind's first parameter starts elsewhere than the kind before's.
            const auto settled =
                StartingValues("PROG2_Ef2Typ", kLineKinds[kind - 1], "PROG2_Ef2", LinePrefix(1, 1), mLineNames);
            for (const Expected& value : settled)
                if (value.mHostName == LinePrefix(1, 1) + "Param 1")
                    script.push_back("untilvalue " + std::to_string(value.mValue) + " " + value.mHostName);
            script.push_back("wait 700");
            for (int part = 0; part < 2; ++part)
                for (int line = 0; line < 2; ++line)
                    Read(script, StartingValues(LineKeyPrefix(0, line) + "Typ", kLineKinds[kind - 1],
                                                LineKeyPrefix(0, line), LinePrefix(part, line), mLineNames));
            if (kind <= 4)
                for (int unit = 0; unit < 2; ++unit)
                    Read(script, StartingValues("FX1Typ", kUnitKinds[kind - 1], "FX1", UnitPrefix(unit), mUnitNames));
        }
        // The pages, with Chorus/Flanger on the first lines, Param EQ on the second and
        // Stereo Delay on both units.
        for (int part = 0; part < 2; ++part)
        {
            script.push_back("automate 0.2 " + LinePrefix(part, 0) + "Type");
            script.push_back("automate 0.6 " + LinePrefix(part, 1) + "Type");
        }
        for (int unit = 0; unit < 2; ++unit)
            script.push_back("automate 0.5 " + UnitPrefix(unit) + "Type");
        script.push_back("untilvalue 0.16 " + LinePrefix(1, 1) + "Param 1");
        script.push_back("wait 700");
        for (const auto& [x, name] : {std::pair{kUpperEffectsTabX, "upper"}, std::pair{kLowerEffectsTabX, "lower"},
                                      std::pair{kStereoEffectsTabX, "stereo"}})
        {
            // A loaded machine may draw the page long after the click: the tabs' row
            // shows the new page's tab before the shot is taken.
            script.push_back("keep " + kTabsRow);
            script.push_back("click " + std::to_string(x) + " " + std::to_string(kTabsY));
            script.push_back("untilchanged " + kTabsRow);
            script.push_back("wait 500");
            script.push_back("shot " + inFolder.File(std::string(name) + ".png"));
        }
        return script;
    }

    // Every value read against the engine's starting value of its type on the upper
    // part's line: the lower part's lines read the same.
    void Check(const ProcessResult& inResult)
    {
        std::istringstream lines(inResult.mOutput);
        size_t next = 0;
        for (std::string line; std::getline(lines, line) && next < mReads.size();)
        {
            const Expected& expected = mReads[next];
            const std::string prefix = "value " + expected.mHostName + ": ";
            if (line.rfind(prefix, 0) != 0)
                continue;
            const float value = std::stof(line.substr(prefix.size()));
            if (expected.mContinuous)
                EXPECT_NEAR(value, expected.mValue, 1e-4f) << expected.mHostName << " (read " << next << ")";
            else
                mSteps[expected.mHostName].push_back(value);
            ++next;
        }
        EXPECT_EQ(next, mReads.size()) << "every value the script read came back";
        // A stepped value reads in the host's steps: the lower line's as the upper's.
        for (const auto& [name, steps] : mSteps)
        {
            if (name.rfind("Lower ", 0) != 0)
                continue;
            const auto upper = mSteps.find("Upper " + name.substr(6));
            ASSERT_NE(upper, mSteps.end()) << name;
            EXPECT_EQ(steps, upper->second) << name;
        }
    }

private:
    void Read(std::vector<std::string>& ioScript, const std::vector<Expected>& inValues)
    {
        EXPECT_GT(inValues.size(), 10u) << "the starting values of " << (inValues.empty() ? "?" : inValues[0].mHostName);
        for (const Expected& value : inValues)
        {
            ioScript.push_back("value " + value.mHostName);
            mReads.push_back(value);
        }
    }

    std::map<std::string, std::string> mLineNames;
    std::map<std::string, std::string> mUnitNames;
    std::vector<Expected> mReads;
    std::map<std::string, std::vector<float>> mSteps;
};

// Pixels of the knobs' lit rings (the panel's value colour) in a box of a shot.
int LitRingPixels(const juce::Image& inShot, juce::Rectangle<int> inBox)
{
    const juce::Colour lit(0xff60c0f0);
    int count = 0;
    for (int y = inBox.getY(); y < inBox.getBottom(); ++y)
        for (int x = inBox.getX(); x < inBox.getRight(); ++x)
        {
            const juce::Colour pixel = inShot.getPixelAt(x, y);
            if (std::abs(pixel.getRed() - lit.getRed()) < 24 && std::abs(pixel.getGreen() - lit.getGreen()) < 24 &&
                std::abs(pixel.getBlue() - lit.getBlue()) < 24)
                ++count;
        }
    return count;
}

// Pixels that differ between the same box of two shots.
int DifferingPixels(const juce::Image& inFirst, juce::Rectangle<int> inFirstBox, const juce::Image& inSecond,
                    juce::Point<int> inSecondOrigin)
{
    int count = 0;
    for (int y = 0; y < inFirstBox.getHeight(); ++y)
        for (int x = 0; x < inFirstBox.getWidth(); ++x)
            if (inFirst.getPixelAt(inFirstBox.getX() + x, inFirstBox.getY() + y) !=
                inSecond.getPixelAt(inSecondOrigin.x + x, inSecondOrigin.y + y))
                ++count;
    return count;
}

// The panel shows the lines' settings: the lower part's page is the upper part's, and
// on each line and each unit the knobs' rings are lit, as no line at zeros shows.
void CheckPages(const HostFolder& inFolder)
{
    const auto load = [&inFolder](const char* inName) {
        return juce::ImageFileFormat::loadFrom(juce::File(inFolder.File(std::string(inName) + ".png")));
    };
    const juce::Image upper = load("upper");
    const juce::Image lower = load("lower");
    const juce::Image stereo = load("stereo");
    ASSERT_TRUE(upper.isValid() && lower.isValid() && stereo.isValid());
    const juce::Rectangle<int> page(0, kPageTop, upper.getWidth(), upper.getHeight() - kPageTop);
    EXPECT_EQ(DifferingPixels(upper, page, lower, page.getPosition()), 0) << "the lower part's page is the upper's";
    const int half = page.getWidth() / 2;
    for (const auto& [shot, name] : {std::pair{&upper, "upper"}, std::pair{&lower, "lower"}, std::pair{&stereo, "stereo"}})
        for (int side = 0; side < 2; ++side)
        {
            const juce::Rectangle<int> box(side * half, kPageTop, half, page.getHeight());
            EXPECT_GT(LitRingPixels(*shot, box), 1500) << name << " page, line or unit " << side + 1;
        }
}

void CheckTypeTable(bool inAudioRunning)
{
    HostFolder folder;
    TypeTable table;
    {
        std::ofstream script(folder.File("events.txt"));
        for (const std::string& line : table.Script(folder))
            script << line << "\n";
    }
    const ProcessResult result = folder.RunHost("--editor 1 --events " + Quoted(folder.File("events.txt")) +
                                                (inAudioRunning ? " --live-audio 1" : ""));
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput.substr(result.mOutput.size() > 3000 ? result.mOutput.size() - 3000 : 0);
    table.Check(result);
    CheckPages(folder);
}
} // namespace

// One suite a run: each takes over a minute.
TEST(EffectStartingValuesWithTheAudioRunning, TheHostAndThePanelShowEachTypesStartingValuesOnEveryLine)
{
    CheckTypeTable(true);
}

TEST(EffectStartingValuesWithTheAudioStopped, TheHostAndThePanelShowEachTypesStartingValuesOnEveryLine)
{
    CheckTypeTable(false);
}

// The type chosen from the lower line's TYPE menu on the panel while the host's audio
// is stopped: the host hears the type in one gesture of its own, and reads the type's
// starting values as the plug-in's own change, no edit of the user's.
TEST(EffectTypeChosenOnThePanel, WithTheAudioStoppedItBringsItsStartingValuesToTheHost)
{
    // The lower line's TYPE box on its page, and the menu's Chorus/Flanger row.
    const std::vector<std::string> script = {"wait 500",
                                             "click " + std::to_string(kLowerEffectsTabX) + " " + std::to_string(kTabsY),
                                             "wait 800", "click 637 202", "wait 800", "click 673 344",
                                             "untilvalue 0.75 Lower Effect 1 Output", "wait 500",
                                             "value Lower Effect 1 Type", "value Lower Effect 1 Dry/Wet",
                                             "value Lower Effect 1 Param 1", "value Lower Effect 1 Param 2"};
    HostFolder folder;
    {
        std::ofstream events(folder.File("events.txt"));
        for (const std::string& line : script)
            events << line << "\n";
    }
    const ProcessResult result = folder.RunHost("--editor 1 --events " + Quoted(folder.File("events.txt")));
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput.substr(result.mOutput.size() > 3000 ? result.mOutput.size() - 3000 : 0);
    EXPECT_EQ(result.Value("value Lower Effect 1 Type"), "0.2");
    EXPECT_EQ(result.Value("value Lower Effect 1 Dry/Wet"), "0.5");
    EXPECT_NEAR(std::stof(result.Value("value Lower Effect 1 Param 1")), 0.7f, 1e-4f);
    EXPECT_NEAR(std::stof(result.Value("value Lower Effect 1 Param 2")), 0.8f, 1e-4f);
    std::vector<std::string> heard;
    std::istringstream lines(result.mOutput);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("host event: ", 0) == 0 && line.find("mark") == std::string::npos &&
            line.find("reread") == std::string::npos)
            heard.push_back(line.substr(12));
    EXPECT_EQ(heard, (std::vector<std::string>{"begin Lower Effect 1 Type", "edit Lower Effect 1 Type 0.200000",
                                               "end Lower Effect 1 Type"}));
}

// A session saved with an effect on the lower part's first line, reopened in a fresh
// instance: the line comes back with every value the host saved, and a key of the
// lower part plays as loud as it did. In Layer mode the upper part's amplifier is
// closed, so that only the lower part sounds.
TEST(LowerPartEffectSessions, ASplitAndALayerSessionWithALowerEffectPlayTheLowerPartAgain)
{
    struct Session
    {
        const char* mName;
        std::string mSets;
    };
    // The line's settings after its type, away from the type's starting values; each
    // a whole number of the engine's steps (1/16384), which the engine keeps exactly.
    const std::string settings = ";Lower Effect 1 Dry/Wet=0.375;Lower Effect 1 Param 1=0.625;"
                                 "Lower Effect 1 Param 2=0.25;Lower Effect 1 Param 3=0.875;Lower Effect 1 Output=0.6875";
    const Session sessions[] = {
        {"split", "Keyboard Mode=1;Lower Effect 1 Type=0.2" + settings},
        {"layer", "Keyboard Mode=0.5;Upper VCA Env 2 Amount=0;Lower Effect 1 Type=0.6" + settings},
    };
    const char* const lineValues[] = {"Lower Effect 1 Type",    "Lower Effect 1 Dry/Wet", "Lower Effect 1 Param 1",
                                      "Lower Effect 1 Param 2", "Lower Effect 1 Param 3", "Lower Effect 1 Output"};
    for (const Session& session : sessions)
    {
        SCOPED_TRACE(session.mName);
        HostFolder folder;
        const std::string render = folder.File(std::string(session.mName) + ".wav");
        // Key 48 lies below the split key's default, C4.
        const ProcessResult result = folder.RunHost("--session-set " + Quoted(session.mSets) +
                                                    " --note 48@" + std::to_string(kNoteStart) + " --seconds " + std::to_string(kToneSeconds) + " --render " + Quoted(render));
        ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
        for (const char* value : lineValues)
        {
            EXPECT_FALSE(result.Value(std::string("source ") + value).empty()) << value;
            EXPECT_EQ(result.Value(std::string("restored ") + value), result.Value(std::string("source ") + value))
                << value;
        }
        const Tone saved = MeasureTone(ReadWavLeft(render + ".source.wav"), 48000.0);
        const std::vector<float> restoredSamples = ReadWavLeft(render + ".restored.wav");
        EXPECT_GT(Peak(restoredSamples, 0, restoredSamples.size()), 1e-3) << "the lower key sounds";
        // Two instances of one session differ in level by their voices' random start
        // (-0.65 to +0.69 dB over 16 pairs, 1.03 dB seen once); a lost effect line
        // silences the part, which the peak above already catches.
        EXPECT_NEAR(RmsDecibels(MeasureTone(restoredSamples, 48000.0)), RmsDecibels(saved), 2.0);
    }
}

} // namespace TarsineTest
