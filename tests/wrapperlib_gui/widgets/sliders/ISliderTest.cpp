// The abstract slider through a knob view: gestures, drag rules, rounding, the reset
// glide, the wheel and its description attributes, with the real edit controller.
#include "SliderTestSupport.h"

#include "DeclarativeUI/signals/SignalSlotEntry.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <limits>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::ISlider;
using JuceBrevoniLib::DeclarativeUI::SignalSlotEntry;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr int kCtrl = juce::ModifierKeys::ctrlModifier;

// Answers the drag sensitivity as a feature may: -kNoSensitivity turns the drag
// round, any other answer is the step per pixel.
class SensitiveKnob : public JuceBrevoniLib::SoftKnob
{
public:
    using SoftKnob::SoftKnob;
    float GetSensitivity(const juce::MouseEvent&, uint32_t) override { return sAnswer; }
    static inline float sAnswer = kNoSensitivity;
};

class ISliderTest : public SliderTest
{
protected:
    // Drags the knob up from its centre, holding inKeys, and lets go.
    void DragKnobUp(float inPixels, int inKeys = 0)
    {
        Mouse().Hold(inKeys);
        Mouse().DragUp(kKnobX, kKnobY, inPixels);
        Mouse().Up(kKnobX, kKnobY - inPixels);
        Mouse().Hold(0);
        Mouse().Pause();
    }
};

TEST_F(ISliderTest, DragsCoverTheRangeInFixedDistances)
{
    struct Case
    {
        std::string mAttributes;
        int mKeys;
        float mPixels;
        float mExpected;
    };
    for (const Case& test :
         {Case{"param=\"Cutoff\"", 0, 250.0f, 1.0f}, Case{"param=\"Cutoff\"", 0, 100.0f, 0.4f},
          Case{"param=\"Cutoff\"", kCtrl, 250.0f, 0.0625f}, Case{"param=\"Shape\"", 0, 33.0f, 0.0f},
          Case{"param=\"Shape\"", 0, 34.0f, 0.5f}, Case{"param=\"Shape\"", 0, 67.0f, 1.0f},
          Case{"param=\"Cutoff\"", 0, -40.0f, 0.0f}, Case{"param=\"Cutoff\" fine-tune=\"0\"", kCtrl, 100.0f, 0.4f},
          Case{"param=\"Cutoff\" follow-mouse=\"1\"", 0, 50.0f, 0.5f},
          Case{"param=\"Cutoff\" horizontal=\"1\"", 0, 100.0f, 0.0f}})
    {
        SCOPED_TRACE(test.mAttributes + " " + std::to_string(test.mPixels) + " keys " + std::to_string(test.mKeys));
        Knob(test.mAttributes);
        const std::string param = test.mAttributes.find("Shape") != std::string::npos ? "Shape" : "Cutoff";
        SetValue(param, 0.0f);
        DragKnobUp(test.mPixels, test.mKeys);
        EXPECT_NEAR(FloatOf(Id(param)), test.mExpected, 1e-5);
        mMouse.reset();
        DeleteChildren();
    }
}

TEST_F(ISliderTest, AFeaturesSensitivityStepsOrTurnsTheDrag)
{
    mCreators["sensitiveknob"] = CreateSliderView<SensitiveKnob>;
    const std::pair<float, float> kCases[] = {{-ISlider::kNoSensitivity, 0.5f}, {0.001f, 0.75f}, {-0.002f, 0.6f}};
    for (const auto& [answer, expected] : kCases)
    {
        SCOPED_TRACE(answer);
        SensitiveKnob::sAnswer = answer;
        Knob("param=\"Cutoff\"", "sensitiveknob");
        SetValue("Cutoff", 0.7f);
        DragKnobUp(50.0f);
        EXPECT_NEAR(FloatOf(Id("Cutoff")), expected, 1e-5);
        mMouse.reset();
        DeleteChildren();
    }
    SensitiveKnob::sAnswer = ISlider::kNoSensitivity;
}

