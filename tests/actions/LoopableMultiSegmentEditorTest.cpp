// The loopable multi-segment envelope editor: loop pins, sustain point and the
// corrections that keep the loop inside the points, over live parameters.
#include "MultiSegmentEditorTestSupport.h"

#include "widgets/envelopes/LoopableMultiPointEnvelopEditor.h"

#include <gmock/gmock.h>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::LoopableMultipointEnvelopEditor;

// Loop indices are written over the eight items of their parameters.
float Index(int inIndex)
{
    return float(inIndex) / 7.0f;
}

class LoopableMultiSegmentEditorTest : public MultiSegmentEditorTestSupport
{
protected:
    // Six points evenly spread, the loop from inStart to inEnd, in loop or sustain display.
    bool BuildLoop(int inStart, int inEnd, bool inLoopDisplay, int inPoints = 6)
    {
        SetEvenPoints(inPoints);
        SetFromHost("Env1 Display Sust Point", inLoopDisplay ? 1.0f : 0.0f);
        SetFromHost("Env1 Sustain Point", Index(inEnd));
        SetFromHost("Env1 Loop Start", Index(inStart));
        const std::string params = Points(8) + Param("EnvelopLastActivePointIndex") + Param("Env1 Sustain Point")
                                   + Param("Env1 Loop Start") + Param("Env1 Display Sust Point");
        return Build(Element("loopablemultisegment", "mseg",
                             "max-points=\"8\" pin-color=\"0xFFFFFFFF\" loop-color=\"0xFF00FF00\"", params),
                     "");
    }
    LoopableMultipointEnvelopEditor& Loop() const
    {
        return dynamic_cast<LoopableMultipointEnvelopEditor&>(Component("mseg"));
    }
    // Straight to the owner: the peer cannot make a double click out of made-up times.
    void DraggablePointDoubleClick(int inPoint) const
    {
        JuceBrevoniLib::DraggablePoint* point = Loop().GetPointComponent(inPoint);
        const juce::Time now = juce::Time::getCurrentTime();
        const juce::MouseEvent event(juce::Desktop::getInstance().getMainMouseSource(), {}, {},
                                     juce::MouseInputSource::defaultPressure,
                                     juce::MouseInputSource::defaultOrientation,
                                     juce::MouseInputSource::defaultRotation, 0.0f, 0.0f, point, point, now, {}, now, 2,
                                     false);
        Loop().OnPointDoubleClick(point, inPoint, event);
    }
};

TEST_F(LoopableMultiSegmentEditorTest, BuildAppliesTheLoopParameters)
{
    ASSERT_TRUE(BuildLoop(2, 4, true)) << BuildError();
    EXPECT_EQ(Loop().mCount, 6);
    EXPECT_EQ(Loop().GetLoopStart(), 2);
    EXPECT_EQ(Loop().GetLoopEnd(), 4);
    EXPECT_TRUE(Loop().IsLoopDisplay());
    EXPECT_EQ(Loop().Pin(0).getName(), "msegStartPin");
    EXPECT_TRUE(Loop().Pin(0).isVisible());
    // The start pin's left edge and the end pin's right edge sit on their points.
    EXPECT_EQ(Loop().Pin(0).getX(), Loop().GetPointComponent(2)->GetCentre().x);
    EXPECT_EQ(Loop().Pin(1).getRight(), Loop().GetPointComponent(4)->GetCentre().x);
}

struct LoopChangeCase
{
    const char* mName;
    bool mLoopDisplay;
    int mStart;
    int mEnd;
    const char* mParam;
    int mIndex;
    int mExpectedStart;
    int mExpectedEnd;
};

void PrintTo(const LoopChangeCase& inCase, std::ostream* outStream)
{
    *outStream << inCase.mName;
}

class LoopableLoopChangeTest : public LoopableMultiSegmentEditorTest,
                               public testing::WithParamInterface<LoopChangeCase>
{
};

// Whatever the parameters ask, the editor ends with a loop inside the points and its
// parameters telling the loop it shows.
TEST_P(LoopableLoopChangeTest, AutomationIsCorrectedAndWrittenBack)
{
    const LoopChangeCase& change = GetParam();
    ASSERT_TRUE(BuildLoop(change.mStart, change.mEnd, change.mLoopDisplay)) << BuildError();
    SetFromHost(change.mParam, Index(change.mIndex));
    EXPECT_EQ(Loop().GetLoopStart(), change.mExpectedStart);
    EXPECT_EQ(Loop().GetLoopEnd(), change.mExpectedEnd);
    EXPECT_FLOAT_EQ(Value("Env1 Loop Start"), Index(change.mExpectedStart));
    EXPECT_FLOAT_EQ(Value("Env1 Sustain Point"), Index(change.mExpectedEnd));
    EXPECT_LT(Loop().GetLoopStart(), Loop().GetLoopEnd());
    EXPECT_LE(Loop().GetLoopEnd(), Loop().mCount - 2);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, LoopableLoopChangeTest,
    testing::Values(LoopChangeCase{"SustainOnTheLastPoint", true, 2, 3, "Env1 Sustain Point", 5, 2, 4},
                    LoopChangeCase{"SustainBeforeTheStart", true, 2, 4, "Env1 Sustain Point", 2, 1, 2},
                    LoopChangeCase{"SustainOnTheFirstWithStartZero", true, 0, 3, "Env1 Sustain Point", 0, 0, 1},
                    LoopChangeCase{"StartOnTheEnd", true, 2, 3, "Env1 Loop Start", 3, 3, 4},
                    LoopChangeCase{"StartOnTheLastPoint", true, 1, 2, "Env1 Loop Start", 5, 3, 4},
                    LoopChangeCase{"StartBeforeTheEnd", true, 2, 4, "Env1 Loop Start", 1, 1, 4},
                    LoopChangeCase{"SustainDisplayLastPoint", false, 1, 3, "Env1 Sustain Point", 5, 1, 4},
                    LoopChangeCase{"SustainDisplayBeforeTheStart", false, 2, 4, "Env1 Sustain Point", 2, 1, 2}),
    [](const testing::TestParamInfo<LoopChangeCase>& inInfo) { return inInfo.param.mName; });

