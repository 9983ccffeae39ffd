// The velocity curve over its parameters: what a drag writes and how the host sees it,
// points placed by parameter changes, and the fading markers of played notes.
#include "CurveInstrumentTest.h"
#include "CurveTestSupport.h"

#include "widgets/curves/VelocityCurveEditor.h"

#include <gmock/gmock.h>

#include <cmath>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::VelocityCurveEditor;
using testing::ElementsAre;
using testing::HasSubstr;

const std::vector<std::string> kPairs{"VX0", "VY0", "VX1", "VY1", "VX2", "VY2", "VX3", "VY3"};

class VelocityCurveEditorTest : public CurveInstrumentTest
{
protected:
    bool BuildEditor(const std::vector<std::string>& inParams, const std::string& inAttributes = "")
    {
        return Build("<velocitycurveeditor title=\"vc\" x=\"0\" y=\"0\" w=\"300\" h=\"200\" " + inAttributes + ">"
                         + Params(inParams) + "</velocitycurveeditor>",
                     "");
    }
    // 300 x 200, at most four points.
    void BuildShown(const std::string& inCount = "VelCount")
    {
        ASSERT_TRUE(BuildEditor(With(With(Notes(), {inCount}), kPairs))) << BuildError();
        ShowWindow();
        mHandler.mCalls.clear();
    }
    VelocityCurveEditor& Editor() const { return dynamic_cast<VelocityCurveEditor&>(Component("vc")); }
    std::vector<juce::Point<int>> Centres() const { return CentresOf(Editor()); }
    void SetAll(const std::vector<std::pair<std::string, float>>& inValues)
    {
        for (const auto& [name, value] : inValues)
            SetFromHost(name, value);
    }
};

TEST_F(VelocityCurveEditorTest, ParameterListsThatDoNotFitEndTheBuild)
{
    struct Case
    {
        std::vector<std::string> mParams;
        const char* mError;
    };
    const Case cases[] = {
        {With(With(Notes(), {"VelCount"}), {"VX0", "VY0", "VX1"}),
         "Velocity curve editor - Wrong number of curve parameters"},
        {With(Notes(), {}), "Velocity curve editor - Wrong number of parameters"},
        {{"VelCount", "VX0", "VY0"}, "Velocity curve editor - Wrong number of parameters"}};
    for (const Case& built : cases)
    {
        EXPECT_FALSE(BuildEditor(built.mParams));
        EXPECT_THAT(BuildError(), HasSubstr(built.mError));
    }
    ASSERT_TRUE(BuildEditor(With(With(Notes(), {"VelCount"}), kPairs))) << BuildError();
    EXPECT_EQ(Editor().GetMaxNbPoints(), 4u);
}

TEST_F(VelocityCurveEditorTest, DragWritesQuantisedPointsInsideOneGesturePerParameter)
{
    SetAll({{"VelCount", 0.75f}, {"VX0", 0.0f}, {"VY0", 0.0f}, {"VX1", 0.5f}, {"VY1", 0.5f}, {"VY2", 1.0f}});
    BuildShown();
    ASSERT_THAT(Centres(), ElementsAre(juce::Point<int>(0, 200), juce::Point<int>(150, 100),
                                       juce::Point<int>(300, 0)));
    Drag({150.0f, 100.0f}, {163.0f, 93.0f});

    for (const std::string& name : {"VX0", "VY0", "VX1", "VY1", "VX2", "VY2"})
    {
        const float steps = Value(name) * 127.0f;
        EXPECT_NEAR(steps, std::round(steps), 1e-3f) << name;
    }
    EXPECT_NEAR(Value("VX1"), std::round(163.0f / 300.0f * 127.0f) / 127.0f, 1e-6f);
    EXPECT_NEAR(Value("VY1"), std::round((1.0f - 93.0f / 200.0f) * 127.0f) / 127.0f, 1e-6f);
    EXPECT_NEAR(Value("VelCount"), 0.75f, 1e-6f);

    const std::vector<std::string> written{IdText("VelCount"), IdText("VX0"), IdText("VY0"), IdText("VX1"),
                                           IdText("VY1"),      IdText("VX2"), IdText("VY2")};
    EXPECT_EQ(HostCalls("begin"), written);
    EXPECT_EQ(HostCalls("end"), written);
    const std::vector<std::string> performs = HostCalls("perform");
    ASSERT_EQ(performs.size(), 2 * written.size());
    EXPECT_EQ(std::vector<std::string>(performs.begin(), performs.begin() + 7), written);
    EXPECT_EQ(std::vector<std::string>(performs.begin() + 7, performs.end()), written);
    // Every gesture ends at the release, after the last value.
    EXPECT_EQ(mHandler.mCalls[mHandler.mCalls.size() - written.size()], "end " + written.front());
}

TEST_F(VelocityCurveEditorTest, ParametersPlacePointsWithEndsHeldAtTheEdges)
{
    BuildShown();
    SetAll({{"VX0", 0.5f}, {"VY0", 0.25f}, {"VX1", 0.3f}, {"VY1", 0.75f}});
    EXPECT_THAT(Centres(), ElementsAre(juce::Point<int>(0, 150), juce::Point<int>(300, 50)));

    SetAll({{"VX2", 0.5f}, {"VY2", 0.5f}});
    EXPECT_EQ(Editor().GetNumberOfPoints(), 2);
    // Four points: two ends and two placed by their pairs.
    SetAll({{"VX1", 0.25f}, {"VY1", 0.5f}, {"VY3", 1.0f}, {"VelCount", 1.0f}});
    EXPECT_THAT(Centres(), ElementsAre(juce::Point<int>(0, 150), juce::Point<int>(75, 100),
                                       juce::Point<int>(150, 100), juce::Point<int>(300, 0)));
    // Fewer than two points changes nothing.
    SetFromHost("VelCount", 0.25f);
    EXPECT_EQ(Editor().GetNumberOfPoints(), 4);
    EXPECT_TRUE(mHandler.mCalls.empty());
}

