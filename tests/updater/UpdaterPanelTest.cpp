#include "UpdaterTestSupport.h"

#include "updater/src/UpdaterLookAndFeel.h"
#include "updater/src/UpdaterPanel.h"

#include <gtest/gtest.h>

#include <limits>

namespace Brevoni::Updater::Testing
{
namespace
{
const juce::Colour kBarBackground{0xffeeeeee};
const juce::Colour kBarForeground{UpdaterLookAndFeel::kProgressBarForeground};

juce::Component* FindChild(const juce::Component& inParent, const juce::String& inText)
{
    for (juce::Component* child : inParent.getChildren())
    {
        if (auto* button = dynamic_cast<juce::Button*>(child); button != nullptr && button->getButtonText() == inText)
            return child;
        if (dynamic_cast<juce::ProgressBar*>(child) != nullptr && inText == "bar")
            return child;
        if (child->getName() == inText)
            return child;
    }
    return nullptr;
}

// Pixels of the area that are neither of the two colours: text, when there is some.
int CountOtherPixels(const juce::Image& inImage, juce::Rectangle<int> inArea, juce::Colour inFirst,
                     juce::Colour inSecond)
{
    int count = 0;
    for (int y = inArea.getY(); y < inArea.getBottom(); ++y)
        for (int x = inArea.getX(); x < inArea.getRight(); ++x)
            if (const juce::Colour pixel = inImage.getPixelAt(x, y); pixel != inFirst && pixel != inSecond)
                ++count;
    return count;
}

// The look-and-feel as the application installs it.
class PanelTest : public ::testing::Test
{
protected:
    PanelTest()
    {
        mLookAndFeel.setColour(juce::ProgressBar::foregroundColourId, kBarForeground);
        juce::LookAndFeel::setDefaultLookAndFeel(&mLookAndFeel);
    }
    ~PanelTest() override { juce::LookAndFeel::setDefaultLookAndFeel(nullptr); }

    UpdaterLookAndFeel mLookAndFeel;
};
} // namespace

TEST_F(PanelTest, ChildrenAreLaidOutFromThePanelSize)
{
    struct LayoutCase
    {
        int mWidth, mHeight;
        juce::Rectangle<int> mLabel, mBar, mLaunch, mQuit;
    };
    const LayoutCase cases[] = {
        {300, 100, {0, 0, 300, 50}, {10, 45, 280, 30}, {20, 51, 110, 24}, {170, 51, 110, 24}},
        // A low panel makes the bar half its height; divisions round towards zero.
        {201, 41, {0, 0, 201, 20}, {10, 10, 181, 20}, {-5, 6, 110, 24}, {95, 6, 110, 24}},
    };
    UpdaterPanel panel("main", {}, {});
    for (const LayoutCase& layout : cases)
    {
        panel.setSize(layout.mWidth, layout.mHeight);
        EXPECT_EQ(FindChild(panel, "message")->getBounds(), layout.mLabel);
        EXPECT_EQ(FindChild(panel, "bar")->getBounds(), layout.mBar);
        EXPECT_EQ(FindChild(panel, "Launch Installer")->getBounds(), layout.mLaunch);
        EXPECT_EQ(FindChild(panel, "Quit")->getBounds(), layout.mQuit);
    }
}

TEST_F(PanelTest, ButtonsTakeTheBarsPlaceAndCallTheirCallbacks)
{
    int launches = 0;
    int quits = 0;
    UpdaterPanel panel("main", [&] { ++launches; }, [&] { ++quits; });
    EXPECT_EQ(panel.getName(), "main");
    EXPECT_TRUE(panel.IsProgressBarVisible());
    EXPECT_FALSE(FindChild(panel, "Launch Installer")->isVisible());
    EXPECT_FALSE(FindChild(panel, "Quit")->isVisible());

    panel.ShowManualInstallButtons();
    EXPECT_FALSE(panel.IsProgressBarVisible());
    EXPECT_TRUE(panel.AreManualInstallButtonsVisible());

    panel.buttonClicked(dynamic_cast<juce::Button*>(FindChild(panel, "Launch Installer")));
    EXPECT_EQ(launches, 1);
    EXPECT_EQ(quits, 0);
    panel.buttonClicked(dynamic_cast<juce::Button*>(FindChild(panel, "Quit")));
    EXPECT_EQ(quits, 1);

    UpdaterPanel withoutCallbacks("main", {}, {});
    withoutCallbacks.buttonClicked(dynamic_cast<juce::Button*>(FindChild(withoutCallbacks, "Quit")));
}

TEST_F(PanelTest, TheBarShowsExactlyTheClampedFraction)
{
    struct BarCase
    {
        double mProgress;
        juce::String mText;
        int mFilledWidth;
    };
    const BarCase cases[] = {
        {-1.0, "", 0}, {0.0, "0%", 0}, {0.5, "50%", 140}, {0.999, "", 279}, {1.0, "", 280}, {7.5, "", 280},
        {std::numeric_limits<double>::quiet_NaN(), "", 0},
    };
    double unused = 0.0;
    juce::ProgressBar bar(unused);
    for (const BarCase& barCase : cases)
    {
        SCOPED_TRACE(barCase.mProgress);
        juce::Image image(juce::Image::ARGB, 280, 30, true);
        {
            juce::Graphics graphics(image);
            mLookAndFeel.drawProgressBar(graphics, bar, 280, 30, barCase.mProgress, barCase.mText);
        }
        // The rows above and below the text show the fill alone.
        for (const int y : {0, 2, 27, 29})
            for (int x = 0; x < 280; ++x)
                ASSERT_EQ(image.getPixelAt(x, y), x < barCase.mFilledWidth ? kBarForeground : kBarBackground)
                    << x << ", " << y;
        const int inked = CountOtherPixels(image, image.getBounds(), kBarForeground, kBarBackground);
        EXPECT_EQ(inked > 0, barCase.mText.isNotEmpty());
    }
}

// The bar reads the value on its own timer; an unknown progress shows neither fill
// nor percentage.
TEST_F(PanelTest, UnknownProgressDrawsAnEmptyBarWithoutText)
{
    UpdaterPanel panel("main", {}, {});
    panel.setSize(300, 100);
    panel.setVisible(true);
    juce::Component* bar = FindChild(panel, "bar");
    for (const double progress : {0.25, -1.0})
    {
        panel.SetProgress(progress);
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1500);
        const juce::Image image = bar->createComponentSnapshot(bar->getLocalBounds(), true, 1.0f);
        const int inked = CountOtherPixels(image, image.getBounds(), kBarForeground, kBarBackground);
        EXPECT_EQ(image.getPixelAt(5, 1), progress > 0 ? kBarForeground : kBarBackground);
        EXPECT_EQ(inked > 0, progress > 0) << progress;
    }
}
} // namespace Brevoni::Updater::Testing
