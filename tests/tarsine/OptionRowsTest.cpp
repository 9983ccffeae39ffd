// The shipped panel's rows of options (a choice drawn as its option names side by
// side) played with the mouse in a real VST3 host, at 100% and at 200%: what the host
// hears of a click or a drag, and what the screen shows lit.
#include "EditorRunFolder.h"
#include "HeardEdits.h"
#include "ProcessRunner.h"
#include "common/TempFolder.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include <unistd.h>

namespace TarsineTest
{
namespace
{

std::string Describe(const std::vector<HeardEdit>& inEdits)
{
    std::string text;
    for (const HeardEdit& edit : inEdits)
        text += edit.mKind + (edit.mKind == "edit" ? " " + std::to_string(edit.mValue) : "") + "; ";
    return text;
}

// The outline that frames the chosen option.
constexpr juce::uint32 kLit = 0xff60c0f0u;

int CountLit(const juce::Image& inImage, juce::Rectangle<int> inArea)
{
    int count = 0;
    for (int y = inArea.getY(); y < inArea.getBottom(); ++y)
        for (int x = inArea.getX(); x < inArea.getRight(); ++x)
        {
            const juce::Colour pixel = inImage.getPixelAt(x, y);
            const juce::Colour lit(kLit);
            count += std::abs(pixel.getRed() - lit.getRed()) <= 24 &&
                             std::abs(pixel.getGreen() - lit.getGreen()) <= 24 &&
                             std::abs(pixel.getBlue() - lit.getBlue()) <= 24
                         ? 1
                         : 0;
        }
    return count;
}

// A row at 100%: the host's name of its parameter, the page tab that shows it, the
// top left of its first option, each option's width and their number.
struct Row
{
    std::string mName;
    juce::Point<int> mTab;
    juce::Point<int> mOrigin;
    int mOptionWidth;
    int mOptions;

    juce::Rectangle<int> Option(int inIndex, int inScale) const
    {
        return juce::Rectangle<int>(mOrigin.x + inIndex * mOptionWidth, mOrigin.y, mOptionWidth, 22) * inScale;
    }
    std::string Value(int inIndex) const { return std::to_string(double(inIndex) / double(mOptions - 1)); }
};

const juce::Point<int> kUpperSynth(67, 128);
const juce::Point<int> kLowerSynth(539, 128);
const juce::Point<int> kGlobal(1011, 128);
const std::vector<Row> kRows{
    {"Upper Osc 1 Range", kUpperSynth, {144, 197}, 30, 4},  {"Upper LPF Slope", kUpperSynth, {193, 301}, 30, 2},
    {"Upper LPF Env Source", kUpperSynth, {265, 301}, 30, 2}, {"Upper LFO Wave", kUpperSynth, {732, 301}, 42, 4},
    {"Lower Osc 1 Range", kLowerSynth, {144, 197}, 30, 4},  {"Lower LPF Slope", kLowerSynth, {193, 301}, 30, 2},
    {"Lower LPF Env Source", kLowerSynth, {265, 301}, 30, 2}, {"Lower LFO Wave", kLowerSynth, {732, 301}, 42, 4},
    {"Mono Priority", kGlobal, {340, 197}, 30, 3},           {"Keyboard Mode", kGlobal, {442, 197}, 42, 3},
    {"Arpeggiator", kGlobal, {22, 371}, 48, 5},              {"Portamento Mode", kGlobal, {612, 371}, 30, 3}};

std::string At(juce::Point<int> inPoint)
{
    return std::to_string(inPoint.x) + " " + std::to_string(inPoint.y);
}

// The order of the clicks on a row the host has put on its first option: every other
// option, then the first again, so that each click is a new choice.
std::vector<int> ClickOrder(const Row& inRow)
{
    std::vector<int> order;
    for (int option = 1; option < inRow.mOptions; ++option)
        order.push_back(option);
    order.push_back(0);
    return order;
}

// A click on each option of every row chooses it: the host hears one gesture of one
// edit to that option's value, and the shot shows that option framed and no other. A
// 1280 x 800 screen shows the panel at 100%, a 2560 x 1600 one at 200%.
void ClickEveryOption(const std::string& inScreen, int inScale, std::span<const Row> inRows)
{
    std::vector<std::string> script;
    juce::Point<int> page;
    for (const Row& row : inRows)
    {
        if (row.mTab != page)
        {
            page = row.mTab;
            script.insert(script.end(), {"click " + At(page * inScale), "wait 800"});
        }
        script.insert(script.end(), {"automate 0 " + row.mName, "untilvalue 0 " + row.mName});
        for (const int option : ClickOrder(row))
        {
            const juce::Rectangle<int> box = row.Option(option, inScale);
            script.insert(script.end(), {"click " + At(box.getCentre()), "untilvalue " + row.Value(option) + " " +
                                                                             row.mName,
                                         "until " + At({box.getCentreX(), box.getY()}) + " ff60c0f0",
                                         "shot " + row.mName + " " + std::to_string(option)});
        }
    }
    const EditorRunFolder folder("tarsine-option-rows-");
    const ProcessResult result = folder.Play(script, inScreen);
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    for (const Row& row : inRows)
    {
        SCOPED_TRACE(row.mName);
        const std::vector<HeardEdit> edits = HeardEditsOf(result, row.mName);
        const std::vector<int> order = ClickOrder(row);
        ASSERT_EQ(edits.size(), 3 * order.size()) << Describe(edits);
        for (size_t click = 0; click < order.size(); ++click)
        {
            EXPECT_EQ(edits[3 * click].mKind, "begin") << Describe(edits);
            EXPECT_EQ(edits[3 * click + 1].mKind, "edit") << Describe(edits);
            EXPECT_NEAR(edits[3 * click + 1].mValue, double(order[click]) / (row.mOptions - 1), 1e-4);
            EXPECT_EQ(edits[3 * click + 2].mKind, "end") << Describe(edits);
            const juce::Image shot = folder.Shot(row.mName + " " + std::to_string(order[click]));
            ASSERT_TRUE(shot.isValid());
            for (int option = 0; option < row.mOptions; ++option)
            {
                const int lit = CountLit(shot, row.Option(option, inScale));
                if (option == order[click])
                    EXPECT_GT(lit, 2 * row.mOptionWidth * inScale) << "chosen " << option;
                else
                    EXPECT_LE(lit, 2) << "option " << option << " with " << order[click] << " chosen";
            }
        }
    }
}
} // namespace

TEST(OptionRows, AClickOnEachOptionChoosesItInOneGestureAndLightsItAloneAt100Percent)
{
    ClickEveryOption("1280x800", 1, kRows);
}

// At 200 % each page's rows are a suite of their own, so that they run side by side:
// the shots of one run over every row take minutes on a loaded machine.
TEST(OptionRowsAt200PercentUpper, AClickOnEachOptionChoosesItInOneGestureAndLightsItAlone)
{
    ClickEveryOption("2560x1600", 2, std::span(kRows).subspan(0, 4));
}

TEST(OptionRowsAt200PercentLower, AClickOnEachOptionChoosesItInOneGestureAndLightsItAlone)
{
    ClickEveryOption("2560x1600", 2, std::span(kRows).subspan(4, 4));
}

TEST(OptionRowsAt200PercentGlobal, AClickOnEachOptionChoosesItInOneGestureAndLightsItAlone)
{
    ClickEveryOption("2560x1600", 2, std::span(kRows).subspan(8, 4));
}

// A drag of ten steps across the arpeggiator's five options, from the first to the
// last, is one gesture that writes each option it reaches once, in order.
TEST(OptionRows, ADragAcrossARowIsOneGestureOfOneEditPerNewOption)
{
    const Row& row = kRows[10];
    ASSERT_EQ(row.mName, "Arpeggiator");
    const juce::Point<int> from = row.Option(0, 1).getCentre();
    const juce::Point<int> to = row.Option(row.mOptions - 1, 1).getCentre();
    const EditorRunFolder folder("tarsine-option-rows-");
    const ProcessResult result =
        folder.Play({"click " + At(kGlobal), "wait 800", "automate 0 " + row.mName, "untilvalue 0 " + row.mName,
                      "drag " + At(from) + " " + At(to) + " 10", "untilended " + row.mName},
             "1280x800");
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    const std::vector<HeardEdit> edits = HeardEditsOf(result, row.mName);
    ASSERT_EQ(edits.size(), 2u + (row.mOptions - 1)) << Describe(edits);
    EXPECT_EQ(edits.front().mKind, "begin") << Describe(edits);
    EXPECT_EQ(edits.back().mKind, "end") << Describe(edits);
    for (int option = 1; option < row.mOptions; ++option)
    {
        EXPECT_EQ(edits[option].mKind, "edit") << Describe(edits);
        EXPECT_NEAR(edits[option].mValue, double(option) / (row.mOptions - 1), 1e-4) << Describe(edits);
    }
}
} // namespace TarsineTest