TEST_F(ISliderTest, AHorizontalSliderFollowsThePointerToTheRight)
{
    Knob("param=\"Cutoff\" horizontal=\"1\"");
    SetValue("Cutoff", 0.5f);
    Mouse().Down(kKnobX, kKnobY);
    for (int step = 1; step <= 5; ++step)
        Mouse().Drag(kKnobX + 10.0f * static_cast<float>(step), kKnobY - 30.0f);
    EXPECT_NEAR(FloatOf(Id("Cutoff")), 0.7f, 1e-5);
    Mouse().Drag(kKnobX - 25.0f, kKnobY);
    EXPECT_NEAR(FloatOf(Id("Cutoff")), 0.4f, 1e-5);
    Mouse().Up(kKnobX - 25.0f, kKnobY);
}

TEST_F(ISliderTest, ADragIsOneGestureOfOrderedEditsAndADoubleClickResets)
{
    Knob("param=\"Cutoff\"");
    SetValue("Cutoff", 0.0f);
    DragKnobUp(30.0f);
    const std::vector<std::string> kinds = mEdits.Kinds();
    ASSERT_GE(kinds.size(), 3u);
    EXPECT_EQ(kinds.front(), "begin");
    EXPECT_EQ(kinds.back(), "end");
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "begin"), 1);
    const std::vector<double> performed = mEdits.Performed();
    ASSERT_EQ(performed.size(), kinds.size() - 2);
    EXPECT_TRUE(std::is_sorted(performed.begin(), performed.end()));
    EXPECT_NEAR(performed.back(), 0.12, 1e-5);
    for (const Edit& edit : mEdits.mEdits)
        EXPECT_EQ(edit.mId, Id("Cutoff"));

    mEdits.mEdits.clear();
    Mouse().DoubleClick(kKnobX, kKnobY);
    EXPECT_FLOAT_EQ(FloatOf(Id("Cutoff")), 0.25f);
    const std::vector<std::string> clicks = mEdits.Kinds();
    ASSERT_GE(clicks.size(), 3u);
    // The write comes after the second release, in a gesture of its own.
    EXPECT_THAT(std::vector<std::string>(clicks.end() - 3, clicks.end()), ElementsAre("begin", "perform", "end"));
    EXPECT_EQ(mEdits.Performed(), std::vector<double>{0.25});
}

TEST_F(ISliderTest, AChangedModifierContinuesFromTheCurrentValue)
{
    Knob("param=\"Cutoff\"");
    SetValue("Cutoff", 0.0f);
    Mouse().DragUp(kKnobX, kKnobY, 100.0f);
    EXPECT_NEAR(FloatOf(Id("Cutoff")), 0.4f, 1e-5);
    Mouse().Hold(kCtrl);
    Mouse().DragOn(kKnobX, kKnobY - 100.0f, 40.0f);
    EXPECT_NEAR(FloatOf(Id("Cutoff")), 0.41f, 1e-5);
    Mouse().Hold(0);
    Mouse().DragOn(kKnobX, kKnobY - 140.0f, 10.0f);
    EXPECT_NEAR(FloatOf(Id("Cutoff")), 0.45f, 1e-5);
    Mouse().Up(kKnobX, kKnobY - 150.0f);
}

TEST_F(ISliderTest, WrappingAndUnboundedDragsAtTheEnds)
{
    // value-wrap: past 1 the value continues from 0.
    Knob("param=\"Cutoff\" value-wrap=\"1\"");
    SetValue("Cutoff", 0.8f);
    Mouse().DragUp(kKnobX, kKnobY, 100.0f);
    EXPECT_NEAR(FloatOf(Id("Cutoff")), 0.2f, 1e-5);
    Mouse().Up(kKnobX, kKnobY - 100.0f);
    mMouse.reset();
    DeleteChildren();

    // An unbounded drag takes its anchor along while pushing against 1, so turning
    // back moves down at once; a bounded one must first come back the whole way.
    struct Case
    {
        std::string mUnbounded;
        float mAfterTurn;
    };
    for (const Case& test : {Case{"1", 0.96f}, Case{"0", 1.0f}})
    {
        SCOPED_TRACE("unbounded-drag " + test.mUnbounded);
        Knob("param=\"Cutoff\" unbounded-drag=\"" + test.mUnbounded + "\"");
        SetValue("Cutoff", 0.0f);
        Mouse().DragUp(kKnobX, kKnobY, 300.0f);
        EXPECT_FLOAT_EQ(FloatOf(Id("Cutoff")), 1.0f);
        Mouse().DragOn(kKnobX, kKnobY - 300.0f, -10.0f);
        EXPECT_NEAR(FloatOf(Id("Cutoff")), test.mAfterTurn, 1e-5);
        Mouse().Up(kKnobX, kKnobY - 290.0f);
        mMouse.reset();
        DeleteChildren();
    }
}

