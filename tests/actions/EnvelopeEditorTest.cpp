// The eleven-parameter envelope editor built from description fragments over live
// parameters, dragged through its window's peer.
#include "EditorPanelTest.h"

#include "widgets/envelopes/EnvelopeEditor.h"

#include <gmock/gmock.h>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using testing::ElementsAre;
using testing::HasSubstr;

constexpr float kWidth = 390.0f;
constexpr float kHeight = 212.0f;

class EnvelopeEditorTest : public EditorPanelTest
{
protected:
    bool BuildEditor(const std::string& inAttributes = "", int inNbParams = 11)
    {
        return Build("<envelopeeditor title=\"env\" x=\"0\" y=\"0\" w=\"390\" h=\"212\" line-color=\"FF20C0E0\" "
                         + inAttributes + ">" + ParamList(0, std::min(inNbParams, 10) - 1)
                         + (inNbParams > 10 ? "<multiple_params param=\"EnvMode\"/>" : "") + "</envelopeeditor>",
                     "");
    }
    JuceBrevoniLib::EnvelopeEditor& Editor() const
    {
        return dynamic_cast<JuceBrevoniLib::EnvelopeEditor&>(Component("env"));
    }
    // Panel pixels of a point given in envelope units.
    static juce::Point<float> At(float inX, float inY)
    {
        return {(inX + 0.05f) / 4.29f * kWidth, (1.03f - inY) / 1.06f * kHeight};
    }
    void Drag(juce::Point<float> inFrom, juce::Point<float> inBy, Button inButton)
    {
        const float unitX = kWidth / 4.29f;
        const float unitY = kHeight / 1.06f;
        MouseDown(inFrom.x, inFrom.y, inButton);
        const juce::Point<float> to{inFrom.x + inBy.x * unitX, inFrom.y - inBy.y * unitY};
        MouseDrag((inFrom.x + to.x) / 2.0f, (inFrom.y + to.y) / 2.0f, inButton);
        MouseDrag(to.x, to.y, inButton);
        MouseUp(to.x, to.y);
    }
    // The three timed segments last nothing: the release starts at the sustain width.
    void StartReleaseAtNoTime()
    {
        for (const char* duration : {"E1", "E3", "E5"})
            SetFromHost(duration, 0.0f);
    }
};

TEST_F(EnvelopeEditorTest, LongestEnvelopeEndsInsideTheWindow)
{
    ASSERT_TRUE(BuildEditor()) << BuildError();
    for (const char* duration : {"E1", "E3", "E5", "E7"})
        SetFromHost(duration, 1.0f);
    const auto& points = Editor().GetPoints();
    EXPECT_NEAR(points[3].x, 3.0f, 1e-6f);
    EXPECT_NEAR(points[5].x, 4.2f, 1e-6f);
    const juce::Point<int> end = Editor().ToPixel(points[5]);
    EXPECT_GT(end.x, Editor().ToPixel(points[3]).x);
    EXPECT_LT(end.x, static_cast<int>(kWidth) - 1);
}

struct DragCase
{
    const char* mName;
    bool mRight;
    juce::Point<float> mBy;
    float mDuration;
    float mLevel;
};

void PrintTo(const DragCase& inCase, std::ostream* outStream)
{
    *outStream << inCase.mName;
}

class EnvelopeEditorDragTest : public EnvelopeEditorTest, public testing::WithParamInterface<DragCase>
{
};

// P1 starts at (0.25, 0.5); a duration unit is W / 4.29 pixels.
TEST_P(EnvelopeEditorDragTest, DraggingP1MovesItByTheMouseOverThePrecision)
{
    ASSERT_TRUE(BuildEditor()) << BuildError();
    SetFromHost("E1", 0.25f);
    SetFromHost("E2", 0.5f);
    SetFromHost("E3", 0.5f);
    SetFromHost("E5", 0.5f);
    ShowWindow();
    mHandler.mCalls.clear();
    Drag(At(0.25f, 0.5f), GetParam().mBy, GetParam().mRight ? Button::Right : Button::Left);
    EXPECT_NEAR(Value("E1"), GetParam().mDuration, 1e-3f);
    EXPECT_NEAR(Value("E2"), GetParam().mLevel, 1e-3f);
    // Later points sit at cumulative times.
    EXPECT_NEAR(Editor().GetPoints()[2].x, GetParam().mDuration + 0.5f, 1e-3f);
    EXPECT_NEAR(Editor().GetPoints()[3].x, GetParam().mDuration + 1.0f, 1e-3f);
    EXPECT_THAT(CallsOtherThanPerforms(), ElementsAre(Begin("E1"), Begin("E2"), End("E1"), End("E2")));
    EXPECT_EQ(Editor().GetPickedPoint(), JuceBrevoniLib::EnvelopeEditor::kNoPoint);
}

