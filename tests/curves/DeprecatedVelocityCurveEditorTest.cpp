// The sibling instrument's velocity curve over the test instrument's parameters:
// built only for its slot views, points and parameters following each other, the
// gap in its line and the fading markers of played notes.
#include "CurveInstrumentTest.h"

#include "widgets/curves/VelocityCurveEditor.h"
#include "widgets/keysone/DeprecatedVelocityCurveEditor.h"

#include <gmock/gmock.h>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::DeprecatedVelocityCurveEditor;
using testing::HasSubstr;

const std::vector<std::string> kPairs{"VX0", "VY0", "VX1", "VY1", "VX2", "VY2", "VX3", "VY3"};

// Without a point picture the points are 40 pixels wide: on 240 x 140 the points'
// corners span 200 x 100 pixels.
class DeprecatedVelocityCurveEditorTest : public CurveInstrumentTest
{
protected:
    void PrepareBuilder(VozedUIBuilder& ioBuilder) override
    {
        ioBuilder.GetContext().mSlotIndex = mSlot;
        ioBuilder.SetSiblingProductName("Tarsine");
    }

    bool BuildEditor(const std::vector<std::string>& inParams, const std::string& inAttributes = "")
    {
        return Build("<velocitycurveeditor title=\"vc\" x=\"0\" y=\"0\" w=\"240\" h=\"140\" " + inAttributes + ">"
                         + Params(inParams) + "</velocitycurveeditor>",
                     "");
    }
    void BuildShown(const std::string& inAttributes = "")
    {
        ASSERT_TRUE(BuildEditor(With(With(Notes(), {"VelCount"}), kPairs), inAttributes)) << BuildError();
        ShowWindow();
        mHandler.mCalls.clear();
    }
    DeprecatedVelocityCurveEditor& Editor() const { return dynamic_cast<DeprecatedVelocityCurveEditor&>(Component("vc")); }
    // Three points: the ends and (0.25, 0.5), whose centre is at (70, 70).
    void SetThreePoints()
    {
        for (const auto& [name, value] : std::vector<std::pair<std::string, float>>{
                 {"VX0", 0.0f}, {"VY0", 0.0f}, {"VX1", 0.25f}, {"VY1", 0.5f}, {"VX2", 1.0f}, {"VY2", 1.0f}, {"VelCount", 0.75f}})
            SetFromHost(name, value);
    }

    std::int32_t mSlot = 1;
};

TEST_F(DeprecatedVelocityCurveEditorTest, BuiltOnlyInTheSiblingsSlotViewsFromAListThatFits)
{
    mSlot = 0;
    ASSERT_TRUE(BuildEditor(With(With(Notes(), {"VelCount"}), kPairs))) << BuildError();
    EXPECT_NE(dynamic_cast<JuceBrevoniLib::VelocityCurveEditor*>(&Component("vc")), nullptr);
    mSlot = 1;
    ASSERT_TRUE(BuildEditor(With(With(Notes(), {"VelCount"}), kPairs))) << BuildError();
    EXPECT_EQ(Editor().GetMaxNbPoints(), 4u);

    EXPECT_FALSE(BuildEditor(With(With(Notes(), {"VelCount"}), {"VX0", "VY0", "VX1"})));
    EXPECT_THAT(BuildError(), HasSubstr("Velocity curve editor - Wrong number of curve parameters"));
    EXPECT_FALSE(BuildEditor({"VelCount", "VX0", "VY0"}));
    EXPECT_THAT(BuildError(), HasSubstr("Velocity curve editor - Wrong number of parameters"));
}

TEST_F(DeprecatedVelocityCurveEditorTest, ClicksAddUpToTheMaximumAndTheEndsStay)
{
    for (const auto& [name, value] : std::vector<std::pair<std::string, float>>{
             {"VX0", 0.0f}, {"VY0", 0.0f}, {"VX1", 1.0f}, {"VY1", 1.0f}, {"VelCount", 0.5f}})
        SetFromHost(name, value);
    BuildShown();
    using Points = std::vector<std::pair<float, float>>;
    EXPECT_EQ(Editor().GetPoints(), (Points{{0.0f, 0.0f}, {1.0f, 1.0f}}));
    Click(20.0f, 120.0f, Button::Right);
    Click(220.0f, 20.0f, Button::Right);
    EXPECT_EQ(Editor().GetNumberOfPoints(), 2);

    Click(70.0f, 90.0f, Button::Left);
    Click(120.0f, 60.0f, Button::Left);
    ASSERT_EQ(Editor().GetNumberOfPoints(), 4);
    EXPECT_TRUE(Editor().IsModified());
    mHandler.mCalls.clear();
    // Full: nothing added, but the curve is written again.
    Click(170.0f, 40.0f, Button::Left);
    EXPECT_EQ(Editor().GetNumberOfPoints(), 4);
    EXPECT_FLOAT_EQ(Value("VelCount"), 1.0f);
    // The press at (70, 90) is the centre of the point at (50, 70).
    EXPECT_NEAR(Value("VX1"), 0.25f, 1e-6f);
    EXPECT_NEAR(Value("VY1"), 0.3f, 1e-6f);
    EXPECT_TRUE(WrittenInOneGestureEach({"VelCount", "VX0", "VY0", "VX1", "VY1", "VX2", "VY2", "VX3", "VY3"}));
}

