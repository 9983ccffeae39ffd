// Parameter-bound buttons built by the edit controller's UI builder over real
// parameters, pressed through the window's peer, with what the host hears recorded.
#include "BuiltPanelTestSupport.h"
#include "jucebrevonilib/InjectedMouse.h"

#include "DeclarativeUI/smart/IParameterController.h"
#include "widgets/buttons/ButtonControlled.h"
#include "widgets/buttons/CircularButton.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <utility>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::ButtonControlled;
using JuceBrevoniLib::CircularButton;
using JuceBrevoniLib::DeclarativeUI::kNoParamId;
using testing::ElementsAre;
using testing::HasSubstr;

Description ButtonInstrument()
{
    Description description;
    description.mVst = "<param name=\"Mode\"><item text=\"A\"/><item text=\"B\"/><item text=\"C\"/><item text=\"D\"/>"
                       "</param>"
                       "<param name=\"Switch\" defaultvalnorm=\"0\"/>"
                       "<param name=\"Cycle\"><item text=\"X\"/><item text=\"Y\"/><item text=\"Z\"/></param>"
                       "<param name=\"Level\" defaultvalnorm=\"0\"/>";
    // MIDI learn is off until a test switches it on.
    const std::string learn = "<param name=\"MIDI Assign\" ";
    description.mMandatory.replace(description.mMandatory.find(learn), learn.size(), learn + "defaultvalnorm=\"0\" ");
    return description;
}

class ButtonControlledTest : public BuiltPanelTest
{
protected:
    ButtonControlledTest() : BuiltPanelTest(ButtonInstrument(), "buttons_gui.xml") {}

    // Pixels that differ from the button's background.
    static int InkPixels(juce::Component& ioComponent)
    {
        juce::Image image(juce::Image::ARGB, ioComponent.getWidth(), ioComponent.getHeight(), true);
        juce::Graphics graphics(image);
        ioComponent.paintEntireComponent(graphics, true);
        int count = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                count += image.getPixelAt(x, y) != image.getPixelAt(0, 0) ? 1 : 0;
        return count;
    }

    static std::string Bound(const std::string& inElement, const std::string& inTitle, int inY,
                             const std::string& inAttributes)
    {
        return "<" + inElement + " title=\"" + inTitle + "\" x=\"0\" y=\"" + std::to_string(inY)
               + "\" w=\"100\" h=\"40\" bg-color=\"0xFF202020\" " + inAttributes + "/>";
    }
};
} // namespace

TEST_F(ButtonControlledTest, AClickWritesTheDiscreteOnValueInOneGestureAndTheParameterSetsTheState)
{
    ASSERT_TRUE(Build(Bound("buttoncontrolled", "M", 0, "param=\"Mode\" state-on-discrete-value=\"2\"")))
        << mBuilder->GetLastError();
    auto& button = Get<ButtonControlled>("M");
    const uint32_t mode = Id("Mode");
    TestSupport::InjectedMouse mouse(mView);

    mouse.Click(50, 20);
    EXPECT_TRUE(button.GetToggleState());
    EXPECT_THAT(mEdits.Take(), testing::ElementsAreArray(EditCallRecorder::Gesture(mode, 2.0 / 3.0)));
    EXPECT_NEAR(FloatOf(mode), 2.0f / 3.0f, 1e-6f);

    // The state follows the item the value selects, and never writes back; the value
    // signal tells of the changes of state.
    std::vector<double> told;
    JuceBrevoniLib::DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(button.GetSignal("ParameterValueChanged", entry));
    boost::any_cast<boost::signals2::signal<void(double)>*>(entry.mValue)->connect([&](double inValue) {
        told.push_back(inValue);
    });
    SetFromHost("Mode", 0.99f);
    EXPECT_FALSE(button.GetToggleState());
    SetFromHost("Mode", 0.70f);
    EXPECT_TRUE(button.GetToggleState());
    SetFromHost("Mode", 0.72f);
    EXPECT_THAT(told, ElementsAre(testing::DoubleNear(0.99, 1e-6), testing::DoubleNear(0.70, 1e-6)));
    SetFromHost("Mode", 2.0f / 3.0f);
    mEdits.Take();

    // Asking for the value the parameter holds writes nothing and opens no gesture.
    button.SetToggleState(true);
    EXPECT_TRUE(mEdits.Take().empty());

    mouse.Pause();
    mouse.Click(50, 20);
    EXPECT_FALSE(button.GetToggleState());
    EXPECT_THAT(mEdits.Take(), testing::ElementsAreArray(EditCallRecorder::Gesture(mode, 0.0)));
}

