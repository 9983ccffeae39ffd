// The shipped panel's value tags in a real VST3 host, at 100% and at 200%: a hovered
// control's tag lies in its room, clear of the control and its caption, and draws the
// text the host reads for the value, and none is left once the pointer has left.
#include "EditorRunFolder.h"
#include "ProcessRunner.h"
#include "common/TempFolder.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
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

// A control at 100%: its name, the name the host knows its parameter by, where the
// pointer rests on it, the room its tag may take, its caption's box (a step's number,
// above its column), where its page's tab is (none for UPPER SYNTH, the page the panel
// opens on), and the form of the text the engine gives its value, which the host reads
// as well. A step's room is its column: the steps beside it are their own. The tag of
// a knob or a value box lies in the band above its cell.
struct Tagged
{
    std::string mName;
    std::string mParameter;
    juce::Point<int> mOn;
    juce::Rectangle<int> mRoom;
    juce::Rectangle<int> mCaption;
    juce::Point<int> mTab;
    std::string mText;
    // What its tag leaves in sight: a knob, a value box, an option row's options.
    juce::Rectangle<int> mControl;
};

const juce::Point<int> kGlobalTab{1011, 129};
// A number of the engine's, as short as it reads: no trailing zeros, which the
// plug-in's own normalised text has ("0.320", "1.00", "0.500000").
const char* const kEngineNumber = R"(-?[0-9]+(\.[0-9]*[1-9])?)";
const juce::Point<int> kSequencerTab{303, 129};

// The room of a knob's or a value box's tag: the band above its cell, as wide as the
// cell and the band above the neighbours' margins, where "16050.00 Hz" and
// "+0 semitone" stand out.
juce::Rectangle<int> Above(juce::Rectangle<int> inCell)
{
    return {inCell.getX() - 13, inCell.getY() - 24, inCell.getWidth() + 26, 24};
}

const std::vector<Tagged> kTagged{
    {"cutoff", "Upper LPF Cutoff", {101, 300}, Above({75, 278, 53, 64}), {75, 324, 53, 14}, {}, R"([0-9]+\.[0-9]{2} Hz)", {79, 278, 44, 44}},
    {"resonance", "Upper LPF Resonance", {158, 300}, Above({132, 278, 53, 64}), {132, 324, 53, 14}, {}, kEngineNumber, {136, 278, 44, 44}},
    {"attack", "Upper Env 1 Attack", {44, 404}, Above({18, 382, 53, 64}), {18, 428, 53, 14}, {}, R"([0-9]+ ms)", {22, 382, 44, 44}},
    {"osc 1 range", "Upper Osc 1 Range", {160, 208}, {140, 174, 128, 64}, {140, 220, 128, 14}, {}, R"([0-9]+')", {144, 197, 120, 22}},
    {"lpf slope", "Upper LPF Slope", {208, 312}, {189, 278, 68, 64}, {189, 324, 68, 14}, {}, R"([0-9]+dB)", {193, 301, 60, 22}},
    {"osc 2 coarse", "Upper Osc 2 Coarse", {420, 196}, Above({394, 174, 53, 64}), {394, 220, 53, 14}, {}, R"([+-][0-9]+ semitone)", {398, 174, 44, 44}},
    {"osc 2 fine tune", "Upper Osc 2 Fine Tune", {477, 196}, Above({451, 174, 53, 64}), {451, 220, 53, 14}, {}, kEngineNumber, {455, 174, 44, 44}},
    {"volume", "Volume", {814, 196}, Above({788, 174, 53, 64}), {788, 220, 53, 14}, kGlobalTab, kEngineNumber, {792, 174, 44, 44}},
    {"master tune", "Master Tune", {937, 196}, Above({902, 174, 70, 64}), {902, 220, 70, 14}, kGlobalTab, R"(440\.00 Hz)", {905, 185, 64, 22}},
    {"step 4", "Upper Seq Step 4", {201, 335}, {184, 292, 34, 86}, {184, 276, 30, 14}, kSequencerTab, kEngineNumber}};

// The digits of a text that is a number, less its leading zeros; 0 for any other text.
int SignificantDigits(const std::string& inText)
{
    if (!std::regex_match(inText, std::regex(R"(-?[0-9]+(\.[0-9]+)?)")))
        return 0;
    std::string digits;
    for (const char character : inText)
        if (std::isdigit(static_cast<unsigned char>(character)) != 0 && (!digits.empty() || character != '0'))
            digits += character;
    return static_cast<int>(digits.size());
}

// The box and the title of the tag's window, as the host reported them after "popup".
struct Popup
{
    juce::Rectangle<int> mBox;
    std::string mTitle;
};