namespace TarsineTest
{
namespace
{
int CountChanged(const juce::Image& inBefore, const juce::Image& inAfter, juce::Rectangle<int> inArea)
{
    int count = 0;
    for (int y = inArea.getY(); y < inArea.getBottom(); ++y)
        for (int x = inArea.getX(); x < inArea.getRight(); ++x)
        {
            const juce::Colour before = inBefore.getPixelAt(x, y);
            const juce::Colour after = inAfter.getPixelAt(x, y);
            count += std::abs(before.getRed() - after.getRed()) > 16 ||
                             std::abs(before.getGreen() - after.getGreen()) > 16 ||
                             std::abs(before.getBlue() - after.getBlue()) > 16
                         ? 1
                         : 0;
        }
    return count;
}
} // namespace

// In MIDI learn a row shows one choice: its chosen option alone takes the learn tint,
// and the others, the first among them, look as they did before learning.
TEST(OptionRows, InMidiLearnTheChosenOptionAloneIsTinted)
{
    const std::vector<std::pair<Row, int>> chosen{{kRows[0], 2}, {kRows[1], 1}};
    std::vector<std::string> script;
    for (const auto& [row, option] : chosen)
        script.insert(script.end(), {"automate " + row.Value(option) + " " + row.mName,
                                     "untilvalue " + row.Value(option) + " " + row.mName});
    script.insert(script.end(), {"move 5 700", "wait 1000", "shot before", "click 950 48", "move 5 700",
                                 "wait 1000", "shot learning"});
    const EditorRunFolder folder("tarsine-option-rows-");
    const ProcessResult result = folder.Play(script, "1280x800");
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    const juce::Image before = folder.Shot("before");
    const juce::Image learning = folder.Shot("learning");
    ASSERT_TRUE(before.isValid() && learning.isValid());
    for (const auto& [row, choice] : chosen)
    {
        SCOPED_TRACE(row.mName);
        for (int option = 0; option < row.mOptions; ++option)
        {
            const juce::Rectangle<int> box = row.Option(option, 1);
            const int changed = CountChanged(before, learning, box);
            if (option == choice)
                EXPECT_GT(changed, box.getWidth() * box.getHeight() / 2) << "the chosen option " << option;
            else
                EXPECT_LE(changed, 2) << "option " << option;
        }
    }
}
} // namespace TarsineTest
