// The range selector built by the edit controller's UI builder over real parameters,
// its handles dragged through presses on its keyboard child: one gesture per drag
// event, handles that swap instead of crossing, the grab area and the darkened sides.
#include "BuiltPanelTestSupport.h"
#include "SliderTestSupport.h"

#include "widgets/selectors/RangeSelector.h"

#include <gmock/gmock.h>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::RangeSelector;
using testing::HasSubstr;

Description ZoneInstrument()
{
    Description description;
    description.mVst = "<param name=\"Start\" defaultvalnorm=\"0.2\"/><param name=\"Stop\" defaultvalnorm=\"0.6\"/>"
                       "<param name=\"Split\" defaultvalnorm=\"0.7\"/>";
    return description;
}

// The child is 201 pixels wide: a value v lies at x = 200 v.
const std::string kChild = "<smartcomponent title=\"Zone_Child\" x=\"0\" y=\"0\" w=\"201\" h=\"60\"/>";

class RangeSelectorTest : public BuiltPanelTest
{
protected:
    RangeSelectorTest() : BuiltPanelTest(ZoneInstrument(), "zone_gui.xml") {}

    std::string Element(const std::string& inAttributes, const std::string& inChild = kChild)
    {
        return "<rangeselector title=\"Zone\" x=\"0\" y=\"0\" w=\"201\" h=\"60\" " + inAttributes + ">" + inChild
               + "</rangeselector>";
    }

    RangeSelector& Zone(const std::string& inAttributes = "param-id-start=\"Start\" param-id-stop=\"Stop\"")
    {
        EXPECT_TRUE(BuildAfresh(Element(inAttributes))) << mBuilder->GetLastError();
        return Get<RangeSelector>("Zone");
    }

    float Value(const std::string& inName) { return static_cast<float>(mPanel.getParamNormalized(Id(inName))); }

    PeerMouse& Mouse()
    {
        if (mMouse == nullptr)
            mMouse = std::make_unique<PeerMouse>(mView);
        return *mMouse;
    }

    std::unique_ptr<PeerMouse> mMouse;
};
} // namespace

TEST_F(RangeSelectorTest, DescriptionErrors)
{
    EXPECT_FALSE(BuildAfresh(Element("param-id-start=\"Start\" param-id-stop=\"Stop\"", "")));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("Midi Zone should have a keyboard child name Zone_Child"));
    EXPECT_FALSE(BuildAfresh(Element("param-id-stop=\"Stop\"")));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(": Attribute (param-id-start) required not defined"));
    EXPECT_FALSE(BuildAfresh(Element("param-id-start=\"Stop\" param-id-stop=\"Start\"")));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("Value param " + std::to_string(Id("Start"))
                                                    + " is lower than value param " + std::to_string(Id("Stop"))));
}

TEST_F(RangeSelectorTest, DraggingTheStartPastTheStopMovesTheStopFromThenOn)
{
    RangeSelector& zone = Zone();
    ASSERT_NE(zone.GetRangeChild(), nullptr);
    mEdits.Take();
    Mouse().Down(42.0f, 5.0f);
    ASSERT_TRUE(zone.IsGrabbed());
    Mouse().Drag(100.0f, 5.0f);
    EXPECT_EQ(mEdits.Take(), EditCallRecorder::Gesture(Id("Start"), 0.5));
    Mouse().Drag(150.0f, 30.0f);
    Mouse().Drag(160.0f, 30.0f);
    Mouse().Up(160.0f, 30.0f);
    Mouse().Pause();
    auto expected = EditCallRecorder::Gesture(Id("Stop"), 0.75);
    const auto second = EditCallRecorder::Gesture(Id("Stop"), 0.8);
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(mEdits.Take(), expected);
    EXPECT_FLOAT_EQ(Value("Start"), 0.5f);
    EXPECT_FLOAT_EQ(Value("Stop"), 0.8f);
    EXPECT_FALSE(zone.IsGrabbed());
}

TEST_F(RangeSelectorTest, OnlyTheTopTenPixelsNearAHandleGrabIt)
{
    RangeSelector& zone = Zone();
    mEdits.Take();
    for (const juce::Point<float> press : {juce::Point<float>{40.0f, 11.0f}, juce::Point<float>{60.0f, 2.0f}})
    {
        Mouse().Down(press.x, press.y);
        EXPECT_FALSE(zone.IsGrabbed()) << press.toString();
        Mouse().Drag(80.0f, press.y);
        Mouse().Up(80.0f, press.y);
        Mouse().Pause();
    }
    EXPECT_TRUE(mEdits.Take().empty());
    EXPECT_FLOAT_EQ(zone.GetGrabDistance(), 10.0f);
    zone.setSize(402, 60);
    EXPECT_FLOAT_EQ(zone.GetGrabDistance(), 20.0f);
}

TEST_F(RangeSelectorTest, ASplitParameterPushesItsValueIntoTheStop)
{
    RangeSelector& zone = Zone("param-id-start=\"Start\" param-id-stop=\"Stop\" split-param-stop=\"Split\"");
    mEdits.Take();
    SetFromHost("Split", 0.9f);
    EXPECT_EQ(mEdits.Take(), EditCallRecorder::Gesture(Id("Stop"), 0.9));
    EXPECT_FALSE(zone.IsGrabbed());
}

TEST_F(RangeSelectorTest, TheOutsideIsDarkenedAndHandlesWithoutPicturesAreDrawnInTheirColour)
{
    RangeSelector& zone = Zone("param-id-start=\"Start\" param-id-stop=\"Stop\" selector-color=\"ffff0000\"");
    const juce::Image picture = Paint(zone);
    EXPECT_EQ(picture.getPixelAt(10, 40).getAlpha(), 0x7f);
    EXPECT_EQ(picture.getPixelAt(80, 40).getAlpha(), 0);
    EXPECT_EQ(picture.getPixelAt(180, 40).getAlpha(), 0x7f);
    EXPECT_EQ(picture.getPixelAt(40, 2).getRed(), 0xff) << "start triangle";
    EXPECT_EQ(picture.getPixelAt(120, 50).getRed(), 0xff) << "stop line";
}
} // namespace Brevoni::WrapperLib::Testing
