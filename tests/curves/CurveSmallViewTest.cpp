// The curve view over live parameters: quantised drawing, the tracking trail and
// the bad descriptions and data it meets.
#include "ActionPanelTest.h"
#include "CurveTestSupport.h"

#include "widgets/CurveSmallView.h"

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
    for (const Case& c : {Case{100.5f, 1, 35}, Case{-100.0f, -1, 24}, Case{0.3f, 0, 31}})
    {
        SetFromHost("Tracking", c.mValue);
        EXPECT_EQ(View().GetTrackingDirection(), c.mDirection) << c.mValue;
        EXPECT_EQ(View().GetTrackingPosition(), c.mPosition) << c.mValue;
    }
    EXPECT_THAT(View().GetTrackingAges(), testing::Each(0));
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