TEST_F(ButtonControlledTest, AnInvertedButtonWritesTheOffValueForOnAndMidiOnlyWritesNothing)
{
    ASSERT_TRUE(Build(Bound("buttoncontrolled", "Inv", 0, "param=\"Switch\" invert=\"1\" text=\"Go\"")
                      + Bound("buttoncontrolled", "Midi", 50, "param=\"Level\" midi-only=\"1\"")))
        << mBuilder->GetLastError();
    auto& inverted = Get<ButtonControlled>("Inv");
    const uint32_t switchId = Id("Switch");
    EXPECT_TRUE(inverted.GetToggleState());
    // Switched on while it was built, it still shows its text.
    EXPECT_GT(InkPixels(inverted), 0);
    SetFromHost("Switch", 1.0f);
    EXPECT_FALSE(inverted.GetToggleState());

    TestSupport::InjectedMouse mouse(mView);
    mouse.Click(50, 20);
    EXPECT_TRUE(inverted.GetToggleState());
    EXPECT_THAT(mEdits.Take(),
                testing::ElementsAreArray(EditCallRecorder::Gesture(switchId, 0.0)));

    // Only the value signal tells of a MIDI-only press.
    auto& midi = Get<ButtonControlled>("Midi");
    std::vector<std::pair<int, float>> told;
    JuceBrevoniLib::DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(midi.GetSignal("ParameterValueChangedWithParamId", entry));
    boost::any_cast<boost::signals2::signal<void(int, float)>*>(entry.mValue)->connect([&](int inId, float inValue) {
        told.emplace_back(inId, inValue);
    });
    mouse.Pause();
    mouse.Click(50, 70);
    EXPECT_TRUE(midi.GetToggleState());
    EXPECT_TRUE(mEdits.Take().empty());
    EXPECT_EQ(FloatOf(Id("Level")), 0.0f);
    EXPECT_THAT(told, ElementsAre(std::pair<int, float>(static_cast<int>(Id("Level")), 1.0f)));
}

TEST_F(ButtonControlledTest, AChangeToOffFadesTheButtonOutBeforeItSwitchesOff)
{
    ASSERT_TRUE(Build(Bound("buttoncontrolled", "Fade", 0, "param=\"Switch\" automatic-reset-ms=\"100\"")))
        << mBuilder->GetLastError();
    auto& button = Get<ButtonControlled>("Fade");
    SetFromHost("Switch", 1.0f);
    ASSERT_TRUE(button.GetToggleState());

    SetFromHost("Switch", 0.0f);
    EXPECT_TRUE(button.GetToggleState());
    EXPECT_FLOAT_EQ(button.getAlpha(), 1.0f);
    ASSERT_TRUE(button.GetResetTimer().isTimerRunning());
    EXPECT_LE(button.GetResetTimer().getTimerInterval(), 10);

    std::vector<float> opacities;
    while (button.GetToggleState() && opacities.size() < 20)
    {
        button.GetResetTimer().timerCallback();
        opacities.push_back(button.getAlpha());
        if (button.GetToggleState())
            EXPECT_LE(button.GetResetTimer().getTimerInterval(), 10);
    }
    // Five steps fade from 0.9 to 0.5; the sixth is below half and switches off.
    ASSERT_EQ(opacities.size(), 6u);
    for (std::size_t step = 0; step < 5; ++step)
        EXPECT_NEAR(opacities[step], 0.9f - 0.1f * static_cast<float>(step), 0.003f) << step;
    EXPECT_FLOAT_EQ(opacities.back(), 1.0f);
    EXPECT_FALSE(button.GetResetTimer().isTimerRunning());
    // Switching off wrote nothing: the parameter was off already.
    EXPECT_TRUE(mEdits.Take().empty());
}

