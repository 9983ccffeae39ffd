// Snapping to evenly spaced values, alone and after a ghosted fader, and the cover
// of a slider at its default with the background that fades with the value; built
// by the builder's slider factory as bars of 100 x 100 pixels at (100, 450).
#include "SliderTestSupport.h"

#include "widgets/sliders/SliderFeatures.h"
#include "widgets/sliders/SliderViews.h"
#include "widgets/sliders/TextSlider.h"
#include "widgets/sliders/features/WithDiscretization.h"
#include "widgets/sliders/features/WithFader.h"
#include "widgets/sliders/features/WithGhost.h"
#include "widgets/sliders/features/WithHideOnDefaultValue.h"
#include "widgets/sliders/features/WithVaryingColor.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <set>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::ISlider;
using JuceBrevoniLib::SliderComposer;
using JuceBrevoniLib::SoftBar;
using JuceBrevoniLib::DeclarativeUI::SignalSlotEntry;
using JuceBrevoniLib::TextSlider;
using JuceBrevoniLib::WithDiscretization;
using JuceBrevoniLib::WithFader;
using JuceBrevoniLib::WithGhost;
using JuceBrevoniLib::WithHideOnDefaultValue;
using JuceBrevoniLib::WithVaryingColor;
using testing::ElementsAre;

using Discretized = SliderComposer<SoftBar, WithDiscretization>;
using GhostFader = SliderComposer<SoftBar, WithGhost, WithFader, WithDiscretization>;
using Hidden = SliderComposer<SoftBar, WithHideOnDefaultValue, WithVaryingColor>;

constexpr juce::uint32 kCover = 0xFF555555u;
constexpr juce::uint32 kBackground = 0xFF204060u;

Description SteppedInstrument()
{
    Description description = SliderInstrument();
    description.mVst += "<param name=\"Tune\" mapping=\"linear\" mapping-min=\"-12\" mapping-max=\"12\" "
                        "defaultvalmapped=\"0\" resetable=\"1\"/>"
                        "<param name=\"Flat\" mapping=\"linear\" mapping-min=\"5\" mapping-max=\"5\"/>"
                        "<param name=\"Zero\" defaultvalnorm=\"0\" resetable=\"1\"/>";
    return description;
}

class DiscretizationAndHidingTest : public SliderTest
{
protected:
    DiscretizationAndHidingTest() : SliderTest(SteppedInstrument()) { mWithTestViews = false; }

    template <typename Slider>
    Slider& Make(const std::string& inType, const std::string& inAttributes, const std::string& inElement = "softbar",
                 const std::string& inParam = "Level")
    {
        const bool built = Build("<" + inElement + " title=\"S\" type=\"" + inType
                                 + "\" x=\"100\" y=\"450\" w=\"100\" h=\"100\" param=\"" + inParam + "\" "
                                 + inAttributes + "/>");
        auto* slider = built ? dynamic_cast<Slider*>(mBuilder->GetComponent("S")) : nullptr;
        if (slider == nullptr)
            throw std::runtime_error("nothing built: " + mBuilder->GetLastError());
        return *slider;
    }

    // Every value a drag from inBase can reach, in steps of a hundredth.
    static std::set<float> Reachable(ISlider& ioSlider, std::uint32_t inId, float inBase = 0.0f)
    {
        std::set<float> values;
        for (int step = -100; step <= 100; ++step)
            values.insert(std::clamp(ioSlider.ApplyDragDelta(inBase, 0.01f * float(step), inId).mValue, 0.0f, 1.0f));
        return values;
    }

    static void Call(ISlider& ioSlider, const std::string& inSlot, int inValue)
    {
        SignalSlotEntry slot;
        ASSERT_TRUE(ioSlider.GetSlot(inSlot, slot)) << inSlot;
        boost::any_cast<std::function<void(int)>>(slot.mValue)(inValue);
    }

    static juce::Colour Pixel(juce::Component& inSlider, int inX, int inY)
    {
        return inSlider.createComponentSnapshot(inSlider.getLocalBounds()).getPixelAt(inX, inY);
    }

    float Value(const std::string& inName) { return static_cast<float>(mPanel.getParamNormalized(Id(inName))); }
};