INSTANTIATE_TEST_SUITE_P(
    Drags, EnvelopeEditorDragTest,
    testing::Values(DragCase{"OneToOne", false, {0.5f, 0.25f}, 0.75f, 0.75f},
                    DragCase{"CappedAtOne", false, {1.0f, -1.0f}, 1.0f, 0.0f},
                    DragCase{"RightButtonFineTunes", true, {0.5f, 0.25f}, 0.35f, 0.55f}),
    [](const testing::TestParamInfo<DragCase>& inInfo) { return inInfo.param.mName; });

// Ctrl comes with the event, as a host or an action may hand it over.
TEST_F(EnvelopeEditorTest, CtrlFineTunesLikeTheRightButton)
{
    ASSERT_TRUE(BuildEditor()) << BuildError();
    SetFromHost("E1", 0.25f);
    SetFromHost("E2", 0.5f);
    JuceBrevoniLib::EnvelopeEditor& editor = Editor();
    const juce::Point<float> press = At(0.25f, 0.5f);
    const auto event = [&](juce::Point<float> inAt) {
        const juce::Time now = juce::Time::getCurrentTime();
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), inAt,
                                juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::leftButtonModifier,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::MouseInputSource::defaultRotation, 0.0f, 0.0f, &editor, &editor, now, press, now,
                                1, false);
    };
    const juce::Point<float> to{press.x + kWidth / 4.29f * 0.5f, press.y};
    editor.mouseDown(event(press));
    editor.mouseDrag(event(to));
    editor.mouseUp(event(to));
    EXPECT_NEAR(Value("E1"), 0.35f, 1e-3f);
}

TEST_F(EnvelopeEditorTest, GestureFramesEveryWriteOfTheDrag)
{
    ASSERT_TRUE(BuildEditor()) << BuildError();
    SetFromHost("E1", 0.25f);
    SetFromHost("E2", 0.5f);
    ShowWindow();
    mHandler.mCalls.clear();
    const juce::Point<float> press = At(0.25f, 0.5f);
    MouseDown(press.x, press.y, Button::Left);
    EXPECT_THAT(mHandler.mCalls, ElementsAre(Begin("E1"), Begin("E2")));
    mHandler.mCalls.clear();
    MouseDrag(press.x + 20.0f, press.y - 10.0f, Button::Left);
    EXPECT_TRUE(Performed("E1"));
    EXPECT_TRUE(Performed("E2"));
    EXPECT_THAT(CallsOtherThanPerforms(), testing::IsEmpty());
    mHandler.mCalls.clear();
    MouseUp(press.x + 20.0f, press.y - 10.0f);
    EXPECT_THAT(mHandler.mCalls, ElementsAre(End("E1"), End("E2")));
}

TEST_F(EnvelopeEditorTest, TiedHandlesPickTheEarlierOne)
{
    ASSERT_TRUE(BuildEditor()) << BuildError();
    // P1 and P2 on the same spot: segment 2 lasts nothing at an unchanged level.
    SetFromHost("E1", 0.5f);
    SetFromHost("E2", 0.5f);
    SetFromHost("E3", 0.0f);
    SetFromHost("E4", 0.5f);
    SetFromHost("E5", 0.5f);
    ShowWindow();
    mHandler.mCalls.clear();
    Drag(At(0.52f, 0.47f), {0.1f, 0.0f}, Button::Left);
    EXPECT_THAT(CallsOtherThanPerforms(), ElementsAre(Begin("E1"), Begin("E2"), End("E1"), End("E2")));
    EXPECT_NEAR(Value("E3"), 0.0f, 1e-6f);
}

TEST_F(EnvelopeEditorTest, PressAwayFromEveryHandleStartsNoDrag)
{
    ASSERT_TRUE(BuildEditor()) << BuildError();
    SetFromHost("E1", 0.25f);
    SetFromHost("E2", 0.5f);
    ShowWindow();
    mHandler.mCalls.clear();
    // 0.1 units straight below P1 and a little more.
    Drag(At(0.25f, 0.39f), {0.5f, 0.3f}, Button::Left);
    EXPECT_THAT(mHandler.mCalls, testing::IsEmpty());
    EXPECT_FLOAT_EQ(Value("E1"), 0.25f);
}

