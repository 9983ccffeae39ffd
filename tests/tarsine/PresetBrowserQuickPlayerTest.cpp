// The shipped panel's preset browser and toolbar played as a quick player plays them,
// in a real VST3 host (tarsine_test_host) on a display of its own, over the shipped
// factory bank in a copy of the bundle: keys typed 150 ms apart and pressed on at
// once, without waiting for the list to settle. At 1280 x 800 the editor opens at
// its 100% size and the points below are the description's own; at 2560 x 1600 at
// 200%, every point doubled.
#include "BundleCopy.h"
#include "ProcessRunner.h"
#include "ShippedBank.h"
#include "common/TempFolder.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace TarsineTest
{
namespace
{
namespace fs = std::filesystem;
using Script = std::vector<std::string>;

// The result list: rows of 22 pixels from (300, 198), 490 wide; twenty show.
constexpr int kListLeft = 300;
constexpr int kListTop = 198;
constexpr int kRowHeight = 22;
constexpr int kVisibleRows = 20;
std::string RowText(int inRow)
{
    return std::to_string(kListLeft + 6) + " " + std::to_string(kListTop + kRowHeight * inRow + 3) + " 474 " +
           std::to_string(kRowHeight - 6);
}

// The toolbar: BROWSE, "<", ">"; MIDI LEARN in the header, lit in its violet.
const std::string kPanelShown = "until 915 80 ff2c3c50";
const std::string kPrevious = "click 500 88";
const std::string kNext = "click 532 88";
const std::string kMidiLearn = "click 950 48";
const std::string kMidiLearnLit = "885 40 ff8a2be2";
const Script kOpenBrowser{kPanelShown, "clickuntil 440 88 295 300 ff18222e", "untiltext " + RowText(kVisibleRows - 1)};

// The filter column's viewport, under the search field: its top, bottom and scroll
// bar; in it the types two a row from y 328, 26 pixels apart.
constexpr int kFilterTop = 196;
constexpr int kFilterBottom = 674;
constexpr int kFilterBar = 287;
constexpr int kTypesTop = 328;
constexpr int kTypePitch = 26;
// A filter item's fill, and the left edge of the first column of items.
constexpr juce::uint32 kItemFill = 0xff243444;
constexpr int kItemProbeX = 20;

// The first row a search lists: names holding the text come before comments.
const BankPreset* FirstFound(const std::vector<BankPreset>& inBank, const std::string& inSearch)
{
    for (const BankPreset& preset : inBank)
        if (Holds(preset.mName, inSearch))
            return &preset;
    for (const BankPreset& preset : inBank)
        if (Holds(preset.mComment, inSearch))
            return &preset;
    return nullptr;
}

// Keys as a quick player types them: 150 ms apart.
Script TypedQuickly(const std::string& inText)
{
    Script keys;
    for (const char letter : inText)
    {
        if (!keys.empty())
            keys.push_back("wait 150");
        keys.push_back(std::string("key ") + letter);
    }
    return keys;
}

Script operator+(Script inFirst, const Script& inSecond)
{
    inFirst.insert(inFirst.end(), inSecond.begin(), inSecond.end());
    return inFirst;
}

bool Near(juce::Colour inSeen, juce::uint32 inWanted, int inTolerance)
{
    const juce::Colour wanted(inWanted);
    return std::abs(inSeen.getRed() - wanted.getRed()) + std::abs(inSeen.getGreen() - wanted.getGreen()) +
               std::abs(inSeen.getBlue() - wanted.getBlue()) <
           inTolerance;
}

// A bundle as shipped, with its factory bank and the user's folders of its own.
class PresetBrowserQuickPlayer : public testing::Test
{
protected:
    PresetBrowserQuickPlayer()
        : mBundle(TARSINE_BUNDLE_DIR, BundleCopy::Resources::kKept),
          mBank(ReadShippedBank(mBundle)),
          mFolder(TestSupport::UniqueTempPath("tarsine-quick-player-"))
    {
        fs::create_directories(mFolder);
    }

    ~PresetBrowserQuickPlayer() override
    {
        std::error_code ignored;
        fs::remove_all(mFolder, ignored);
    }

    // Plays the script once the editor shows; "shot NAME" writes NAME.png. The editor
    // opens at the size inScreen fits.
    ProcessResult Play(const Script& inScript, const std::string& inScreen = "1280x800") const
    {
        return PlayInEditor(mBundle, mFolder, inScript, inScreen);
    }

    juce::Image Shot(const std::string& inName) const
    {
        return juce::ImageFileFormat::loadFrom(juce::File((mFolder / (inName + ".png")).string()));
    }

    const BankPreset& Named(const std::string& inName) const
    {
        const auto found = std::find_if(mBank.begin(), mBank.end(),
                                        [&inName](const BankPreset& inPreset) { return inPreset.mName == inName; });
        EXPECT_NE(found, mBank.end()) << inName;
        return found != mBank.end() ? *found : mBank.front();
    }

    // The scripts tell presets apart by their fingerprint.
    static void ExpectDistinctFingerprints(const std::vector<const BankPreset*>& inPresets)
    {
        for (size_t one = 0; one < inPresets.size(); ++one)
            for (size_t other = 0; other < one; ++other)
                ASSERT_GT(std::fabs(inPresets[one]->mVolume - inPresets[other]->mVolume), 0.01f)
                    << inPresets[one]->mName << " and " << inPresets[other]->mName << " share their "
                    << kFingerprint;
    }

    BundleCopy mBundle;
    std::vector<BankPreset> mBank;
    fs::path mFolder;
};
} // namespace

// A name typed 150 ms a key, Return at once: the search still waits out its delay, and
// Return loads the first preset of what was typed, not of the list before it. Three
// names in a row, the field cleared with its X between them; then Down at once after
// a fourth name goes on into the results, onto that name's preset.
TEST_F(PresetBrowserQuickPlayer, ReturnOrDownRightAfterTypingANameLoadsThatPreset)
{
    struct Typing
    {
        std::string mText;
        std::string mKey;
    };
    const std::vector<Typing> typings{{"nebula", "Return"}, {"cello", "Return"}, {"clavinet", "Return"}, {"grit", "Down"}};
    std::vector<const BankPreset*> expected{&Named("Default"), &mBank.front()};
    Script script = kOpenBrowser + Script{"click 130 174"};
    for (const auto& [text, key] : typings)
    {
        const BankPreset* found = FirstFound(mBank, text);
        ASSERT_NE(found, nullptr) << text;
        expected.push_back(found);
        script = script + TypedQuickly(text) + Script{"key " + key, UntilLoaded(*found), "click 275 174", "click 130 174"};
    }
    ExpectDistinctFingerprints(expected);
    const ProcessResult result = Play(script);
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
}

// With MIDI LEARN lit a press on a control picks what to learn: ">" and "<" load
// nothing, with the browser shut and open. Learning off, ">" loads the next preset
// again.
TEST_F(PresetBrowserQuickPlayer, MidiLearnKeepsTheToolbarArrowsFromLoading)
{
    const BankPreset& current = Named("Default");
    const BankPreset& next = *(std::find_if(mBank.begin(), mBank.end(),
                                            [](const BankPreset& inPreset) { return inPreset.mName == "Default"; }) +
                               1);
    ExpectDistinctFingerprints({&current, &next, &mBank.front()});
    const ProcessResult result =
        Play(Script{kPanelShown, "untiltext " + RowText(0), kMidiLearn, "until " + kMidiLearnLit, kNext, "wait 1500",
                    "value Volume", kPrevious, "wait 1500", "value Volume"} +
             kOpenBrowser +
             Script{kNext, "wait 1500", "value Volume", kPrevious, "wait 1500", "value Volume", kMidiLearn,
                    "untilnot " + kMidiLearnLit, kNext, UntilLoaded(next)});
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    // What the host saw after each press: ">" and "<" with the browser shut, then open.
    std::vector<float> seen;
    const std::string prefix = "value Volume: ";
    for (size_t at = result.mOutput.find(prefix); at != std::string::npos; at = result.mOutput.find(prefix, at + 1))
        seen.push_back(std::stof(result.mOutput.substr(at + prefix.size())));
    ASSERT_EQ(seen.size(), 4u) << result.mOutput;
    for (size_t press = 0; press < seen.size(); ++press)
        EXPECT_NEAR(seen[press], current.mVolume, 0.001f)
            << (press % 2 == 0 ? "\">\"" : "\"<\"") << (press < 2 ? " with the browser shut" : " with the browser open");
}

// With Default (an Init preset) loaded, the Pad type picked in the browser lists the
// pads; ">" loads the first of them, and "<" from there stays within them.
TEST_F(PresetBrowserQuickPlayer, NextAfterATypeFilterLoadsItsFirstPreset)
{
    std::vector<const BankPreset*> pads;
    for (const BankPreset& preset : mBank)
        if (preset.mType == "Pad")
            pads.push_back(&preset);
    ASSERT_GE(pads.size(), 2u);
    ASSERT_LT(pads.size(), static_cast<size_t>(kVisibleRows));
    std::vector<const BankPreset*> walked = pads;
    walked.push_back(&Named("Default"));
    ExpectDistinctFingerprints(walked);
    const int rows = static_cast<int>(pads.size());
    // Pad is the seventh type by name, the first of the fourth row.
    const std::string padItem = "click 77 " + std::to_string(kTypesTop + 3 * kTypePitch + 11);
    const ProcessResult result =
        Play(kOpenBrowser + Script{padItem, "untilnotext " + RowText(rows), "untiltext " + RowText(rows - 1), kNext,
                                   UntilLoaded(*pads[0]), kNext, UntilLoaded(*pads[1]), kPrevious,
                                   UntilLoaded(*pads[0])});
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
}

namespace
{
// The rows, from the top, where a filter item's fill shows at x, between inTop and
// inBottom: each item's first and last row.
std::vector<juce::Range<int>> ItemRuns(const juce::Image& inShot, int inX, int inTop, int inBottom)
{
    std::vector<juce::Range<int>> runs;
    bool inItem = false;
    for (int y = inTop; y < inBottom; ++y)
    {
        const bool item = Near(inShot.getPixelAt(inX, y), kItemFill, 12);
        if (item && !inItem)
            runs.push_back({y, y + 1});
        else if (item)
            runs.back().setEnd(y + 1);
        inItem = item;
    }
    return runs;
}

// A suite of its own, beside the quick player's.
using PresetBrowserFilterColumn = PresetBrowserQuickPlayer;
} // namespace

// The CHARACTERISTICS list, last in the filter column, scrolled to its end (with the
// wheel at 100%, by its bar at 200%) shows its last row of values whole, above the
// bottom of the column, as tall as the rows above it.
TEST_F(PresetBrowserFilterColumn, TheCharacteristicsListScrolledToItsEndShowsItsLastRowWhole)
{
    struct Size
    {
        const char* mScreen;
        int mScale;
        bool mByWheel;
    };
    for (const Size& size : {Size{"1280x800", 1, true}, Size{"2560x1600", 2, false}})
    {
        const int scale = size.mScale;
        const auto at = [scale](int inX, int inY) { return std::to_string(inX * scale) + " " + std::to_string(inY * scale); };
        Script scroll;
        if (size.mByWheel)
            for (int notch = 0; notch < 30; ++notch)
                scroll.push_back("click " + at(150, 500) + " 5");
        else
            scroll.push_back("drag " + at(kFilterBar, kFilterTop + 20) + " " + at(kFilterBar, kFilterBottom + 60) +
                             " 12");
        const std::string shot = "end-" + std::to_string(scale * 100);
        const ProcessResult result =
            Play(Script{"until " + at(915, 80) + " ff2c3c50", "clickuntil " + at(440, 88) + " " + at(295, 300) +
                                                                   " ff18222e",
                        "wait 5000", "shot top-" + std::to_string(scale * 100)} +
                     scroll + Script{"wait 800", "move " + at(1195, 755), "wait 300", "shot " + shot},
                 size.mScreen);
        ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
        const juce::Image image = Shot(shot);
        const juce::Image top = Shot("top-" + std::to_string(scale * 100));
        ASSERT_TRUE(image.isValid() && top.isValid()) << size.mScreen;
        const std::vector<juce::Range<int>> before =
            ItemRuns(top, kItemProbeX * scale, kFilterTop * scale, kFilterBottom * scale);
        const std::vector<juce::Range<int>> after =
            ItemRuns(image, kItemProbeX * scale, kFilterTop * scale, kFilterBottom * scale);
        ASSERT_GE(after.size(), 2u) << size.mScreen;
        const juce::Range<int> last = after.back();
        const juce::Range<int> above = after[after.size() - 2];
        EXPECT_LT(last.getEnd(), kFilterBottom * scale - 1) << size.mScreen << ": the last row ends in view";
        EXPECT_NEAR(last.getLength(), above.getLength(), 1) << size.mScreen << ": the last row is whole";
        EXPECT_NE(before.back().getStart(), last.getStart()) << size.mScreen << ": the column scrolled";
    }
}
} // namespace TarsineTest