TEST_F(ISliderTest, PrecisionsRoundMappedValues)
{
    Knob("param=\"Level\" mapping-min=\"0\" mapping-max=\"100\" mapping-precision=\"1\" "
         "mapping-precision-finetune=\"2\"");
    SetValue("Level", 0.0f);
    Mouse().Hold(kCtrl);
    Mouse().DragUp(kKnobX, kKnobY, 37.0f);
    Mouse().Up(kKnobX, kKnobY - 37.0f);
    Mouse().Hold(0);
    const std::vector<double> performed = mEdits.Performed();
    ASSERT_FALSE(performed.empty());
    for (const double value : performed)
    {
        const double plain = value * 100.0;
        EXPECT_NEAR(plain * 100.0, std::round(plain * 100.0), 1e-2) << plain;
    }
    EXPECT_NEAR(performed.back() * 100.0, 0.93, 1e-4);

    // Ctrl with a double click keeps the value but drops its fine-tuned decimals.
    SetValue("Level", 0.1234f);
    Mouse().Pause();
    Mouse().Hold(kCtrl);
    Mouse().DoubleClick(kKnobX, kKnobY);
    Mouse().Hold(0);
    EXPECT_NEAR(FloatOf(Id("Level")) * 100.0f, 12.3f, 1e-4);
}

TEST_F(ISliderTest, TheResetGlideIsAGestureOfItsOwnEndingOnTheResetValue)
{
    for (const std::string reverse : {"0", "1"})
    {
        SCOPED_TRACE("reverse " + reverse);
        ISlider& knob = Knob("param=\"Cutoff\" automatic-reset-ms=\"200\" reverse=\"" + reverse + "\"");
        SetValue("Cutoff", reverse == "1" ? 0.9f : 0.1f);
        DragKnobUp(50.0f);
        EXPECT_NEAR(FloatOf(Id("Cutoff")), reverse == "1" ? 0.7f : 0.3f, 1e-5);
        ASSERT_TRUE(knob.GetTimerReset().IsGliding());
        ASSERT_TRUE(knob.GetTimerReset().isTimerRunning());

        int ticks = 0;
        while (knob.GetTimerReset().isTimerRunning() && ticks < 100)
        {
            knob.GetTimerReset().timerCallback();
            ++ticks;
        }
        EXPECT_EQ(ticks, 20);
        EXPECT_FLOAT_EQ(FloatOf(Id("Cutoff")), 0.25f);
        // The drag's gesture ends at the release; the glide is the next one.
        const auto dragEnd = std::find_if(mEdits.mEdits.begin(), mEdits.mEdits.end(),
                                          [](const Edit& inEdit) { return inEdit.mKind == "end"; });
        ASSERT_NE(dragEnd, mEdits.mEdits.end());
        const std::vector<Edit> glide(dragEnd + 1, mEdits.mEdits.end());
        ASSERT_EQ(glide.size(), 22u);
        EXPECT_EQ(glide.front().mKind, "begin");
        EXPECT_EQ(glide.back().mKind, "end");
        EXPECT_FLOAT_EQ(static_cast<float>(glide[glide.size() - 2].mValue), 0.25f);
        const double first = reverse == "1" ? 0.7 - 0.0225 : 0.3 - 0.0025;
        EXPECT_NEAR(glide[1].mValue, first, 1e-5);
        mMouse.reset();
        DeleteChildren();
    }
}