Popup ReadPopup(const std::string& inReport)
{
    std::istringstream words(inReport);
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    Popup popup;
    if (words >> x >> y >> width >> height)
        std::getline(words >> std::ws, popup.mTitle);
    popup.mBox = {x, y, width, height};
    return popup;
}

std::string At(juce::Point<int> inPoint)
{
    return std::to_string(inPoint.x) + " " + std::to_string(inPoint.y);
}

// Rests the pointer on each control with the audio engine running, asks what the host
// reads of its value, then moves away from every control for a second; the option
// row is dragged across before the pointer leaves it.
void HoverEachControl(const std::string& inScreen, int inScale)
{
    const juce::Point<int> away = juce::Point<int>(5, 700) * inScale;
    std::vector<std::string> script{"move " + At(away), "wait 1000", "shot rest"};
    // The panel at rest on each control's page.
    std::vector<std::string> rests;
    juce::Point<int> tab;
    for (const Tagged& control : kTagged)
    {
        if (control.mTab != tab)
            script.insert(script.end(), {"click " + At(control.mTab * inScale), "move " + At(away), "wait 1000",
                                         "shot rest " + control.mName});
        rests.push_back(control.mTab == tab ? (rests.empty() ? "rest" : rests.back()) : "rest " + control.mName);
        tab = control.mTab;
        const juce::Point<int> on = control.mOn * inScale;
        script.insert(script.end(), {"move " + At(on), "wait 200", "move " + At(on + juce::Point<int>(1, 0)),
                                     "wait 1200", "shot " + control.mName, "popup " + control.mName,
                                     "value " + control.mParameter});
        if (control.mName == "osc 1 range")
            script.push_back("drag " + At(on) + " " + At(on + juce::Point<int>(40 * inScale, 0)) + " 10");
        script.insert(script.end(), {"move " + At(away), "wait 1000", "shot " + control.mName + " left"});
    }
    const EditorRunFolder folder("tarsine-value-tags-");
    const ProcessResult result = folder.Play(script, inScreen, "--live-audio 1");
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    for (std::size_t index = 0; index < kTagged.size(); ++index)
    {
        const Tagged& control = kTagged[index];
        SCOPED_TRACE(control.mName);
        const juce::Image before = folder.Shot(rests[index]);
        ASSERT_TRUE(before.isValid());
        const juce::Image hovered = folder.Shot(control.mName);
        const juce::Image left = folder.Shot(control.mName + " left");
        ASSERT_TRUE(hovered.isValid() && left.isValid());
        const juce::Rectangle<int> room = control.mRoom * inScale;
        // Around the room, on the page: an edit marks the preset's name in the header.
        const juce::Rectangle<int> around =
            room.expanded(150 * inScale).getIntersection(before.getBounds().withTrimmedTop(150 * inScale));
        const juce::Rectangle<int> tag = TagBox(hovered, before, around);
        EXPECT_GT(tag.getWidth(), 10 * inScale) << "no tag";
        EXPECT_TRUE(room.contains(tag)) << "tag " << tag.toString() << " beyond its room " << room.toString();
        EXPECT_FALSE(tag.intersects(control.mCaption * inScale))
            << "tag " << tag.toString() << " over the caption " << (control.mCaption * inScale).toString();
        EXPECT_FALSE(tag.intersects(control.mControl * inScale))
            << "tag " << tag.toString() << " over its control " << (control.mControl * inScale).toString();
        EXPECT_TRUE(TagBox(left, before, around).isEmpty()) << TagBox(left, before, around).toString();
        const std::string text = result.Value("text " + control.mParameter);
        EXPECT_TRUE(std::regex_match(text, std::regex(control.mText))) << "the host reads \"" << text << "\"";
        // The tag's window bears what the tag draws: the engine's text, whole.
        const Popup popup = ReadPopup(result.Value("popup " + control.mName));
        EXPECT_TRUE(popup.mBox.contains(tag)) << "the tag " << tag.toString() << " is not the window "
                                              << popup.mBox.toString();
        EXPECT_EQ(popup.mTitle, text) << "the tag draws another text than the host reads";
        EXPECT_LE(SignificantDigits(text), 4) << "the host reads \"" << text << "\"";
    }
}
} // namespace

TEST(ValueTags, AHoveredControlsTagLiesClearOfItAndItsCaptionAndDrawsTheTextTheHostReadsAt100Percent)
{
    HoverEachControl("1280x800", 1);
}

TEST(ValueTags, AHoveredControlsTagLiesClearOfItAndItsCaptionAndDrawsTheTextTheHostReadsAt200Percent)
{
    HoverEachControl("2560x1600", 2);
}
} // namespace TarsineTest
