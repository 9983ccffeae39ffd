// The shipped panel's finish in a real VST3 host, at 100% and at 200%: the label of a
// learnt control, the equaliser's curve and handles, the MIDI configuration's name
// field and the import's file chooser.
#include "EditorRunFolder.h"
#include "ProcessRunner.h"
#include "ShotPixels.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace TarsineTest
{
namespace
{
std::string At(juce::Point<int> inPoint, int inScale)
{
    return std::to_string(inPoint.x * inScale) + " " + std::to_string(inPoint.y * inScale);
}

// The equaliser's handle and curve at 100%, in pixels, and their colours.
constexpr int kHandleAt100 = 12;
constexpr int kCurveAt100 = 2;
constexpr juce::uint32 kHandle = 0xffe0e4e8u;
constexpr juce::uint32 kCurve = 0xff60c0f0u;

// The panel's frame and wells.
constexpr juce::uint32 kFrame = 0xff2c3c50u;
constexpr juce::uint32 kWell = 0xff141c26u;
// The light plate of a learnt control's label.
constexpr juce::uint32 kPlate = 0xffe0e4e8u;

// The chooser's window, 600 by 500 in the frame's colour: its bottom is the lowest row
// with a run of that colour as wide (what lies behind it may share the colour).
juce::Rectangle<int> ChooserBounds(const juce::Image& inShot)
{
    constexpr int kWidth = 600;
    constexpr int kHeight = 500;
    for (int y = inShot.getHeight() - 1; y >= kHeight - 1; --y)
        for (int x = 0, run = 0; x < inShot.getWidth(); ++x)
        {
            run = IsNear(inShot.getPixelAt(x, y), kFrame, 4) ? run + 1 : 0;
            if (run == kWidth)
                return {x - kWidth + 1, y - kHeight + 1, kWidth, kHeight};
        }
    return {};
}

std::string ScreenFor(int inScale)
{
    return inScale == 1 ? "1280x800" : "2560x1600";
}

class PanelFinish : public testing::TestWithParam<int>
{
protected:
    int Scale() const { return GetParam(); }
    juce::Rectangle<int> Scaled(juce::Rectangle<int> inArea) const { return inArea * Scale(); }
};

std::string SizeName(const testing::TestParamInfo<int>& inInfo)
{
    return std::to_string(100 * inInfo.param) + "Percent";
}

// Each size a suite of its own, so that the sizes run beside each other.
INSTANTIATE_TEST_SUITE_P(At100Percent, PanelFinish, testing::Values(1), SizeName);
INSTANTIATE_TEST_SUITE_P(At200Percent, PanelFinish, testing::Values(2), SizeName);
} // namespace

// MIDI LEARN on, the upper part's cutoff knob chosen and controller 74 on channel 1
// moved: the label that names it ("74[1]", black on its light plate) lies under the
// knob, within the knob's cell, and nothing of it over the knob.
TEST_P(PanelFinish, TheLearntKnobsLabelLiesUnderTheKnobInItsCell)
{
    const EditorRunFolder folder("tarsine-learnt-label-");
    const ProcessResult result = folder.Play({"wait 500", "click " + At({950, 48}, Scale()), "wait 800",
                                              "click " + At({101, 300}, Scale()), "wait 800", "move " +
                                              At({5, 700}, Scale()), "wait 500", "shot target", "cc 74 0 64",
                                              "wait 1200", "shot learnt"},
                                             ScreenFor(Scale()), "--live-audio 1");
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    const juce::Image target = folder.Shot("target");
    const juce::Image learnt = folder.Shot("learnt");
    ASSERT_TRUE(target.isValid() && learnt.isValid());
    const juce::Rectangle<int> knob = Scaled({79, 278, 44, 44});
    const juce::Rectangle<int> cell = Scaled({75, 278, 53, 64});
    const juce::Rectangle<int> around = cell.expanded(20 * Scale());
    // The plate: where its colour shows around the cell, which no other control there
    // shows.
    const auto plateOf = [&around](const juce::Image& inShot) {
        juce::Rectangle<int> plate;
        for (int y = around.getY(); y < around.getBottom(); ++y)
            for (int x = around.getX(); x < around.getRight(); ++x)
                if (IsNear(inShot.getPixelAt(x, y), kPlate, 8))
                    plate = plate.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1) : plate.getUnion({x, y, 1, 1});
        return plate;
    };
    EXPECT_TRUE(plateOf(target).isEmpty()) << "a plate before any controller is learnt";
    const juce::Rectangle<int> plate = plateOf(learnt);
    EXPECT_TRUE(cell.contains(plate)) << plate.toString() << " beyond the cell " << cell.toString();
    EXPECT_GE(plate.getY(), knob.getBottom()) << plate.toString() << " over the knob " << knob.toString();
    EXPECT_GE(plate.getHeight(), 12 * Scale()) << plate.toString();
    // Its dark letters.
    int letters = 0;
    for (int y = plate.getY(); y < plate.getBottom(); ++y)
        for (int x = plate.getX(); x < plate.getRight(); ++x)
            letters += learnt.getPixelAt(x, y).getBrightness() < 0.5f ? 1 : 0;
    EXPECT_GT(letters, 15 * Scale() * Scale());
}

