// The "knob" and "fader" elements built by the edit controller's builder over real
// parameters: creation and its errors, positions and values, drags, jumps, typed
// numbers, the reset glide and painting, with what the host hears recorded.
#include "SliderTestSupport.h"

#include "widgets/sliders/Slider.h"

#include "DeclarativeUI/signals/SignalSlotEntry.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::Slider;
using JuceBrevoniLib::DeclarativeUI::SignalSlotEntry;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr int kCtrl = juce::ModifierKeys::ctrlModifier;
const juce::Colour kRed(0xFFFF0000u);
const juce::Colour kBlue(0xFF0000FFu);
// Drags inject through the window's peer; an unbounded drag would move the display's pointer.
const std::string kBounded = "unbounded-drag=\"0\" ";

class KnobFaderTest : public SliderTest
{
protected:
    // The element at (100, 450), 100 x 100 unless told; throws with the builder's error.
    Slider& Make(const std::string& inAttributes, const std::string& inElement = "knob", int inHeight = 100)
    {
        if (!Build("<" + inElement + " title=\"S\" x=\"100\" y=\"450\" w=\"100\" h=\"" + std::to_string(inHeight)
                   + "\" " + inAttributes + "/>"))
            throw std::runtime_error(mBuilder->GetLastError());
        auto* slider = dynamic_cast<Slider*>(mBuilder->GetComponent("S"));
        if (slider == nullptr)
            throw std::runtime_error("no slider built");
        return *slider;
    }

    std::string BuildError(const std::string& inComponents)
    {
        EXPECT_FALSE(Build(inComponents));
        return mBuilder->GetLastError();
    }

    void Rebuild()
    {
        mMouse.reset();
        DeleteChildren();
        mEdits.mEdits.clear();
    }

    // Frame n of a strip is red n, so that a pixel tells the frame apart.
    void WriteStrip(const std::string& inStem, int inFrames)
    {
        for (int frame = 1; frame <= inFrames; ++frame)
        {
            juce::Image picture(juce::Image::ARGB, 8, 8, true);
            picture.clear(picture.getBounds(), juce::Colour(static_cast<juce::uint8>(frame * 3), 0, 0));
            Save(picture, inStem + std::to_string(frame) + ".png");
        }
    }

    static juce::Image Render(juce::Component& ioComponent)
    {
        juce::Image image(juce::Image::ARGB, ioComponent.getWidth(), ioComponent.getHeight(), true);
        juce::Graphics graphics(image);
        ioComponent.paintEntireComponent(graphics, true);
        return image;
    }

    static juce::MouseEvent PressOn(juce::Component& inComponent)
    {
        const juce::Time now = juce::Time::getCurrentTime();
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {50.0f, 50.0f},
                                juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f,
                                0.0f, &inComponent, &inComponent, now, {50.0f, 50.0f}, now, 2, false);
    }

    template <typename Signature>
    static std::function<Signature> SlotOf(Slider& ioSlider, const std::string& inName)
    {
        SignalSlotEntry entry;
        EXPECT_TRUE(ioSlider.GetSlot(inName, entry)) << inName;
        return boost::any_cast<std::function<Signature>>(entry.mValue);
    }
};

TEST_F(KnobFaderTest, KnobAndFaderBuildTheSameSliderAndStripsCountTheirFrames)
{
    WriteStrip("images/knob_64", 64);
    Save(juce::Image(juce::Image::ARGB, 8, 8, true), "images/fader.png");
    const std::string attributes = "param=\"Cutoff\" image=\"images/knob_64.png\" style-reverse=\"1\" ";
    std::vector<std::tuple<int, int, bool, float>> built;
    for (const std::string element : {"knob", "fader"})
    {
        Slider& slider = Make(attributes, element);
        built.emplace_back(slider.GetStyle(), slider.GetImageStripFrames(), slider.IsReversed(), slider.GetPosition());
        Rebuild();
    }
    EXPECT_EQ(built.front(), built.back());

    Slider& knob = Make("param=\"Cutoff\" image=\"images/knob_64.png\"");
    EXPECT_EQ(knob.GetImageStripFrames(), 64);
    SetValue("Cutoff", 0.5f);
    EXPECT_EQ(knob.GetCurrentFrame(), 33);
    // The frame drawn is the strip's 33rd.
    EXPECT_EQ(Render(knob).getPixelAt(50, 50).getRed(), 99);
    Rebuild();

    EXPECT_EQ(Make("param=\"Cutoff\" style=\"kVerticalFader\" image=\"images/fader.png\"", "fader")
                  .GetImageStripFrames(),
              0);
    Rebuild();
    EXPECT_THAT(BuildError("<knob title=\"S\" param=\"Cutoff\" image=\"images/fader.png\"/>"),
                HasSubstr("Attribute (image-nb) required not defined"));
}