// A loaded curve of 2, 3 or 4 points over a count of nine items and four pairs comes
// back with the same points in a fresh editor.
TEST_F(DeprecatedVelocityCurveEditorTest, ACommittedCurveComesBackWithItsPointsOverACountOfMoreItems)
{
    using Points = std::vector<std::pair<float, float>>;
    const Points cases[]{{{0.0f, 0.0f}, {1.0f, 1.0f}},
                         {{0.0f, 0.0f}, {0.5f, 0.25f}, {1.0f, 1.0f}},
                         {{0.0f, 0.5f}, {0.25f, 0.25f}, {0.75f, 0.75f}, {1.0f, 1.0f}}};
    const std::vector<std::string> ids = With(With(Notes(), {"VelCountWide"}), kPairs);
    for (const Points& points : cases)
    {
        ASSERT_TRUE(BuildEditor(ids)) << BuildError();
        ShowWindow();
        Editor().ReplacePoints(points);
        Editor().CommitCurve();
        ASSERT_EQ(Editor().GetPoints(), points);

        ASSERT_TRUE(BuildEditor(ids)) << BuildError();
        ShowWindow();
        EXPECT_EQ(Editor().GetPoints(), points) << points.size() << " points";
    }
}

TEST_F(DeprecatedVelocityCurveEditorTest, DragsAndRemovalsWriteTheCurveAndTheHostMovesThePoints)
{
    BuildShown();
    SetThreePoints();
    ASSERT_EQ(Editor().GetNumberOfPoints(), 3);
    EXPECT_EQ(Editor().Point(1).getPosition(), juce::Point<int>(50, 50));

    Drag({70.0f, 70.0f}, {90.0f, 60.0f});
    EXPECT_NEAR(Value("VX1"), 0.35f, 1e-6f);
    EXPECT_NEAR(Value("VY1"), 0.6f, 1e-6f);
    EXPECT_NEAR(Value("VelCount"), 0.75f, 1e-6f);
    EXPECT_TRUE(WrittenInOneGestureEach({"VelCount", "VX0", "VY0", "VX1", "VY1", "VX2", "VY2"}));
    // Dragging keeps what a preset load left unmodified.
    Editor().SetModified(false);
    Drag({90.0f, 60.0f}, {80.0f, 60.0f});
    EXPECT_FALSE(Editor().IsModified());

    // The removed last pair keeps its old values.
    Click(80.0f, 60.0f, Button::Right);
    EXPECT_EQ(Editor().GetNumberOfPoints(), 2);
    EXPECT_NEAR(Value("VelCount"), 0.5f, 1e-6f);
    EXPECT_NEAR(Value("VX1"), 1.0f, 1e-6f);
    EXPECT_NEAR(Value("VY2"), 1.0f, 1e-6f);

    // A count below two is ignored; four rebuilds four points placed by their pairs.
    SetFromHost("VelCount", 0.25f);
    EXPECT_EQ(Editor().GetNumberOfPoints(), 2);
    SetFromHost("VX3", 1.0f);
    SetFromHost("VY3", 1.0f);
    SetFromHost("VelCount", 1.0f);
    EXPECT_EQ(Editor().GetNumberOfPoints(), 4);
}

TEST_F(DeprecatedVelocityCurveEditorTest, TheGapShortensEachSegmentAndAResizeKeepsThePoints)
{
    BuildShown("gap-size=\"5\"");
    for (const auto& [name, value] : std::vector<std::pair<std::string, float>>{
             {"VX0", 0.0f}, {"VY0", 0.5f}, {"VX1", 0.5f}, {"VY1", 0.5f}, {"VX2", 1.0f}, {"VY2", 0.5f}, {"VelCount", 0.75f}})
        SetFromHost(name, value);
    // Centres 100 pixels apart on one row: two lines of 90 pixels.
    std::vector<juce::Point<float>> ends;
    for (juce::Path::Iterator step(Editor().GetStrokePath()); step.next();)
        ends.emplace_back(step.x1, step.y1);
    EXPECT_EQ(ends, (std::vector<juce::Point<float>>{{25.0f, 70.0f}, {115.0f, 70.0f}, {125.0f, 70.0f}, {215.0f, 70.0f}}));

    const auto before = Editor().GetPoints();
    Editor().setSize(480, 280);
    Editor().UpdateChildrenBounds();
    EXPECT_EQ(Editor().Point(0).getWidth() % 2, 0);
    const auto after = Editor().GetPoints();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t index = 0; index < after.size(); ++index)
    {
        EXPECT_NEAR(after[index].first, before[index].first, 0.01f) << index;
        EXPECT_NEAR(after[index].second, before[index].second, 0.01f) << index;
    }

    // Points on one spot join nothing: the line stays as it was.
    SetFromHost("VX1", 0.0f);
    SetFromHost("VX2", 0.0f);
    EXPECT_FALSE(Editor().GetStrokePath().isEmpty());
}

TEST_F(DeprecatedVelocityCurveEditorTest, PlayedVelocitiesShowMarkersThatFadeOverTwentyTicks)
{
    BuildShown();
    SetFromHost("N60", 0.5f);
    EXPECT_EQ(Editor().GetMarkerTicks(60), DeprecatedVelocityCurveEditor::kMarkerTicks);
    EXPECT_TRUE(Editor().isTimerRunning());
    SetFromHost("N61", 0.0f);
    EXPECT_EQ(Editor().GetMarkerTicks(61), 0);
    for (int tick = 0; tick < DeprecatedVelocityCurveEditor::kMarkerTicks; ++tick)
        Editor().timerCallback();
    EXPECT_EQ(Editor().GetMarkerTicks(60), 0);
    EXPECT_FALSE(Editor().isTimerRunning());
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
