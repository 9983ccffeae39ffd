// Drag sensitivity along a curve, values held between two other parameters, a reset
// to a value of the description's and a copy of the value at every release; built by
// the builder's slider factory as bars of 100 x 100 pixels at (100, 450) and driven
// through the window's peer.
#include "SliderTestSupport.h"

#include "widgets/sliders/SliderFeatures.h"
#include "widgets/sliders/SliderViews.h"
#include "widgets/sliders/features/WithCustomResetValue.h"
#include "widgets/sliders/features/WithMappedSensitivity.h"
#include "widgets/sliders/features/WithNotifyOnMouseUp.h"
#include "widgets/sliders/features/WithParamConstrainer.h"

#include <gmock/gmock.h>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::ISlider;
using JuceBrevoniLib::SliderComposer;
using JuceBrevoniLib::SoftBar;
using JuceBrevoniLib::DeclarativeUI::SignalSlotEntry;
using JuceBrevoniLib::WithCustomResetValue;
using JuceBrevoniLib::WithMappedSensitivity;
using JuceBrevoniLib::WithNotifyOnMouseUp;
using JuceBrevoniLib::WithParamConstrainer;
using testing::ElementsAre;

Description FeatureInstrument()
{
    Description description = SliderInstrument();
    description.mVst += "<param name=\"Low\" defaultvalnorm=\"0\"/>"
                        "<param name=\"High\" defaultvalnorm=\"1\"/>"
                        "<param name=\"Free\" defaultvalnorm=\"0.5\"/>"
                        "<param name=\"Top\" defaultvalnorm=\"1\" resetable=\"1\"/>"
                        "<param name=\"Copy\" defaultvalnorm=\"0\"/>";
    return description;
}

const std::string kLimits = "<multiple_params param=\"Level\" title=\"main\"/>"
                            "<multiple_params param=\"High\" title=\"constrain-upper\"/>"
                            "<multiple_params param=\"Low\" title=\"constrain-lower\"/>";

class SensitivityConstraintResetTest : public SliderTest
{
protected:
    SensitivityConstraintResetTest() : SliderTest(FeatureInstrument()) { mWithTestViews = false; }

    template <typename Slider>
    Slider& Make(const std::string& inType, const std::string& inAttributes, const std::string& inChildren = "",
                 const std::string& inParam = "Level")
    {
        const bool built = Build("<softbar title=\"S\" type=\"" + inType + "\" x=\"100\" y=\"450\" w=\"100\" "
                                 "h=\"100\" param=\"" + inParam + "\" " + inAttributes + ">" + inChildren
                                 + "</softbar>");
        auto* slider = built ? dynamic_cast<Slider*>(mBuilder->GetComponent("S")) : nullptr;
        if (slider == nullptr)
            throw std::runtime_error("nothing built: " + mBuilder->GetLastError());
        return *slider;
    }

    float Value(const std::string& inName) { return static_cast<float>(mPanel.getParamNormalized(Id(inName))); }

    static void Call(ISlider& ioSlider, const std::string& inSlot, int inValue)
    {
        SignalSlotEntry slot;
        ASSERT_TRUE(ioSlider.GetSlot(inSlot, slot)) << inSlot;
        boost::any_cast<std::function<void(int)>>(slot.mValue)(inValue);
    }

    void DoubleClick(int inKeys = 0)
    {
        Mouse().Hold(inKeys);
        Mouse().DoubleClick(kKnobX, kKnobY);
        Mouse().Hold(0);
        Mouse().Pause();
    }
};

// 0.004 a pixel: a drag of 100 pixels moves 0.4, with Ctrl a sixteenth of that.
TEST_F(SensitivityConstraintResetTest, TheDefaultCurveTakes250PixelsForTheRangeAndCtrlIsSixteenTimesFiner)
{
    Make<SliderComposer<SoftBar, WithMappedSensitivity>>("mapped_sensitivity", "");
    SetValue("Level", 0.1f);
    PressDragRelease(100.0f);
    EXPECT_NEAR(Value("Level"), 0.5f, 1e-4f);
    PressDragRelease(100.0f, juce::ModifierKeys::ctrlModifier);
    EXPECT_NEAR(Value("Level"), 0.525f, 1e-4f);
}

TEST_F(SensitivityConstraintResetTest, TheSensitivityFollowsTheValueOrItsDistanceFromTheResetValue)
{
    struct Case
    {
        std::string mParam;
        std::string mAttributes;
        float mValue;
        float mSensitivity;
    };
    const std::string curve = "min-sensitivity=\"0.001\" max-sensitivity=\"0.011\" ";
    const Case kCases[] = {
        {"Level", curve, 0.2f, 0.003f},
        {"Level", curve + "bipolar-sensitivity=\"1\"", 0.5f, 0.001f}, // at the reset value
        {"Level", curve + "bipolar-sensitivity=\"1\"", 0.25f, 0.006f},
        {"Level", curve + "bipolar-sensitivity=\"1\"", 0.75f, 0.006f},
        {"Free", curve + "bipolar-sensitivity=\"1\"", 0.2f, 0.003f}, // not resettable: as if off
        {"Top", curve + "bipolar-sensitivity=\"1\"", 1.0f, 0.001f},  // reset at the end: 0 / 0
        {"Top", curve + "bipolar-sensitivity=\"1\"", 0.5f, 0.006f},
    };
    for (const Case& test : kCases)
    {
        auto& bar = Make<SliderComposer<SoftBar, WithMappedSensitivity>>("mapped_sensitivity", test.mAttributes, "",
                                                                         test.mParam);
        SetValue(test.mParam, test.mValue);
        const juce::MouseEvent event = juce::MouseEvent(
            juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &bar, &bar,
            juce::Time(), {}, juce::Time(), 1, false);
        const float sensitivity = bar.GetSensitivity(event, Id(test.mParam));
        EXPECT_TRUE(std::isfinite(sensitivity)) << test.mParam << " " << test.mValue;
        EXPECT_NEAR(sensitivity, test.mSensitivity, 1e-6f) << test.mAttributes << " " << test.mValue;
        DeleteChildren();
    }
}