TEST_F(KnobFaderTest, DescriptionErrorsStopTheBuild)
{
    const std::pair<std::string, std::string> kCases[] = {
        {"param=\"Cutoff\" discrete-value-offset=\"1\"",
         "The slider attribute discrete-value-offset can be used only for discrete parameters."},
        {"param=\"Cutoff\" mapping=\"linear\" mapping-max=\"4\"", "Attribute (mapping-min) required not defined"},
        {"param=\"Cutoff\" mapping-min=\"1\"", "Attribute (mapping-max) required not defined"},
        {"param=\"Cutoff\" style=\"kVerticalFader\" image=\"images/none.png\"",
         "Can't find image images/none.png for slider S"},
        {"param=\"Cutoff\" image=\"images/none_4.png\"", "Can't find image strip images/none_4.png for slider S"},
        {"param=\"Cutoff\" image=\"images/none_4.png\" style=\"kFoo\"",
         "Can't find image strip images/none_4.png for slider S"},
    };
    for (const auto& [attributes, message] : kCases)
    {
        SCOPED_TRACE(attributes);
        EXPECT_THAT(BuildError("<knob title=\"S\" " + attributes + "/>"), HasSubstr(message));
        Rebuild();
    }
}

TEST_F(KnobFaderTest, OddAttributesFallBackToTheirDefaults)
{
    EXPECT_EQ(Make("param=\"Cutoff\" style=\"kFoo\"").GetStyle(), JuceBrevoniLib::kRotaryKnob);
    Rebuild();
    for (const std::string width : {"1.5", "-0.2", "1"})
    {
        EXPECT_EQ(Make("param=\"Cutoff\" inner-width=\"" + width + "\"").GetInnerWidth(), 1.0f) << width;
        Rebuild();
    }
    EXPECT_EQ(Make("param=\"Cutoff\" inner-width=\"0.5\"").GetInnerWidth(), 0.5f);
}

TEST_F(KnobFaderTest, PositionsStandOnItemsAndFollowTheReverseFlag)
{
    struct Case
    {
        std::string mAttributes;
        std::string mParam;
        float mPosition;
        float mWritten;
    };
    for (const Case& test : {Case{"", "Digits", 0.6f, 0.75f}, Case{"", "Digits", 0.19f, 0.0f},
                             Case{"", "Digits", 1.0f, 1.0f}, Case{"style-reverse=\"1\"", "Cutoff", 0.2f, 0.8f},
                             Case{"style-reverse=\"1\"", "Digits", 0.2f, 1.0f}, Case{"", "Cutoff", 0.37f, 0.37f}})
    {
        SCOPED_TRACE(test.mParam + " " + test.mAttributes + " " + std::to_string(test.mPosition));
        Slider& slider = Make("param=\"" + test.mParam + "\" " + test.mAttributes);
        slider.SetPosition(test.mPosition);
        EXPECT_NEAR(FloatOf(Id(test.mParam)), test.mWritten, 1e-6);
        Rebuild();
    }
    Slider& reversed = Make("param=\"Cutoff\" style-reverse=\"1\"");
    SetValue("Cutoff", 0.8f);
    EXPECT_NEAR(reversed.GetPosition(), 0.2f, 1e-6);
    EXPECT_NEAR(reversed.ValueToPosition(0.3f), 0.7f, 1e-6);
    Rebuild();

    Slider& offset = Make("param=\"Digits\" discrete-value-offset=\"1\"");
    SetValue("Digits", 0.0f);
    EXPECT_EQ(offset.GetParamValueText(-1), "1");
    SetValue("Digits", 1.0f);
    EXPECT_EQ(offset.GetParamValueText(-1), "5");
}

