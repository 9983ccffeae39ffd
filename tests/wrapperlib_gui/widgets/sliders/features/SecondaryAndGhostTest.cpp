// The second parameter on one slider (edited with shift or the right button, shown
// while edited or as a marker) and the ghost span to a MIDI controller's position,
// on a vertical bar of 100 x 100 pixels at (100, 450) in the window.
#include "SliderTestSupport.h"

#include "widgets/sliders/SliderFeatures.h"
#include "widgets/sliders/SliderViews.h"
#include "widgets/sliders/features/WithGhost.h"
#include "widgets/sliders/features/WithSecondaryParam.h"

#include <gmock/gmock.h>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::SliderComposer;
using JuceBrevoniLib::SoftBar;
using JuceBrevoniLib::WithGhost;
using JuceBrevoniLib::WithSecondaryParam;
using JuceBrevoniLib::SliderFeatures::CreateFor;
using testing::HasSubstr;

using Double = SliderComposer<SoftBar, WithSecondaryParam>;
using Ghost = SliderComposer<SoftBar, WithGhost>;

constexpr juce::uint32 kSecondaryColour = 0xFF00FF00u;
const std::string kSecondary = "<multiple_params param=\"Cutoff\" title=\"secondary\"/>";
const std::string kBar = " x=\"100\" y=\"450\" w=\"100\" h=\"100\" param=\"Level\" bg-color=\"0xFF000000\" ";

class SecondaryAndGhostTest : public SliderTest
{
protected:
    SecondaryAndGhostTest()
    {
        mCreators["double"] = CreateFor<SoftBar, WithSecondaryParam>;
        mCreators["ghost"] = CreateFor<SoftBar, WithGhost>;
    }

    template <typename Slider>
    Slider& Make(const std::string& inElement, const std::string& inAttributes, const std::string& inChildren = "")
    {
        const bool built = Build("<" + inElement + " title=\"Bar\"" + kBar + inAttributes + ">" + inChildren + "</"
                                 + inElement + ">");
        auto* slider = built ? dynamic_cast<Slider*>(mBuilder->GetComponent("Bar")) : nullptr;
        if (slider == nullptr)
            throw std::runtime_error("nothing built: " + mBuilder->GetLastError());
        return *slider;
    }

    float Value(const std::string& inName) { return static_cast<float>(mPanel.getParamNormalized(Id(inName))); }

    static juce::Colour Pixel(juce::Component& inSlider, int inX, int inY)
    {
        return inSlider.createComponentSnapshot(inSlider.getLocalBounds()).getPixelAt(inX, inY);
    }
};

TEST_F(SecondaryAndGhostTest, ADoubleSliderNeedsASecondaryEntry)
{
    for (const std::string& children : {std::string(), std::string("<multiple_params param=\"Cutoff\" title=\"other\"/>")})
    {
        EXPECT_FALSE(Build("<double title=\"Bar\"" + kBar + ">" + children + "</double>"));
        EXPECT_THAT(mBuilder->GetLastError(),
                    HasSubstr("(Bar) WithSecondaryParam requires a multiple-param with title \"secondary\" "))
            << children;
    }
}

TEST_F(SecondaryAndGhostTest, ShiftOrRightDragsEditTheSecondaryAtAFixedRateAndShowItMeanwhile)
{
    struct Case
    {
        int mKeys;
        int mButton;
        std::string mAttributes;
    };
    const int left = juce::ModifierKeys::leftButtonModifier;
    const Case kCases[] = {
        {juce::ModifierKeys::shiftModifier, left, ""},
        {0, juce::ModifierKeys::rightButtonModifier, ""},
        {juce::ModifierKeys::shiftModifier, left, "follow-mouse=\"1\""},
    };
    for (const Case& test : kCases)
    {
        Double& slider = Make<Double>("double", test.mAttributes, kSecondary);
        SetValue("Level", 0.5f);
        SetValue("Cutoff", 0.25f);
        Mouse().Hold(test.mKeys);
        Mouse().Down(kKnobX, kKnobY, test.mButton);
        Mouse().DragOn(kKnobX, kKnobY, 50.0f);
        EXPECT_EQ(slider.GetParamIdxToPaint(), 1) << "the secondary value is shown while edited";
        Mouse().Up(kKnobX, kKnobY - 50.0f);
        Mouse().Hold(0);
        Mouse().Pause();
        EXPECT_EQ(slider.GetParamIdxToPaint(), 0);
        EXPECT_NEAR(Value("Cutoff"), 0.45f, 1e-4) << test.mAttributes;
        EXPECT_FLOAT_EQ(Value("Level"), 0.5f);
        ASSERT_FALSE(mEdits.mEdits.empty());
        EXPECT_EQ(mEdits.mEdits.front().mKind, "begin");
        EXPECT_EQ(mEdits.mEdits.front().mId, Id("Cutoff"));
        EXPECT_EQ(mEdits.mEdits.back().mKind, "end") << "the release ends the secondary gesture";
        EXPECT_EQ(mEdits.mEdits.back().mId, Id("Cutoff"));
        DeleteChildren();
    }
}

