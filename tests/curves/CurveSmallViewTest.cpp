// The curve view over live parameters: quantised drawing, the tracking trail and
// the bad descriptions and data it meets.
#include "ActionPanelTest.h"
#include "CurveTestSupport.h"

#include "widgets/curves/CurveSmallView.h"

#include <gmock/gmock.h>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::CurveSmallView;

class CurveSmallViewTest : public ActionPanelTest
{
protected:
    // A 48 x 100 view: index i is drawn at column i, value v at row (1 - v) x 50.
    bool BuildView(const std::string& inParams)
    {
        return Build("<curve-small-view title=\"cv\" x=\"0\" y=\"0\" w=\"48\" h=\"100\">" + inParams
                         + "</curve-small-view>",
                     "");
    }
    CurveSmallView& View() { return dynamic_cast<CurveSmallView&>(Component("cv")); }
    static std::string Param(const std::string& inParam, const std::string& inRole)
    {
        return "<multiple_params param=\"" + inParam + "\" title=\"" + inRole + "\"/>";
    }
};

// Every third index differs from the two after it.
std::vector<float> Steps()
{
    std::vector<float> curve(48, -0.9f);
    for (std::size_t index = 0; index < curve.size(); index += 3)
        curve[index] = index % 6 == 0 ? 0.5f : 0.2f;
    return curve;
}

TEST_F(CurveSmallViewTest, QuantisationDrawsEachGroupAtItsFirstValue)
{
    ASSERT_TRUE(BuildView(Param("Curve48", "Curve") + Param("Quantization", "Quantization"))) << BuildError();
    SetFromHost("Quantization", 1.5f / 8.0f);
    SetDataFromProcessor("Curve48", CurveBytes(Steps()));
    const juce::Image quantised = Snapshot(View());
    // Rows: 0.5 at 25, 0.2 at 40, -0.9 at 95.
    for (int column : {0, 1})
    {
        EXPECT_TRUE(PaintedNear(quantised, column, 25)) << column;
        EXPECT_FALSE(PaintedNear(quantised, column, 95)) << column;
    }
    EXPECT_FALSE(PaintedNear(quantised, 2, 95));
    EXPECT_TRUE(PaintedNear(quantised, 3, 40));
    EXPECT_FALSE(PaintedNear(quantised, 3, 95));

    SetFromHost("Quantization", 0.0f);
    const juce::Image plain = Snapshot(View());
    EXPECT_TRUE(PaintedNear(plain, 1, 95));
}

TEST_F(CurveSmallViewTest, TrackingValueGivesPositionAndDirection)
{
    ASSERT_TRUE(BuildView(Param("Curve48", "Curve") + Param("Tracking", "Tracking"))) << BuildError();
    SetDataFromProcessor("Curve48", CurveBytes(Steps()));
    struct Case
    {
        float mValue;
        std::int32_t mDirection;
        std::int32_t mPosition;
    };
    // Index = round((position + 1) x 23.5).
    // A position past the curve is held at its ends.
    for (const Case& c : {Case{100.5f, 1, 35}, Case{-100.0f, -1, 24}, Case{105.0f, 1, 47}, Case{-103.0f, -1, 0},
                          Case{0.3f, 0, 31}})
    {
        SetFromHost("Tracking", c.mValue);
        EXPECT_EQ(View().GetTrackingDirection(), c.mDirection) << c.mValue;
        EXPECT_EQ(View().GetTrackingPosition(), c.mPosition) << c.mValue;
    }
    EXPECT_THAT(View().GetTrackingAges(), testing::Each(0));
}
TEST_F(CurveSmallViewTest, TrailLeftForAHundredUpdatesIsTransparent)
{
    ASSERT_TRUE(BuildView(Param("Curve48", "Curve") + Param("Tracking", "Tracking"))) << BuildError();
    SetDataFromProcessor("Curve48", CurveBytes(std::vector<float>(48, 0.0f)));
    const auto forwardTo = [](std::int32_t inIndex) { return 100.0f + float(inIndex) / 23.5f - 1.0f; };
    SetFromHost("Tracking", forwardTo(10));
    SetFromHost("Tracking", forwardTo(20));
    // The host only reports changes: a little aside and back, on the same index.
    for (int update = 0; update < 99; ++update)
        SetFromHost("Tracking", forwardTo(20) + 0.001f * float(update % 2));
    EXPECT_EQ(View().GetTrackingAges()[5], CurveSmallView::kMaxAge);
    const juce::Image image = Snapshot(View());
    EXPECT_FALSE(ColumnPainted(image, 5));
    EXPECT_TRUE(ColumnPainted(image, 20));
}

TEST_F(CurveSmallViewTest, InactiveTrackingDrawsOnlyTheRemanence)
{
    ASSERT_TRUE(BuildView(Param("Curve48", "Curve") + Param("Remanence", "Remanence") + Param("Tracking", "Tracking")
                          + Param("Active", "Active")))
        << BuildError();
    // 32 traces of two positions: a voice that went from index 10 to 30, and one
    // at positions the curve does not have.
    std::vector<float> traces(64, 0.0f);
    traces[0] = 30.0f;
    traces[1] = 10.0f;
    traces[2] = 60.0f;
    traces[3] = -7.0f;
    SetDataFromProcessor("Remanence", CurveBytes(traces));
    SetFromHost("Active", 0.0f);
    SetDataFromProcessor("Curve48", CurveBytes(std::vector<float>(48, 0.0f)));
    const juce::Image inactive = Snapshot(View());
    EXPECT_TRUE(PaintedNear(inactive, 20, 50));
    EXPECT_FALSE(ColumnPainted(inactive, 40));

    SetFromHost("Active", 1.0f);
    EXPECT_TRUE(PaintedNear(Snapshot(View()), 40, 50));
}

TEST_F(CurveSmallViewTest, ADescriptionWithoutCurveDoesNotBuild)
{
    EXPECT_FALSE(BuildView(Param("Quantization", "Quantization")));
    EXPECT_THAT(BuildError(), testing::HasSubstr("Not curve param id for curve-small-view cv"));
}

TEST_F(CurveSmallViewTest, AnUnknownRoleIsLoggedAndIgnored)
{
    ASSERT_TRUE(BuildView(Param("Curve48", "Curve") + Param("Level", "Volume"))) << BuildError();
    EXPECT_TRUE(Logged("parameters", "Invalid param name for curve view"));
    SetFromHost("Level", 0.2f);
    SetDataFromProcessor("Curve48", CurveBytes(std::vector<float>(48, 0.0f)));
    EXPECT_TRUE(PaintedNear(Snapshot(View()), 24, 50));
}

TEST_F(CurveSmallViewTest, CurveWithoutDataOrOfTheWrongSizeIsLoggedAndNotDrawn)
{
    ASSERT_TRUE(BuildView(Param("CurveLoose", "Curve"))) << BuildError();
    SetDataFromProcessor("CurveLoose", CurveBytes(std::vector<float>(48, 0.0f)));
    ASSERT_TRUE(ColumnPainted(Snapshot(View()), 24));

    SetDataFromProcessor("CurveLoose", CurveBytes(std::vector<float>(47, 0.0f)));
    EXPECT_TRUE(Logged("parameters", "Data number incorrect"));
    EXPECT_FALSE(ColumnPainted(Snapshot(View()), 24));

    SetDataFromProcessor("CurveLoose", {});
    EXPECT_TRUE(Logged("parameters", "Data not found for parameter"));
    EXPECT_FALSE(ColumnPainted(Snapshot(View()), 24));
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
