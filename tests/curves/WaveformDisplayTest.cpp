// The waveform display over live parameters: the shape chosen by "WaveForm", the
// shift by "Phase", the centred and uncentred drawing.
#include "ActionPanelTest.h"
#include "CurveTestSupport.h"

#include "widgets/displays/WaveformDisplay.h"

#include <gmock/gmock.h>

#include <array>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::WaveformDisplay;

class WaveformDisplayTest : public ActionPanelTest
{
protected:
    // A 400 x 200 display, "Level" as the waveform and "Phase" as the phase.
    void BuildDisplay(const std::string& inAttributes = "")
    {
        ASSERT_TRUE(Build("<waveformdisplay title=\"wd\" x=\"0\" y=\"0\" w=\"400\" h=\"200\" axis-color=\"0xFF00FF00\" "
                              + inAttributes
                              + "><multiple_params param=\"Level\" title=\"WaveForm\"/>"
                                "<multiple_params param=\"Phase\" title=\"Phase\"/></waveformdisplay>",
                          ""))
            << BuildError();
    }
    WaveformDisplay& Display() { return dynamic_cast<WaveformDisplay&>(Component("wd")); }
};

TEST_F(WaveformDisplayTest, WaveFormValueChoosesTheShape)
{
    BuildDisplay();
    struct Case
    {
        float mValue;
        int mShape;
        // The samples at a quarter, half and three quarters of the width; centred
        // saws jump at the middle.
        std::array<float, 3> mSamples;
    };
    for (const Case& c : {Case{0.2499f, WaveformDisplay::kSine, {1.0f, 0.0f, -1.0f}},
                          Case{0.25f, WaveformDisplay::kTriangle, {0.0f, 1.0f, 0.0f}},
                          Case{0.5f, WaveformDisplay::kRisingSaw, {0.5f, -1.0f, -0.5f}},
                          Case{0.75f, WaveformDisplay::kFallingSaw, {-0.5f, 1.0f, 0.5f}},
                          Case{1.0f, WaveformDisplay::kSquare, {1.0f, -1.0f, -1.0f}}})
    {
        SetFromHost("Level", c.mValue);
        EXPECT_EQ(Display().GetWaveform(), c.mShape) << c.mValue;
        const std::vector<float> samples = Display().ComputeSamples();
        ASSERT_EQ(samples.size(), 400u);
        for (std::size_t quarter = 1; quarter <= 3; ++quarter)
            EXPECT_NEAR(samples[quarter * 100], c.mSamples[quarter - 1], 1e-4f) << c.mValue << " " << quarter;
    }
}

TEST_F(WaveformDisplayTest, HalfAPhaseShiftsEveryShapeByHalfAPeriod)
{
    BuildDisplay();
    for (float shape : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f})
    {
        SetFromHost("Level", shape);
        SetFromHost("Phase", 0.0f);
        const std::vector<float> plain = Display().ComputeSamples();
        SetFromHost("Phase", 0.5f);
        const std::vector<float> shifted = Display().ComputeSamples();
        for (std::size_t column = 0; column < 200; column += 7)
            EXPECT_NEAR(shifted[column], plain[column + 200], 1e-4f) << shape << " " << column;
    }
}

TEST_F(WaveformDisplayTest, UncentredDrawingHasNoVerticalAxisAndMovesTheShapes)
{
    BuildDisplay();
    SetFromHost("Level", 0.0f);
    const juce::Image centred = Snapshot(Display());
    EXPECT_EQ(centred.getPixelAt(200, 1), juce::Colour(0xFF00FF00u));
    const std::vector<float> centredSine = Display().ComputeSamples();
    SetFromHost("Level", 0.25f);
    const std::vector<float> centredTriangle = Display().ComputeSamples();

    BuildDisplay("centered=\"0\"");
    SetFromHost("Level", 0.0f);
    EXPECT_EQ(Snapshot(Display()).getPixelAt(200, 1).getAlpha(), 0);
    // The sine is mirrored, the other shapes start half a period later.
    const std::vector<float> sine = Display().ComputeSamples();
    EXPECT_NEAR(sine[100], -centredSine[100], 1e-4f);
    SetFromHost("Level", 0.25f);
    const std::vector<float> triangle = Display().ComputeSamples();
    EXPECT_NEAR(triangle[0], centredTriangle[200], 1e-4f);
    EXPECT_NEAR(triangle[100], centredTriangle[300], 1e-4f);
}

TEST_F(WaveformDisplayTest, NoWidthDrawsNoWave)
{
    BuildDisplay();
    SetFromHost("Level", 0.5f);
    // Descriptions cannot give a width of 0; a layout can.
    Display().setSize(0, 200);
    EXPECT_TRUE(Display().ComputeSamples().empty());
    juce::Image image(juce::Image::ARGB, 10, 10, true);
    juce::Graphics graphics(image);
    Display().PaintComponent(graphics);
}

TEST_F(WaveformDisplayTest, ListsOfDifferentLengthsDoNotBuild)
{
    EXPECT_FALSE(Build("<waveformdisplay title=\"wd\" x=\"0\" y=\"0\" w=\"40\" h=\"20\">"
                       "<multiple_params param=\"Level\" title=\"WaveForm\"/><multiple_params param=\"Phase\"/>"
                       "</waveformdisplay>",
                       ""));
    EXPECT_THAT(BuildError(), testing::HasSubstr("The lists of param id and param name must have the same size"));
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
