// The "statusbar" and "circularstatusbar" elements: a progress bar driven by a float
// parameter and a status text, its disappearance after completion, the arc with its
// percentage, polling of a value owned elsewhere, and the description errors.
#include "DisplayTestSupport.h"

#include "widgets/status/CircularStatusBar.h"
#include "widgets/status/StatusBar.h"
#include "widgets/status/StatusBarControlled.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::CircularStatusBar;
using JuceBrevoniLib::StatusBar;
using JuceBrevoniLib::StatusBarControlled;
using testing::HasSubstr;

// Remembers the text the progress bar asks to be drawn with.
class TextRecordingLook : public juce::LookAndFeel_V4
{
public:
    void drawProgressBar(juce::Graphics&, juce::ProgressBar&, int, int, double, const juce::String& inText) override
    {
        mText = inText.toStdString();
    }
    std::string mText;
};

class StatusBarTest : public DisplayTest
{
protected:
    // The text the shown bar draws, or "(none)" without a bar.
    std::string ShownText(StatusBar& ioBar)
    {
        juce::ProgressBar* progress = ioBar.GetProgressBar();
        if (progress == nullptr)
            return "(none)";
        mLook.mText = "(not drawn)";
        progress->setLookAndFeel(&mLook);
        Render(*progress);
        progress->setLookAndFeel(nullptr);
        return mLook.mText;
    }

    TextRecordingLook mLook;
};

const std::string kBarPlace = " x=\"0\" y=\"0\" w=\"200\" h=\"20\"";

TEST_F(StatusBarTest, WithoutParametersAPlainBarShowsWhatItIsGiven)
{
    StatusBar& bar = Make<StatusBar>("<statusbar title=\"Bar\"" + kBarPlace + "/>", "Bar");
    EXPECT_EQ(dynamic_cast<StatusBarControlled*>(&bar), nullptr);
    EXPECT_FALSE(bar.IsProgressShown());

    bar.SetProgress(0.3);
    ASSERT_TRUE(bar.IsProgressShown());
    EXPECT_EQ(bar.GetProgressBar()->getBounds(), juce::Rectangle<int>(0, 1, 199, 18));
    EXPECT_DOUBLE_EQ(bar.GetShownValue(), 0.3);
    EXPECT_EQ(ShownText(bar), "");

    bar.ShowProgress(std::make_shared<const double>(0.5), true, "");
    EXPECT_EQ(ShownText(bar), "50%");
    bar.HideProgress();
    EXPECT_FALSE(bar.IsProgressShown());
}

TEST_F(StatusBarTest, ProgressShowsAPercentageBarFromZeroAndHidesItASecondAfterCompletion)
{
    StatusBar& bar = Make<StatusBar>("<statusbar title=\"Bar\"" + kBarPlace + " param=\"Progress\"/>", "Bar");
    ASSERT_NE(dynamic_cast<StatusBarControlled*>(&bar), nullptr);
    EXPECT_FALSE(bar.IsProgressShown());

    SetFromHost("Progress", 0.0f);
    ASSERT_TRUE(bar.IsProgressShown());
    const juce::ProgressBar* started = bar.GetProgressBar();
    EXPECT_EQ(ShownText(bar), "0%");

    SetFromHost("Progress", 0.5f);
    EXPECT_EQ(bar.GetProgressBar(), started) << "the bar follows the value without being made anew";
    EXPECT_DOUBLE_EQ(bar.GetShownValue(), 0.5);
    EXPECT_FALSE(bar.isTimerRunning(StatusBar::kHideTimer));

    SetFromHost("Progress", 1.0f);
    EXPECT_TRUE(bar.IsProgressShown());
    ASSERT_TRUE(bar.isTimerRunning(StatusBar::kHideTimer));
    EXPECT_EQ(bar.getTimerInterval(StatusBar::kHideTimer), 1000);
    bar.timerCallback(StatusBar::kHideTimer);
    EXPECT_FALSE(bar.IsProgressShown());
    EXPECT_FALSE(bar.isTimerRunning(StatusBar::kHideTimer));
}

TEST_F(StatusBarTest, AStatusTextReplacesThePercentageAndAnEmptyOneKeepsTheBar)
{
    StatusBar& bar = Make<StatusBar>("<statusbar title=\"Bar\"" + kBarPlace
                                         + "><params><multiple_params param=\"Progress\"/>"
                                           "<multiple_params param=\"Status\"/></params></statusbar>",
                                     "Bar");
    SetFromHost("Progress", 0.0f);
    SetFromHost("Progress", 0.4f);

    SetStatus("Installing");
    EXPECT_EQ(ShownText(bar), "Installing");
    EXPECT_DOUBLE_EQ(bar.GetShownValue(), double(0.4f));

    const juce::ProgressBar* shown = bar.GetProgressBar();
    SetStatus("");
    EXPECT_EQ(bar.GetProgressBar(), shown);
    EXPECT_EQ(ShownText(bar), "Installing");
}