TEST_F(ButtonControlledTest, ACircularButtonStepsItsParameterRoundOneGesturePerPress)
{
    ASSERT_TRUE(Build(Bound("circularbutton", "Next", 0, "param=\"Cycle\"")
                      + Bound("circularbutton", "Back", 50, "param=\"Cycle\" step=\"-1\"")
                      + Bound("circularbutton", "Bad", 100, "param=\"Level\"")))
        << mBuilder->GetLastError();
    const uint32_t cycle = Id("Cycle");
    TestSupport::InjectedMouse mouse(mView);
    SetFromHost("Cycle", 1.0f);

    mouse.Click(50, 20);
    EXPECT_THAT(mEdits.Take(), testing::ElementsAreArray(EditCallRecorder::Gesture(cycle, 0.0)));
    EXPECT_FALSE(Get<CircularButton>("Next").GetToggleState());
    mouse.Pause();
    mouse.Click(50, 70);
    EXPECT_THAT(mEdits.Take(), testing::ElementsAreArray(EditCallRecorder::Gesture(cycle, 1.0)));

    // A parameter without items is only logged.
    mouse.Pause();
    mouse.Click(50, 120);
    EXPECT_TRUE(mEdits.Take().empty());
    EXPECT_THAT(mLog.GetLines(), testing::Contains(HasSubstr("Parameter is not discrete for circular button")));
}

TEST_F(ButtonControlledTest, WhileMidiAssignmentIsOnAPressSelectsTheParameterAndWritesNothing)
{
    ASSERT_TRUE(Build(Bound("buttoncontrolled", "Learn", 0, "param=\"Switch\"")
                      + Bound("circularbutton", "Round", 50, "param=\"Cycle\"")))
        << mBuilder->GetLastError();
    mPanel.SetParamFromX(kSourceHost, 0x80000001u, ParamValue(1.0f));
    ASSERT_TRUE(mPanel.IsMidiAssignModeOn());
    mEdits.Take();
    TestSupport::InjectedMouse mouse(mView);

    mouse.Click(50, 20);
    auto& learn = Get<ButtonControlled>("Learn");
    EXPECT_FALSE(learn.GetToggleState());
    EXPECT_TRUE(learn.GetParameter(kNoParamId).IsSelectedForMidiLearn());
    mouse.Pause();
    mouse.Click(50, 70);
    EXPECT_TRUE(Get<CircularButton>("Round").GetParameter(kNoParamId).IsSelectedForMidiLearn());
    EXPECT_TRUE(mEdits.Take().empty());
    EXPECT_EQ(FloatOf(Id("Switch")), 0.0f);
    EXPECT_EQ(FloatOf(Id("Cycle")), 0.0f);
}

TEST_F(ButtonControlledTest, BadStateValuesStopTheBuildWithTheirMessage)
{
    struct Case
    {
        std::string mAttributes;
        std::string mMessage;
    };
    const std::vector<Case> cases{
        {"param=\"Mode\" state-off-discrete-value=\"4\"",
         "buttoncontrolled B: using state-off-discrete-value=\"4\" but param has 4 discrete values."},
        {"param=\"Mode\" state-on-value=\"0.5\" state-on-discrete-value=\"1\"",
         "buttoncontrolled B: state-on-value and state-on-discrete-value are exclusive."},
        {"param=\"Switch\" state-on-discrete-value=\"1\"",
         "buttoncontrolled B: can't use state-on-discrete-value with non-discrete parameter.Switch"},
        {"param=\"Switch\" automatic-reset-ms=\"soon\"", "stoi"},
    };
    for (const Case& test : cases)
    {
        EXPECT_FALSE(Build(Bound("buttoncontrolled", "B", 0, test.mAttributes))) << test.mAttributes;
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(test.mMessage)) << test.mAttributes;
    }
}
} // namespace Brevoni::WrapperLib::Testing