TEST_F(KnobFaderTest, DragsMoveByTheirSensitivity)
{
    struct Case
    {
        std::string mName;
        std::string mAttributes;
        float mStart;
        float mPixels;
        int mKeys;
        int mButton;
        float mExpected;
    };
    constexpr int kLeft = juce::ModifierKeys::leftButtonModifier;
    constexpr int kRight = juce::ModifierKeys::rightButtonModifier;
    for (const Case& test : {
             Case{"10 px up", "", 0.25f, 10.0f, 0, kLeft, 0.29f},
             Case{"10 px down", "", 0.25f, -10.0f, 0, kLeft, 0.21f},
             Case{"ctrl spreads over 4000 px", "", 0.25f, 40.0f, kCtrl, kLeft, 0.26f},
             Case{"right button spreads over 4000 px", "", 0.25f, 40.0f, 0, kRight, 0.26f},
             Case{"without fine-tune ctrl is plain", "fine-tune=\"0\" ", 0.25f, 40.0f, kCtrl, kLeft, 0.41f},
             Case{"follow-mouse over the height", "follow-mouse=\"1\" ", 0.25f, 50.0f, 0, kLeft, 0.75f},
             Case{"stops at the top", "", 0.9f, 50.0f, 0, kLeft, 1.0f},
             Case{"circular wraps over the top", "circular=\"1\" ", 0.95f, 30.0f, 0, kLeft, 0.07f},
             Case{"circular wraps under the bottom", "circular=\"1\" ", 0.05f, -30.0f, 0, kLeft, 0.93f},
         })
    {
        SCOPED_TRACE(test.mName);
        Make(kBounded + "param=\"Cutoff\" " + test.mAttributes);
        SetValue("Cutoff", test.mStart);
        PressDragRelease(test.mPixels, test.mKeys, test.mButton);
        EXPECT_NEAR(FloatOf(Id("Cutoff")), test.mExpected, 1e-5);
        const std::vector<std::string> kinds = mEdits.Kinds();
        ASSERT_FALSE(kinds.empty());
        EXPECT_EQ(kinds.front(), "begin");
        EXPECT_EQ(kinds.back(), "end");
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "begin"), 1);
        Rebuild();
    }
}

TEST_F(KnobFaderTest, SteppedDragsMoveOneStopPerTenthOfTheRange)
{
    Slider& slider = Make(kBounded + "param=\"Cutoff\"");
    SlotOf<void(int)>(slider, "SetNbDiscretizationSteps")(5);
    SetValue("Cutoff", 0.0f);
    Mouse().Down(kKnobX, kKnobY);
    struct Step
    {
        float mY;
        float mExpected;
    };
    // From the press: 24 px is short of a stop, 25 px makes one, and a jump of
    // 200 px in one event still makes only one.
    for (const Step& step : {Step{kKnobY - 24.0f, 0.0f}, Step{kKnobY - 25.0f, 0.25f}, Step{kKnobY - 49.0f, 0.25f},
                             Step{kKnobY - 50.0f, 0.5f}, Step{kKnobY - 250.0f, 0.75f}, Step{kKnobY - 225.0f, 0.5f}})
    {
        Mouse().Drag(kKnobX, step.mY);
        EXPECT_NEAR(FloatOf(Id("Cutoff")), step.mExpected, 1e-6) << step.mY;
    }
    Mouse().Up(kKnobX, kKnobY - 225.0f);
    Mouse().Pause();

    // Two stops: a click without movement toggles.
    SlotOf<void(int)>(slider, "SetNbDiscretizationSteps")(2);
    for (const float expected : {0.0f, 1.0f, 0.0f})
    {
        Mouse().Down(kKnobX, kKnobY);
        Mouse().Up(kKnobX, kKnobY);
        Mouse().Pause();
        EXPECT_EQ(FloatOf(Id("Cutoff")), expected);
    }
}

