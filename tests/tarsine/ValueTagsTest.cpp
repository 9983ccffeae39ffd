// The shipped panel's value tags in a real VST3 host, at 100% and at 200%: a hovered
// control's tag lies within the control's own cell, and none is left once the pointer
// has left.
#include "EditorRunFolder.h"
#include "ProcessRunner.h"
#include "common/TempFolder.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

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

// The tag's body.
constexpr juce::uint32 kTag = 0xffe0e4e8u;

bool IsTag(juce::Colour inPixel)
{
    const juce::Colour tag(kTag);
    return std::abs(inPixel.getRed() - tag.getRed()) <= 8 && std::abs(inPixel.getGreen() - tag.getGreen()) <= 8 &&
           std::abs(inPixel.getBlue() - tag.getBlue()) <= 8;
}

// The box of the pixels of the tag's colour that the shot shows over the area and the
// panel at rest does not (a text's smoothed edges may have that colour too).
juce::Rectangle<int> TagBox(const juce::Image& inShot, const juce::Image& inRest, juce::Rectangle<int> inArea)
{
    juce::Rectangle<int> box;
    for (int y = inArea.getY(); y < inArea.getBottom(); ++y)
        for (int x = inArea.getX(); x < inArea.getRight(); ++x)
            if (IsTag(inShot.getPixelAt(x, y)) && !IsTag(inRest.getPixelAt(x, y)))
                box = box.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1) : box.getUnion({x, y, 1, 1});
    return box;
}

// A control at 100%: its name, where the pointer rests on it, its cell (the control
// with its caption) and where its page's tab is (none for UPPER SYNTH, the page the
// panel opens on). The oscillator 2 knobs stand beside a switch; TUNE shows the
// panel's longest value, "440.00 Hz", as wide as its cell at the tag's own font size.
struct Tagged
{
    std::string mName;
    juce::Point<int> mOn;
    juce::Rectangle<int> mCell;
    juce::Point<int> mTab;
};

const std::vector<Tagged> kTagged{{"cutoff", {101, 300}, {75, 278, 53, 64}},
                                  {"resonance", {158, 300}, {132, 278, 53, 64}},
                                  {"osc 1 range", {160, 196}, {140, 174, 128, 64}},
                                  {"lpf slope", {208, 300}, {189, 278, 68, 64}},
                                  {"osc 2 coarse", {420, 196}, {394, 174, 53, 64}},
                                  {"osc 2 fine tune", {477, 196}, {451, 174, 53, 64}},
                                  {"master tune", {937, 196}, {902, 174, 70, 64}, {1011, 129}}};

std::string At(juce::Point<int> inPoint)
{
    return std::to_string(inPoint.x) + " " + std::to_string(inPoint.y);
}

// Rests the pointer on each control, then away from every control for a second; the
// option row is dragged across before the pointer leaves it.
void HoverEachControl(const std::string& inScreen, int inScale)
{
    const juce::Point<int> away = juce::Point<int>(5, 700) * inScale;
    std::vector<std::string> script{"move " + At(away), "wait 1000", "shot rest"};
    for (const Tagged& control : kTagged)
    {
        if (!control.mTab.isOrigin())
            script.insert(script.end(), {"click " + At(control.mTab * inScale), "move " + At(away), "wait 1000",
                                         "shot rest " + control.mName});
        const juce::Point<int> on = control.mOn * inScale;
        script.insert(script.end(), {"move " + At(on), "wait 200", "move " + At(on + juce::Point<int>(1, 0)),
                                     "wait 1200", "shot " + control.mName});
        if (control.mName == "osc 1 range")
            script.push_back("drag " + At(on) + " " + At(on + juce::Point<int>(40 * inScale, 0)) + " 10");
        script.insert(script.end(), {"move " + At(away), "wait 1000", "shot " + control.mName + " left"});
    }
    const EditorRunFolder folder("tarsine-value-tags-");
    const ProcessResult result = folder.Play(script, inScreen);
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    for (const Tagged& control : kTagged)
    {
        SCOPED_TRACE(control.mName);
        const juce::Image rest = folder.Shot(control.mTab.isOrigin() ? "rest" : "rest " + control.mName);
        ASSERT_TRUE(rest.isValid());
        const juce::Image hovered = folder.Shot(control.mName);
        const juce::Image left = folder.Shot(control.mName + " left");
        ASSERT_TRUE(hovered.isValid() && left.isValid());
        const juce::Rectangle<int> cell = control.mCell * inScale;
        // Around the cell, on the page: an edit marks the preset's name in the header.
        const juce::Rectangle<int> around =
            cell.expanded(150 * inScale).getIntersection(rest.getBounds().withTrimmedTop(150 * inScale));
        const juce::Rectangle<int> tag = TagBox(hovered, rest, around);
        EXPECT_GT(tag.getWidth(), 10 * inScale) << "no tag";
        EXPECT_TRUE(cell.contains(tag)) << "tag " << tag.toString() << " beyond the cell " << cell.toString();
        EXPECT_TRUE(TagBox(left, rest, around).isEmpty()) << TagBox(left, rest, around).toString();
    }
}
} // namespace

TEST(ValueTags, AHoveredControlsTagLiesInItsCellAndGoesWhenThePointerLeavesAt100Percent)
{
    HoverEachControl("1280x800", 1);
}

TEST(ValueTags, AHoveredControlsTagLiesInItsCellAndGoesWhenThePointerLeavesAt200Percent)
{
    HoverEachControl("2560x1600", 2);
}
} // namespace TarsineTest