TEST_F(DiscretizationAndHidingTest, FiveStepsSnapToQuartersAndAStepIsTakenHalfwayOnTheWayUp)
{
    Discretized& bar = Make<Discretized>("discretized", "steps=\"5\"");
    const std::uint32_t id = Id("Level");
    EXPECT_THAT(Reachable(bar, id), ElementsAre(0.0f, 0.25f, 0.5f, 0.75f, 1.0f));
    struct Case
    {
        float mBase;
        float mDelta;
        float mValue;
        bool mReanchor;
    };
    const Case kCases[] = {
        {0.5f, 0.125f, 0.75f, true},  // halfway rounds away from zero
        {0.5f, -0.125f, 0.5f, false}, // and so stays on the way down
        {0.5f, -0.13f, 0.25f, true},
        {0.3f, 0.0f, 0.3f, false}, // no movement leaves even an off-grid value
        {0.9f, 0.5f, 1.0f, true},  // beyond the end snaps as the end
        {0.5f, std::numeric_limits<float>::quiet_NaN(), 0.5f, false},
    };
    for (const Case& test : kCases)
    {
        const ISlider::DragResult result = bar.ApplyDragDelta(test.mBase, test.mDelta, id);
        EXPECT_EQ(result.mValue, test.mValue) << test.mBase << " " << test.mDelta;
        EXPECT_EQ(result.mReanchor, test.mReanchor) << test.mBase << " " << test.mDelta;
    }

    // Through the drag engine: one gesture of grid values only, ending higher.
    PressDragRelease(60.0f);
    const std::vector<double> written = mEdits.Performed();
    ASSERT_FALSE(written.empty());
    for (const double value : written)
        EXPECT_EQ(value * 4.0, std::round(value * 4.0)) << value;
    EXPECT_GT(written.back(), 0.5);
    EXPECT_EQ(mEdits.Kinds().front(), "begin");
    EXPECT_EQ(mEdits.Kinds().back(), "end");
}

TEST_F(DiscretizationAndHidingTest, StepCountsBelowTwoDragFreelyAndFractionsAreTruncated)
{
    for (const std::string steps : {"", "steps=\"0\"", "steps=\"1\"", "steps=\"-3\"", "steps=\"100000 * 100000\""})
    {
        Discretized& bar = Make<Discretized>("discretized", steps);
        EXPECT_EQ(bar.ApplyDragDelta(0.5f, 0.1f, Id("Level")).mValue, 0.5f + 0.1f) << steps;
        DeleteChildren();
    }
    Discretized& four = Make<Discretized>("discretized", "steps=\"4.9\"");
    EXPECT_EQ(four.GetSteps(), 4);
    EXPECT_EQ(Reachable(four, Id("Level")).size(), 4u);
}

TEST_F(DiscretizationAndHidingTest, TheGridIsInPlainUnitsAndTheSlotSwitchesSnappingOffAndOn)
{
    Discretized& tune = Make<Discretized>("discretized", "steps=\"25\"", "softbar", "Tune");
    const std::set<float> values = Reachable(tune, Id("Tune"), 0.5f);
    EXPECT_EQ(values.size(), 25u);
    for (const float value : values)
        EXPECT_NEAR(value * 24.0f - 12.0f, std::round(value * 24.0f - 12.0f), 1e-4f) << value;

    Call(tune, "SetNbDiscretizationSteps", 1);
    EXPECT_EQ(tune.ApplyDragDelta(0.5f, 0.01f, Id("Tune")).mValue, 0.51f);
    Call(tune, "SetNbDiscretizationSteps", 11);
    EXPECT_EQ(tune.ApplyDragDelta(0.5f, 0.01f, Id("Tune")).mValue, 0.5f);
}

// Equal plain ends leave no grid: the value is dragged as it is, never made NaN.
TEST_F(DiscretizationAndHidingTest, ARangeWithoutExtentIsNotSnapped)
{
    Discretized& flat = Make<Discretized>("discretized", "steps=\"5\"", "softbar", "Flat");
    const ISlider::DragResult result = flat.ApplyDragDelta(0.5f, 0.1f, Id("Flat"));
    EXPECT_EQ(result.mValue, 0.6f);
    EXPECT_FALSE(result.mReanchor);
}

// The press outside the handle jumps to the pointer unsnapped; the drag then snaps.
TEST_F(DiscretizationAndHidingTest, AGhostFadersJumpIsWrittenAsClickedAndTheDragSnaps)
{
    Make<GhostFader>("ghostfader", "steps=\"5\" fader-size=\"10\"");
    SetValue("Level", 0.0f);
    Mouse().Down(kKnobX, 450.0f + 100.0f * (1.0f - 0.4f));
    EXPECT_NEAR(Value("Level"), 0.4f, 1e-6f);
    Mouse().DragOn(kKnobX, 510.0f, 30.0f);
    Mouse().Up(kKnobX, 480.0f);
    const std::vector<double> written = mEdits.Performed();
    ASSERT_GE(written.size(), 2u);
    EXPECT_NEAR(written.front(), 0.4, 1e-6);
    for (std::size_t i = 1; i < written.size(); ++i)
        EXPECT_EQ(written[i] * 4.0, std::round(written[i] * 4.0)) << written[i];
}

