// The "vumeter" element over a level parameter: the decibel scale and the parameter's
// own mapping, the bar and its direction, the fall after each maximum, the peak that
// holds and falls, strip frames and peak pictures, and the missing-picture errors.
#include "DisplayTestSupport.h"

#include "widgets/displays/VuMeter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::VuMeter;
using testing::HasSubstr;

const juce::Colour kRed(0xFFFF0000u);

class VuMeterTest : public DisplayTest
{
protected:
    // A 20 x 200 meter on "Level" drawing its bar in red.
    VuMeter& MakeMeter(const std::string& inAttributes, int inWidth = 20, int inHeight = 200)
    {
        return Make<VuMeter>("<vumeter title=\"V\" x=\"0\" y=\"0\" w=\"" + std::to_string(inWidth) + "\" h=\""
                                 + std::to_string(inHeight) + "\" param=\"Level\" bg-color=\"0xFFFF0000\" "
                                 + inAttributes + "/>",
                             "V");
    }

    // Frame n of a strip is blue 20 n, so that a pixel tells the frame.
    void SaveStrip(const std::string& inStem, int inFrames, int inWidth, int inHeight)
    {
        for (int frame = 1; frame <= inFrames; ++frame)
            SavePicture(inStem + std::to_string(frame) + ".png", inWidth, inHeight,
                        juce::Colour(juce::uint8(0), juce::uint8(0), juce::uint8(20 * frame)));
    }

    // The red rows counted down the middle column.
    static int RedRows(VuMeter& ioMeter)
    {
        const juce::Image image = Render(ioMeter);
        int rows = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            rows += image.getPixelAt(image.getWidth() / 2, y) == kRed ? 1 : 0;
        return rows;
    }
};

