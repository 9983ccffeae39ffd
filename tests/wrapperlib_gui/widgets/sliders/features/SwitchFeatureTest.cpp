// The switch at an end of a slider's travel: pushed on past the end it engages the
// "Switch" parameter and shows its picture in place of the slider; pulled back,
// clicked or turned away it lets go. Built by the builder's slider factory as
// vertical bars of 100 x 100 pixels at (100, 450) and driven through the window's peer.
#include "SliderTestSupport.h"

#include "widgets/sliders/SliderFeatures.h"
#include "widgets/sliders/SliderViews.h"
#include "widgets/sliders/features/WithMagnetism.h"
#include "widgets/sliders/features/WithSwitch.h"

#include <gmock/gmock.h>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::SliderComposer;
using JuceBrevoniLib::SoftBar;
using JuceBrevoniLib::WithSwitch;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

using SwitchBar = SliderComposer<SoftBar, WithSwitch>;

constexpr juce::uint32 kPictureColour = 0xFFFF00FFu;

Description SwitchInstrument()
{
    Description description = SliderInstrument();
    description.mVst += "<param name=\"Gate\" defaultvalnorm=\"0\"/>";
    return description;
}

const std::string kGate = "<multiple_params param=\"Level\" title=\"main\"/>"
                          "<multiple_params param=\"Gate\" title=\"Switch\"/>";

class SwitchFeatureTest : public SliderTest
{
protected:
    SwitchFeatureTest() : SliderTest(SwitchInstrument())
    {
        mWithTestViews = false;
        // The left half of the picture is opaque, the right half clear, so that what
        // shows there is the slider's own drawing.
        juce::Image picture(juce::Image::ARGB, 10, 10, true);
        picture.clear({0, 0, 5, 10}, juce::Colour(kPictureColour));
        Save(picture, "images/switch.png");
    }

    bool BuildSwitch(const std::string& inAttributes, const std::string& inChildren = kGate,
                     const std::string& inType = "switch")
    {
        return Build("<softbar title=\"S\" type=\"" + inType + "\" x=\"100\" y=\"450\" w=\"100\" h=\"100\" "
                     "param=\"Level\" bg-color=\"0xFF000000\" fg-color=\"0xFF00FF00\" " + inAttributes + ">"
                     + inChildren + "</softbar>");
    }

    template <typename Slider = SwitchBar>
    Slider& Make(const std::string& inAttributes, const std::string& inType = "switch")
    {
        auto* slider = BuildSwitch(inAttributes, kGate, inType) ? dynamic_cast<Slider*>(mBuilder->GetComponent("S"))
                                                                : nullptr;
        if (slider == nullptr)
            throw std::runtime_error("nothing built: " + mBuilder->GetLastError());
        return *slider;
    }

    float Value(const std::string& inName) { return static_cast<float>(mPanel.getParamNormalized(Id(inName))); }

    // What the host heard of one parameter, in order.
    std::vector<std::string> EditsOf(const std::string& inName) const
    {
        std::vector<std::string> edits;
        for (const Edit& edit : mEdits.mEdits)
            if (edit.mId == Id(inName))
                edits.push_back(edit.mKind == "perform" ? "perform " + juce::String(edit.mValue, 3).toStdString()
                                                        : edit.mKind);
        return edits;
    }

    void Click()
    {
        Mouse().Down(kKnobX, kKnobY);
        Mouse().Up(kKnobX, kKnobY);
        Mouse().Pause();
    }

    // A change the host or a preset makes, with what the slider does about it kept.
    void SetFromOutside(const std::string& inName, float inValue)
    {
        mPanel.SetParamFromX(kSourceHost, Id(inName), ParamValue(inValue));
    }

    static juce::Colour Pixel(juce::Component& inSlider, int inX, int inY)
    {
        return inSlider.createComponentSnapshot(inSlider.getLocalBounds()).getPixelAt(inX, inY);
    }
};

TEST_F(SwitchFeatureTest, ConfigurationsWithoutASwitchOrWithBothEndsAreRefused)
{
    const std::pair<std::string, std::string> kCases[] = {
        {"switch-on-min=\"1\" switch-on-max=\"1\"", "Can't have both switch-on-min & switch-on-max in Switch Slider S"},
        {"switch-img=\"images/none.png\"", "Can't find switch image images/none.png for component S"},
    };
    for (const auto& [attributes, message] : kCases)
    {
        EXPECT_FALSE(BuildSwitch(attributes)) << attributes;
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(message)) << attributes;
    }
    EXPECT_FALSE(BuildSwitch("", "<multiple_params param=\"Level\" title=\"main\"/>"));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("Can't find switch parameter for component S"));
}

