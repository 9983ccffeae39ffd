// The two small XY widgets built by the edit controller's UI builder over real
// parameters, in a window of their own: the pin that stands for two values by where
// it sits in its parent (placed at once or gliding) and the round vocal filter pad.
#include "SliderTestSupport.h"

#include "widgets/selectors/VocalFilterComponentXY.h"
#include "widgets/selectors/XYParameterPin.h"

#include <gmock/gmock.h>

#include <chrono>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::VocalFilterComponentXY;
using JuceBrevoniLib::XYParameterPin;
using JuceBrevoniLib::DeclarativeUI::SmartComponent;
using testing::HasSubstr;
using Clock = std::chrono::steady_clock;

Description PadInstrument()
{
    Description description;
    description.mVst = "<param name=\"PadX\" defaultvalnorm=\"0\"/>"
                       "<param name=\"PadY\" defaultvalnorm=\"0\" resetvalnorm=\"0.75\"/>"
                       "<param name=\"Gain\" defaultvalnorm=\"0.6\" resetvalnorm=\"0.25\"/>"
                       "<param name=\"Tone\" defaultvalnorm=\"0.4\"/>";
    return description;
}

std::string Params(const std::string& inX = "PadX", const std::string& inY = "PadY")
{
    std::string children = "<multiple_params param=\"" + inX + "\"/>";
    if (!inY.empty())
        children += "<multiple_params param=\"" + inY + "\"/>";
    return children;
}

class XYPadsTest : public SliderTest
{
protected:
    XYPadsTest() : SliderTest(PadInstrument()) { mWithTestViews = false; }

    // A 20 x 20 pin in a 220 x 120 plane at (100, 450) in the window.
    XYParameterPin& Pin(const std::string& inAttributes = "")
    {
        EXPECT_TRUE(Build("<smartcomponent title=\"Plane\" x=\"100\" y=\"450\" w=\"220\" h=\"120\">"
                          "<xyparameterpin title=\"Pin\" x=\"0\" y=\"0\" w=\"20\" h=\"20\" " + inAttributes + ">" +
                          Params() + "</xyparameterpin></smartcomponent>"))
            << mBuilder->GetLastError();
        auto* pin = dynamic_cast<XYParameterPin*>(mBuilder->GetComponent("Pin"));
        if (pin == nullptr)
            throw std::runtime_error("no pin built: " + mBuilder->GetLastError());
        return *pin;
    }

    // A 100 x 100 pad at (100, 450) in the window.
    VocalFilterComponentXY& Vocal()
    {
        EXPECT_TRUE(Build("<vocalfilter title=\"Vocal\" x=\"100\" y=\"450\" w=\"100\" h=\"100\" "
                          "fg-color=\"0xFF00FF00\">" + Params() + "</vocalfilter>"))
            << mBuilder->GetLastError();
        auto* pad = dynamic_cast<VocalFilterComponentXY*>(mBuilder->GetComponent("Vocal"));
        if (pad == nullptr)
            throw std::runtime_error("no pad built: " + mBuilder->GetLastError());
        return *pad;
    }

    float Value(const std::string& inName) { return static_cast<float>(mPanel.getParamNormalized(Id(inName))); }

    // How many pixels of the pad's row inY the point covers.
    static int PointWidth(SmartComponent& inPad, int inY)
    {
        const juce::Image image = inPad.createComponentSnapshot(inPad.getLocalBounds());
        int covered = 0;
        for (int x = 0; x < image.getWidth(); ++x)
            covered += image.getPixelAt(x, inY).getAlpha() > 0x66;
        return covered;
    }
};
} // namespace

TEST_F(XYPadsTest, ThePinSitsWhereItsValuesSayInsideItsParent)
{
    XYParameterPin& pin = Pin();
    SetValue("PadX", 0.5f);
    SetValue("PadY", 1.0f);
    EXPECT_EQ(pin.getPosition(), juce::Point<int>(100, 0));
    SetValue("PadY", 0.0f);
    EXPECT_EQ(pin.getPosition(), juce::Point<int>(100, 100));
    SetValue("PadX", 1.0f);
    EXPECT_EQ(pin.getPosition(), juce::Point<int>(200, 100));
    EXPECT_EQ(pin.getWidth(), 20);
}

TEST_F(XYPadsTest, AGlideTimeBelowOneMillisecondPlacesThePinAtOnce)
{
    XYParameterPin& pin = Pin("time-ms=\"-200\"");
    SetValue("PadX", 1.0f);
    SetValue("PadX", 0.5f);
    EXPECT_FALSE(pin.IsGliding());
    EXPECT_EQ(pin.getPosition(), juce::Point<int>(100, 100));
}