TEST_F(VuMeterTest, TheDecibelScaleMeetsAtItsCorners)
{
    const struct
    {
        float mAmplitude;
        float mPosition;
    } cases[] = {{1.0f, 1.0f},      {0.1f, 0.5f},      {0.031622777f, 0.3f}, {0.01f, 0.15f},
                 {0.0031622777f, 0.075f}, {0.001f, 0.05f}, {0.0003162278f, 0.0f}, {0.0001f, 0.0f},
                 {0.0f, 0.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(VuMeter::DecibelScale(c.mAmplitude), c.mPosition, 1e-5) << c.mAmplitude;
    EXPECT_GT(VuMeter::DecibelScale(2.0f), 1.0f);
}

TEST_F(VuMeterTest, AFollowingMeterShowsTheLevelOnTheDecibelScale)
{
    VuMeter& meter = MakeMeter("go-back-to-zero=\"0\"");
    EXPECT_FALSE(meter.isTimerRunning());
    const struct
    {
        float mInput;
        int mRows;
    } cases[] = {{1.0f, 200}, {0.1f, 100}, {0.001f, 10}, {0.0001f, 0}};
    for (const auto& c : cases)
    {
        SetFromHost("Level", c.mInput);
        EXPECT_NEAR(RedRows(meter), c.mRows, 1) << c.mInput;
        EXPECT_EQ(meter.GetLevelBounds().getBottom(), 200) << "grows from the bottom";
    }
}

TEST_F(VuMeterTest, ALevelJumpsToEachMaximumAndFallsOverTimeToZero)
{
    VuMeter& meter = MakeMeter("");
    ASSERT_TRUE(meter.isTimerRunning());
    EXPECT_EQ(meter.getTimerInterval(), VuMeter::kUpdateMs);

    SetFromHost("Level", 1.0f);
    EXPECT_NEAR(meter.GetLevel(), 0.9f, 1e-5);
    SetFromHost("Level", 0.0f);
    EXPECT_NEAR(meter.GetLevel(), 0.8f, 1e-5) << "a change is an update as well";
    std::vector<float> levels;
    for (int tick = 0; tick < 10; ++tick)
    {
        meter.timerCallback();
        levels.push_back(meter.GetLevel());
    }
    const std::vector<float> expected{0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0.0f, 0.0f, 0.0f};
    for (std::size_t tick = 0; tick < expected.size(); ++tick)
        EXPECT_NEAR(levels[tick], expected[tick], 1e-5) << "tick " << tick;
    EXPECT_EQ(RedRows(meter), 0);
}

TEST_F(VuMeterTest, ATimeToZeroBelowOneUpdateKeepsTheBarEmpty)
{
    VuMeter& meter = MakeMeter("time-to-zero=\"20\"");
    SetFromHost("Level", 1.0f);
    EXPECT_FLOAT_EQ(meter.GetLevel(), 0.0f);
    meter.timerCallback();
    EXPECT_EQ(RedRows(meter), 0);
}

TEST_F(VuMeterTest, ThePeakHoldsThenFallsToMeetTheLevel)
{
    VuMeter& meter = MakeMeter("show-peak=\"1\" time-show-peak=\"200\" time-to-zero=\"200\"");
    SetFromHost("Level", 1.0f);
    SetFromHost("Level", 0.0f);
    EXPECT_FLOAT_EQ(meter.GetPeak(), 1.0f);
    EXPECT_LT(meter.GetLevel(), 1.0f);

    // Held for the five updates of time-show-peak, counted from the maximum.
    std::vector<float> peaks;
    for (int tick = 0; tick < 30; ++tick)
    {
        meter.timerCallback();
        peaks.push_back(meter.GetPeak());
    }
    EXPECT_FLOAT_EQ(peaks[1], 1.0f);
    EXPECT_LT(peaks[2], 1.0f);
    for (std::size_t tick = 1; tick < peaks.size(); ++tick)
        EXPECT_LE(peaks[tick], peaks[tick - 1]) << "tick " << tick;
    EXPECT_NEAR(peaks.back(), meter.GetLevel(), 1e-3);
    EXPECT_NEAR(meter.GetLevel(), 0.0f, 5e-3);
}

TEST_F(VuMeterTest, ThePeakCursorIsDrawnAboveTheLevel)
{
    VuMeter& meter = MakeMeter("show-peak=\"1\"");
    SetFromHost("Level", 0.1f);
    SetFromHost("Level", 0.0f);
    const juce::Image image = Render(meter);
    // The peak 0.5 draws its three pixels from the middle down; the level is below.
    EXPECT_EQ(image.getPixelAt(10, 99), juce::Colour(0u));
    EXPECT_EQ(image.getPixelAt(10, 100), kRed);
    EXPECT_EQ(image.getPixelAt(10, 102), kRed);
    EXPECT_EQ(image.getPixelAt(10, 103), juce::Colour(0u));
}

TEST_F(VuMeterTest, HorizontalAndInvertedBarsGrowFromTheirEdge)
{
    const struct
    {
        std::string mAttributes;
        juce::Rectangle<int> mBar;
    } cases[] = {
        {"horizontal=\"1\"", {0, 0, 50, 20}},
        {"horizontal=\"1\" invert=\"1\"", {150, 0, 50, 20}},
        {"invert=\"1\"", {0, 0, 200, 5}},
    };
    for (const auto& c : cases)
    {
        VuMeter& meter = MakeMeter("go-back-to-zero=\"0\" use-param-mapping=\"1\" " + c.mAttributes, 200, 20);
        SetFromHost("Level", 0.25f);
        EXPECT_EQ(meter.GetLevelBounds(), c.mBar) << c.mAttributes;
        const juce::Image image = Render(meter);
        EXPECT_EQ(image.getPixelAt(c.mBar.getCentreX(), c.mBar.getCentreY()), kRed) << c.mAttributes;
        SetFromHost("Level", 0.0f);
    }
}

TEST_F(VuMeterTest, AStripShowsTheFrameOfTheLevel)
{
    SaveStrip("images/vu", 10, 20, 40);
    VuMeter& meter = MakeMeter("image-nb=\"10\" fg-image=\"images/vu.png\" go-back-to-zero=\"0\" "
                               "use-param-mapping=\"1\"",
                               20, 40);
    EXPECT_TRUE(meter.GetPeakSegments().empty()) << "the last frame is the peak picture";
    SetFromHost("Level", 0.55f);
    meter.timerCallback();
    EXPECT_EQ(meter.GetCurrentFrame(), 6);
    EXPECT_EQ(Render(meter).getPixelAt(10, 20).getBlue(), 120);
}

TEST_F(VuMeterTest, APeakStripIsLaidFromTheTopWithItsOverlap)
{
    SaveStrip("images/vu", 4, 20, 40);
    SaveStrip("images/peak", 3, 20, 10);
    VuMeter& meter = MakeMeter("image-nb=\"4\" fg-image=\"images/vu.png\" peak-image=\"images/peak.png\" "
                               "peak-image-overlap=\"2\"",
                               20, 40);
    const auto& segments = meter.GetPeakSegments();
    ASSERT_EQ(segments.size(), 3u);
    // Stacked last one first: 0, 8 and 16 of 26 pixels.
    const float offsets[] = {16.0f / 26.0f, 8.0f / 26.0f, 0.0f};
    for (std::size_t index = 0; index < segments.size(); ++index)
    {
        EXPECT_NEAR(segments[index].mOffset, offsets[index], 1e-6) << index;
        EXPECT_NEAR(segments[index].mSize, 10.0f / 26.0f, 1e-6) << index;
        EXPECT_EQ(segments[index].mImage.getHeight(), 10) << index;
    }
}

TEST_F(VuMeterTest, MissingPicturesAreNamed)
{
    SaveStrip("images/vu", 7, 20, 40);
    const struct
    {
        std::string mAttributes;
        std::string mError;
    } cases[] = {
        {"fg-image=\"images/none.png\"", "Can't find image images/none.png for vumeter V"},
        {"fg-image=\"images/none.png\" image-nb=\"3\"", "Can't find image strip images/none.png for vumeter V"},
        {"fg-image=\"images/vu.png\" image-nb=\"8\"", "Can't find image images/vu8.png for vumeter V"},
        {"fg-image=\"images/vu1.png\" peak-image=\"images/none.png\"",
         "Can't find image images/none.png for vumeter V"},
    };
    for (const auto& c : cases)
        EXPECT_THAT(BuildError("<vumeter title=\"V\" x=\"0\" y=\"0\" w=\"20\" h=\"40\" param=\"Level\" "
                               + c.mAttributes + "/>"),
                    HasSubstr(c.mError))
            << c.mAttributes;
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