// 0.004 a pixel: the value reaches 0 after 125 pixels and stays there; the push that
// engages is measured from there and must exceed 0.15, so 40 pixels more.
TEST_F(SwitchFeatureTest, PushingOnPastTheEndEngagesAndPullingBackReleases)
{
    SwitchBar& bar = Make("switch-img=\"images/switch.png\"");
    SetValue("Level", 0.5f);
    EXPECT_EQ(Pixel(bar, 75, 20).getARGB(), 0xFF000000u) << "the bar's own background";
    Mouse().Down(kKnobX, kKnobY);
    Mouse().DragOn(kKnobX, kKnobY, -130.0f);
    EXPECT_EQ(Value("Level"), 0.0f);
    Mouse().DragOn(kKnobX, kKnobY + 130.0f, -30.0f);
    EXPECT_FALSE(bar.IsSwitchOn()) << "0.12 past the end";
    EXPECT_THAT(EditsOf("Gate"), IsEmpty());
    Mouse().DragOn(kKnobX, kKnobY + 160.0f, -10.0f);
    EXPECT_TRUE(bar.IsSwitchOn());
    EXPECT_THAT(EditsOf("Gate"), ElementsAre("begin", "perform 1.000", "end"));
    EXPECT_EQ(Value("Gate"), 1.0f);
    EXPECT_EQ(bar.GetDisplayMode(), 1);
    EXPECT_EQ(Pixel(bar, 25, 50).getARGB(), kPictureColour) << "the picture over the whole bar";
    EXPECT_EQ(Pixel(bar, 75, 20).getAlpha(), 0) << "and no bar under its clear half";

    // Back up: 30 pixels keep it, 40 let go; the value stays at the end.
    Mouse().DragOn(kKnobX, kKnobY + 170.0f, 30.0f);
    EXPECT_TRUE(bar.IsSwitchOn());
    Mouse().DragOn(kKnobX, kKnobY + 140.0f, 10.0f);
    EXPECT_FALSE(bar.IsSwitchOn());
    EXPECT_EQ(Value("Gate"), 0.0f);
    EXPECT_EQ(Value("Level"), 0.0f);
    EXPECT_EQ(bar.GetDisplayMode(), 0);
    EXPECT_EQ(Pixel(bar, 75, 20).getARGB(), 0xFF000000u);
    Mouse().Up(kKnobX, kKnobY + 130.0f);
    EXPECT_THAT(EditsOf("Gate"), ElementsAre("begin", "perform 1.000", "end", "begin", "perform 0.000", "end"));
    const std::vector<std::string> level = EditsOf("Level");
    ASSERT_FALSE(level.empty());
    EXPECT_EQ(level.front(), "begin");
    EXPECT_EQ(level.back(), "end");
    EXPECT_EQ(std::count(level.begin(), level.end(), "begin"), 1);
}

// On state 0.5: the off state is 1, and only exactly 0.5 is engaged.
TEST_F(SwitchFeatureTest, AnOnStateOtherThanOneMakesOneTheOffState)
{
    SwitchBar& bar = Make("switch-on-state=\"0.5\"");
    EXPECT_EQ(bar.GetSwitchOffState(), 1.0f);
    SetValue("Level", 0.0f);
    PressDragRelease(-40.0f);
    EXPECT_EQ(Value("Gate"), 0.5f);
    EXPECT_TRUE(bar.IsSwitchOn());
    mEdits.mEdits.clear();
    Click();
    EXPECT_THAT(EditsOf("Gate"), ElementsAre("begin", "perform 1.000", "end"));
    EXPECT_FALSE(bar.IsSwitchOn());
    const std::pair<float, bool> kCases[] = {{0.5f, true}, {0.49f, false}, {1.0f, false}, {0.0f, false}};
    for (const auto& [gate, engaged] : kCases)
    {
        SetValue("Gate", gate);
        EXPECT_EQ(bar.IsSwitchOn(), engaged) << gate;
    }
}

TEST_F(SwitchFeatureTest, ASwitchEngagedFromOutsideTakesTheValueToItsEnd)
{
    const std::pair<std::string, float> kCases[] = {
        {"", 0.0f}, {"switch-on-max=\"1\"", 1.0f}, {"switch-on-min=\"0\"", 1.0f}, {"switch-on-max=\"0\"", 0.0f}};
    for (const auto& [attributes, end] : kCases)
    {
        SwitchBar& bar = Make(attributes);
        SetValue("Level", 0.7f);
        SetFromOutside("Gate", 1.0f);
        EXPECT_TRUE(bar.IsSwitchOn()) << attributes;
        EXPECT_EQ(Value("Level"), end) << attributes;
        // Automation the user did not make still reaches the host as an edit of its own.
        EXPECT_THAT(EditsOf("Level"), ElementsAre("begin", "perform " + juce::String(end, 3).toStdString(), "end"))
            << attributes;
        SetValue("Gate", 0.0f);
        DeleteChildren();
    }
}

TEST_F(SwitchFeatureTest, ASwitchEngagedBeforeThePanelOpenedShowsFromTheStart)
{
    SetValue("Level", 0.0f);
    SetValue("Gate", 1.0f);
    SwitchBar& bar = Make("switch-img=\"images/switch.png\"");
    EXPECT_TRUE(bar.IsSwitchOn());
    EXPECT_EQ(Pixel(bar, 25, 50).getARGB(), kPictureColour);
    EXPECT_EQ(Pixel(bar, 75, 50).getAlpha(), 0);
}

