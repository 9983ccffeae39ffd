// The "led" and "vellico-wavedrawer" elements: an indicator dark until its parameter
// speaks, lit by opacity; a bank of drawbars placed from their values with a sideways
// drift, drawn on with the mouse, locked with Ctrl and reset by double clicks.
#include "DisplayTestSupport.h"
#include "SliderTestSupport.h"

#include "widgets/status/Led.h"
#include "widgets/displays/VellicoWaveDrawer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::Led;
using JuceBrevoniLib::VellicoWaveDrawer;
using testing::FloatNear;
using testing::HasSubstr;
using testing::Pointwise;

const juce::Colour kBlue(0xFF0000FFu);
const juce::Colour kGreen(0xFF00FF00u);

class LedTest : public DisplayTest
{
protected:
    Led& MakeLed(const std::string& inAttributes, int inWidth = 20, int inHeight = 20)
    {
        return Make<Led>("<led title=\"L\" x=\"0\" y=\"0\" w=\"" + std::to_string(inWidth) + "\" h=\""
                             + std::to_string(inHeight) + "\" param=\"Lit\" " + inAttributes + "/>",
                         "L");
    }
};

TEST_F(LedTest, StaysDarkUntilItsParameterSpeaks)
{
    Led& led = MakeLed("bg-color=\"0xFF0000FF\" fg-color=\"0xFF00FF00\"");
    const juce::Image dark = Render(led);
    EXPECT_EQ(dark.getPixelAt(1, 1), juce::Colour(0u));
    EXPECT_EQ(dark.getPixelAt(10, 10), juce::Colour(0u));

    SetFromHost("Lit", 1.0f);
    const juce::Image lit = Render(led);
    EXPECT_EQ(lit.getPixelAt(1, 1), kBlue);
    EXPECT_EQ(lit.getPixelAt(10, 10), kGreen);
}

TEST_F(LedTest, WithoutImageTheInnerSquareTakesTheValueAsOpacity)
{
    Led& led = MakeLed("fg-color=\"0xFF00FF00\"", 20, 10);
    EXPECT_EQ(led.GetInnerBounds(), juce::Rectangle<float>(3.0f, 3.0f, 14.0f, 4.0f));
    const struct
    {
        float mValue;
        int mAlpha;
    } cases[] = {{0.5f, 127}, {1.0f, 255}, {0.0f, 0}};
    for (const auto& c : cases)
    {
        SetFromHost("Lit", c.mValue);
        const juce::Image image = Render(led);
        EXPECT_EQ(image.getPixelAt(3, 3).getAlpha(), c.mAlpha) << c.mValue;
        EXPECT_EQ(image.getPixelAt(16, 6).getAlpha(), c.mAlpha) << c.mValue;
        EXPECT_EQ(image.getPixelAt(2, 3).getAlpha(), 0) << "outside the square";
        EXPECT_EQ(image.getPixelAt(17, 6).getAlpha(), 0) << "outside the square";
    }
}

TEST_F(LedTest, AnImageFadesInWithTheValue)
{
    SavePicture("images/led.png", 10, 10, kBlue);
    Led& led = MakeLed("image=\"images/led.png\"");
    SetFromHost("Lit", 0.5f);
    const juce::Colour pixel = Render(led).getPixelAt(10, 10);
    EXPECT_NEAR(pixel.getAlpha(), 128, 2);
    EXPECT_NEAR(pixel.getBlue(), 255, 2);

    EXPECT_THAT(BuildError("<led title=\"Off\" x=\"0\" y=\"0\" w=\"20\" h=\"20\" param=\"Lit\" "
                           "image=\"images/none.png\"/>"),
                HasSubstr("Can't find image images/none.png for Led Off"));
}

// Eight 20 x 100 bars on a 400 x 300 drawer at the window's corner.
class WaveDrawerTest : public DisplayTest
{
protected:
    void SaveBars(int inCount)
    {
        for (int bar = 1; bar <= inCount; ++bar)
            SavePicture("images/bars/" + std::to_string(bar) + ".png", 20, 100, kBlue);
    }

    static std::string Params(int inCount)
    {
        std::string params = "<params>";
        for (int bar = 1; bar <= inCount; ++bar)
            params += "<multiple_params param=\"Bar" + std::to_string(bar) + "\"/>";
        return params + "</params>";
    }

    VellicoWaveDrawer& MakeDrawer(int inParams, int inSliders = 8)
    {
        SaveBars(inSliders);
        return Make<VellicoWaveDrawer>("<vellico-wavedrawer title=\"W\" x=\"0\" y=\"0\" w=\"400\" h=\"300\" "
                                       "image=\"images/bars/1.png\" nb-sliders=\""
                                           + std::to_string(inSliders) + "\">" + Params(inParams)
                                           + "</vellico-wavedrawer>",
                                       "W");
    }

    static std::vector<float> Bars(std::vector<float> inValues) { return inValues; }

    std::vector<float> Values()
    {
        std::vector<float> values;
        for (int bar = 1; bar <= 8; ++bar)
            values.push_back(FloatOf(Id("Bar" + std::to_string(bar))));
        return values;
    }

    PeerMouse& Mouse()
    {
        if (mMouse == nullptr)
            mMouse = std::make_unique<PeerMouse>(mView);
        return *mMouse;
    }