TEST_F(VelocityCurveEditorTest, CountPastThePairsIsHeldToThem)
{
    BuildShown("VelCountWide");
    SetFromHost("VelCountWide", 1.0f);
    EXPECT_EQ(Editor().GetNumberOfPoints(), 4);
}

// A count of nine items over four pairs: what the editor writes for 2, 3 and 4 points
// comes back as as many points in a fresh editor.
TEST_F(VelocityCurveEditorTest, ACurveComesBackWithItsPointCountOverACountOfMoreItems)
{
    const struct
    {
        int mPoints;
        std::vector<juce::Point<float>> mRemoved;
    } cases[]{{4, {}}, {3, {{150.0f, 50.0f}}}, {2, {{150.0f, 50.0f}, {75.0f, 150.0f}}}};
    for (const auto& c : cases)
    {
        SetAll({{"VX0", 0.0f}, {"VY0", 0.0f}, {"VX1", 0.25f}, {"VY1", 0.25f}, {"VX2", 0.5f}, {"VY2", 0.75f},
                {"VX3", 1.0f}, {"VY3", 1.0f}, {"VelCountWide", 1.0f}});
        BuildShown("VelCountWide");
        ASSERT_EQ(Editor().GetNumberOfPoints(), 4) << c.mPoints;
        for (const juce::Point<float> point : c.mRemoved)
            Click(point.x, point.y, Button::Right);
        // A right click on an end keeps it and writes the curve.
        Click(5.0f, 195.0f, Button::Right);
        ASSERT_EQ(Editor().GetNumberOfPoints(), c.mPoints);
        const std::vector<juce::Point<int>> written = Centres();

        BuildShown("VelCountWide");
        const std::vector<juce::Point<int>> read = Centres();
        ASSERT_EQ(read.size(), written.size()) << c.mPoints << " points";
        // Within the 128 velocity steps the curve is written on.
        for (std::size_t point = 0; point < read.size(); ++point)
            EXPECT_LE(read[point].getDistanceFrom(written[point]), 2) << c.mPoints << " points, point " << point;
    }
}

TEST_F(VelocityCurveEditorTest, ClicksOnAFullEditorOrAnEndPointWriteButKeepThePoints)
{
    SetAll({{"VelCount", 1.0f}, {"VY0", 0.0f}, {"VX1", 0.2f}, {"VY1", 0.0f}, {"VX2", 0.6f}, {"VY2", 0.0f},
            {"VY3", 1.0f}});
    BuildShown();
    ASSERT_EQ(Editor().GetNumberOfPoints(), 4);
    Click(100.0f, 190.0f, Button::Left);
    EXPECT_EQ(Editor().GetNumberOfPoints(), 4);
    EXPECT_THAT(HostCalls("begin"), testing::SizeIs(9));
    EXPECT_THAT(HostCalls("end"), testing::SizeIs(9));

    mHandler.mCalls.clear();
    Click(5.0f, 195.0f, Button::Right);
    Click(295.0f, 5.0f, Button::Right);
    EXPECT_EQ(Editor().GetNumberOfPoints(), 4);
    EXPECT_THAT(HostCalls("begin"), testing::SizeIs(18));
    EXPECT_THAT(HostCalls("end"), testing::SizeIs(18));

    Click(60.0f, 190.0f, Button::Right);
    EXPECT_EQ(Editor().GetNumberOfPoints(), 3);
    EXPECT_NEAR(Value("VelCount"), 0.75f, 1e-6f);
}

TEST_F(VelocityCurveEditorTest, PlayedVelocityFadesAsAGreyLineBelowTheCurve)
{
    SetAll({{"VY0", 0.0f}, {"VY1", 1.0f}});
    BuildShown();
    const auto grey = [this](int inX, int inY) {
        const juce::Colour pixel = Snapshot(Editor()).getPixelAt(inX, inY);
        return pixel.getAlpha() > 0 && pixel.getRed() == pixel.getGreen() && pixel.getGreen() == pixel.getBlue()
               && pixel.getRed() > 0xC0;
    };
    // Out of (0, 1]: nothing shows.
    SetFromHost("N60", 0.0f);
    EXPECT_FALSE(Editor().isTimerRunning());

    // Half way along the axis between half-point margins: x 150, under the curve at y 100.
    SetFromHost("N60", 0.5f);
    EXPECT_TRUE(Editor().isTimerRunning());
    EXPECT_TRUE(grey(150, 150));
    EXPECT_TRUE(grey(150, 102));
    EXPECT_FALSE(grey(150, 97));
    EXPECT_FALSE(grey(152, 150));
    for (int tick = 1; tick < JuceBrevoniLib::NoteFades::kTicks; ++tick)
        Editor().timerCallback();
    EXPECT_TRUE(Editor().isTimerRunning());
    EXPECT_TRUE(grey(150, 150));
    Editor().timerCallback();
    EXPECT_FALSE(Editor().isTimerRunning());
    EXPECT_FALSE(grey(150, 150));
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