TEST_F(KnobFaderTest, FineTunedDigitsSurviveNormalDragsUntilACtrlDoubleClick)
{
    Make(kBounded + "param=\"Level\" mapping-min=\"0\" mapping-max=\"10\" mapping-precision=\"1\" "
                    "mapping-precision-finetune=\"3\"");
    SetValue("Level", 0.54f);
    // A fine drag of 15 px at 4000 px for the range lands on 5.4375, shown as 5.437 or 5.438.
    PressDragRelease(15.0f, kCtrl);
    const float fine = FloatOf(Id("Level")) * 10.0f;
    EXPECT_NEAR(fine, 5.4375f, 6e-4);
    const float remainder = std::round(fine * 1000.0f) / 1000.0f - 5.4f;

    // A normal drag moves by whole tenths and keeps the fine digits.
    PressDragRelease(17.0f);
    EXPECT_NEAR(FloatOf(Id("Level")) * 10.0f, 6.1f + remainder, 1e-4);

    // From a value set to 5.437, the same drag writes 6.137.
    SetValue("Level", 0.5437f);
    PressDragRelease(17.0f);
    EXPECT_NEAR(FloatOf(Id("Level")) * 10.0f, 6.137f, 1e-4);

    Mouse().Hold(kCtrl);
    Mouse().DoubleClick(kKnobX, kKnobY);
    Mouse().Hold(0);
    EXPECT_NEAR(FloatOf(Id("Level")) * 10.0f, 6.1f, 1e-4);
}

TEST_F(KnobFaderTest, AFaderJumpsOnlyToClicksThatMissItsCursor)
{
    Slider& fader = Make(kBounded + "param=\"Cutoff\" style=\"kVerticalFader\" fader-cursor-size=\"20\"", "fader");
    fader.setSize(100, 200);
    struct Case
    {
        float mY;
        float mExpected;
    };
    // The cursor of 20 px at a reference height of 100 is 40 px at 200: the value
    // 0.5 sits at y = 100, and a click jumps when it is more than 20 px away.
    for (const Case& test : {Case{75.0f, 0.625f}, Case{85.0f, 0.5f}, Case{115.0f, 0.5f}, Case{130.0f, 0.35f}})
    {
        SetValue("Cutoff", 0.5f);
        Mouse().Down(kKnobX, 450.0f + test.mY);
        Mouse().Up(kKnobX, 450.0f + test.mY);
        Mouse().Pause();
        EXPECT_NEAR(FloatOf(Id("Cutoff")), test.mExpected, 1e-6) << test.mY;
    }
    Rebuild();
    // Without a cursor size a click never jumps.
    Make(kBounded + "param=\"Cutoff\" style=\"kVerticalBar\"", "fader");
    SetValue("Cutoff", 0.5f);
    Mouse().Down(kKnobX, 460.0f);
    Mouse().Up(kKnobX, 460.0f);
    EXPECT_EQ(FloatOf(Id("Cutoff")), 0.5f);
}

TEST_F(KnobFaderTest, TheReleasePutsThePointerBackOnTheValue)
{
    struct Case
    {
        std::string mStyle;
        float mPosition;
        juce::Point<int> mTarget;
    };
    for (const Case& test : {Case{"kVerticalBar", 0.5f, {50, 50}}, Case{"kVerticalBar", 1.0f, {50, 5}},
                             Case{"kHorizontalBar", 0.0f, {5, 50}}, Case{"kRotaryKnob", 0.9f, {50, 50}},
                             Case{"kVerticalFader", 0.0f, {50, 95}}})
    {
        SCOPED_TRACE(test.mStyle);
        Slider& slider = Make("param=\"Cutoff\" style=\"" + test.mStyle + "\"", "fader");
        EXPECT_EQ(slider.PointerTarget(test.mPosition), test.mTarget);
        Rebuild();
    }
}