TEST_F(ISliderTest, TheWheelEditsOnlyWhenAsked)
{
    // Without use-wheel the wheel scrolls what holds the slider.
    juce::Viewport viewport;
    viewport.setBounds(300, 100, 400, 800);
    auto* holder = new JuceBrevoniLib::DeclarativeUI::SmartComponent("Holder");
    holder->setBounds(0, 0, 400, 2000);
    viewport.setViewedComponent(holder, true);
    ISlider& knob = Knob("param=\"Cutoff\"");
    mView.removeChildComponent(&knob);
    holder->addAndMakeVisible(knob);
    SetValue("Cutoff", 0.5f);
    PeerMouse viewportMouse(viewport);
    viewportMouse.Move(kKnobX, kKnobY);
    viewportMouse.Wheel(kKnobX, kKnobY, -0.5f);
    EXPECT_GT(viewport.getViewPositionY(), 0);
    EXPECT_FLOAT_EQ(FloatOf(Id("Cutoff")), 0.5f);
    EXPECT_TRUE(mEdits.mEdits.empty());
    holder->removeChildComponent(&knob);
    mView.addChildComponent(knob);
}

TEST_F(ISliderTest, ADiscreteWheelMovesOneStepPerEventInsideAGesture)
{
    Knob("param=\"Shape\" use-wheel=\"1\" discrete-wheel=\"1\"");
    SetValue("Shape", 0.0f);
    Mouse().Move(kKnobX, kKnobY);
    Mouse().Wheel(kKnobX, kKnobY, 0.1f);
    EXPECT_FLOAT_EQ(FloatOf(Id("Shape")), 0.5f);
    EXPECT_THAT(mEdits.Kinds(), ElementsAre("begin", "perform", "end"));
    Mouse().Wheel(kKnobX, kKnobY, -0.1f);
    Mouse().Wheel(kKnobX, kKnobY, -0.1f);
    EXPECT_FLOAT_EQ(FloatOf(Id("Shape")), 0.0f);
}

TEST_F(ISliderTest, AContinuousWheelDragsInsideAGesture)
{
    Knob("param=\"Cutoff\" use-wheel=\"1\"");
    SetValue("Cutoff", 0.5f);
    Mouse().Move(kKnobX, kKnobY);
    // The first event after entering only anchors the drag.
    Mouse().Wheel(kKnobX, kKnobY, 0.5f);
    EXPECT_FLOAT_EQ(FloatOf(Id("Cutoff")), 0.5f);
    Mouse().Wheel(kKnobX, kKnobY, 0.5f);
    EXPECT_NEAR(FloatOf(Id("Cutoff")), 0.54f, 1e-5);
    const std::vector<std::string> kinds = mEdits.Kinds();
    ASSERT_GE(kinds.size(), 3u);
    EXPECT_THAT(std::vector<std::string>(kinds.end() - 3, kinds.end()), ElementsAre("begin", "perform", "end"));
}

TEST_F(ISliderTest, ADisabledAncestorLeavesTheParameterAlone)
{
    ISlider& knob = Knob("param=\"Cutoff\" use-wheel=\"1\"");
    SetValue("Cutoff", 0.5f);
    mView.setEnabled(false);
    DragKnobUp(50.0f);
    Mouse().DoubleClick(kKnobX, kKnobY);
    Mouse().Wheel(kKnobX, kKnobY, 0.5f);
    Mouse().Wheel(kKnobX, kKnobY, 0.5f);

    // Events that reach the slider all the same, as a parent forwarding them would.
    const juce::Time now = juce::Time::getCurrentTime();
    const auto event = [&](float inY) {
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {50.0f, inY},
                                juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f,
                                0.0f, &knob, &knob, now, {50.0f, 50.0f}, now, 2, inY != 50.0f);
    };
    juce::MouseWheelDetails wheel{};
    wheel.deltaY = 0.5f;
    knob.mouseDown(event(50.0f));
    knob.mouseDrag(event(0.0f));
    knob.mouseUp(event(0.0f));
    knob.mouseDoubleClick(event(50.0f));
    knob.mouseWheelMove(event(50.0f), wheel);
    knob.mouseWheelMove(event(50.0f), wheel);

    EXPECT_FLOAT_EQ(FloatOf(Id("Cutoff")), 0.5f);
    EXPECT_TRUE(mEdits.mEdits.empty());
    mView.setEnabled(true);
}