TEST_F(EnvelopeEditorTest, LockedEndLevelLeavesOnlyTheReleaseToDrag)
{
    ASSERT_TRUE(BuildEditor("y5-locked=\"1\"")) << BuildError();
    StartReleaseAtNoTime();
    SetFromHost("E7", 0.2f);
    SetFromHost("E8", 0.5f);
    ShowWindow();
    // P5 sits at the sustain width plus the release.
    Drag(At(0.4f, 0.5f), {0.3f, 0.3f}, Button::Left);
    EXPECT_NEAR(Value("E7"), 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(Value("E8"), 0.5f);
}

TEST_F(EnvelopeEditorTest, AlternativeReleaseIsDrawnWhileTheOrdinaryOneIsWritten)
{
    ASSERT_TRUE(BuildEditor()) << BuildError();
    StartReleaseAtNoTime();
    SetFromHost("E7", 0.1f);
    SetFromHost("E9", 0.6f);
    SetFromHost("E8", 0.5f);
    SetFromHost("EnvMode", 1.0f);
    EXPECT_NEAR(Editor().GetPoints()[5].x, 0.8f, 1e-6f);
    ShowWindow();
    mHandler.mCalls.clear();
    Drag(At(0.8f, 0.5f), {0.2f, 0.0f}, Button::Left);
    EXPECT_NEAR(Value("E7"), 0.8f, 1e-3f);
    EXPECT_FLOAT_EQ(Value("E9"), 0.6f);
    EXPECT_FALSE(Performed("E9"));
    EXPECT_NEAR(Editor().GetPoints()[5].x, 0.8f, 1e-6f);
    SetFromHost("EnvMode", 0.0f);
    EXPECT_NEAR(Editor().GetPoints()[5].x, 1.0f, 1e-3f);
}

TEST_F(EnvelopeEditorTest, DisabledEditorIgnoresTheMouse)
{
    ASSERT_TRUE(BuildEditor()) << BuildError();
    SetFromHost("E1", 0.25f);
    SetFromHost("E2", 0.5f);
    JuceBrevoniLib::DeclarativeUI::SmartComponent& component = Editor();
    ASSERT_TRUE(component.RegisterSignalByName("MouseDownVoid"));
    SignalRecorder<void()> presses(component, "MouseDownVoid");
    ShowWindow();
    Editor().setEnabled(false);
    mHandler.mCalls.clear();
    Drag(At(0.25f, 0.5f), {0.5f, 0.25f}, Button::Left);
    EXPECT_THAT(mHandler.mCalls, testing::IsEmpty());
    EXPECT_THAT(presses.Get(), testing::IsEmpty());
    EXPECT_FLOAT_EQ(Value("E1"), 0.25f);
}

TEST_F(EnvelopeEditorTest, DisablingMidwayClosesTheDragsGestures)
{
    ASSERT_TRUE(BuildEditor()) << BuildError();
    SetFromHost("E1", 0.25f);
    SetFromHost("E2", 0.5f);
    ShowWindow();
    mHandler.mCalls.clear();
    const juce::Point<float> press = At(0.25f, 0.5f);
    MouseDown(press.x, press.y, Button::Left);
    MouseDrag(press.x + 10.0f, press.y, Button::Left);
    Component("View Component").setEnabled(false);
    MouseUp(press.x + 10.0f, press.y);
    EXPECT_THAT(CallsOtherThanPerforms(), ElementsAre(Begin("E1"), Begin("E2"), End("E1"), End("E2")));
}

TEST_F(EnvelopeEditorTest, BadDescriptionsEndTheBuild)
{
    const struct
    {
        const char* mAttributes;
        int mNbParams;
        const char* mError;
    } cases[] = {
        {"y5-locked=\"2\"", 11, "y5-locked"},
        {"mouse-precision=\"0\"", 11, "env: attribute mouse-precision can't be 0"},
        {"mouse-precision-finetune=\"0\"", 11, "env: attribute mouse-precision-finetune can't be 0"},
        {"", 10, "needs 11 parameters, 10 given"},
    };
    for (const auto& bad : cases)
    {
        EXPECT_FALSE(BuildEditor(bad.mAttributes, bad.mNbParams)) << bad.mAttributes;
        EXPECT_THAT(BuildError(), HasSubstr(bad.mError)) << bad.mAttributes;
    }
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