// The border is 2 pixels wide: the cover starts 2 pixels inside each edge.
TEST_F(DiscretizationAndHidingTest, AtItsDefaultTheSliderIsCoveredInsideItsBorderUnlessHeldOrEdited)
{
    const std::string look = "bg-color=\"0xFF204060\" fg-color=\"0x00000000\" border=\"1\" "
                             "border-color=\"0xFFFF0000\" border-thickness=\"2\" border-resize=\"0\" "
                             "min-alpha=\"1\"";
    Hidden& bar = Make<Hidden>("hiddenandvarying", look);
    SetValue("Level", 0.5f);
    EXPECT_EQ(Pixel(bar, 3, 3).getARGB(), kCover);
    EXPECT_EQ(Pixel(bar, 50, 50).getARGB(), kCover);
    EXPECT_NE(Pixel(bar, 1, 50).getARGB(), kCover);
    SetValue("Level", 0.6f);
    EXPECT_NE(Pixel(bar, 50, 50).getARGB(), kCover);
    SetValue("Level", 0.5f);
    Mouse().Down(kKnobX, kKnobY);
    EXPECT_NE(Pixel(bar, 50, 50).getARGB(), kCover) << "no cover while a button is held on it";
    Mouse().Up(kKnobX, kKnobY);
    EXPECT_EQ(Pixel(bar, 50, 50).getARGB(), kCover);
    DeleteChildren();

    // Reversed, the default 0 is the position 1.
    Hidden& reversed = Make<Hidden>("hiddenandvarying", look + " reverse=\"1\"", "softbar", "Zero");
    SetValue("Zero", 0.0f);
    EXPECT_NE(Pixel(reversed, 50, 50).getARGB(), kCover);
    SetValue("Zero", 1.0f);
    EXPECT_EQ(Pixel(reversed, 50, 50).getARGB(), kCover);
}

// "Drive" resets to 0.25 from its default 0.5: the cover follows where a double click
// puts the slider, not the default.
TEST_F(DiscretizationAndHidingTest, TheCoverFollowsTheResetValueADoubleClickSets)
{
    Hidden& bar = Make<Hidden>("hiddenandvarying", "bg-color=\"0xFF204060\" min-alpha=\"1\"", "softbar", "Drive");
    SetValue("Drive", 0.9f);
    ASSERT_NE(Pixel(bar, 50, 50).getARGB(), kCover);
    Mouse().DoubleClick(kKnobX, kKnobY);
    Mouse().Pause();
    EXPECT_FLOAT_EQ(Value("Drive"), 0.25f);
    EXPECT_EQ(Pixel(bar, 50, 50).getARGB(), kCover) << "reset by a double click";
    SetValue("Drive", 0.5f);
    EXPECT_NE(Pixel(bar, 50, 50).getARGB(), kCover) << "at the default, which is not where a reset puts it";
}

TEST_F(DiscretizationAndHidingTest, ATextSliderIsNotCoveredWhileItsEditorHasTheFocus)
{
    auto& text = Make<SliderComposer<TextSlider, WithHideOnDefaultValue, WithVaryingColor>>(
        "hiddenandvarying", "bg-color=\"0xFF204060\"", "textslider");
    SetValue("Level", 0.5f);
    EXPECT_TRUE(text.IsHidden());
    Mouse();
    text.grabKeyboardFocus();
    EXPECT_TRUE(text.IsHidden()) << "the slider's own focus does not count";
    text.SetEditing(true);
    ASSERT_NE(text.GetEditor(), nullptr);
    text.GetEditor()->grabKeyboardFocus();
    ASSERT_TRUE(text.GetEditor()->hasKeyboardFocus(false));
    EXPECT_FALSE(text.IsHidden());
}

TEST_F(DiscretizationAndHidingTest, TheBackgroundsAlphaFollowsTheDistanceFromTheOrigin)
{
    Hidden& bar = Make<Hidden>("hiddenandvarying", "bg-color=\"0xFF204060\"");
    const std::pair<float, juce::uint8> kCases[] = {{0.5f, 127}, {0.0f, 255}, {1.0f, 255}, {0.75f, 191}};
    for (const auto& [value, alpha] : kCases)
    {
        SetValue("Level", value);
        EXPECT_EQ(bar.GetBackgroundColour().getAlpha(), alpha) << value;
        EXPECT_EQ(bar.GetBackgroundColour().withAlpha(juce::uint8(255)).getARGB(), kBackground) << value;
    }
}

TEST_F(DiscretizationAndHidingTest, BadAlphasAndUnknownTypesStopTheBuild)
{
    ExpectSoftbarBuildFailures({
        {"type=\"hiddenandvarying\" min-alpha=\"1.5\"", "(S) WithVaryingColor: Invalid min alpha"},
        {"type=\"hiddenandvarying\" min-alpha=\"0.6\" max-alpha=\"0.4\"", "(S) WithVaryingColor: Invalid max alpha"},
        {"type=\"hiddenandvarying\" alpha-origin=\"-0.1\"", "(S) WithVaryingColor: Invalid alpha origin"},
        {"type=\"Discretized\"", "ISlider: slider unknown. view:'softbar', type='Discretized'"},
    });
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
