// The parameter label, the hoverable knob and the spinner, built by the edit
// controller's UI builder over real parameters; the knob is hovered through the
// window's peer and the spinner's turn is driven tick by tick.
#include "BuiltPanelTestSupport.h"
#include "jucebrevonilib/InjectedMouse.h"

#include "widgets/sliders/HoverableSlider.h"
#include "widgets/text/ParamLabel.h"
#include "widgets/displays/Spinner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::HoverableSlider;
using JuceBrevoniLib::ParamLabel;
using JuceBrevoniLib::Spinner;
using testing::FloatNear;
using testing::HasSubstr;

constexpr float kTwoPi = 6.2831853f;

Description LevelInstrument()
{
    Description description;
    description.mVst = "<param name=\"Level\" defaultvalnorm=\"0.5\"/>";
    const std::string learn = "<param name=\"MIDI Assign\" ";
    description.mMandatory.replace(description.mMandatory.find(learn), learn.size(), learn + "defaultvalnorm=\"0\" ");
    return description;
}

class SmallDisplaysTest : public BuiltPanelTest
{
protected:
    SmallDisplaysTest() : BuiltPanelTest(LevelInstrument(), "small_displays_gui.xml")
    {
        std::filesystem::create_directories(mResources / "bitmap");
        std::filesystem::copy(std::filesystem::path(TARSINE_RESOURCES_DIR) / "bitmap/small",
                              mResources / "bitmap/small");
    }

    // A 48 x 48 knob at (10, 10) of the window.
    bool BuildKnob(const std::string& inAttributes)
    {
        return BuildAfresh(R"(<hoverable_knob title="K" x="10" y="10" w="48" h="48" param="Level" )"
                           R"(image="bitmap/small/knob_small_8.png" hover-image="bitmap/small/knob_large_8.png" )"
                           + inAttributes + "/>");
    }
};
} // namespace

TEST_F(SmallDisplaysTest, TheLabelShowsTheTruncatedNumberAndItsUnit)
{
    const struct
    {
        const char* mAttributes;
        float mValue;
        const char* mText;
    } kCases[] = {
        {R"(min-val="0" max-val="127" unit="Hz")", 0.5f, "63 Hz"},
        {R"(min-val="-50" max-val="50")", 0.25f, "-25 "},
        {R"(min-val="-50" max-val="50" unit="%")", 1.0f, "50 %"},
        {R"(min-val="10" max-val="0" unit="dB")", 0.95f, "0 dB"},
    };
    for (const auto& test : kCases)
    {
        SetFromHost("Level", test.mValue);
        ASSERT_TRUE(BuildAfresh(std::string(R"(<param-label title="L" x="0" y="0" w="60" h="20" param="Level" )")
                                + test.mAttributes + "/>"))
            << mBuilder->GetLastError();
        EXPECT_EQ(Get<ParamLabel>("L").GetText(), test.mText) << "shown at once";
        SetFromHost("Level", 0.0f);
        SetFromHost("Level", test.mValue);
        EXPECT_EQ(Get<ParamLabel>("L").GetText(), test.mText) << "and after a change";
    }
    EXPECT_FALSE(BuildAfresh(R"(<param-label title="L" x="0" y="0" w="60" h="20" param="Level" min-val="0"/>)"));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("Attribute (max-val) required not defined"));
}

TEST_F(SmallDisplaysTest, TheKnobIsHitInsideItsDiscAndWhereItsFrameIsOpaque)
{
    ASSERT_TRUE(BuildKnob(R"(hit-radius="0.81" alpha-hit-test="0")")) << mBuilder->GetLastError();
    juce::Component& knob = Get<HoverableSlider>("K");
    // 0.81 of the squared radius: 0.9 x 24 = 21.6 pixels from the centre.
    EXPECT_TRUE(knob.hitTest(24 + 21, 24));
    EXPECT_TRUE(knob.hitTest(24, 24 - 21));
    EXPECT_FALSE(knob.hitTest(24 + 22, 24));
    EXPECT_FALSE(knob.hitTest(24 - 16, 24 - 16));

    // The small frame is opaque within 12 of its 32 pixels' centre, alpha 63 around.
    ASSERT_TRUE(BuildKnob("")) << mBuilder->GetLastError();
    juce::Component& tested = Get<HoverableSlider>("K");
    EXPECT_TRUE(tested.hitTest(24 + 16, 24));
    EXPECT_FALSE(tested.hitTest(24 + 20, 24)) << "alpha 63 is not enough";
    ASSERT_TRUE(BuildKnob(R"(alpha-hit-test="0")")) << mBuilder->GetLastError();
    EXPECT_TRUE(Get<HoverableSlider>("K").hitTest(24 + 20, 24));
}