TEST_F(ISliderTest, WhileLearningAPressOnlyBeginsTheGestureAndSelectsTheParameter)
{
    ISlider& knob = Knob("param=\"Cutoff\"");
    SetValue("Cutoff", 0.5f);
    knob.GetOverlay(0).SetLearnVisible(true);
    Mouse().DragUp(kKnobX, kKnobY, 50.0f);
    EXPECT_FLOAT_EQ(FloatOf(Id("Cutoff")), 0.5f);
    EXPECT_THAT(mEdits.Kinds(), ElementsAre("begin"));
    EXPECT_TRUE(knob.ControllerOf(Id("Cutoff")).IsSelectedForMidiLearn());
    Mouse().Up(kKnobX, kKnobY - 50.0f);
    Mouse().Pause();
    Mouse().DoubleClick(kKnobX, kKnobY);
    EXPECT_FLOAT_EQ(FloatOf(Id("Cutoff")), 0.5f);
    knob.GetOverlay(0).SetLearnVisible(false);
}

TEST_F(ISliderTest, WritesAreAnnouncedAndSlotsChangeTheSlider)
{
    ISlider& knob = Knob("param=\"Level\" mapping-min=\"-10\" mapping-max=\"10\"");
    SetValue("Level", 0.5f);
    std::vector<std::pair<double, double>> scaled;
    SignalSlotEntry signal;
    ASSERT_TRUE(knob.GetSignal("ValueScaledChanged", signal));
    boost::any_cast<boost::signals2::signal<void(double, double)>*>(signal.mValue)
        ->connect([&](double inId, double inValue) { scaled.emplace_back(inId, inValue); });
    DragKnobUp(25.0f);
    ASSERT_FALSE(scaled.empty());
    EXPECT_EQ(scaled.back().first, static_cast<double>(Id("Level")));
    EXPECT_NEAR(scaled.back().second, 2.0, 1e-4);
    EXPECT_EQ(knob.GetValueString(Id("Level")), FloatToStringWithPrecision(2.0f, -1));

    // Reversed, the same drag brings the parameter down.
    SignalSlotEntry reverse;
    ASSERT_TRUE(knob.GetSlot("Reverse", reverse));
    boost::any_cast<std::function<void(int)>>(reverse.mValue)(1);
    DragKnobUp(25.0f);
    EXPECT_NEAR(FloatOf(Id("Level")), 0.5f, 1e-5);

    SignalSlotEntry tooltip;
    ASSERT_TRUE(knob.GetSlot("SetSliderTooltip", tooltip));
    boost::any_cast<std::function<void(const std::string&)>>(tooltip.mValue)("Level @ dB");
    EXPECT_EQ(knob.GetSliderTooltipText(Id("Level")), "Level " + FloatToStringWithPrecision(0.0f, -1) + " dB");
}

