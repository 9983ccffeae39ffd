// Magnetic zones: values that stick while a drag crosses a stretch of the track,
// ranges mapped along it, wrapping, and the help text of the value's zone; on a
// vertical bar of 100 x 100 pixels at (100, 450) in the window.
#include "SliderTestSupport.h"

#include "widgets/sliders/SliderFeatures.h"
#include "widgets/sliders/SliderViews.h"
#include "widgets/sliders/features/WithMagnetism.h"
#include "widgets/sliders/features/WithSecondaryParam.h"

#include <gmock/gmock.h>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::ISlider;
using JuceBrevoniLib::MagneticZone;
using JuceBrevoniLib::SliderComposer;
using JuceBrevoniLib::SoftBar;
using JuceBrevoniLib::WithMagnetism;
using JuceBrevoniLib::WithSecondaryParam;
using JuceBrevoniLib::SliderFeatures::CreateFor;
using testing::HasSubstr;

using Magnetic = SliderComposer<SoftBar, WithMagnetism>;
using DoubleMagnetic = SliderComposer<SoftBar, WithSecondaryParam, WithMagnetism>;

// Track 0 - 0.45 gives 0 - 0.5, 0.45 - 0.55 holds 0.5, 0.55 - 1 gives 0.5 - 1.
const std::string kLow = "<zone from=\"0\" to=\"0.45\" val-from=\"0\" val-to=\"0.5\"/>";
const std::string kMiddle = "<zone from=\"0.45\" to=\"0.55\" val=\"0.5\"/>";
const std::string kSkippedMiddle = "<zone from=\"0.45\" to=\"0.55\" val=\"0.5\" skip-at-drag-start=\"1\"/>";
const std::string kHigh = "<zone from=\"0.55\" to=\"1\" val-from=\"0.5\" val-to=\"1\"/>";

class MagnetismTest : public SliderTest
{
protected:
    MagnetismTest()
    {
        mCreators["magnetic"] = CreateFor<SoftBar, WithMagnetism>;
        mCreators["doublemagnetic"] = CreateFor<SoftBar, WithSecondaryParam, WithMagnetism>;
    }

    bool BuildBar(const std::string& inZones, const std::string& inAttributes = "",
                  const std::string& inElement = "magnetic")
    {
        return Build("<" + inElement + " title=\"Bar\" x=\"100\" y=\"450\" w=\"100\" h=\"100\" param=\"Level\" "
                     + inAttributes + ">" + inZones + "</" + inElement + ">");
    }

    template <typename Slider = Magnetic>
    Slider& Make(const std::string& inZones, const std::string& inAttributes = "",
                 const std::string& inElement = "magnetic")
    {
        auto* slider = BuildBar(inZones, inAttributes, inElement) ? dynamic_cast<Slider*>(mBuilder->GetComponent("Bar"))
                                                                  : nullptr;
        if (slider == nullptr)
            throw std::runtime_error("nothing built: " + mBuilder->GetLastError());
        return *slider;
    }

    float Drag(Magnetic& ioSlider, float inFrom, float inDelta)
    {
        return ioSlider.ApplyDragDelta(inFrom, inDelta, Id("Level")).mValue;
    }

    std::string Record(ISlider& inSlider)
    {
        JuceBrevoniLib::DeclarativeUI::ParamDisplayInfos records;
        inSlider.AppendParamDisplayInfo(records);
        return records.size() == 1 ? records.front().mText : "<" + std::to_string(records.size()) + " records>";
    }
};

TEST_F(MagnetismTest, BadZonesFailTheBuildNamingTheSlider)
{
    const std::pair<std::string, std::string> kCases[] = {
        {"", "(Bar) WithMagnetism: need at least one <zone>."},
        {"<zone from=\"0.3\" to=\"0.3\" val-from=\"0.2\" val-to=\"0.4\"/>",
         "(Bar) WithMagnetism: punctual zone can't have a val-from and a val-to"},
        {"<zone from=\"0\" to=\"1\" val=\"-100\" val-to=\"1\"/>", "zone (Bar): Attribute (val-from) required not defined"},
        {"<zone to=\"1\" val=\"0.5\"/>", "zone (Bar): Attribute (from) required not defined"},
        {"<zone from=\"0.6\" to=\"0.4\" val=\"0.5\"/>",
         "(Bar) WithMagnetism: zone attribute 'to' must be greater than attribute 'from'."},
        {"<zone from=\"0\" to=\"1\" val-from=\"0\" val-to=\"1\" skip-at-drag-start=\"1\"/>",
         "(Bar) WithMagnetism: skip-at-drag-start is only for zones with a single 'val'."},
    };
    for (const auto& [zones, error] : kCases)
    {
        EXPECT_FALSE(BuildBar(zones)) << zones;
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(error)) << zones;
    }
    EXPECT_TRUE(BuildBar("<zone from=\"0.3\" to=\"0.3\" val=\"0.3\"/>")) << mBuilder->GetLastError();
}