// The lower limit at 0.3 and a margin of 0.1 hold drags at 0.4; a reset is not held.
TEST_F(SensitivityConstraintResetTest, DragsStopAtTheLimitsButTheLimitsThemselvesDragFreely)
{
    auto& bar = Make<SliderComposer<SoftBar, WithParamConstrainer>>("constrained", "constrain-lower-margin=\"0.1\"",
                                                                    kLimits);
    SetValue("Low", 0.3f);
    SetValue("Level", 0.6f);
    PressDragRelease(-150.0f);
    EXPECT_NEAR(Value("Level"), 0.4f, 1e-6f);
    EXPECT_EQ(bar.GetLowerLimit(), 0.3f + 0.1f);
    SetValue("High", 0.8f);
    PressDragRelease(150.0f);
    EXPECT_NEAR(Value("Level"), 0.8f, 1e-6f);

    SetValue("Cutoff", 0.0f);
    SetValue("Level", 0.45f);
    DoubleClick();
    EXPECT_EQ(Value("Level"), 0.5f) << "the default";
    SetValue("Level", 0.1f);
    EXPECT_EQ(Value("Level"), 0.1f);

    // Showing and editing the upper limit: it drags over its whole range.
    Call(bar, "SetParamIdxToPaint", 1);
    bar.SelectParameterIndex(1);
    PressDragRelease(-300.0f);
    EXPECT_EQ(Value("High"), 0.0f);
}

TEST_F(SensitivityConstraintResetTest, ADoubleClickResetsToTheDescriptionsValueUntilSwitchedOff)
{
    struct Case
    {
        std::string mAttributes;
        int mUse;
        int mKeys;
        float mReset;
    };
    const Case kCases[] = {
        {"custom-reset-value=\"0.3\"", 1, 0, 0.3f},
        {"custom-reset-value=\"0.3\" reverse=\"1\"", 1, 0, 0.7f},
        {"custom-reset-value=\"0.3\"", 0, 0, 0.5f},
        {"custom-reset-value=\"0.3\"", 1, juce::ModifierKeys::ctrlModifier, 0.9f}, // the slider's own: kept
        {"", 1, 0, 0.5f},
    };
    for (const Case& test : kCases)
    {
        auto& bar = Make<SliderComposer<SoftBar, WithCustomResetValue>>("customreset", test.mAttributes);
        Call(bar, "UseCustomReset", 0);
        Call(bar, "UseCustomReset", test.mUse);
        SetValue("Level", 0.9f);
        DoubleClick(test.mKeys);
        EXPECT_NEAR(Value("Level"), test.mReset, 1e-6f) << test.mAttributes << " " << test.mUse << " " << test.mKeys;
        // Every gesture the host saw is closed.
        const std::vector<std::string> kinds = mEdits.Kinds();
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "begin"), std::count(kinds.begin(), kinds.end(), "end"));
        DeleteChildren();
    }
}

// Each release copies the value into "secondary", after the press's gesture closed.
TEST_F(SensitivityConstraintResetTest, EveryReleaseCopiesTheValueInAGestureOfItsOwn)
{
    Make<SliderComposer<SoftBar, WithNotifyOnMouseUp>>(
        "mouseupnotifier", "", "<multiple_params param=\"Level\" title=\"main\"/>"
                               "<multiple_params param=\"Copy\" title=\"secondary\"/>");
    SetValue("Level", 0.5f);
    PressDragRelease(20.0f);
    const float dragged = Value("Level");
    EXPECT_GT(dragged, 0.5f);
    EXPECT_EQ(Value("Copy"), dragged);
    std::vector<std::string> kinds = mEdits.Kinds();
    ASSERT_GE(kinds.size(), 6u);
    EXPECT_EQ(mEdits.mEdits.front().mId, Id("Level"));
    EXPECT_THAT(std::vector<std::string>(kinds.end() - 4, kinds.end()), ElementsAre("end", "begin", "perform", "end"));
    EXPECT_EQ(mEdits.mEdits[kinds.size() - 4].mId, Id("Level"));
    EXPECT_EQ(mEdits.mEdits[kinds.size() - 3].mId, Id("Copy"));

    // A press without movement copies as well.
    SetValue("Copy", 0.0f);
    PressDragRelease(0.0f);
    EXPECT_EQ(Value("Copy"), dragged);
    kinds = mEdits.Kinds();
    EXPECT_THAT(kinds, ElementsAre("begin", "end", "begin", "perform", "end"));
}

TEST_F(SensitivityConstraintResetTest, BadDescriptionsStopTheBuildWithTheirMessage)
{
    ExpectSoftbarBuildFailures({
        {"type=\"mapped_sensitivity\" min-sensitivity=\"0\"", "(S) WithMappedSensitivity: Invalid min sensitivity"},
        {"type=\"mapped_sensitivity\" max-sensitivity=\"-1\"", "(S) WithMappedSensitivity: Invalid max sensitivity"},
        {"type=\"mapped_sensitivity\" sensitivity-mapping=\"Wobble\"", "Potard Mapping not found Wobble"},
        {"type=\"constrained\"",
         "(S) WithParamConstrainer requires at least a multiple-param with title \"constrain-upper\" or "
         "\"constrain-lower\""},
        {"type=\"mouseupnotifier\"", "(S) WithNotifyOnMouseUp requires a multiple-param with title \"secondary\" "},
    });
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