TEST_F(ISliderTest, WrittenValuesAreFiniteAndWithinTheRange)
{
    struct Case
    {
        std::string mAttributes;
        float mWritten;
        float mExpected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    for (const Case& test : {Case{"", 1.7f, 1.0f}, Case{"", -0.3f, 0.0f}, Case{"", nan, 0.0f},
                             Case{"", infinity, 0.0f}, Case{"reverse=\"1\"", -0.3f, 1.0f},
                             Case{"mapping-min=\"0\" mapping-max=\"10\" mapping-precision=\"1\"", nan, 0.0f}})
    {
        SCOPED_TRACE(test.mAttributes + " " + std::to_string(test.mWritten));
        ISlider& knob = Knob("param=\"Cutoff\" " + test.mAttributes);
        SetValue("Cutoff", 0.5f);
        knob.SetValue(test.mWritten);
        EXPECT_FLOAT_EQ(FloatOf(Id("Cutoff")), test.mExpected);
        DeleteChildren();
    }
}

TEST_F(ISliderTest, BadAttributesFailTheBuildWithTheirText)
{
    struct Case
    {
        std::string mAttributes;
        std::string mError;
    };
    for (const Case& test :
         {Case{"drag-release-pos=\"x\"", "softknob: unknown drag-release-pos : 'x'"},
          Case{"mapping=\"linear\" mapping-min=\"0\"", "Attribute (mapping-max) required not defined"},
          Case{"mapping-max=\"3\"", "Attribute (mapping-min) required not defined"}})
    {
        SCOPED_TRACE(test.mAttributes);
        EXPECT_FALSE(Build("<softknob title=\"Knob\" param=\"Cutoff\" x=\"0\" y=\"0\" w=\"50\" h=\"50\" "
                           + test.mAttributes + "/>"));
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(test.mError));
        DeleteChildren();
    }
    // The four positions are accepted.
    const std::pair<std::string, int32_t> kPositions[]
        = {{"click", 0}, {"middle", 1}, {"value", 2}, {"clip-to-bounds", 3}};
    for (const auto& [text, position] : kPositions)
    {
        EXPECT_EQ(Knob("param=\"Cutoff\" drag-release-pos=\"" + text + "\"").mDragReleasePos, position) << text;
        DeleteChildren();
    }
}

TEST(MouseModifiersTest, AnAttributeGivesItsMaskOrTheDefault)
{
    std::string text = "<rootnode><knob mods=\"ctrl+right\" empty=\"\" predefined-style=\"s\"/>"
                       "<style mods=\"alt\" styled=\"shift\"/></rootnode>";
    XMLDocument document;
    document.parse<0>(text.data());
    const XMLNode* knob = document.first_node()->first_node("knob");
    const XMLNode* style = document.first_node()->first_node("style");
    const UIBuildContext context;
    EXPECT_EQ(ISlider::GetMouseModifiersAttribute("mods", knob, style, 7, context), 34);
    EXPECT_EQ(ISlider::GetMouseModifiersAttribute("styled", knob, style, 7, context), 1);
    EXPECT_EQ(ISlider::GetMouseModifiersAttribute("empty", knob, style, 7, context), 7);
    EXPECT_EQ(ISlider::GetMouseModifiersAttribute("absent", knob, style, 7, context), 7);
}

TEST(MouseModifiersTest, TextsGiveTheirMasksAndUnknownWordsFail)
{
    struct Case
    {
        std::string mText;
        int mMask;
    };
    for (const Case& test : {Case{"ctrl+right", 34}, Case{"shift+any+alt", 4}, Case{"left", 16},
                             Case{"cmd+middle+shift", 67}})
        EXPECT_EQ(ISlider::ParseMouseModifiers(test.mText), test.mMask) << test.mText;
    for (const std::string text : {"Ctrl", "ctrl++alt", "shift+Alt"})
    {
        try
        {
            ISlider::ParseMouseModifiers(text);
            ADD_FAILURE() << text;
        }
        catch (const CException& inError)
        {
            EXPECT_THAT(std::string(inError.what()), HasSubstr("unknown mouse modifier '")) << text;
        }
    }
    try
    {
        ISlider::ParseMouseModifiers("Ctrl");
        ADD_FAILURE();
    }
    catch (const CException& inError)
    {
        EXPECT_THAT(std::string(inError.what()), HasSubstr("unknown mouse modifier 'Ctrl'"));
    }
}