namespace TarsineTest
{
namespace
{
using PresetInformationFields = PresetBrowserQuickPlayer;

// Points of the information panel: inside the designer field right of its text, in
// the bank drop-down's button square (on its glyph and beside it), in the name field.
constexpr juce::uint32 kPanelFill = 0xff243444;
constexpr juce::uint32 kFieldFill = 0xff141c26;
constexpr juce::uint32 kButtonFill = 0xff3a4e66;
const juce::Point<int> kInDesigner(1150, 248);
const juce::Point<int> kInName(1100, 214);
const juce::Rectangle<int> kBankButton(1155, 269, 22, 22);
const juce::Point<int> kBesideGlyph(1158, 272);

int BrightPixels(const juce::Image& inShot, juce::Rectangle<int> inBox)
{
    int bright = 0;
    for (int y = inBox.getY(); y < inBox.getBottom(); ++y)
        for (int x = inBox.getX(); x < inBox.getRight(); ++x)
            bright += inShot.getPixelAt(x, y).getBrightness() > 0.6f ? 1 : 0;
    return bright;
}
} // namespace

// A factory preset's fields cannot be edited: their texts lie on the panel, with no
// box and no drop-down button. A preset of the user's, saved from the toolbar, shows
// its fields in their boxes and its drop-downs with their glyph.
TEST_F(PresetInformationFields, ReadOnlyFieldsShowTheirTextOnThePanelAndEditableOnesTheirBoxAndGlyph)
{
    const ProcessResult result =
        Play(kOpenBrowser + Script{"wait 1000", "move 1195 755", "wait 300", "shot factory", "click 440 88",
                                   "clickuntil 934 88 360 320 ff2c3c50", "click 655 193", "key Control_L+a"} +
             TypedQuickly("mine") + Script{"click 655 229", "key Control_L+a"} + TypedQuickly("me") +
             Script{"click 775 610", "untilnot 360 320 ff2c3c50", "clickuntil 440 88 295 300 ff18222e",
                    "until 1150 248 ff141c26", "move 1195 755", "wait 300", "shot user"});
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    const juce::Image factory = Shot("factory");
    const juce::Image user = Shot("user");
    ASSERT_TRUE(factory.isValid() && user.isValid());
    for (const juce::Point<int> point : {kInDesigner, kInName, kBesideGlyph})
        EXPECT_TRUE(Near(factory.getPixelAt(point.getX(), point.getY()), kPanelFill, 12))
            << "factory, at " << point.toString() << ": "
            << factory.getPixelAt(point.getX(), point.getY()).toDisplayString(true);
    EXPECT_EQ(BrightPixels(factory, kBankButton), 0) << "no glyph without a drop-down";
    EXPECT_TRUE(Near(user.getPixelAt(kInDesigner.getX(), kInDesigner.getY()), kFieldFill, 12));
    EXPECT_TRUE(Near(user.getPixelAt(kInName.getX(), kInName.getY()), kFieldFill, 12));
    EXPECT_TRUE(Near(user.getPixelAt(kBesideGlyph.getX(), kBesideGlyph.getY()), kButtonFill, 12));
    EXPECT_GT(BrightPixels(user, kBankButton), 5) << "the drop-down's glyph";
}
} // namespace TarsineTest
