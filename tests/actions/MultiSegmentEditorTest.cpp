// The multi-segment envelope editors built from description fragments over an
// instrument of eight points, their bends and the parameters they find by name.
#include "MultiSegmentEditorTestSupport.h"

#include "widgets/envelopes/CurvedSegment.h"

#include "common/RectangleCounter.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::BasicMultiPointEnvelopEditor;
using testing::HasSubstr;
using testing::IsEmpty;

TEST(CurvedSegmentValue, StraightBentAndZeroWidthSegments)
{
    struct Case
    {
        float mX0, mY0, mX1, mY1, mX, mCurve, mExpected;
    };
    const float late = std::expm1(5.0f) / std::expm1(10.0f);
    for (const Case& c : {Case{0.0f, 0.0f, 1.0f, 1.0f, 0.5f, 0.0f, 0.5f},
                          Case{0.0f, 0.0f, 1.0f, 1.0f, 0.5f, 10.0f, late},
                          Case{0.0f, 0.0f, 1.0f, 1.0f, 0.5f, -10.0f, 1.0f - late},
                          Case{2.0f, 0.2f, 2.0f, 0.8f, 2.0f, 0.0f, 0.5f},
                          Case{2.0f, 0.2f, 2.0f, 0.8f, 2.0f, 7.0f, 0.5f}})
        EXPECT_NEAR(JuceBrevoniLib::GetCurvedSegmentValue(c.mX0, c.mY0, c.mX1, c.mY1, c.mX, c.mCurve), c.mExpected,
                    1e-4f)
            << c.mCurve;
    EXPECT_NEAR(late, 0.0067f, 1e-4f);
}

class MultiSegmentEditorTest : public MultiSegmentEditorTestSupport
{
};