TEST_F(KnobFaderTest, TheResetGlideWritesTenStepsInAGestureOfItsOwn)
{
    Slider& slider = Make(kBounded + "param=\"Cutoff\" automatic-reset-ms=\"100\"");
    SetValue("Cutoff", 0.5f);
    PressDragRelease(200.0f);
    ASSERT_EQ(FloatOf(Id("Cutoff")), 1.0f);
    ASSERT_EQ(mEdits.Kinds().back(), "end");
    const std::size_t pressEdits = mEdits.mEdits.size();

    JuceBrevoniLib::SliderTimerReset& timer = slider.GetResetTimer();
    std::vector<int> intervals;
    while (timer.isTimerRunning() && intervals.size() < 20)
    {
        intervals.push_back(timer.getTimerInterval());
        timer.timerCallback();
    }
    // 10 ms after the release, then at the timer's next round, then every 10 ms.
    EXPECT_THAT(intervals, ElementsAre(10, 1, 10, 10, 10, 10, 10, 10, 10, 10));
    const std::vector<Edit> glide(mEdits.mEdits.begin() + static_cast<std::ptrdiff_t>(pressEdits),
                                  mEdits.mEdits.end());
    ASSERT_EQ(glide.size(), 12u);
    EXPECT_EQ(glide.front().mKind, "begin");
    EXPECT_EQ(glide.back().mKind, "end");
    // From 1 to the reset value 0.25 in tenths of the way.
    for (std::size_t step = 1; step <= 10; ++step)
        EXPECT_NEAR(glide[step].mValue, 0.25 + 0.075 * static_cast<double>(10 - step), 1e-5) << step;

    // A release during a glide closes it and starts the next.
    PressDragRelease(20.0f);
    timer.timerCallback();
    PressDragRelease(0.0f);
    const std::vector<std::string> kinds = mEdits.Kinds();
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "begin"), std::count(kinds.begin(), kinds.end(), "end"));
}

TEST_F(KnobFaderTest, TheDraggableNumberTakesATypedValue)
{
    const std::string number = "param=\"Level\" style=\"kDraggableText\" type-value=\"1\" mapping-min=\"-5\" "
                               "mapping-max=\"5\" mapping-precision=\"1\" ";
    struct Case
    {
        std::string mName;
        std::string mText;
        std::function<void(Slider&, juce::TextEditor&)> mClose;
        float mExpected;
    };
    const auto returnKey = [](Slider& ioSlider, juce::TextEditor& ioEditor) {
        ioSlider.textEditorReturnKeyPressed(ioEditor);
    };
    for (const Case& test : {
             Case{"a number", "-2.5", returnKey, 0.25f},
             Case{"letters", "abc", returnKey, 0.5f},
             Case{"out of range", "1e99", returnKey, 0.5f},
             Case{"escape", "-2.5",
                  [](Slider& ioSlider, juce::TextEditor& ioEditor) { ioSlider.textEditorEscapeKeyPressed(ioEditor); },
                  0.5f},
             // What JUCE tells the modal slider of a press elsewhere.
             Case{"a click outside", "-2.5", [](Slider& ioSlider, juce::TextEditor&) { ioSlider.inputAttemptWhenModal(); },
                  0.5f},
         })
    {
        SCOPED_TRACE(test.mName);
        Slider& slider = Make(kBounded + number);
        SetValue("Level", 0.5f);
        // The window stays off the screen: the editor takes the keyboard focus, which
        // would disturb other tests' windows on the same display.
        slider.mouseDoubleClick(PressOn(slider));
        juce::TextEditor* editor = slider.GetNumberEditor();
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->getText(), "0.0");
        EXPECT_TRUE(slider.isCurrentlyModal());
        mEdits.mEdits.clear();
        editor->setText(test.mText);
        test.mClose(slider, *editor);
        EXPECT_NEAR(FloatOf(Id("Level")), test.mExpected, 1e-6);
        // Leaving the modal state is posted to the message thread, which the test holds.
        EXPECT_FALSE(editor->isVisible());
        Rebuild();
    }
}