TEST_F(LoopableMultiSegmentEditorTest, LastPointAsLoopEndIsLogged)
{
    ASSERT_TRUE(BuildLoop(2, 3, true)) << BuildError();
    SetFromHost("Env1 Sustain Point", Index(5));
    EXPECT_TRUE(Logged("gui", "[MSEG] Pt 4"));
}

TEST_F(LoopableMultiSegmentEditorTest, InsertedAndRemovedPointsShiftTheLoop)
{
    ASSERT_TRUE(BuildLoop(2, 4, true)) << BuildError();
    LoopableMultipointEnvelopEditor& editor = Loop();
    const juce::Point<int> first = editor.GetPointComponent(0)->GetCentre();
    const juce::Point<int> second = editor.GetPointComponent(1)->GetCentre();
    ASSERT_EQ(editor.InsertPoint((first.x + second.x) / 2, first.y, 0.5f, 0.5f, true), 1);
    EXPECT_EQ(editor.GetLoopStart(), 3);
    EXPECT_EQ(editor.GetLoopEnd(), 5);
    EXPECT_FLOAT_EQ(Value("Env1 Loop Start"), Index(3));
    EXPECT_FLOAT_EQ(Value("Env1 Sustain Point"), Index(5));
    EXPECT_FLOAT_EQ(Value("EnvelopLastActivePointIndex"), Index(6));

    editor.RemovePoint(1, true);
    EXPECT_EQ(editor.GetLoopStart(), 2);
    EXPECT_EQ(editor.GetLoopEnd(), 4);
    EXPECT_FLOAT_EQ(Value("Env1 Loop Start"), Index(2));
    EXPECT_FLOAT_EQ(Value("Env1 Sustain Point"), Index(4));
}

TEST_F(LoopableMultiSegmentEditorTest, EndPinDraggedPastTheStartStopsAfterIt)
{
    ASSERT_TRUE(BuildLoop(2, 4, true)) << BuildError();
    ShowWindow();
    const juce::Rectangle<int> pin = Loop().Pin(1).getBounds();
    const juce::Point<float> press = pin.getCentre().toFloat();
    MouseDown(press.x, press.y, Button::Left);
    MouseDrag(press.x - 100.0f, press.y, Button::Left);
    MouseDrag(press.x - 300.0f, press.y, Button::Left);
    MouseUp(press.x - 300.0f, press.y);
    EXPECT_EQ(Loop().GetLoopEnd(), 3);
    EXPECT_FLOAT_EQ(Value("Env1 Sustain Point"), Index(3));
    EXPECT_EQ(Loop().GetDraggedPin(), -1);
    EXPECT_EQ(Loop().Pin(1).getRight(), Loop().GetPointComponent(3)->GetCentre().x);
}

TEST_F(LoopableMultiSegmentEditorTest, SustainDisplayHidesThePinsAndMarksTheSustainPoint)
{
    ASSERT_TRUE(BuildLoop(1, 3, false)) << BuildError();
    EXPECT_FALSE(Loop().Pin(0).isVisible());
    EXPECT_FALSE(Loop().Pin(1).isVisible());
    EXPECT_EQ(Loop().GetSustainLookPoint(), 3);
    // A double click on an inner point makes it the sustain point; the ends never are.
    DraggablePointDoubleClick(2);
    EXPECT_EQ(Loop().GetLoopEnd(), 2);
    EXPECT_EQ(Loop().GetSustainLookPoint(), 2);
    EXPECT_FLOAT_EQ(Value("Env1 Sustain Point"), Index(2));
    DraggablePointDoubleClick(5);
    EXPECT_EQ(Loop().GetLoopEnd(), 2);

    SetFromHost("Env1 Display Sust Point", 1.0f);
    EXPECT_TRUE(Loop().Pin(0).isVisible());
    EXPECT_EQ(Loop().GetSustainLookPoint(), -1);
}
// The loop section is shaded over the envelope between the pins, below their heads,
// and only in loop display.
TEST_F(LoopableMultiSegmentEditorTest, LoopSectionIsShadedBetweenThePinsInLoopDisplayOnly)
{
    const juce::Colour loop(0xFF00FF00u);
    for (const bool loopDisplay : {true, false})
    {
        ASSERT_TRUE(BuildLoop(1, 3, loopDisplay)) << BuildError();
        const juce::Image image = Loop().createComponentSnapshot(Loop().getLocalBounds());
        const int startX = Loop().GetPointComponent(1)->GetCentre().x;
        const int endX = Loop().GetPointComponent(3)->GetCentre().x;
        EXPECT_EQ(image.getPixelAt((startX + endX) / 2 + 3, 190) == loop, loopDisplay) << loopDisplay;
        EXPECT_EQ(image.getPixelAt((startX + endX) / 2 + 3, 40) == loop, loopDisplay) << loopDisplay;
        EXPECT_NE(image.getPixelAt(startX - 20, 190), loop);
        EXPECT_NE(image.getPixelAt(endX + 20, 190), loop);
    }
}

} // namespace
} // namespace Brevoni::WrapperLib::Testing