TEST_F(XYPadsTest, DraggedPastTheParentsEdgeThePinWritesOneAndStopsThere)
{
    XYParameterPin& pin = Pin();
    SetValue("PadX", 0.5f);
    SetValue("PadY", 0.5f);
    ASSERT_EQ(pin.getPosition(), juce::Point<int>(100, 50));
    // The pin's centre in the window.
    Mouse().Down(210.0f, 510.0f);
    for (float moved = 20.0f; moved <= 300.0f; moved += 20.0f)
        Mouse().Drag(210.0f + moved, 510.0f - moved / 10.0f);
    EXPECT_FLOAT_EQ(Value("PadX"), 1.0f);
    EXPECT_NEAR(Value("PadY"), 0.5f + 30.0f / 100.0f, 1e-6f);
    EXPECT_EQ(pin.getPosition(), juce::Point<int>(200, 20));
    Mouse().Up(510.0f, 480.0f);
}

TEST_F(XYPadsTest, WithAGlideTimeLaterChangesGlideAndLandExactlyOnTheTarget)
{
    XYParameterPin& pin = Pin("time-ms=\"200\"");
    EXPECT_EQ(pin.GetGlideTimeMs(), 200);
    Clock::time_point now = Clock::now();
    pin.SetClock([&now] { return now; });
    SetValue("PadX", 0.0f);
    SetValue("PadY", 1.0f);
    now += std::chrono::milliseconds(200);
    pin.StepGlide();
    ASSERT_EQ(pin.getPosition(), juce::Point<int>(0, 0));

    const Clock::time_point start = now;
    SetValue("PadX", 1.0f);
    EXPECT_TRUE(pin.IsGliding());
    EXPECT_EQ(pin.getPosition(), juce::Point<int>(0, 0));
    for (const int elapsed : {50, 100, 150})
    {
        now = start + std::chrono::milliseconds(elapsed);
        pin.StepGlide();
        EXPECT_EQ(pin.getPosition(), juce::Point<int>(elapsed, 0)) << elapsed;
        EXPECT_TRUE(pin.IsGliding()) << elapsed;
    }
    now = start + std::chrono::milliseconds(200);
    pin.StepGlide();
    EXPECT_EQ(pin.getPosition(), juce::Point<int>(200, 0));
    EXPECT_FALSE(pin.IsGliding());
}

TEST_F(XYPadsTest, ThePinsFirstPlacementInItsPlaneIsAtOnceAndLaterOnesGlideInTwentyMillisecondSteps)
{
    ASSERT_TRUE(Build(""));
    SmartComponent plane("Plane");
    plane.setBounds(0, 0, 220, 120);
    XYParameterPin pin("Pin", mBuilder.get(), {Id("PadX"), Id("PadY")}, 60);
    Clock::time_point now = Clock::now();
    pin.SetClock([&now] { return now; });
    // Laid out before it has a plane, the pin has not been placed yet.
    pin.setBounds(0, 0, 20, 20);
    plane.addAndMakeVisible(pin);
    SetValue("PadX", 0.5f);
    EXPECT_EQ(pin.getPosition(), juce::Point<int>(100, 100));
    EXPECT_FALSE(pin.IsGliding());

    SetValue("PadY", 1.0f);
    EXPECT_EQ(pin.GetGlideStepPeriodMs(), XYParameterPin::kGlideStepMs);
    now += std::chrono::milliseconds(30);
    pin.StepGlide();
    EXPECT_EQ(pin.getPosition(), juce::Point<int>(100, 50));
    now += std::chrono::milliseconds(30);
    pin.StepGlide();
    EXPECT_EQ(pin.getPosition(), juce::Point<int>(100, 0));
    EXPECT_EQ(pin.GetGlideStepPeriodMs(), 0);
    plane.removeChildComponent(&pin);
}

TEST_F(XYPadsTest, APinWithoutASmartParentSitsAtTheOriginAndWritesItsValuesUnchanged)
{
    ASSERT_TRUE(Build(""));
    SetValue("PadX", 0.25f);
    SetValue("PadY", 0.75f);
    XYParameterPin pin("Pin", mBuilder.get(), {Id("PadX"), Id("PadY")}, 0);
    pin.setBounds(30, 40, 20, 20);
    pin.UpdatePosition(false);
    EXPECT_EQ(pin.getPosition(), juce::Point<int>(0, 0));
    PeerMouse mouse(pin);
    mouse.Down(10.0f, 10.0f);
    mouse.Drag(60.0f, 10.0f);
    mouse.Up(60.0f, 10.0f);
    EXPECT_FLOAT_EQ(Value("PadX"), 0.25f);
    EXPECT_FLOAT_EQ(Value("PadY"), 0.75f);
}

TEST_F(XYPadsTest, PadsWithFewerThanTwoParametersAreNotBuilt)
{
    for (const char* element : {"xyparameterpin", "vocalfilter"})
    {
        EXPECT_FALSE(Build(std::string("<") + element + " title=\"One\" x=\"0\" y=\"0\" w=\"20\" h=\"20\">" +
                           Params("PadX", "") + "</" + element + ">"))
            << element;
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("One: a ")) << element;
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("needs two parameters, X then Y")) << element;
    }
    EXPECT_FALSE(Build("<xyparameterpin title=\"Pin\" x=\"0\" y=\"0\" w=\"20\" h=\"20\" time-ms=\"soon\">" + Params() +
                       "</xyparameterpin>"));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("stoi"));
}

