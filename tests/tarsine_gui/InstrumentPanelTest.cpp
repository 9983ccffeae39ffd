// The instrument's own panel components, built by its UI builder over the real
// parameters of a small instrument: the galaxy screen and the step slider.
#include "wrapperlib_gui/BuiltPanelTestSupport.h"

#include "controller/gui/GalaxyScreen.h"
#include "controller/gui/StepSlider.h"
#include "controller/gui/TrsUIBuilder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using Tarsine::GalaxyScreen;
using Tarsine::StepSlider;
using JuceBrevoniLib::DeclarativeUI::SmartComponent;
using testing::HasSubstr;

constexpr juce::uint32 kAxis = 0xFFE04010u;
constexpr juce::uint32 kPaper = 0xFF203040u;

Description PanelInstrument()
{
    Description description;
    description.mVst = "<param name=\"GalX\" defaultvalnorm=\"0.75\"/><param name=\"GalY\" defaultvalnorm=\"0.25\"/>"
                       "<param name=\"GalCos\" defaultvalnorm=\"1\"/><param name=\"GalSin\" defaultvalnorm=\"0\"/>"
                       "<param name=\"Level\" defaultvalnorm=\"0\"/>"
                       "<param name=\"Steps\"><item text=\"A\"/><item text=\"B\"/><item text=\"C\"/>"
                       "<item text=\"D\"/></param>";
    return description;
}

const std::vector<std::string> kGalaxyParams{"GalX", "GalY", "GalCos", "GalSin"};

// Children side by side, 40 wide each.
std::string Steps(const std::string& inParam, int inChildren)
{
    std::string children;
    for (int child = 0; child < inChildren; ++child)
        children += "<smartcomponent title=\"S" + std::to_string(child) + "\" x=\"" + std::to_string(40 * child)
                    + "\" y=\"10\" w=\"40\" h=\"40\"/>";
    return "<stepslider title=\"Step\" x=\"0\" y=\"0\" w=\"200\" h=\"50\" param=\"" + inParam
           + "\" border=\"1\" border-color=\"0xFFE04010\" border-thickness=\"2\" border-resize=\"0\" "
             "style=\"kRotaryKnob\">"
           + children + "</stepslider>";
}

class InstrumentPanelTest : public BuiltPanelTest
{
protected:
    InstrumentPanelTest() : BuiltPanelTest(PanelInstrument(), "instrument_gui.xml") {}

    static std::string Galaxy(const std::string& inAttributes, const std::vector<std::string>& inParams)
    {
        return "<galaxy-screen x=\"0\" y=\"0\" w=\"200\" h=\"200\" " + inAttributes + ">"
               + ParamChildren(inParams) + "</galaxy-screen>";
    }

    std::unique_ptr<VozedUIBuilder> MakeBuilder() override
    {
        return std::make_unique<Tarsine::TrsUIBuilder>(mPanel.GetPresetManager(), &mPanel, &mView, 0, mPanel,
                                                       mPanel.mParamDescProxy, &mPanel.GetParamMappingMgr());
    }

    // Pixels of the axis colour's hue in the area.
    static int Inked(const juce::Image& inImage, juce::Rectangle<int> inArea)
    {
        int count = 0;
        for (int y = inArea.getY(); y < inArea.getBottom(); ++y)
            for (int x = inArea.getX(); x < inArea.getRight(); ++x)
                count += inImage.getPixelAt(x, y).getRed() > 0x80 ? 1 : 0;
        return count;
    }
};

// ---- The instrument's builder ----

TEST_F(InstrumentPanelTest, CustomElementsNeedATitleWhichMayNameAConstant)
{
    EXPECT_FALSE(BuildAfresh("<galaxy-screen x=\"0\" y=\"0\" w=\"200\" h=\"200\">" + ParamChildren(kGalaxyParams)
                             + "</galaxy-screen>"));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("Attribute (title) required not defined"));

    ASSERT_TRUE(BuildAfresh(Galaxy("title=\"GALAXY_NAME\"", kGalaxyParams),
                            "<constants><string name=\"GALAXY_NAME\" value=\"Orbit\"/></constants>"))
        << mBuilder->GetLastError();
    EXPECT_EQ(Get<GalaxyScreen>("Orbit").getName(), "Orbit");
}

TEST_F(InstrumentPanelTest, AnElementOfNeitherKindIsUnknownToTheBuilder)
{
    EXPECT_FALSE(BuildAfresh("<nebula title=\"N\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>"));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("Node not existing nebula"));
}