    // Across the whole drawer at one height, in steps of 10 pixels.
    void DragAcross(float inY, int inKeys)
    {
        Mouse().Hold(inKeys);
        Mouse().Down(2.0f, inY);
        for (float x = 12.0f; x < 400.0f; x += 10.0f)
            Mouse().Drag(x, inY);
        Mouse().Up(398.0f, inY);
        Mouse().Hold(0);
        Mouse().Pause();
    }

    std::unique_ptr<PeerMouse> mMouse;
};

TEST_F(WaveDrawerTest, BarsStandFromTheirValuesAndDriftAsTheyDescend)
{
    VellicoWaveDrawer& drawer = MakeDrawer(8);
    EXPECT_FALSE(drawer.IsInert());
    std::vector<int> references;
    for (int index = 0; index < 8; ++index)
        references.push_back(drawer.GetReferenceX(index));
    EXPECT_EQ(references, (std::vector<int>{0, 49, 98, 147, 196, 245, 294, 343}));
    ASSERT_NE(drawer.GetSlider(2), nullptr);
    EXPECT_EQ(drawer.GetSlider(2)->getName(), "WSlider3");
    EXPECT_EQ(drawer.GetSlider(2)->getBounds().getWidth(), 20) << "sized by its picture";

    const struct
    {
        float mValue;
        juce::Point<int> mPlace;
    } cases[] = {{0.0f, {99, 200}}, {1.0f, {98, 0}}, {0.5f, {98, 100}}};
    for (const auto& c : cases)
    {
        SetFromHost("Bar3", c.mValue);
        EXPECT_EQ(drawer.GetSlider(2)->getPosition(), c.mPlace) << c.mValue;
    }

    // Half the size: the bars keep their reference places under a half scale.
    drawer.setSize(200, 150);
    SetFromHost("Bar3", 1.0f);
    EXPECT_EQ(drawer.GetSlider(2)->getBoundsInParent(), juce::Rectangle<int>(49, 0, 10, 50));
}

TEST_F(WaveDrawerTest, DraggingSetsEachBarUnderThePointerAndCtrlKeepsToTheFirst)
{
    MakeDrawer(8);
    DragAcross(150.0f, 0);
    EXPECT_THAT(Values(), Pointwise(FloatNear(1e-6f), std::vector<float>(8, 0.5f)));

    DragAcross(60.0f, juce::ModifierKeys::ctrlModifier);
    EXPECT_THAT(Values(), Pointwise(FloatNear(1e-6f), Bars({0.8f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f})));

    // The next press with Ctrl keeps to the bar under it, not to the one held before.
    Mouse().Hold(juce::ModifierKeys::ctrlModifier);
    Mouse().Down(150.0f, 90.0f);
    Mouse().Drag(300.0f, 90.0f);
    Mouse().Up(300.0f, 90.0f);
    Mouse().Hold(0);
    Mouse().Pause();
    EXPECT_THAT(Values(), Pointwise(FloatNear(1e-6f), Bars({0.8f, 0.5f, 0.5f, 0.7f, 0.5f, 0.5f, 0.5f, 0.5f})));

    // Without Shift a double click resets only the bar under the pointer.
    Mouse().DoubleClick(100.0f, 30.0f);
    Mouse().Pause();
    EXPECT_THAT(Values(), Pointwise(FloatNear(1e-6f), Bars({0.8f, 0.5f, 0.25f, 0.7f, 0.5f, 0.5f, 0.5f, 0.5f})));

    Mouse().Hold(juce::ModifierKeys::shiftModifier);
    Mouse().DoubleClick(200.0f, 30.0f);
    Mouse().Hold(0);
    EXPECT_THAT(Values(), Pointwise(FloatNear(1e-6f), std::vector<float>(8, 0.25f)));
}

TEST_F(WaveDrawerTest, AListThatDoesNotFitLeavesTheBarsHalfwayAndDeaf)
{
    VellicoWaveDrawer& drawer = MakeDrawer(3, 4);
    EXPECT_TRUE(drawer.IsInert());
    for (int index = 0; index < 4; ++index)
        EXPECT_EQ(drawer.GetSlider(index)->getY(), 100) << index;

    DragAcross(30.0f, 0);
    Mouse().Hold(juce::ModifierKeys::shiftModifier);
    Mouse().DoubleClick(10.0f, 30.0f);
    Mouse().Hold(0);
    SetFromHost("Bar1", 1.0f);
    EXPECT_EQ(drawer.GetSlider(0)->getY(), 100);
    EXPECT_THAT(Values(), Pointwise(FloatNear(1e-6f), Bars({1.0f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f})));
}

TEST_F(WaveDrawerTest, DescriptionErrorsNameTheirCause)
{
    SaveBars(2);
    const struct
    {
        std::string mAttributes;
        std::string mError;
    } cases[] = {
        {"image=\"images/bars/1.png\" nb-sliders=\"3\"",
         "Can't find image images/bars/3.png for vellico-wavedrawer W"},
        {"nb-sliders=\"3\"", "Attribute (image) required not defined"},
        {"image=\"images/bars/1.png\"", "Attribute (nb-sliders) required not defined"},
    };
    for (const auto& c : cases)
        EXPECT_THAT(BuildError("<vellico-wavedrawer title=\"W\" x=\"0\" y=\"0\" w=\"400\" h=\"300\" " + c.mAttributes
                               + ">" + Params(3) + "</vellico-wavedrawer>"),
                    HasSubstr(c.mError))
            << c.mAttributes;
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