TEST_F(ISliderTest, ThePointerReappearsWhereTheDescriptionSays)
{
    struct Case
    {
        std::string mPosition;
        std::function<juce::Point<float>(ISlider&)> mExpected;
    };
    const juce::Point<float> press(kKnobX + 10.0f, kKnobY + 20.0f);
    for (const Case& test :
         {Case{"click", [&](ISlider&) { return press; }},
          Case{"middle", [](ISlider&) { return juce::Point<float>(kKnobX, kKnobY); }},
          Case{"value", [](ISlider& ioKnob) {
               return ioKnob.GetThumbBounds(ioKnob.GetDisplayValue(ioKnob.GetCurrentParamId()), 8).getCentre()
                    + juce::Point<float>(100.0f, 450.0f);
           }}})
    {
        SCOPED_TRACE(test.mPosition);
        ISlider& knob = Knob("param=\"Cutoff\" drag-release-pos=\"" + test.mPosition + "\"");
        SetValue("Cutoff", 0.2f);
        Mouse().Down(press.x, press.y);
        Mouse().DragOn(press.x, press.y, 100.0f);
        Mouse().Up(press.x, press.y - 100.0f);
        const juce::Point<float> expected = mView.localPointToGlobal(test.mExpected(knob));
        const juce::Point<float> pointer = juce::Desktop::getMousePosition().toFloat();
        EXPECT_NEAR(pointer.x, expected.x, 1.0f);
        EXPECT_NEAR(pointer.y, expected.y, 1.0f);
        Mouse().Pause();
        mMouse.reset();
        DeleteChildren();
    }
}

TEST_F(ISliderTest, TheSliderFollowsItsParameterAndItsSlots)
{
    ISlider& knob = Knob("param=\"Shape\" discrete-value-offset=\"1\" move-in-parent=\"1\"");
    // The first change places it; until then it stands where the description put it.
    const std::pair<float, std::string> kTexts[] = {{0.5f, "2"}, {1.0f, "3"}, {0.0f, "1"}};
    for (const auto& [value, text] : kTexts)
    {
        SetValue("Shape", value);
        EXPECT_EQ(knob.GetValueString(Id("Shape")), text) << value;
        // It moves along its parent with the value.
        EXPECT_EQ(knob.getY(), static_cast<int>(700.0f * (1.0f - value))) << value;
    }
    const auto described = std::find_if(mView.GetChildren().begin(), mView.GetChildren().end(),
                                         [&](const auto& inEntry) { return inEntry.mChild.get() == &knob; });
    ASSERT_NE(described, mView.GetChildren().end());
    EXPECT_DOUBLE_EQ(described->mAbsolute[1], 700.0);

    // A MIDI controller's value is shown, not applied.
    knob.ParamChangedWithValue(Id("Shape"), 0.3f);
    EXPECT_FLOAT_EQ(knob.GetGhostValue(), 0.3f);
    EXPECT_FLOAT_EQ(FloatOf(Id("Shape")), 0.0f);
}

TEST_F(ISliderTest, SlotsSwitchTheWheelAndTheShownParameter)
{
    ASSERT_TRUE(Build("<softknob title=\"Knob\" param=\"Cutoff\" x=\"100\" y=\"450\" w=\"100\" h=\"100\">"
                      "<multiple_params param=\"Level\" title=\"second\"/></softknob>"))
        << mBuilder->GetLastError();
    auto& knob = dynamic_cast<ISlider&>(*mBuilder->GetComponent("Knob"));
    SetValue("Cutoff", 0.5f);
    const auto slot = [&](const std::string& inName, int inValue) {
        SignalSlotEntry entry;
        ASSERT_TRUE(knob.GetSlot(inName, entry)) << inName;
        boost::any_cast<std::function<void(int)>>(entry.mValue)(inValue);
    };
    Mouse().Move(kKnobX, kKnobY);
    Mouse().Wheel(kKnobX, kKnobY, 0.5f);
    Mouse().Wheel(kKnobX, kKnobY, 0.5f);
    EXPECT_FLOAT_EQ(FloatOf(Id("Cutoff")), 0.5f);
    slot("DisableWheel", 0);
    Mouse().Wheel(kKnobX, kKnobY, 0.5f);
    Mouse().Wheel(kKnobX, kKnobY, 0.5f);
    EXPECT_NEAR(FloatOf(Id("Cutoff")), 0.54f, 1e-5);

    SetValue("Level", 0.75f);
    EXPECT_EQ(knob.GetPaintedParamId(), Id("Cutoff"));
    slot("SetParamIdxToPaint", 1);
    EXPECT_EQ(knob.GetPaintedParamId(), Id("Level"));
    slot("SetParamIdxToPaint", 5);
    EXPECT_EQ(knob.GetPaintedParamId(), Id("Level"));
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