// ---- Galaxy screen ----

TEST_F(InstrumentPanelTest, AGalaxyScreenWithFewerThanFourParametersIsRefused)
{
    EXPECT_FALSE(BuildAfresh(Galaxy("title=\"G\"", {"GalX", "GalY", "GalCos"})));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("[GalaxyScreen] G needs four parameters"));
}

TEST_F(InstrumentPanelTest, OnlyAMoveOfBothCoordinatesAddsATrailPointAndEveryChangeRestartsTheFade)
{
    ASSERT_TRUE(BuildAfresh(Galaxy("title=\"G\"", kGalaxyParams))) << mBuilder->GetLastError();
    auto& galaxy = Get<GalaxyScreen>("G");
    // 200 high: margin 8, plot 184, free width 16.
    EXPECT_FLOAT_EQ(galaxy.GetHorizontalHistory().back(), 184.0f * 0.75f + 8.0f);
    EXPECT_FLOAT_EQ(galaxy.GetVerticalHistory().back(), 184.0f * 0.75f + 8.0f);
    EXPECT_TRUE(galaxy.isTimerRunning());
    // The first position fills the trail: nothing is drawn from the corner.
    EXPECT_FLOAT_EQ(galaxy.GetHorizontalHistory().front(), 184.0f * 0.75f + 8.0f);
    EXPECT_FLOAT_EQ(galaxy.GetVerticalHistory().front(), 184.0f * 0.75f + 8.0f);

    for (int tick = 0; tick < 10; ++tick)
        galaxy.timerCallback();
    const std::vector<float> horizontal = galaxy.GetHorizontalHistory();
    const std::vector<float> vertical = galaxy.GetVerticalHistory();
    SetFromHost("GalSin", 1.0f);
    SetFromHost("GalX", 0.5f);
    EXPECT_EQ(galaxy.GetHorizontalHistory(), horizontal);
    EXPECT_EQ(galaxy.GetVerticalHistory(), vertical);
    EXPECT_EQ(galaxy.GetAxisSine(), 0.0f) << "the axes follow only a new point";
    EXPECT_EQ(galaxy.GetFadeCountdown(), 50);
    EXPECT_TRUE(galaxy.isTimerRunning());

    SetFromHost("GalY", 1.5f);
    EXPECT_FLOAT_EQ(galaxy.GetHorizontalHistory().back(), 184.0f * 0.5f + 8.0f);
    EXPECT_FLOAT_EQ(galaxy.GetVerticalHistory().back(), 8.0f) << "drawn at the plot's edge";
    EXPECT_EQ(galaxy.GetAxisSine(), 1.0f);

    for (int tick = 0; tick < 50; ++tick)
        galaxy.timerCallback();
    EXPECT_TRUE(galaxy.isTimerRunning());
    galaxy.timerCallback();
    EXPECT_FALSE(galaxy.isTimerRunning());
    for (std::size_t i = 0; i < GalaxyScreen::kHistoryLength; ++i)
    {
        EXPECT_FLOAT_EQ(galaxy.GetHorizontalHistory()[i], 184.0f * 0.5f + 8.0f) << i;
        EXPECT_FLOAT_EQ(galaxy.GetVerticalHistory()[i], 8.0f) << i;
    }
}

TEST_F(InstrumentPanelTest, UnturnedAxesPutTheFirstLabelRightOfTheCentreOverACrossLeftUnpainted)
{
    ASSERT_TRUE(BuildAfresh(Galaxy("title=\"G\" background-color=\"0xFF203040\" axis-color=\"0xFFE04010\"",
                                   kGalaxyParams)))
        << mBuilder->GetLastError();
    const juce::Image image = Paint(Get<GalaxyScreen>("G"));
    // The trail runs from the top left corner, where the history starts, to the dot.
    EXPECT_EQ(image.getPixelAt(20, 180), juce::Colour(kPaper));
    EXPECT_EQ(image.getPixelAt(180, 30), juce::Colour(kPaper));
    EXPECT_EQ(image.getPixelAt(99, 3).getAlpha(), 0) << "the cross along the middle lines, beyond the axes";
    EXPECT_EQ(image.getPixelAt(3, 100).getAlpha(), 0);
    // The horizontal axis and the first label's line above it, right of the centre.
    EXPECT_EQ(image.getPixelAt(30, 100), juce::Colour(kAxis));
    EXPECT_EQ(image.getPixelAt(100, 30), juce::Colour(kAxis)) << "the vertical axis";
    const int right = Inked(image, {160, 87, 32, 10});
    const int left = Inked(image, {30, 87, 32, 10});
    EXPECT_GT(right, 20);
    EXPECT_EQ(left, 0);
    // "lfo 2 +" reads upwards beside the vertical axis, above the centre.
    EXPECT_GT(Inked(image, {86, 20, 12, 40}), 20);
    EXPECT_EQ(Inked(image, {86, 140, 12, 40}), 0);
}