TEST_F(KnobFaderTest, BarsFillFromTheirOrigin)
{
    const std::string colours = "bg-color=\"FF0000FF\" fg-color=\"FFFF0000\" param=\"Cutoff\" ";
    struct Probe
    {
        int mX;
        int mY;
        juce::Colour mColour;
    };
    struct Case
    {
        std::string mAttributes;
        float mValue;
        std::vector<Probe> mProbes;
    };
    for (const Case& test : {
             Case{"style=\"kVerticalBar\"", 0.5f, {{50, 75, kRed}, {50, 25, kBlue}, {2, 99, kRed}, {50, 49, kBlue}}},
             Case{"style=\"kVerticalBar\" inner-width=\"0.5\"",
                  0.5f,
                  {{50, 75, kRed}, {25, 75, kRed}, {74, 75, kRed}, {24, 75, juce::Colour()}, {75, 75, juce::Colour()},
                   {50, 25, kBlue}}},
             Case{"style=\"kHorizontalBar\" origin=\"0.5\"",
                  0.75f,
                  {{60, 50, kRed}, {74, 50, kRed}, {40, 50, kBlue}, {80, 50, kBlue}}},
             Case{"style=\"kHorizontalBar\" origin=\"0.5\"", 0.25f, {{30, 50, kRed}, {49, 50, kRed}, {60, 50, kBlue}}},
         })
    {
        SCOPED_TRACE(test.mAttributes + " at " + std::to_string(test.mValue));
        Slider& slider = Make(colours + test.mAttributes, "fader");
        SetValue("Cutoff", test.mValue);
        const juce::Image image = Render(slider);
        for (const Probe& probe : test.mProbes)
            EXPECT_EQ(image.getPixelAt(probe.mX, probe.mY), probe.mColour) << probe.mX << ", " << probe.mY;
        Rebuild();
    }
}

TEST_F(KnobFaderTest, ADisabledSliderIgnoresTheMouse)
{
    Slider& slider = Make(kBounded + "param=\"Cutoff\" style=\"kVerticalBar\" fader-cursor-size=\"10\"", "fader");
    slider.setEnabled(false);
    SetValue("Cutoff", 0.5f);
    PressDragRelease(40.0f);
    Mouse().DoubleClick(kKnobX, 460.0f);
    EXPECT_TRUE(mEdits.mEdits.empty());
    EXPECT_EQ(FloatOf(Id("Cutoff")), 0.5f);
}

TEST_F(KnobFaderTest, ADoubleClickResetsAndWritesAreAnnounced)
{
    Slider& slider = Make(kBounded + "param=\"Level\" mapping-min=\"-10\" mapping-max=\"10\"");
    std::vector<std::pair<double, double>> scaled;
    SignalSlotEntry signal;
    ASSERT_TRUE(slider.GetSignal("ValueScaledChanged", signal));
    boost::any_cast<boost::signals2::signal<void(double, double)>*>(signal.mValue)
        ->connect([&](double inId, double inValue) { scaled.emplace_back(inId, inValue); });
    SetValue("Level", 0.9f);
    Mouse().DoubleClick(kKnobX, kKnobY);
    EXPECT_NEAR(FloatOf(Id("Level")), 0.5f, 1e-6);
    ASSERT_FALSE(scaled.empty());
    EXPECT_EQ(scaled.back().first, static_cast<double>(Id("Level")));
    EXPECT_NEAR(scaled.back().second, 0.0, 1e-5);
    // Every write of the double click is inside a gesture.
    int open = 0;
    for (const Edit& edit : mEdits.mEdits)
    {
        open += edit.mKind == "begin" ? 1 : edit.mKind == "end" ? -1 : 0;
        if (edit.mKind == "perform")
            EXPECT_EQ(open, 1);
    }
    EXPECT_EQ(open, 0);
}

TEST_F(KnobFaderTest, ADoubleClickAndTheResetGlideGoToTheResetValueTheParameterGivesRatherThanItsDefault)
{
    Make(kBounded + "param=\"Drive\"");
    SetValue("Drive", 0.9f);
    Mouse().DoubleClick(kKnobX, kKnobY);
    EXPECT_NEAR(FloatOf(Id("Drive")), 0.25f, 1e-6);

    Rebuild();
    Slider& gliding = Make(kBounded + "param=\"Drive\" automatic-reset-ms=\"100\"");
    PressDragRelease(200.0f);
    ASSERT_EQ(FloatOf(Id("Drive")), 1.0f);
    JuceBrevoniLib::SliderTimerReset& timer = gliding.GetResetTimer();
    for (int tick = 0; tick < 20 && timer.isTimerRunning(); ++tick)
        timer.timerCallback();
    EXPECT_NEAR(FloatOf(Id("Drive")), 0.25f, 1e-5);
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
