// The curve editor under the mouse: the tools' previews, what reaches the host and
// when, the undo history and the painting of line and fill.
#include "ActionPanelTest.h"
#include "CurveTestSupport.h"

#include "widgets/curves/CurveEditor.h"

#include <gmock/gmock.h>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::CurveEditor;
using testing::ElementsAre;

constexpr float kFlat = -0.9f;

class CurveEditorTest : public ActionPanelTest
{
protected:
    // A 94 x 100 editor over a flat curve of 48 values: pixel column 2i is index i,
    // row y is the value 1 - y / 50.
    void BuildEditor(const std::string& inStyle = "glow-size=\"0\"")
    {
        ASSERT_TRUE(Build("<curve-editor title=\"ce\" x=\"0\" y=\"0\" w=\"94\" h=\"100\" " + inStyle
                              + "><multiple_params param=\"Curve48\" title=\"Curve\"/></curve-editor>",
                          ""))
            << BuildError();
        SetDataFromProcessor("Curve48", CurveBytes(std::vector<float>(48, kFlat)));
        ShowWindow();
        mHandler.mCalls.clear();
    }
    CurveEditor& Editor() { return dynamic_cast<CurveEditor&>(Component("ce")); }
    void SelectTool(int inTool) { ASSERT_TRUE(CallSlot<void(int)>(Editor(), "SetActive", inTool)); }
    void Gesture(juce::Point<float> inFrom, juce::Point<float> inTo)
    {
        MouseDown(inFrom.x, inFrom.y, Button::Left);
        MouseDrag(inTo.x, inTo.y, Button::Left);
    }
    std::vector<float> Curve() const { return CurveValues(Data("Curve48")); }
    std::vector<std::string> CurveCalls(const std::string& inKind) const
    {
        std::vector<std::string> calls;
        for (const std::string& call : mHandler.mCalls)
            if (call.rfind(inKind + " ", 0) == 0)
                calls.push_back(call);
        return calls;
    }
    std::string CurveId() const { return std::to_string(Id("Curve48")); }
};

// A line from index 10 at 0 to index 30 at 0.5: 0.025 more at each index.
void ExpectLinePreview(const std::vector<float>& inPreview)
{
    for (std::size_t index = 10; index <= 30; ++index)
        EXPECT_NEAR(inPreview[index], 0.025f * float(index - 10), 1e-4f) << index;
}