TEST_F(SecondaryAndGhostTest, CtrlOnTheSecondaryUsesTheSlidersFineRule)
{
    Make<Double>("double", "", kSecondary);
    SetValue("Cutoff", 0.25f);
    PressDragRelease(50.0f, juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier);
    EXPECT_NEAR(Value("Cutoff"), 0.25f + 50.0f * 0.00025f, 1e-4);
}

TEST_F(SecondaryAndGhostTest, BothValuesShownKeepTheMainOneWithTheSecondaryAsAMarker)
{
    Double& slider = Make<Double>("double", "show-both-params=\"1\" secondary-color=\"0xFF00FF00\" fg-color=\"0xFF0000FF\"", kSecondary);
    SetValue("Level", 0.5f);
    SetValue("Cutoff", 0.25f);
    EXPECT_EQ(Pixel(slider, 50, 75).getARGB(), kSecondaryColour) << "the marker at the secondary value";
    EXPECT_EQ(Pixel(slider, 50, 60).getARGB(), 0xFF0000FFu) << "the main value's fill";
    Mouse().Hold(juce::ModifierKeys::shiftModifier);
    Mouse().Down(kKnobX, kKnobY);
    Mouse().DragOn(kKnobX, kKnobY, 25.0f);
    EXPECT_EQ(slider.GetParamIdxToPaint(), 0);
    Mouse().Up(kKnobX, kKnobY - 25.0f);
    Mouse().Hold(0);
    EXPECT_EQ(Pixel(slider, 50, 65).getARGB(), kSecondaryColour) << "the marker followed to 0.35";
}

TEST_F(SecondaryAndGhostTest, ADoubleClickWithShiftResetsTheSecondary)
{
    Make<Double>("double", "", kSecondary);
    for (const int keys : {0, static_cast<int>(juce::ModifierKeys::shiftModifier)})
    {
        SetValue("Level", 0.9f);
        SetValue("Cutoff", 0.9f);
        Mouse().Hold(keys);
        Mouse().DoubleClick(kKnobX, kKnobY);
        Mouse().Hold(0);
        Mouse().Pause();
        EXPECT_FLOAT_EQ(Value(keys == 0 ? "Level" : "Cutoff"), keys == 0 ? 0.5f : 0.25f) << keys;
        EXPECT_FLOAT_EQ(Value(keys == 0 ? "Cutoff" : "Level"), 0.9f) << keys;
    }
}

TEST_F(SecondaryAndGhostTest, TheSecondaryRecordFollowsTheMainOneUnlessHidden)
{
    for (const bool hidden : {false, true})
    {
        Double& slider
            = Make<Double>("double", hidden ? "hide-secondary-tooltip=\"1\"" : "", kSecondary);
        Mouse().Hold(juce::ModifierKeys::shiftModifier);
        Mouse().Down(kKnobX, kKnobY);
        JuceBrevoniLib::DeclarativeUI::ParamDisplayInfos records;
        slider.AppendParamDisplayInfo(records);
        Mouse().Up(kKnobX, kKnobY);
        Mouse().Hold(0);
        Mouse().Pause();
        ASSERT_EQ(records.size(), hidden ? 1u : 2u);
        EXPECT_EQ(records[0].mParamId, static_cast<std::int32_t>(Id("Level")));
        if (!hidden)
        {
            EXPECT_EQ(records[1].mParamId, static_cast<std::int32_t>(Id("Cutoff")));
            EXPECT_EQ(records[1].mName, "Cutoff");
            EXPECT_EQ(records[1].mText, slider.ControllerOf(Id("Cutoff")).GetValueText());
            EXPECT_TRUE(records[1].mPreferred) << "the secondary is being edited";
        }
        DeleteChildren();
    }
}

TEST_F(SecondaryAndGhostTest, TheGhostSpansFromTheValueToTheControllersPosition)
{
    Ghost& slider = Make<Ghost>("ghost", "fg-color=\"0x00000000\" ghost-color=\"0xFFFF0000\"");
    SetValue("Level", 0.5f);
    struct Case
    {
        float mGhost;
        bool mBelow;
        bool mAbove;
    };
    const Case kCases[] = {{0.2f, true, false}, {0.8f, false, true}, {-1.0f, false, false}};
    for (const Case& test : kCases)
    {
        // A MIDI controller's value that is shown, not applied.
        mPanel.SetParamFromX(kSourceMidiShown, Id("Level"), ParamValue(test.mGhost));
        EXPECT_FLOAT_EQ(Value("Level"), 0.5f);
        EXPECT_EQ(Pixel(slider, 50, 65).getARGB() == 0xFFFF0000u, test.mBelow) << test.mGhost;
        EXPECT_EQ(Pixel(slider, 50, 35).getARGB() == 0xFFFF0000u, test.mAbove) << test.mGhost;
    }
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