TEST_F(MultiSegmentEditorTest, RolesAreFoundByNameAndRandomNumbersFillTheirEntries)
{
    const std::string params = Points(8) + Param("Env1 Edited Point") + Param("XRandX2") + Param("RandY3")
                               + Param("RandX9") + Param("RandX1");
    ASSERT_TRUE(Build(Element("multisegment", "mseg", "max-points=\"8\"", params), "")) << BuildError();
    const BasicMultiPointEnvelopEditor& editor = Editor();
    EXPECT_EQ(editor.GetRolePosition(BasicMultiPointEnvelopEditor::kEditedPoint), 16);
    std::vector<int> entries;
    for (int entry = 0; entry < 16; ++entry)
        entries.push_back(editor.GetRandomPosition(entry));
    // "XRandX2" has a letter before the prefix; point 9 is past max-points.
    EXPECT_EQ(entries, (std::vector<int>{20, -1, -1, -1, -1, 18, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
}

TEST_F(MultiSegmentEditorTest, WithoutTensionSegmentsAreStraightAndCannotBeGrabbed)
{
    for (int point = 0; point < 8; ++point)
        SetPoint(point, float(point) / 7.0f, float(point % 2));
    ASSERT_TRUE(Build(Element("multisegment", "mseg", "max-points=\"8\"", Points(8)), "")) << BuildError();
    BasicMultiPointEnvelopEditor& editor = Editor();
    EXPECT_EQ(editor.GetEntryCount(), 16u);
    ASSERT_EQ(editor.mCount, 8);
    for (int segment = 0; segment < 7; ++segment)
    {
        EXPECT_EQ(editor.GetSegmentCurve(segment), 0.5f) << segment;
        auto* handle = dynamic_cast<BasicMultiPointEnvelopEditor::NotBendableSegment*>(
            editor.GetSegmentComponent(segment));
        ASSERT_NE(handle, nullptr) << segment;
        bool self = true;
        bool children = true;
        handle->getInterceptsMouseClicks(self, children);
        EXPECT_FALSE(self) << segment;
    }
}

struct BadDescriptionCase
{
    const char* mName;
    const char* mAttributes;
    int mPoints;
    const char* mExtraParams;
    const char* mError;
};

void PrintTo(const BadDescriptionCase& inCase, std::ostream* outStream)
{
    *outStream << inCase.mName;
}

class MultiSegmentBadDescriptionTest : public MultiSegmentEditorTestSupport,
                                       public testing::WithParamInterface<BadDescriptionCase>
{
};

TEST_P(MultiSegmentBadDescriptionTest, BuildFailsWithAClearReason)
{
    const BadDescriptionCase& bad = GetParam();
    EXPECT_FALSE(Build(Element("multisegment", "mseg", bad.mAttributes, Points(bad.mPoints) + bad.mExtraParams), ""));
    EXPECT_THAT(BuildError(), HasSubstr(bad.mError));
}

INSTANTIATE_TEST_SUITE_P(
    Descriptions, MultiSegmentBadDescriptionTest,
    testing::Values(
        BadDescriptionCase{"OnePoint", "max-points=\"1\"", 1, "",
                           "BasicMultiPointEnvelopEditor needs at least 2 points"},
        BadDescriptionCase{"TensionWithoutBends", "max-points=\"2\" has-tension=\"1\"", 2, "",
                           "BasicMultiPointEnvelopEditor needs at least 1 segment"},
        BadDescriptionCase{"SnapWithoutGridSize", "max-points=\"2\"", 2,
                           "<multiple_params param=\"Env1 Snap To Grid\"/>",
                           "Attribute (grid-size) required not defined"},
        BadDescriptionCase{"RandomWithoutNumber", "max-points=\"2\"", 2, "<multiple_params param=\"RandXfoo\"/>",
                           "mseg: no point number in the parameter name RandXfoo"},
        BadDescriptionCase{"FewerPointsThanMaxPoints", "max-points=\"8\"", 5, "",
                           "mseg: 16 point parameters needed, 10 given"},
        BadDescriptionCase{"FewerBendsThanSegments", "max-points=\"3\" has-tension=\"1\"", 3,
                           "<multiple_params param=\"C0\"/>",
                           "mseg: 6 point parameters and 2 bend parameters needed, 7 given"}),
    [](const testing::TestParamInfo<BadDescriptionCase>& inInfo) { return inInfo.param.mName; });

TEST_F(MultiSegmentEditorTest, MagnetismOutsideHalfACellKeepsTheDefault)
{
    for (const auto& [text, expected] : std::vector<std::pair<const char*, float>>{
             {"0.7", 0.2f}, {"-0.1", 0.2f}, {"0.3", 0.3f}, {"0.5", 0.5f}})
    {
        ASSERT_TRUE(Build(Element("multisegment", "mseg", std::string("max-points=\"2\" magnetism=\"") + text + "\"",
                                  Points(2)),
                          ""))
            << BuildError();
        EXPECT_FLOAT_EQ(Editor().GetMagnetism(), expected) << text;
    }
}

TEST_F(MultiSegmentEditorTest, GridSizeSlotPicksOneOfThreeSizes)
{
    ASSERT_TRUE(Build(Element("multisegment", "mseg", "max-points=\"2\"", Points(2)), "")) << BuildError();
    const double huge = 1e300;
    const double infinite = std::numeric_limits<double>::infinity();
    for (const auto& [size, cells] : std::vector<std::pair<double, int>>{
             {0.5, 64}, {1.0, 32}, {-1.0, 128}, {0.0, 128}, {huge, 32}, {-huge, 128}, {infinite, 32}, {0.5, 64}})
    {
        ASSERT_TRUE(CallSlot<void(double, double)>(Editor(), "SetGridSize", size, 17.0));
        EXPECT_EQ(Editor().GetGridSize(), cells) << size;
    }
    ASSERT_TRUE(CallSlot<void(double, double)>(Editor(), "SetGridSize", std::nan(""), 17.0));
    EXPECT_EQ(Editor().GetGridSize(), 64) << "not a number changes nothing";
    EXPECT_TRUE(Logged("gui", "SetGridSize: not a number"));
}

// A grid of more cells than pixels has a line on every pixel: one rectangle.
TEST_F(MultiSegmentEditorTest, AGridFinerThanThePixelsIsPaintedAsOneLinePerPixelAtMost)
{
    for (const auto& [cells, rectangles] : std::vector<std::pair<std::string, int>>{{"2147483647", 1}, {"100", 101}})
    {
        const std::string params = Points(2) + Param("Env1 Snap To Grid");
        ASSERT_TRUE(Build(Element("multisegment", "mseg", "max-points=\"2\" display-grid=\"1\" grid-size=\"" + cells + "\"",
                                  params),
                          ""))
            << BuildError();
        BasicMultiPointEnvelopEditor& editor = Editor();
        EXPECT_EQ(std::to_string(editor.GetGridSize()), cells);
        juce::Image image(juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
        TestSupport::RectangleCounter counter(image);
        juce::Graphics graphics(counter);
        editor.paint(graphics);
        EXPECT_EQ(counter.mCount, rectangles) << cells;
    }
}

TEST_F(MultiSegmentEditorTest, DraggedPointWritesItsParametersSnappedWithinTheMagnetism)
{
    struct Case
    {
        float mTargetX;
        float mExpectedX;
    };
    for (const Case& drag : {Case{0.52f, 0.5f}, Case{0.56f, 0.56f}})
    {
        SetCount(3);
        SetPoint(0, 0.0f, 0.0f);
        SetPoint(1, 0.3f, 0.5f);
        SetPoint(2, 1.0f, 0.0f);
        SetFromHost("Env1 Snap To Grid", 1.0f);
        const std::string params = Points(8) + Param("EnvelopLastActivePointIndex") + Param("Env1 Snap To Grid");
        ASSERT_TRUE(Build(Element("multisegment", "mseg", "max-points=\"8\" grid-size=\"8\"", params), ""))
            << BuildError();
        ShowWindow();
        ASSERT_TRUE(Editor().IsSnapActive());
        mHandler.mCalls.clear();
        // 400 x 200 with 64-pixel points: level y sits at (1 - y) * 136 + 32.
        const juce::Point<int> from = Editor().GetPointComponent(1)->GetCentre();
        ASSERT_EQ(from, juce::Point<int>(120, 100));
        MouseDown(120.0f, 100.0f, Button::Left);
        MouseDrag(160.0f, 90.0f, Button::Left);
        MouseDrag(400.0f * drag.mTargetX, 66.0f, Button::Left);
        MouseUp(400.0f * drag.mTargetX, 66.0f);
        EXPECT_NEAR(Value("X1"), drag.mExpectedX, 1e-4f) << drag.mTargetX;
        EXPECT_NEAR(Value("Y1"), 0.75f, 1e-4f);
        // The drag's writes lie inside the gestures of what it wrote.
        const std::vector<std::string>& calls = mHandler.mCalls;
        EXPECT_NE(std::find(calls.begin(), calls.end(), "begin " + std::to_string(Id("X1"))), calls.end());
        EXPECT_EQ(calls.back().rfind("end ", 0), 0u) << calls.back();
    }
}

TEST_F(MultiSegmentEditorTest, StatusSlotReachesOnlyTheEditorOfThatNumber)
{
    const std::string params = Points(2);
    ASSERT_TRUE(Build(Element("multisegment", "second", "max-points=\"2\" index=\"2\"", params)
                          + Element("multisegment", "third", "max-points=\"2\" index=\"3\"", params),
                      ""))
        << BuildError();
    BasicMultiPointEnvelopEditor& second = Editor("second");
    BasicMultiPointEnvelopEditor& third = Editor("third");
    ASSERT_TRUE(CallSlot<void(int, int)>(second, "Status", 2, 1));
    ASSERT_TRUE(CallSlot<void(int, int)>(third, "Status", 2, 1));
    EXPECT_EQ(second.GetStatus(), 3);
    EXPECT_EQ(third.GetStatus(), 1);
    EXPECT_FALSE(third.GetPointComponent(0)->isVisible());
    EXPECT_FALSE(third.mEditable);
    bool self = true;
    bool children = true;
    third.getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self);
    EXPECT_FLOAT_EQ(third.mFillAlpha, 0.2f);
    EXPECT_TRUE(second.GetPointComponent(0)->isVisible());
    second.getInterceptsMouseClicks(self, children);
    EXPECT_TRUE(self);
}

TEST_F(MultiSegmentEditorTest, LinkCopiesTheFirstLevelWhenTurnedOnOnly)
{
    SetCount(4);
    SetPoint(0, 0.0f, 0.7f);
    SetPoint(3, 1.0f, 0.2f);
    SetFromHost("Env1 LinkFirstAndLast", 0.0f);
    const std::string params = Points(4) + Param("EnvelopLastActivePointIndex") + Param("Env1 LinkFirstAndLast");
    ASSERT_TRUE(Build(Element("multisegment", "mseg", "max-points=\"4\"", params), "")) << BuildError();
    EXPECT_FALSE(Editor().IsLinkActive());
    SetFromHost("Env1 LinkFirstAndLast", 1.0f);
    EXPECT_TRUE(Editor().IsLinkActive());
    EXPECT_NEAR(Value("Y3"), 0.7f, 1e-6f);
    SetFromHost("Y3", 0.4f);
    SetFromHost("Env1 LinkFirstAndLast", 0.0f);
    EXPECT_FALSE(Editor().IsLinkActive());
    EXPECT_NEAR(Value("Y0"), 0.4f, 1e-6f);
    EXPECT_NEAR(Value("Y3"), 0.4f, 1e-6f);
}

TEST_F(MultiSegmentEditorTest, ZeroFirstLastPinsTheEndsAtTheZeroLevel)
{
    SetCount(3);
    SetPoint(0, 0.0f, 0.3f);
    SetPoint(1, 0.5f, 0.8f);
    SetPoint(2, 1.0f, 0.3f);
    const std::string params = Points(3) + Param("EnvelopLastActivePointIndex") + Param("Env1 Bipolar")
                               + Param("Env1 Edited Point") + Param("Env1 Edited Y");
    ASSERT_TRUE(Build(Element("multisegment", "mseg", "max-points=\"3\" zero-first-last=\"1\"", params), ""))
        << BuildError();
    ShowWindow();
    SetFromHost("Env1 Bipolar", 1.0f);
    EXPECT_FLOAT_EQ(Value("Y0"), 0.5f);
    EXPECT_FLOAT_EQ(Value("Y2"), 0.5f);

    const juce::Point<int> first = Editor().GetPointComponent(0)->GetCentre();
    MouseDown(float(first.x + 2), float(first.y), Button::Left);
    MouseDrag(float(first.x + 2), float(first.y - 40), Button::Left);
    MouseUp(float(first.x + 2), float(first.y - 40));
    EXPECT_FLOAT_EQ(Value("Y0"), 0.5f);

    SetFromHost("Env1 Edited Point", 0.0f);
    SetFromHost("Env1 Edited Y", 0.9f);
    EXPECT_FLOAT_EQ(Value("Env1 Edited Y"), 0.5f);
    EXPECT_FLOAT_EQ(Value("Y0"), 0.5f);
}

TEST_F(MultiSegmentEditorTest, EditedPointPastTheLastWritesTheSelectionBack)
{
    SetCount(3);
    const std::string params = Points(3) + Param("EnvelopLastActivePointIndex") + Param("Env1 Edited Point");
    ASSERT_TRUE(Build(Element("multisegment", "mseg", "max-points=\"3\"", params), "")) << BuildError();
    SetFromHost("Env1 Edited Point", 1.0f / 7.0f);
    EXPECT_EQ(Editor().mSelected, 1);
    // The correction of the user's change the host records in the user's gesture, and
    // last; that of its own automation it is sent as no edit.
    constexpr int32_t kPanelSource = 1001;
    const std::string edited = std::to_string(Id("Env1 Edited Point"));
    FinishAction();
    for (const int32_t source : {int32_t{kSourceHost}, kPanelSource})
    {
        mHandler.mCalls.clear();
        Controller().SetParamFromX(source, Id("Env1 Edited Point"), ParamValue(6.0f / 7.0f));
        FinishAction();
        EXPECT_EQ(Editor().mSelected, 1) << source;
        EXPECT_FLOAT_EQ(Value("Env1 Edited Point"), 1.0f / 7.0f) << source;
        if (source == kSourceHost)
        {
            EXPECT_THAT(mHandler.mCalls, IsEmpty());
            continue;
        }
        EXPECT_EQ(GestureFault(mHandler.mCalls), "");
        ASSERT_GE(mHandler.mCalls.size(), 2u);
        EXPECT_EQ(mHandler.mCalls[mHandler.mCalls.size() - 2], "perform " + edited + " 0.142857");
    }
}

TEST_F(MultiSegmentEditorTest, PlayDotOnlyInsideTheExistingSegments)
{
    SetCount(3);
    SetPoint(0, 0.0f, 0.0f);
    SetPoint(1, 0.5f, 1.0f);
    SetPoint(2, 1.0f, 0.0f);
    const std::string params = Points(3) + Param("EnvelopLastActivePointIndex") + Param("Env1 Feedback Current Phase")
                               + Param("Env1 Current Phase Position");
    ASSERT_TRUE(Build(Element("multisegment", "mseg", "max-points=\"3\"", params), "")) << BuildError();
    SetFromHost("Env1 Current Phase Position", 0.5f);
    for (const auto& [segment, drawn] : std::vector<std::pair<int, bool>>{{0, false}, {1, true}, {2, true}, {3, false}})
    {
        SetFromHost("Env1 Feedback Current Phase", float(segment) / 7.0f);
        EXPECT_EQ(!Editor().GetPlayDotBounds().isEmpty(), drawn) << segment;
    }
    SetFromHost("Env1 Feedback Current Phase", 1.0f / 7.0f);
    // Half-way along the straight rise from the first point to the second.
    const juce::Point<float> dot = Editor().GetPlayDotBounds().getCentre();
    EXPECT_NEAR(dot.x, 100.0f, 0.5f);
    EXPECT_NEAR(dot.y, (168.0f + 32.0f) / 2.0f, 0.5f);
}

TEST_F(MultiSegmentEditorTest, NoTallerThanItsPointsAnEditorStillBuildsAndMaps)
{
    SetCount(2);
    ASSERT_TRUE(Build(Element("multisegment", "mseg", "max-points=\"2\"", Points(2), 40), "")) << BuildError();
    EXPECT_TRUE(std::isfinite(Editor().PixelToY(10)));
}
TEST_F(MultiSegmentEditorTest, BendsFollowTheirParametersAndABentSegmentSelectsItsStart)
{
    SetEvenPoints(3);
    SetFromHost("C0", 0.8f);
    SetFromHost("C1", 0.5f);
    const std::string params
        = Points(3) + Bends(2) + Param("EnvelopLastActivePointIndex") + Param("Env1 Edited Point");
    ASSERT_TRUE(Build(Element("multisegment", "mseg", "max-points=\"3\" has-tension=\"1\"", params), ""))
        << BuildError();
    BasicMultiPointEnvelopEditor& editor = Editor();
    EXPECT_FLOAT_EQ(editor.GetSegmentComponent(0)->GetBend(), 6.0f);
    SetFromHost("C0", 0.25f);
    EXPECT_FLOAT_EQ(editor.GetSegmentComponent(0)->GetBend(), -5.0f);
    EXPECT_FLOAT_EQ(editor.mCurves[0], 0.25f);

    ShowWindow();
    mHandler.mCalls.clear();
    const juce::Point<float> handle = editor.GetSegmentComponent(1)->getBounds().getCentre().toFloat();
    MouseDown(handle.x, handle.y, Button::Left);
    MouseDrag(handle.x, handle.y - 20.0f, Button::Left);
    MouseUp(handle.x, handle.y - 20.0f);
    // The bend is written inside its gesture, which ends with the drag.
    const std::vector<std::string>& calls = mHandler.mCalls;
    const auto begin = std::find(calls.begin(), calls.end(), "begin " + std::to_string(Id("C1")));
    const auto end = std::find(calls.begin(), calls.end(), "end " + std::to_string(Id("C1")));
    ASSERT_NE(begin, calls.end());
    ASSERT_NE(end, calls.end());
    const std::string perform = "perform " + std::to_string(Id("C1")) + " ";
    for (auto call = calls.begin(); call != calls.end(); ++call)
        if (call->rfind(perform, 0) == 0)
            EXPECT_TRUE(call > begin && call < end) << *call;
    EXPECT_NE(Value("C1"), 0.5f);
    EXPECT_FLOAT_EQ(Value("C1"), editor.mCurves[1]);
    EXPECT_EQ(editor.mSelected, 1);
    EXPECT_FLOAT_EQ(Value("Env1 Edited Point"), 1.0f / 7.0f);
}

TEST_F(MultiSegmentEditorTest, RandomAmountsFollowTheirParametersExceptTheFirstPointsTime)
{
    SetEvenPoints(3);
    const std::string params = Points(3) + Param("EnvelopLastActivePointIndex") + Param("RandX1") + Param("RandX2")
                               + Param("RandY1") + Param("RandY3");
    ASSERT_TRUE(Build(Element("multisegment", "mseg", "max-points=\"3\" show-random=\"1\"", params), ""))
        << BuildError();
    BasicMultiPointEnvelopEditor& editor = Editor();
    ASSERT_NE(editor.GetMarkerComponent(1), nullptr);
    SetFromHost("RandX2", 0.3f);
    SetFromHost("RandY3", 0.6f);
    EXPECT_FLOAT_EQ(editor.mRandomX[1], 0.3f);
    EXPECT_FLOAT_EQ(editor.mRandomY[2], 0.6f);
    // The first point starts the envelope: it has no time spread, whatever is asked.
    SetFromHost("RandX1", 0.4f);
    EXPECT_FLOAT_EQ(editor.mRandomX[0], 0.0f);
    EXPECT_FLOAT_EQ(Value("RandX1"), 0.0f);
}

TEST_F(MultiSegmentEditorTest, PressOnTheBackgroundAddsAPointAndTellsIt)
{
    SetEvenPoints(3);
    const std::string params = Points(8) + Param("EnvelopLastActivePointIndex") + Param("Env1 Added Point");
    ASSERT_TRUE(Build(Element("multisegment", "mseg", "max-points=\"8\"", params), "")) << BuildError();
    ShowWindow();
    MouseDown(100.0f, 60.0f, Button::Left);
    MouseUp(100.0f, 60.0f);
    EXPECT_EQ(Editor().mCount, 4);
    EXPECT_FLOAT_EQ(Value("EnvelopLastActivePointIndex"), 3.0f / 7.0f);
    EXPECT_FLOAT_EQ(Value("Env1 Added Point"), 2.0f / 7.0f);
    EXPECT_NEAR(Value("X1"), 0.25f, 1e-6f);
    EXPECT_NEAR(Value("X2"), 0.5f, 1e-6f);

    SetCount(2);
    EXPECT_EQ(Editor().mCount, 2);
}

TEST_F(MultiSegmentEditorTest, LastPointPositionIsSentOnlyByAShownEditor)
{
    SetEvenPoints(3);
    const std::string params = Points(3) + Param("EnvelopLastActivePointIndex");
    ASSERT_TRUE(Build(Element("multisegment", "mseg", "max-points=\"3\"", params), "")) << BuildError();
    SignalRecorder<void(double)> sent(Editor(), "SendLastPtPosition");
    ASSERT_TRUE(CallSlot<void()>(Editor(), "LastPtPositionAsked"));
    // The last point's right edge: the width plus half a point.
    EXPECT_EQ(sent.Take(), std::vector<std::string>{ArgumentsText(432.0 / 400.0)});
    Editor().SetStatus(1);
    ASSERT_TRUE(CallSlot<void()>(Editor(), "LastPtPositionAsked"));
    EXPECT_TRUE(sent.Take().empty());
}

} // namespace
} // namespace Brevoni::WrapperLib::Testing