TEST_F(CurveEditorTest, LineWrittenOnceAtReleaseInOneGestureFromEitherSide)
{
    BuildEditor();
    SelectTool(CurveEditor::kLine);
    Gesture({60.0f, 25.0f}, {20.0f, 50.0f});
    ExpectLinePreview(Editor().GetPreviewValues());
    EXPECT_THAT(Curve(), testing::Each(kFlat));
    EXPECT_TRUE(mHandler.mCalls.empty());
    const std::size_t depth = Editor().GetUndoDepth();
    MouseUp(20.0f, 50.0f);
    EXPECT_THAT(mHandler.mCalls.front(), "begin " + CurveId());
    EXPECT_THAT(mHandler.mCalls.back(), "end " + CurveId());
    EXPECT_THAT(CurveCalls("begin"), testing::SizeIs(1));
    const std::vector<float> written = Curve();
    // The range's first index keeps its value.
    EXPECT_FLOAT_EQ(written[10], kFlat);
    EXPECT_NEAR(written[30], 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(written[31], kFlat);
    EXPECT_EQ(Editor().GetUndoDepth(), depth + 1);

    Gesture({20.0f, 50.0f}, {60.0f, 25.0f});
    ExpectLinePreview(Editor().GetPreviewValues());
    MouseUp(60.0f, 25.0f);
}

TEST_F(CurveEditorTest, FreehandWritesEveryStepInOneGestureAndOneUndoState)
{
    BuildEditor();
    SelectTool(CurveEditor::kFreehand);
    const std::size_t depth = Editor().GetUndoDepth();
    Gesture({20.0f, 50.0f}, {40.0f, 25.0f});
    EXPECT_NEAR(Curve()[20], 0.5f, 1e-4f);
    MouseDrag(60.0f, 50.0f, Button::Left);
    EXPECT_NEAR(Curve()[30], 0.0f, 1e-4f);
    MouseUp(60.0f, 50.0f);
    EXPECT_THAT(CurveCalls("begin"), ElementsAre("begin " + CurveId()));
    EXPECT_THAT(CurveCalls("end"), ElementsAre("end " + CurveId()));
    EXPECT_EQ(mHandler.mCalls.back(), "end " + CurveId());
    EXPECT_EQ(Editor().GetUndoDepth(), depth + 1);
}

TEST_F(CurveEditorTest, ClickWithoutDragWritesTheSameCurveAndNoState)
{
    BuildEditor();
    const std::size_t depth = Editor().GetUndoDepth();
    MouseDown(30.0f, 30.0f, Button::Left);
    MouseUp(30.0f, 30.0f);
    EXPECT_THAT(Curve(), testing::Each(kFlat));
    EXPECT_THAT(CurveCalls("begin"), ElementsAre("begin " + CurveId()));
    EXPECT_EQ(Editor().GetUndoDepth(), depth);
}

TEST_F(CurveEditorTest, UndoAndRedoWalkTheEdits)
{
    BuildEditor();
    ASSERT_TRUE(CallSlot<void()>(Editor(), "Undo"));
    EXPECT_THAT(Curve(), testing::Each(kFlat));
    EXPECT_TRUE(mHandler.mCalls.empty());

    SelectTool(CurveEditor::kSquare);
    Gesture({20.0f, 50.0f}, {60.0f, 25.0f});
    MouseUp(60.0f, 25.0f);
    const std::vector<float> first = Curve();
    SelectTool(CurveEditor::kLine);
    Gesture({20.0f, 50.0f}, {60.0f, 25.0f});
    MouseUp(60.0f, 25.0f);
    const std::vector<float> second = Curve();
    ASSERT_NE(first, second);

    ASSERT_TRUE(CallSlot<void()>(Editor(), "Undo"));
    EXPECT_EQ(Curve(), first);
    ASSERT_TRUE(CallSlot<void()>(Editor(), "Redo"));
    EXPECT_EQ(Curve(), second);
    // Nothing left to redo; the edit before is one undo away.
    ASSERT_TRUE(CallSlot<void()>(Editor(), "Redo"));
    EXPECT_EQ(Curve(), second);
    ASSERT_TRUE(CallSlot<void()>(Editor(), "Undo"));
    EXPECT_EQ(Curve(), first);
    ASSERT_TRUE(CallSlot<void()>(Editor(), "Undo"));
    EXPECT_THAT(Curve(), testing::Each(kFlat));
}

TEST_F(CurveEditorTest, ShapesFillTheDraggedRange)
{
    BuildEditor();
    struct Case
    {
        int mTool;
        float mAt10;
        float mAt20;
        float mAt30;
    };
    // From index 10 to 30, amplitude 0.5.
    for (const Case& c : {Case{CurveEditor::kExponentialAlias, 0.0f, 0.5f * 0.39346934f / 0.63212056f, 0.5f},
                          Case{CurveEditor::kSine, 0.0f, 0.0f, 0.0f}, Case{CurveEditor::kSquare, -0.5f, 0.5f, 0.5f}})
    {
        SelectTool(c.mTool);
        Gesture({20.0f, 50.0f}, {60.0f, 25.0f});
        const std::vector<float>& preview = Editor().GetPreviewValues();
        EXPECT_NEAR(preview[10], c.mAt10, 1e-4f) << c.mTool;
        EXPECT_NEAR(preview[20], c.mAt20, 1e-4f) << c.mTool;
        EXPECT_NEAR(preview[30], c.mAt30, 1e-4f) << c.mTool;
        MouseUp(60.0f, 25.0f);
    }
    SelectTool(CurveEditor::kSine);
    Gesture({20.0f, 50.0f}, {60.0f, 25.0f});
    EXPECT_NEAR(Editor().GetPreviewValues()[15], 0.5f, 1e-4f);
    MouseUp(60.0f, 25.0f);
}

TEST_F(CurveEditorTest, EraseZeroesThePathOfTheMouse)
{
    BuildEditor();
    SelectTool(CurveEditor::kErase);
    Gesture({20.0f, 10.0f}, {40.0f, 90.0f});
    MouseUp(40.0f, 90.0f);
    const std::vector<float> curve = Curve();
    EXPECT_FLOAT_EQ(curve[9], kFlat);
    for (std::size_t index = 10; index <= 20; ++index)
        EXPECT_FLOAT_EQ(curve[index], 0.0f) << index;
    EXPECT_FLOAT_EQ(curve[21], kFlat);
}

// A flat curve at 0.8 (row 10) over a fill down to the middle row; alpha 0.3 x 255
// is halfway between 76 and 77 and goes to the even one.
TEST_F(CurveEditorTest, FillOpacityFollowsAlphaValueAndDisabledIsFaint)
{
    struct Case
    {
        std::string mAlpha;
        int mExpected;
    };
    for (const Case& c : {Case{"0", 0}, Case{"1", 76}, Case{"4", 255}})
    {
        BuildEditor("glow-size=\"0\" alpha-value=\"" + c.mAlpha + "\"");
        SetDataFromProcessor("Curve48", CurveBytes(std::vector<float>(48, 0.8f)));
        EXPECT_EQ(Snapshot(Editor()).getPixelAt(47, 30).getAlpha(), c.mExpected) << c.mAlpha;
    }
    Editor().setEnabled(false);
    const juce::Image disabled = Snapshot(Editor());
    EXPECT_EQ(disabled.getPixelAt(47, 30).getAlpha(), 12);
    // Above the fill, inside the wide line.
    EXPECT_EQ(disabled.getPixelAt(47, 8).getAlpha(), 12);
}

TEST_F(CurveEditorTest, InvalidCurveMakesDragsAndReleasesNoOps)
{
    ASSERT_TRUE(Build("<curve-editor title=\"ce\" x=\"0\" y=\"0\" w=\"94\" h=\"100\">"
                      "<multiple_params param=\"CurveLoose\" title=\"Curve\"/></curve-editor>",
                      ""))
        << BuildError();
    SetDataFromProcessor("CurveLoose", CurveBytes(std::vector<float>(47, kFlat)));
    ShowWindow();
    mHandler.mCalls.clear();
    Gesture({20.0f, 50.0f}, {60.0f, 25.0f});
    MouseUp(60.0f, 25.0f);
    EXPECT_TRUE(mHandler.mCalls.empty());
    EXPECT_THAT(CurveValues(Data("CurveLoose")), testing::Each(kFlat));
    EXPECT_TRUE(Logged("parameters", "Data number incorrect"));
}
// The noise goes on from gesture to gesture as a 32-bit sequence that wraps.
TEST_F(CurveEditorTest, NoiseAddsTheSequenceToTheCurve)
{
    BuildEditor();
    SelectTool(CurveEditor::kNoise);
    Gesture({20.0f, 50.0f}, {60.0f, 25.0f});
    std::uint32_t state = 0;
    const std::vector<float>& preview = Editor().GetPreviewValues();
    for (std::size_t index = 10; index <= 30; ++index)
    {
        EXPECT_NEAR(preview[index], kFlat + float(std::int32_t(state)) * 1e-10f * 0.5f, 1e-5f) << index;
        state = state * 196314165u + 907633515u;
    }
    MouseUp(60.0f, 25.0f);
    Gesture({20.0f, 50.0f}, {20.0f, 25.0f});
    EXPECT_NEAR(Editor().GetPreviewValues()[10], kFlat + float(std::int32_t(state)) * 1e-10f * 0.5f, 1e-5f);
}
// A curve at 0 with a voice that went from index 10 to 30; the editor then doubles
// in size and draws both at the new scale: a marker of 32 pixels on the newest
// position over strokes 6 pixels wide.
TEST_F(CurveEditorTest, ResizeRedrawsCurveAndRemanenceAtTheNewScale)
{
    ASSERT_TRUE(Build("<curve-editor title=\"ce\" x=\"0\" y=\"0\" w=\"94\" h=\"100\" glow-size=\"0\" alpha-value=\"0\">"
                      "<multiple_params param=\"Curve48\" title=\"Curve\"/>"
                      "<multiple_params param=\"Remanence\" title=\"Remanence\"/></curve-editor>",
                      ""))
        << BuildError();
    std::vector<float> traces(64, 0.0f);
    traces[0] = 30.0f;
    traces[1] = 10.0f;
    SetDataFromProcessor("Remanence", CurveBytes(traces));
    SetDataFromProcessor("Curve48", CurveBytes(std::vector<float>(48, 0.0f)));
    Editor().setSize(188, 200);
    const juce::Image image = Snapshot(Editor());
    EXPECT_TRUE(PaintedNear(image, 170, 100));
    EXPECT_FALSE(PaintedNear(image, 170, 50));
    const int markerX = 30 * 188 / 48;
    EXPECT_GT(image.getPixelAt(markerX, 88).getAlpha(), 0);
    EXPECT_EQ(image.getPixelAt(60, 88).getAlpha(), 0);
    EXPECT_GT(image.getPixelAt(60, 98).getAlpha(), 0);
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