TEST_F(InstrumentPanelTest, AGalaxyScreenWithoutColoursDrawsNothingVisible)
{
    ASSERT_TRUE(BuildAfresh(Galaxy("title=\"G\"", kGalaxyParams))) << mBuilder->GetLastError();
    const juce::Image image = Paint(Get<GalaxyScreen>("G"));
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ASSERT_EQ(image.getPixelAt(x, y).getAlpha(), 0) << x << "," << y;
}

// ---- Step slider ----

TEST_F(InstrumentPanelTest, AStepSliderNeedsADiscreteParameterWithOneChildPerItem)
{
    const std::string mismatch
        = "[StepSlider] The nb discrete values of the parameter and the nb of children are not equal";
    const std::vector<std::pair<std::string, std::string>> cases{
        {Steps("Level", 4), "[StepSlider] The assigned parameter is not discrete"},
        {Steps("Steps", 3), mismatch},
        {Steps("Steps", 5), mismatch}};
    for (const auto& [panel, error] : cases)
    {
        EXPECT_FALSE(BuildAfresh(panel)) << error;
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(error));
    }
}

// Only the chosen option is framed, so that a row never reads as several options lit.
TEST_F(InstrumentPanelTest, TheOutlineFramesTheChildOfTheCurrentItemAlone)
{
    ASSERT_TRUE(BuildAfresh(Steps("Steps", 4))) << mBuilder->GetLastError();
    auto& slider = Get<StepSlider>("Step");
    EXPECT_EQ(slider.GetStyle(), JuceBrevoniLib::kHorizontalBar) << "whatever the description says";
    EXPECT_FALSE(slider.mUnboundedDrag);
    const juce::Rectangle<int> second = Get<SmartComponent>("S1").getBounds();
    const juce::Rectangle<int> third = Get<SmartComponent>("S2").getBounds();
    const juce::Rectangle<int> fourth = Get<SmartComponent>("S3").getBounds();

    SetFromHost("Steps", 0.6f);
    EXPECT_EQ(slider.GetOutlineArea(), third);
    juce::Image image(juce::Image::ARGB, slider.getWidth(), slider.getHeight(), true);
    {
        juce::Graphics graphics(image);
        slider.DrawOverlay(graphics);
    }
    const int top = third.getY();
    EXPECT_EQ(image.getPixelAt(third.getCentreX(), top), juce::Colour(kAxis));
    EXPECT_EQ(image.getPixelAt(third.getX(), third.getCentreY()), juce::Colour(kAxis)) << "left edge";
    EXPECT_EQ(image.getPixelAt(third.getRight() - 1, third.getCentreY()), juce::Colour(kAxis)) << "right edge";
    EXPECT_EQ(image.getPixelAt(second.getCentreX(), top).getAlpha(), 0);
    EXPECT_EQ(image.getPixelAt(fourth.getCentreX(), top).getAlpha(), 0);

    SetFromHost("Steps", 0.0f);
    EXPECT_EQ(slider.GetOutlineArea(), Get<SmartComponent>("S0").getBounds());
}

// Built outside a description, a step slider has no children and nothing to outline.
TEST_F(InstrumentPanelTest, AStepSliderWithoutChildrenDrawsNoOutline)
{
    ASSERT_TRUE(BuildAfresh(Steps("Steps", 4))) << mBuilder->GetLastError();
    JuceBrevoniLib::SliderAttributes attributes;
    attributes.mStyle = JuceBrevoniLib::kHorizontalBar;
    StepSlider lone("Lone", attributes, mBuilder.get(), Id("Steps"));
    lone.setSize(100, 20);
    EXPECT_TRUE(lone.GetOutlineArea().isEmpty());
    juce::Image image(juce::Image::ARGB, 100, 20, true);
    {
        juce::Graphics graphics(image);
        lone.DrawOverlay(graphics);
    }
    for (int x = 0; x < 100; ++x)
        ASSERT_EQ(image.getPixelAt(x, 0).getAlpha(), 0) << x;
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