// A click on an engaged switch lets it go; the press took nothing over, so the host
// hears no gesture on the value.
TEST_F(SwitchFeatureTest, AClickOnAnEngagedSwitchReleasesIt)
{
    SwitchBar& bar = Make("");
    SetValue("Level", 0.3f);
    SetValue("Gate", 1.0f);
    Click();
    EXPECT_FALSE(bar.IsSwitchOn());
    EXPECT_EQ(Value("Gate"), 0.0f);
    EXPECT_THAT(mEdits.Kinds(), ElementsAre("begin", "perform", "end"));
    EXPECT_THAT(EditsOf("Gate"), ElementsAre("begin", "perform 0.000", "end"));

    // The first click of a double click lets go, and the value is then reset as usual.
    SetValue("Gate", 1.0f);
    Mouse().DoubleClick(kKnobX, kKnobY);
    Mouse().Pause();
    EXPECT_FALSE(bar.IsSwitchOn());
    EXPECT_EQ(Value("Level"), 0.5f);
}

TEST_F(SwitchFeatureTest, AWheelTurnTowardTheSwitchEngagesIt)
{
    struct Case
    {
        std::string mAttributes;
        float mValue;
        float mWheel;
        bool mEngaged;
    };
    const Case kCases[] = {
        {"switch-on-max=\"1\"", 1.0f, 0.5f, true},
        {"switch-on-max=\"1\"", 1.0f, -0.5f, false},
        {"switch-on-max=\"1\"", 0.6f, 0.5f, false},
        {"", 0.0f, -0.5f, true},
        {"", 0.0f, 0.5f, false},
    };
    for (const Case& test : kCases)
    {
        SetValue("Gate", 0.0f);
        SwitchBar& bar = Make("use-wheel=\"1\" " + test.mAttributes);
        SetValue("Level", test.mValue);
        Mouse().Move(kKnobX, kKnobY);
        Mouse().Wheel(kKnobX, kKnobY, test.mWheel);
        EXPECT_EQ(bar.IsSwitchOn(), test.mEngaged) << test.mAttributes << " " << test.mValue << " " << test.mWheel;
        EXPECT_EQ(Value("Gate"), test.mEngaged ? 1.0f : 0.0f) << test.mAttributes;
        DeleteChildren();
    }
    // Engaged while the value has left the end, a turn lets go.
    SetValue("Gate", 0.0f);
    SwitchBar& bar = Make("use-wheel=\"1\" switch-on-max=\"1\"");
    SetValue("Gate", 1.0f);
    SetValue("Level", 0.6f);
    Mouse().Move(kKnobX, kKnobY);
    Mouse().Wheel(kKnobX, kKnobY, 0.5f);
    EXPECT_FALSE(bar.IsSwitchOn());
}

TEST_F(SwitchFeatureTest, TheTooltipFollowsTheSwitchState)
{
    struct Case
    {
        std::string mAttributes;
        float mGate;
        std::string mText;
    };
    const std::string both = "tooltip-on=\"Gated\" tooltip-off=\"Open\" ";
    const Case kCases[] = {
        {both, 0.0f, "Open"},
        {both, 0.3f, "Gated"},
        {both, 1.0f, "Gated"},
        {"tooltip-on=\"Gated\"", 1.0f, "Gated"},
        {"tooltip-on=\"Gated\"", 0.0f, ""},
    };
    for (const Case& test : kCases)
    {
        SwitchBar& bar = Make(test.mAttributes);
        SetValue("Gate", test.mGate);
        JuceBrevoniLib::DeclarativeUI::ParamDisplayInfos records;
        bar.AppendParamDisplayInfo(records);
        ASSERT_EQ(records.size(), 1u) << test.mAttributes << " " << test.mGate;
        if (test.mText.empty())
            EXPECT_EQ(records.front().mParamId, static_cast<std::int32_t>(Id("Level"))) << "the standard record";
        else
        {
            EXPECT_EQ(records.front().mText, test.mText) << test.mAttributes << " " << test.mGate;
            EXPECT_EQ(records.front().mParamId, static_cast<std::int32_t>(Id("Gate")));
        }
        DeleteChildren();
    }
}

// With magnetism the switch still decides the drags it takes: the zone at the end
// does not hold the value short of it.
TEST_F(SwitchFeatureTest, MagneticSwitchesEngageAtTheEndToo)
{
    using MagneticSwitch = SliderComposer<SoftBar, JuceBrevoniLib::WithMagnetism, WithSwitch>;
    ASSERT_TRUE(BuildSwitch("", kGate + "<zone from=\"0.0\" to=\"0.2\" val=\"0\"/>", "magneticswitch"))
        << mBuilder->GetLastError();
    auto* bar = dynamic_cast<MagneticSwitch*>(mBuilder->GetComponent("S"));
    ASSERT_NE(bar, nullptr);
    SetValue("Level", 0.1f);
    PressDragRelease(-80.0f);
    EXPECT_TRUE(bar->IsSwitchOn());
    EXPECT_EQ(Value("Level"), 0.0f);
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