TEST_F(MagnetismTest, AWrappingTrackMustEndAboveZero)
{
    // Its end is the period the track is folded by.
    EXPECT_FALSE(BuildBar("<zone from=\"-1\" to=\"0\" val-from=\"0\" val-to=\"1\"/>", "value-wrap=\"1\""));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("(Bar) WithMagnetism: value-wrap needs the last zone to end above 0."));
    EXPECT_TRUE(BuildBar("<zone from=\"-1\" to=\"0\" val-from=\"0\" val-to=\"1\"/>")) << "without wrapping it is fine";
}

TEST_F(MagnetismTest, AMagnetHoldsItsValueWhileTheTrackCrossesItInAnyListingOrder)
{
    struct Case
    {
        float mFrom;
        float mDelta;
        float mValue;
    };
    // From 0.2 the track starts at 0.18; from 0.5 in the middle of the magnet.
    const Case kCases[] = {
        {0.2f, 0.17f, 0.35f / 0.45f * 0.5f}, {0.2f, 0.27f, 0.5f}, {0.2f, 0.36f, 0.5f},
        {0.2f, 0.47f, 0.5f + 0.1f / 0.45f * 0.5f}, {0.5f, 0.04f, 0.5f}, {0.5f, -0.05f, 0.5f},
        {0.5f, 0.06f, 0.5f + 0.01f / 0.45f * 0.5f},
    };
    for (const std::string& zones : {kLow + kMiddle + kHigh, kHigh + kMiddle + kLow})
    {
        Magnetic& slider = Make(zones);
        for (const Case& test : kCases)
            EXPECT_NEAR(Drag(slider, test.mFrom, test.mDelta), test.mValue, 1e-5) << test.mFrom << " + " << test.mDelta;
        DeleteChildren();
    }
}

TEST_F(MagnetismTest, ASkippedMagnetLetsTheFirstMovementLeaveIt)
{
    // 5 pixels up move the track by 0.02.
    struct Case
    {
        std::string mMiddle;
        float mPixels;
        float mValue;
    };
    const Case kCases[] = {
        {kMiddle, 5.0f, 0.5f},
        {kSkippedMiddle, 5.0f, 0.5f + 0.02f / 0.45f * 0.5f},
        {kSkippedMiddle, -5.0f, 0.5f - 0.02f / 0.45f * 0.5f},
    };
    for (const Case& test : kCases)
    {
        Make(kLow + test.mMiddle + kHigh);
        SetValue("Level", 0.5f);
        PressDragRelease(test.mPixels);
        EXPECT_NEAR(mPanel.getParamNormalized(Id("Level")), test.mValue, 5e-3) << test.mMiddle << " " << test.mPixels;
        DeleteChildren();
    }
}

TEST_F(MagnetismTest, GapsOverlapsAndWrappingFollowTheFirstMatch)
{
    Magnetic& gaps = Make("<zone from=\"0.6\" to=\"1\" val-from=\"0.6\" val-to=\"1\"/>"
                          "<zone from=\"0\" to=\"0.3\" val-from=\"0\" val-to=\"0.3\"/>");
    EXPECT_NEAR(Drag(gaps, 0.2f, 0.25f), 0.45f, 1e-6) << "a position in a gap is its own value";
    const MagneticZone* nearest = gaps.GetZones().FindZoneForValue(0.45f);
    ASSERT_NE(nearest, nullptr);
    EXPECT_EQ(nearest->mTo, 0.3f) << "equally far from both: the lower one";
    DeleteChildren();

    Magnetic& overlapping = Make("<zone from=\"0\" to=\"0.6\" val=\"0.2\"/><zone from=\"0.4\" to=\"1\" val=\"0.8\"/>");
    EXPECT_FLOAT_EQ(Drag(overlapping, 0.2f, 0.2f), 0.2f) << "track 0.5 is in both; the first decides";
    DeleteChildren();

    Magnetic& wrapping = Make("<zone from=\"0\" to=\"1\" val-from=\"0\" val-to=\"1\"/>", "value-wrap=\"1\"");
    EXPECT_NEAR(Drag(wrapping, 0.9f, 0.3f), 0.2f, 1e-5);
    EXPECT_NEAR(Drag(wrapping, 0.1f, -0.3f), 0.8f, 1e-5);
}