TEST_F(XYPadsTest, TheVocalPadKeepsItsPointInsideTheCircleAndWritesYFromTheBottom)
{
    VocalFilterComponentXY& pad = Vocal();
    Mouse().Down(150.0f, 500.0f);
    Mouse().Drag(200.0f, 500.0f);
    EXPECT_FLOAT_EQ(pad.GetPointX(), 1.0f);
    EXPECT_FLOAT_EQ(pad.GetPointY(), 0.5f);
    EXPECT_FLOAT_EQ(Value("PadX"), 1.0f);
    EXPECT_FLOAT_EQ(Value("PadY"), 0.5f);

    Mouse().Drag(200.0f, 550.0f);
    EXPECT_NEAR(pad.GetPointX() * 100.0f, 85.355f, 0.01f);
    EXPECT_NEAR(pad.GetPointY() * 100.0f, 85.355f, 0.01f);
    EXPECT_NEAR(Value("PadY"), 1.0f - 0.85355f, 1e-4f);
    Mouse().Up(200.0f, 550.0f);
    // Without a press the pad takes no drag.
    Mouse().Move(120.0f, 460.0f);
    EXPECT_NEAR(Value("PadX"), 0.85355f, 1e-4f);
}

TEST_F(XYPadsTest, ThePointIsTwentyFourPixelsAcrossAtTheReferenceHeightAndScalesWithIt)
{
    SetValue("PadX", 0.5f);
    SetValue("PadY", 0.5f);
    VocalFilterComponentXY& pad = Vocal();
    Mouse();
    EXPECT_FLOAT_EQ(pad.GetPointScale(), 1.0f);
    EXPECT_NEAR(PointWidth(pad, 50), 24, 2);
    pad.setSize(200, 200);
    EXPECT_FLOAT_EQ(pad.GetPointScale(), 2.0f);
    EXPECT_NEAR(PointWidth(pad, 100), 48, 2);

    // A pad painted before its children are loaded is drawn at scale 1.
    VocalFilterComponentXY early("Early", mBuilder.get(), {Id("PadX"), Id("PadY")});
    early.setSize(100, 100);
    early.SetForegroundColour(juce::Colour(0xFF00FF00u));
    EXPECT_FLOAT_EQ(early.GetPointScale(), 1.0f);
    EXPECT_NEAR(PointWidth(early, 50), 24, 2);
}

TEST_F(XYPadsTest, AHiddenVocalPadIgnoresChangesAndCatchesUpWhenShown)
{
    VocalFilterComponentXY& pad = Vocal();
    Mouse();
    SetValue("PadX", 0.2f);
    EXPECT_FLOAT_EQ(pad.GetPointX(), 0.2f);
    pad.setVisible(false);
    SetValue("PadX", 0.9f);
    SetValue("PadY", 0.3f);
    EXPECT_FLOAT_EQ(pad.GetPointX(), 0.2f);
    pad.setVisible(true);
    EXPECT_FLOAT_EQ(pad.GetPointX(), 0.9f);
    EXPECT_FLOAT_EQ(pad.GetPointY(), 0.7f);
}

TEST_F(XYPadsTest, ResettingTheVocalPadResetsItsPointAndEveryBoundChild)
{
    ASSERT_TRUE(Build("<vocalfilter title=\"Vocal\" x=\"100\" y=\"450\" w=\"100\" h=\"100\" fg-color=\"0xFF00FF00\">"
                      + Params() +
                      "<knob title=\"GainKnob\" x=\"0\" y=\"0\" w=\"20\" h=\"20\" param=\"Gain\"/>"
                      "<knob title=\"ToneKnob\" x=\"20\" y=\"0\" w=\"20\" h=\"20\" param=\"Tone\"/>"
                      "<smartcomponent title=\"Label\" x=\"40\" y=\"0\" w=\"20\" h=\"20\"/></vocalfilter>"))
        << mBuilder->GetLastError();
    auto& pad = dynamic_cast<VocalFilterComponentXY&>(*mBuilder->GetComponent("Vocal"));
    Mouse();
    for (const char* name : {"PadX", "PadY", "Gain", "Tone"})
        SetValue(name, 0.9f);
    pad.ResetParameters(true);
    // The reset value where the parameter gives one, else its default.
    const std::pair<const char*, float> expected[] = {{"PadX", 0.0f}, {"PadY", 0.75f}, {"Gain", 0.25f}, {"Tone", 0.4f}};
    for (const auto& [name, value] : expected)
        EXPECT_FLOAT_EQ(Value(name), value) << name;
    EXPECT_FLOAT_EQ(pad.GetPointX(), 0.0f);
    EXPECT_FLOAT_EQ(pad.GetPointY(), 0.25f);
}
} // namespace Brevoni::WrapperLib::Testing
