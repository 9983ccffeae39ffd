// The modulation curve built from description fragments over live parameters, its
// points pressed and dragged through its window's peer.
#include "EditorPanelTest.h"

#include "widgets/curves/ModulationCurve.h"

#include <gmock/gmock.h>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using testing::ElementsAre;
using testing::HasSubstr;

class ModulationCurveTest : public EditorPanelTest
{
protected:
    bool BuildCurve(const std::string& inAttributes = "line-color=\"FFFFFFFF\"", int inNbParams = 4)
    {
        // 220 x 240 pixels make 200 pixels a curve unit on both axes.
        return Build("<modulation-curve title=\"curve\" x=\"0\" y=\"0\" w=\"220\" h=\"240\" " + inAttributes + ">"
                         + ParamList(0, inNbParams - 1) + "</modulation-curve>",
                     "");
    }
    JuceBrevoniLib::ModulationCurve& Curve() const
    {
        return dynamic_cast<JuceBrevoniLib::ModulationCurve&>(Component("curve"));
    }
    static juce::Point<float> At(float inX, float inY) { return {(inX + 0.055f) * 200.0f, (1.1f - inY) * 200.0f}; }
    void SetPoints(float inStart, juce::Point<float> inMiddle, float inEnd)
    {
        SetFromHost("E0", inStart);
        SetFromHost("E1", inMiddle.x);
        SetFromHost("E2", inMiddle.y);
        SetFromHost("E3", inEnd);
    }
};

TEST_F(ModulationCurveTest, StartPointJumpsToThePressAndStaysInRange)
{
    ASSERT_TRUE(BuildCurve()) << BuildError();
    SetPoints(0.25f, {0.5f, 0.5f}, 0.75f);
    ShowWindow();
    mHandler.mCalls.clear();
    // Slightly left of the left edge, where the window still reaches.
    const juce::Point<float> press = At(-0.05f, 0.3f);
    MouseDown(press.x, press.y, Button::Left);
    EXPECT_NEAR(Value("E0"), 0.3f, 1e-3f);
    ASSERT_FALSE(mHandler.mCalls.empty());
    EXPECT_EQ(mHandler.mCalls.front(), Begin("E0"));
    const struct
    {
        float mY;
        float mLevel;
    } drags[] = {{0.5f, 0.5f}, {-0.09f, 0.0f}, {1.09f, 1.0f}};
    for (const auto& drag : drags)
    {
        const juce::Point<float> to = At(-0.05f, drag.mY);
        MouseDrag(to.x, to.y, Button::Left);
        EXPECT_NEAR(Value("E0"), drag.mLevel, 1e-3f) << drag.mY;
    }
    MouseUp(press.x, press.y);
    EXPECT_THAT(CallsOtherThanPerforms(), ElementsAre(Begin("E0"), End("E0")));
    EXPECT_FLOAT_EQ(Value("E3"), 0.75f);
}

TEST_F(ModulationCurveTest, MiddlePointJumpsUnderTheMouseThenFollowsIt)
{
    ASSERT_TRUE(BuildCurve()) << BuildError();
    SetPoints(0.0f, {0.5f, 0.5f}, 1.0f);
    ShowWindow();
    mHandler.mCalls.clear();
    const juce::Point<float> press = At(0.55f, 0.45f);
    MouseDown(press.x, press.y, Button::Left);
    EXPECT_NEAR(Curve().GetMiddlePoint().x, 0.55f, 1e-3f);
    EXPECT_NEAR(Curve().GetMiddlePoint().y, 0.45f, 1e-3f);
    const juce::Point<float> to = At(0.65f, 0.65f);
    MouseDrag(to.x, to.y, Button::Left);
    MouseUp(to.x, to.y);
    EXPECT_NEAR(Value("E1"), 0.65f, 1e-3f);
    EXPECT_NEAR(Value("E2"), 0.65f, 1e-3f);
    EXPECT_THAT(CallsOtherThanPerforms(), ElementsAre(Begin("E1"), Begin("E2"), End("E1"), End("E2")));
    EXPECT_EQ(Curve().GetPickedPoint(), JuceBrevoniLib::ModulationCurve::kNoPoint);
}

TEST_F(ModulationCurveTest, CurvePassesThroughItsEndsButNotItsControlPoint)
{
    ASSERT_TRUE(BuildCurve()) << BuildError();
    SetPoints(0.2f, {0.1f, 0.9f}, 0.6f);
    const juce::Path curve = Curve().MakeCurve();
    EXPECT_EQ(curve.getPointAlongPath(0.0f), Curve().ToPixel({0.0f, 0.2f}).toFloat());
    EXPECT_LT(curve.getPointAlongPath(curve.getLength()).getDistanceFrom(Curve().ToPixel({1.0f, 0.6f}).toFloat()),
              0.01f);
    const juce::Point<float> control = Curve().ToPixel({0.1f, 0.9f}).toFloat();
    juce::Point<float> nearest;
    curve.getNearestPoint(control, nearest);
    EXPECT_GT(control.getDistanceFrom(nearest), 10.0f);
}

TEST_F(ModulationCurveTest, WithoutColoursNothingIsVisible)
{
    ASSERT_TRUE(BuildCurve("")) << BuildError();
    SetPoints(0.2f, {0.1f, 0.9f}, 0.6f);
    const juce::Image snapshot = Curve().createComponentSnapshot(Curve().getLocalBounds());
    for (int y = 0; y < snapshot.getHeight(); ++y)
        for (int x = 0; x < snapshot.getWidth(); ++x)
            ASSERT_EQ(snapshot.getPixelAt(x, y).getAlpha(), 0) << x << "," << y;
}

TEST_F(ModulationCurveTest, PressAwayFromThePointsOrOnADisabledCurveChangesNothing)
{
    ASSERT_TRUE(BuildCurve()) << BuildError();
    SetPoints(0.25f, {0.5f, 0.5f}, 0.75f);
    JuceBrevoniLib::DeclarativeUI::SmartComponent& component = Curve();
    ASSERT_TRUE(component.RegisterSignalByName("MouseDownVoid"));
    SignalRecorder<void()> presses(component, "MouseDownVoid");
    ShowWindow();
    mHandler.mCalls.clear();
    // Just beyond sqrt(0.02) from the middle point.
    const juce::Point<float> away = At(0.5f, 0.35f);
    MouseDown(away.x, away.y, Button::Left);
    MouseDrag(away.x, away.y - 30.0f, Button::Left);
    MouseUp(away.x, away.y - 30.0f);
    EXPECT_THAT(mHandler.mCalls, testing::IsEmpty());
    EXPECT_EQ(presses.Take().size(), 1u);

    Curve().setEnabled(false);
    const juce::Point<float> start = At(0.0f, 0.3f);
    MouseDown(start.x, start.y, Button::Left);
    MouseDrag(start.x, start.y - 30.0f, Button::Left);
    MouseUp(start.x, start.y - 30.0f);
    EXPECT_THAT(mHandler.mCalls, testing::IsEmpty());
    EXPECT_THAT(presses.Get(), testing::IsEmpty());
    EXPECT_FLOAT_EQ(Value("E0"), 0.25f);
}

TEST_F(ModulationCurveTest, ShortParameterListEndsTheBuild)
{
    EXPECT_FALSE(BuildCurve("", 3));
    EXPECT_THAT(BuildError(), HasSubstr("curve: modulation-curve needs 4 parameters, 3 given"));
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