// A value between zones belongs to the nearer edge, a tie to the lower zone; a zone's
// low value belongs to it before any earlier zone ending there.
TEST_F(MagnetismTest, TheZoneOfAValueIsTheOneHoldingItOrTheNearest)
{
    struct Case
    {
        std::string mZones;
        float mValue;
        float mZoneFrom;
    };
    const std::string apart = "<zone from=\"0\" to=\"0.25\" val-from=\"0\" val-to=\"0.25\"/>"
                              "<zone from=\"0.75\" to=\"1\" val-from=\"0.75\" val-to=\"1\"/>";
    const std::string meeting = "<zone from=\"0\" to=\"0.2\" val-from=\"0\" val-to=\"0.2\"/>"
                                "<zone from=\"0.2\" to=\"0.4\" val-from=\"0.2\" val-to=\"0.4\"/>";
    const Case kCases[] = {
        {apart, 0.375f, 0.0f}, {apart, 0.625f, 0.75f}, {apart, 0.5f, 0.0f},
        {apart, -3.0f, 0.0f},  {apart, 7.0f, 0.75f},   {kLow + kMiddle + kHigh, 0.5f, 0.45f},
        {meeting, 0.2f, 0.2f},
    };
    for (const Case& test : kCases)
    {
        Magnetic& slider = Make(test.mZones);
        const MagneticZone* zone = slider.GetZones().FindZoneForValue(test.mValue);
        ASSERT_NE(zone, nullptr) << test.mValue;
        EXPECT_EQ(zone->mFrom, test.mZoneFrom) << test.mZones << " " << test.mValue;
        DeleteChildren();
    }
}

TEST_F(MagnetismTest, TheZonesTooltipReplacesTheValueText)
{
    struct Case
    {
        std::string mTooltip;
        float mValue;
        std::string mText;
    };
    const Case kCases[] = {
        {"{nval*100:0} %", 0.25f, "25 %"},
        {"{zval}", 0.0f, FloatToStringWithPrecision(0.0f, -1)},
        {"start {nval:1} end {zval:2}", 0.5f, "start 0.5 end 0.50"},
        {"plain", 0.5f, "plain"},
        {"open {nval", 0.5f, "open {nval"},
    };
    for (const Case& test : kCases)
    {
        Magnetic& slider = Make("<zone from=\"0\" to=\"1\" val-from=\"0\" val-to=\"1\" tooltip=\"" + test.mTooltip + "\"/>");
        SetValue("Level", test.mValue);
        EXPECT_EQ(Record(slider), test.mText) << test.mTooltip;
        DeleteChildren();
    }
}

TEST_F(MagnetismTest, AFailingPlaceholderIsLoggedAndLeavesNoRecord)
{
    for (const std::string tooltip : {"{nval+}", "{nval:x}"})
    {
        Magnetic& slider = Make("<zone from=\"0\" to=\"1\" val-from=\"0\" val-to=\"1\" tooltip=\"" + tooltip + "\"/>");
        mLog.Clear();
        EXPECT_EQ(Record(slider), "<0 records>") << tooltip;
        EXPECT_TRUE(mLog.Contains("BarFailed to evaluate expression " + tooltip)) << tooltip;
        DeleteChildren();
    }
}

TEST_F(MagnetismTest, AZoneWithoutTooltipLeavesTheStandardRecordAlone)
{
    const std::string zones = kLow + kMiddle + kHigh;
    Magnetic& magnetic = Make(zones, "show-standard-tooltip=\"1\"");
    EXPECT_EQ(Record(magnetic), magnetic.ControllerOf(Id("Level")).GetValueText());
    DeleteChildren();
    DoubleMagnetic& both
        = Make<DoubleMagnetic>(zones + "<multiple_params param=\"Cutoff\" title=\"secondary\"/>", "", "doublemagnetic");
    EXPECT_EQ(Record(both), both.ControllerOf(Id("Level")).GetValueText()) << "the secondary record is dropped";
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