// The upper part's first effect line as a parametric equaliser, its bands at rest on
// the 0 dB line: at 200% its curve is twice as thick and its handles twice as wide as
// at 100%, as the panel around them, and the handles are opaque.
TEST_P(PanelFinish, TheEqualisersCurveAndHandlesFollowThePanelsSize)
{
    const EditorRunFolder folder("tarsine-equaliser-size-");
    const ProcessResult result =
        folder.Play({"wait 500", "click " + At({421, 129}, Scale()), "wait 800", "automate 0.6 Upper Effect 1 Type",
                     "wait 1000", "move " + At({5, 700}, Scale()), "wait 500", "shot equaliser"},
                    ScreenFor(Scale()));
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    const juce::Image shot = folder.Shot("equaliser");
    ASSERT_TRUE(shot.isValid());
    const juce::Rectangle<int> editor = Scaled({18, 600, 569, 122});
    // The handles' extent: the rows and columns where their opaque colour shows; they
    // lie side by side on the 0 dB line.
    juce::Rectangle<int> handles;
    for (int y = editor.getY(); y < editor.getBottom(); ++y)
        for (int x = editor.getX(); x < editor.getRight(); ++x)
            if (IsNear(shot.getPixelAt(x, y), kHandle, 10))
                handles = handles.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1) : handles.getUnion({x, y, 1, 1});
    EXPECT_GE(handles.getHeight(), kHandleAt100 * Scale() - 1) << handles.toString();
    EXPECT_LE(handles.getHeight(), kHandleAt100 * Scale() + 1) << handles.toString();
    // The curve's thickness in a column clear of the grid and of the handles: the
    // share of the curve's colour over the editor's, summed down the column.
    const juce::Colour well = shot.getPixelAt(editor.getX() + 2, editor.getY() + 2);
    const int column = editor.getX() + 100 * Scale();
    float curve = 0.0f;
    for (int y = editor.getY(); y < editor.getBottom(); ++y)
        curve += std::clamp(float(shot.getPixelAt(column, y).getBlue() - well.getBlue()) /
                                float(juce::Colour(kCurve).getBlue() - well.getBlue()),
                            0.0f, 1.0f);
    EXPECT_NEAR(curve, float(kCurveAt100 * Scale()), 0.6f * float(Scale())) << column;
}

// The MIDI configuration's save popup, opened from the MIDI menu: its name field shows
// as a well in the popup's frame, as the preset's save popup shows its fields.
TEST_P(PanelFinish, TheMidiConfigurationsNameFieldShows)
{
    const EditorRunFolder folder("tarsine-midi-config-name-");
    const ProcessResult result = folder.Play({"wait 500", "click " + At({592, 48}, Scale()), "wait 800", "key Down",
                                              "key Return", "wait 1000", "shot save popup"},
                                             ScreenFor(Scale()));
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    const juce::Image shot = folder.Shot("save popup");
    ASSERT_TRUE(shot.isValid());
    // The popup stands in the middle of the panel: its field from (420, 357), 360 by 30
    // at 100%; the field's right end, clear of its text and caret.
    const juce::Rectangle<int> wellArea = Scaled({700, 361, 70, 22});
    EXPECT_EQ(CountNear(shot, wellArea, kWell, 4), wellArea.getWidth() * wellArea.getHeight());
    const juce::Rectangle<int> frameArea = Scaled({405, 310, 10, 40});
    EXPECT_EQ(CountNear(shot, frameArea, kFrame, 4), frameArea.getWidth() * frameArea.getHeight());
}

// Import from the main menu in a home without a documents folder: the file chooser
// opens on the home folder and lists its entry "data", in the panel's colours: its
// frame, the well of its list, light texts and a light arrow on its parent-folder
// button. The toolkit draws the chooser, 600 by 500, at its own size on every screen.
TEST_P(PanelFinish, TheImportChooserOpensOnAnExistingFolderInThePanelsLook)
{
    const EditorRunFolder folder("tarsine-import-chooser-");
    const ProcessResult result =
        folder.Play({"wait 500", "click " + At({1000, 87}, Scale()), "wait 800", "click " + At({1045, 191}, Scale()),
                     "wait 2500", "shot chooser", "key Escape", "wait 800"},
                    ScreenFor(Scale()));
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    const juce::Image shot = folder.Shot("chooser");
    ASSERT_TRUE(shot.isValid());
    const juce::Rectangle<int> chooser = ChooserBounds(shot);
    ASSERT_FALSE(chooser.isEmpty()) << "no chooser";
    const auto light = [&](juce::Rectangle<int> inArea) {
        int count = 0;
        for (int y = inArea.getY(); y < inArea.getBottom(); ++y)
            for (int x = inArea.getX(); x < inArea.getRight(); ++x)
                count += shot.getPixelAt(x, y).getBrightness() > 0.65f ? 1 : 0;
        return count;
    };
    const juce::Point<int> origin = chooser.getPosition();
    EXPECT_GT(light(juce::Rectangle<int>(540, 48, 52, 24) + origin), 30) << "the parent-folder button's arrow";
    EXPECT_GT(light(juce::Rectangle<int>(20, 78, 120, 20) + origin), 100) << "the listed folder";
    EXPECT_GT(light(juce::Rectangle<int>(25, 428, 35, 18) + origin), 20) << "the file label";
    const juce::Rectangle<int> list = juce::Rectangle<int>(20, 120, 560, 200) + origin;
    EXPECT_EQ(CountNear(shot, list, kWell, 4), list.getWidth() * list.getHeight());
}
} // namespace TarsineTest