TEST_F(StatusBarTest, DescriptionErrorsNameTheirCause)
{
    const struct
    {
        std::string mComponent;
        std::string mError;
    } cases[] = {
        {"<statusbar title=\"Bar\"" + kBarPlace + " param=\"Status\"/>",
         "StatusBar first param should be a float (Progress)"},
        {"<statusbar title=\"Bar\"" + kBarPlace
             + "><params><multiple_params param=\"Progress\"/><multiple_params param=\"Level\"/></params></statusbar>",
         "StatusBar second param should be a data param (Status)"},
        {"<circularstatusbar title=\"Ring\" x=\"0\" y=\"0\" w=\"100\" h=\"100\" radius=\"30\"/>",
         "Attribute (thickness) required not defined"},
        {"<circularstatusbar title=\"Ring\" x=\"0\" y=\"0\" w=\"100\" h=\"100\" thickness=\"4\"/>",
         "Attribute (radius) required not defined"},
    };
    for (const auto& c : cases)
        EXPECT_THAT(BuildError(c.mComponent), HasSubstr(c.mError)) << c.mComponent;
}

class CircularStatusBarTest : public DisplayTest
{
protected:
    CircularStatusBar& MakeRing(const std::string& inAttributes = "")
    {
        return Make<CircularStatusBar>("<circularstatusbar title=\"Ring\" x=\"0\" y=\"0\" w=\"100\" h=\"100\" "
                                       "radius=\"15*2\" thickness=\"6\" fg-color=\"0xFFFF0000\" "
                                           + inAttributes + "/>",
                                       "Ring");
    }

    // Whether the ring is red at each angle, in turns clockwise from 12 o'clock.
    static std::vector<bool> RedAt(juce::Component& ioRing, const std::vector<double>& inTurns)
    {
        const juce::Image image = Render(ioRing);
        std::vector<bool> red;
        for (const double turn : inTurns)
        {
            const double angle = turn * juce::MathConstants<double>::twoPi;
            const juce::Colour pixel = image.getPixelAt(int(std::lround(50.0 + 30.0 * std::sin(angle))),
                                                        int(std::lround(50.0 - 30.0 * std::cos(angle))));
            red.push_back(pixel.getRed() > 200 && pixel.getGreen() < 60 && pixel.getAlpha() > 200);
        }
        return red;
    }
};

TEST_F(CircularStatusBarTest, DrawsAnArcToTheProgressWithItsPercentage)
{
    CircularStatusBar& ring = MakeRing();
    EXPECT_FLOAT_EQ(ring.GetRadius(), 30.0f);
    EXPECT_FLOAT_EQ(ring.GetThickness(), 6.0f);

    const auto progress = std::make_shared<double>(0.425);
    ring.ShowProgress(progress, true, "");
    EXPECT_TRUE(ring.IsProgressShown());
    EXPECT_EQ(ring.GetText(), "43%");
    const std::vector<double> turns{0.02, 0.25, 0.4, 0.45, 0.75};
    EXPECT_EQ(RedAt(ring, turns), (std::vector<bool>{true, true, true, false, false}));

    *progress = 1.2;
    ring.timerCallback(CircularStatusBar::kPollTimer);
    EXPECT_EQ(ring.GetText(), "43%");
    EXPECT_EQ(RedAt(ring, turns), std::vector<bool>(turns.size(), false));

    *progress = 0.8;
    ring.timerCallback(CircularStatusBar::kPollTimer);
    EXPECT_EQ(ring.GetText(), "80%");
    EXPECT_EQ(RedAt(ring, turns), (std::vector<bool>{true, true, true, true, true}));
}

// The sound store's pack views own the values they show and may go first.
TEST_F(CircularStatusBarTest, AWatchedValueOutlivesItsOwnersShare)
{
    CircularStatusBar& ring = MakeRing();
    auto owned = std::make_shared<double>(0.3);
    ring.ShowProgress(owned, true, "");
    owned.reset();
    ring.timerCallback(CircularStatusBar::kPollTimer);
    EXPECT_EQ(ring.GetText(), "30%");
    EXPECT_EQ(RedAt(ring, {0.2, 0.5}), (std::vector<bool>{true, false}));
}

TEST_F(CircularStatusBarTest, PollsOnlyWhileVisibleAndActive)
{
    CircularStatusBar& ring = MakeRing();
    ring.setVisible(false);
    ring.setVisible(true);
    EXPECT_FALSE(ring.isTimerRunning(CircularStatusBar::kPollTimer)) << "inactive";

    ring.setVisible(false);
    ring.ShowProgress(std::make_shared<double>(0.1), true, "");
    EXPECT_EQ(ring.GetText(), "10%");
    EXPECT_FALSE(ring.isTimerRunning(CircularStatusBar::kPollTimer)) << "hidden";
    ring.setVisible(true);
    ASSERT_TRUE(ring.isTimerRunning(CircularStatusBar::kPollTimer));
    EXPECT_EQ(ring.getTimerInterval(CircularStatusBar::kPollTimer), 100);

    ring.HideProgress();
    EXPECT_FALSE(ring.IsProgressShown());
    EXPECT_FALSE(ring.isTimerRunning(CircularStatusBar::kPollTimer));
}

TEST_F(CircularStatusBarTest, ItsOwnValueIsShownWithoutPolling)
{
    CircularStatusBar& ring = MakeRing();
    ring.ShowProgress(std::make_shared<double>(0.9), true, "");
    ring.SetProgress(0.5);
    EXPECT_TRUE(ring.IsProgressShown());
    EXPECT_FALSE(ring.isTimerRunning(CircularStatusBar::kPollTimer));
    EXPECT_EQ(ring.GetText(), "") << "no percentage for a value set directly";
    EXPECT_EQ(RedAt(ring, {0.4, 0.6}), (std::vector<bool>{true, false}));

    ring.HideProgress();
    EXPECT_DOUBLE_EQ(ring.GetProgress(), 0.0);
    EXPECT_EQ(RedAt(ring, {0.4}), std::vector<bool>{false});
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