TEST_F(SmallDisplaysTest, TheNormalStripKeepsItsSizeUnderTheHoverStrip)
{
    ASSERT_TRUE(BuildKnob("")) << mBuilder->GetLastError();
    HoverableSlider& knob = Get<HoverableSlider>("K");
    // The normal 32-pixel frame is drawn 32 of 48 pixels wide, centred.
    juce::Image shown = Paint(knob);
    EXPECT_EQ(shown.getPixelAt(24, 24).getGreen(), 100);
    EXPECT_EQ(shown.getPixelAt(4, 24).getAlpha(), 0);
    EXPECT_GT(shown.getPixelAt(10, 24).getAlpha(), 0);

    TestSupport::InjectedMouse mouse(mView);
    mouse.Move(34.0f, 34.0f);
    EXPECT_EQ(knob.GetCurrentStripKey(), HoverableSlider::kHoverKey);
    shown = Paint(knob);
    EXPECT_EQ(shown.getPixelAt(24, 24).getGreen(), 220);
    mouse.Move(200.0f, 200.0f);
    EXPECT_EQ(knob.GetCurrentStripKey(), HoverableSlider::kNormalKey);
}

TEST_F(SmallDisplaysTest, KnobsWithoutTheirStripsRefuseToBuild)
{
    EXPECT_FALSE(BuildAfresh(R"(<hoverable_knob title="K" x="0" y="0" w="48" h="48" param="Level" )"
                             R"(image="bitmap/small/none_8.png" hover-image="bitmap/small/knob_large_8.png"/>)"));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("Can't find image strip bitmap/small/none_8.png for slider K"));
    EXPECT_FALSE(BuildAfresh(R"(<hoverable_knob title="K" x="0" y="0" w="48" h="48" param="Level" )"
                             R"(image="bitmap/small/knob_small_8.png"/>)"));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("Attribute (hover-image) required not defined"));
}

TEST_F(SmallDisplaysTest, TheSpinnerTurnsOneStepPerTickWhileShown)
{
    ASSERT_TRUE(Build(R"(<spinner title="S" x="0" y="0" w="20" h="20" period="2"/>)")) << mBuilder->GetLastError();
    Spinner& spinner = Get<Spinner>("S");
    EXPECT_TRUE(spinner.IsTurning());
    EXPECT_THAT(spinner.GetStep(), FloatNear(0.06283185f, 1e-7f));
    for (int tick = 0; tick < 99; ++tick)
        spinner.Tick();
    EXPECT_THAT(spinner.GetRotation(), FloatNear(kTwoPi - 0.06283185f, 1e-4f));
    spinner.Tick();
    EXPECT_LT(spinner.GetRotation(), 0.001f) << "wrapped at a full turn";
    spinner.Tick();
    spinner.Tick();

    const float angle = spinner.GetRotation();
    spinner.setVisible(false);
    EXPECT_FALSE(spinner.IsTurning());
    spinner.setVisible(true);
    EXPECT_TRUE(spinner.IsTurning());
    EXPECT_EQ(spinner.GetRotation(), angle) << "resumes where it stopped";

    JuceBrevoniLib::DeclarativeUI::SignalSlotEntry slot;
    ASSERT_TRUE(spinner.GetSlot("SetSpinning", slot));
    const auto setSpinning = boost::any_cast<std::function<void(int)>>(slot.mValue);
    setSpinning(0);
    EXPECT_FALSE(spinner.IsTurning());
    EXPECT_EQ(spinner.GetRotation(), 0.0f);
    spinner.setVisible(false);
    spinner.setVisible(true);
    EXPECT_FALSE(spinner.IsTurning()) << "stopped by the slot, not by hiding";
    setSpinning(1);
    EXPECT_TRUE(spinner.IsTurning());
}

TEST_F(SmallDisplaysTest, SpinnersNeedAPositivePeriod)
{
    ASSERT_TRUE(BuildAfresh(R"(<spinner title="S" x="0" y="0" w="20" h="20" period="1" spinning="0"/>)"))
        << mBuilder->GetLastError();
    EXPECT_FALSE(Get<Spinner>("S").IsTurning());
    for (const char* period : {"0", "-1", "1-1"})
    {
        EXPECT_FALSE(BuildAfresh(std::string(R"(<spinner title="S" x="0" y="0" w="20" h="20" period=")") + period
                                 + "\"/>"))
            << period;
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("period must be above 0"));
    }
    EXPECT_FALSE(BuildAfresh(R"(<spinner title="S" x="0" y="0" w="20" h="20"/>)"));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("Attribute (period) required not defined"));
}
} // namespace Brevoni::WrapperLib::Testing
