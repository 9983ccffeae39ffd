// What the processor feeds back to a slider (a plain value or a window of a data
// parameter kept as a history) and the modulation amount drawn and dragged on it,
// through the builder's slider factory. Bars are vertical, 100 x 100 pixels at
// (100, 450) in the window; knobs the same size.
#include "SliderTestSupport.h"

#include "DeclarativeUI/smart/ModulationManagerDest.h"
#include "widgets/sliders/SliderFeatures.h"
#include "widgets/sliders/SliderViews.h"
#include "widgets/sliders/features/WithFader.h"
#include "widgets/sliders/features/WithModulationDisplay.h"
#include "widgets/sliders/features/WithSecondaryParam.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::SliderComposer;
using JuceBrevoniLib::SoftBar;
using JuceBrevoniLib::SoftKnob;
using JuceBrevoniLib::WithFader;
using JuceBrevoniLib::WithModulationDisplay;
using JuceBrevoniLib::WithSecondaryParam;
using JuceBrevoniLib::DeclarativeUI::ModulationManagerDest;
using JuceBrevoniLib::DeclarativeUI::SignalSlotEntry;
using testing::ElementsAre;
using testing::FloatNear;
using testing::HasSubstr;

using ModBar = SliderComposer<SoftBar, WithModulationDisplay>;
using ModKnob = SliderComposer<SoftKnob, WithModulationDisplay>;

constexpr juce::uint32 kFeedbackColour = 0xFF00FF00u;
constexpr juce::uint32 kModColour = 0xFFFF0000u;

Description FeedbackInstrument()
{
    Description description = SliderInstrument();
    description.mVst += "<param name=\"Amount\" defaultvalnorm=\"0.5\"/>"
                        "<param name=\"Active\" defaultvalnorm=\"1\"/>"
                        "<param name=\"Assigned\" defaultvalnorm=\"1\"/>"
                        "<param name=\"Meter\" defaultvalnorm=\"0\"/>";
    description.mInternal += "<param name=\"Stream16\" datasize=\"16\" transmittedtoprocessor=\"0\"/>"
                             "<param name=\"Stream64\" datasize=\"64\" variablesize=\"1\" transmittedtoprocessor=\"0\"/>";
    return description;
}

const std::string kAmount = "<multiple_params param=\"Level\" title=\"main\"/>"
                            "<multiple_params param=\"Amount\" title=\"mod-amount\"/>";

std::string Stream(const std::string& inName, const std::string& inTitle = "feedback")
{
    return "<multiple_params param=\"" + inName + "\" internal=\"1\" title=\"" + inTitle + "\"/>";
}

class FeedbackAndModulationTest : public SliderTest
{
protected:
    FeedbackAndModulationTest() : SliderTest(FeedbackInstrument()) { mWithTestViews = false; }

    // A "modulation" slider of the element's view.
    template <typename Slider>
    Slider& Make(const std::string& inElement, const std::string& inAttributes, const std::string& inChildren)
    {
        // No value arc unless the test asks for one.
        const std::string foreground
            = inAttributes.find("fg-color") == std::string::npos ? "fg-color=\"0x00000000\" " : "";
        const bool built = Build("<" + inElement + " title=\"S\" type=\"modulation\" x=\"100\" y=\"450\" w=\"100\" "
                                 "h=\"100\" param=\"Level\" bg-color=\"0xFF000000\" feedback-color=\"0xFF00FF00\" "
                                 "mod-color=\"0xFFFF0000\" "
                                 + foreground + inAttributes + ">" + inChildren + "</" + inElement + ">");
        auto* slider = built ? dynamic_cast<Slider*>(mBuilder->GetComponent("S")) : nullptr;
        if (slider == nullptr)
            throw std::runtime_error("nothing built: " + mBuilder->GetLastError());
        return *slider;
    }

    bool Fails(const std::string& inAttributes, const std::string& inChildren)
    {
        return !Build("<softbar title=\"S\" type=\"modulation\" x=\"100\" y=\"450\" w=\"100\" h=\"100\" "
                      "param=\"Level\" "
                      + inAttributes + ">" + inChildren + "</softbar>");
    }

    // What the processor reports for a data parameter.
    void Feed(const std::string& inName, const void* inBytes, uint32_t inSize)
    {
        static const std::uint8_t kNothing = 0;
        ASSERT_TRUE(mPanel.ApplyParameterFromProcessor(inSize > 0 ? inBytes : &kNothing, inSize,
                                                       static_cast<int32_t>(Id(inName))));
    }
    void FeedFloats(const std::string& inName, std::vector<float> inValues, std::size_t inSize = 16)
    {
        inValues.resize(inSize / sizeof(float));
        Feed(inName, inValues.data(), static_cast<uint32_t>(inSize));
    }

    float Value(const std::string& inName) { return static_cast<float>(mPanel.getParamNormalized(Id(inName))); }

    static juce::Colour Pixel(juce::Component& inSlider, juce::Point<float> inAt)
    {
        return inSlider.createComponentSnapshot(inSlider.getLocalBounds())
            .getPixelAt(juce::roundToInt(inAt.x), juce::roundToInt(inAt.y));
    }
    // The middle of a knob's ring at a value; at an end, just inside the ring's end,
    // where a marker there is drawn.
    static juce::Point<float> OnRing(SoftKnob& inKnob, float inValue)
    {
        const float kInside = 0.008f;
        const float value = std::clamp(inValue, kInside, 1.0f - kInside);
        return inKnob.PointAt(inKnob.AngleOfValue(value),
                              inKnob.GetOuterRadius() * (1.0f - inKnob.GetRingThickness() / 2.0f));
    }
    static bool Near(juce::Colour inActual, juce::uint32 inExpected)
    {
        const juce::Colour expected(inExpected);
        return std::abs(inActual.getRed() - expected.getRed()) <= 8
               && std::abs(inActual.getGreen() - expected.getGreen()) <= 8
               && std::abs(inActual.getBlue() - expected.getBlue()) <= 8;
    }
    // A bar's column at a value.
    static juce::Point<float> OnBar(float inValue) { return {50.0f, 100.0f * (1.0f - inValue)}; }

    static std::vector<int>& Listen(JuceBrevoniLib::DeclarativeUI::SmartComponent& inSlider, std::vector<int>& ioTold)
    {
        SignalSlotEntry entry;
        EXPECT_TRUE(inSlider.GetSignal("HasModulation", entry));
        boost::any_cast<boost::signals2::signal<void(int)>*>(entry.mValue)->connect([&ioTold](int inValue) {
            ioTold.push_back(inValue);
        });
        return ioTold;
    }
};

TEST_F(FeedbackAndModulationTest, ConfigurationsTheSliderCannotShowAreRefused)
{
    const std::pair<std::string, std::string> kCases[] = {
        {"", "(S) : WithModulationDisplay requires a multiple-param with title \"mod-amount\" "},
        {"feedback-data-type=\"double\"", "S: feedback-data-type unknown: double"},
        {"feedback-data-size=\"6\"", "S: feedback-data-size must be a multiple of 4 for float data-type. Got 6 bytes."},
        {"feedback-data-offset=\"8\" feedback-data-size=\"12\"",
         "S: bad data size. Param has size 16, feedback-data-offset is 8, feedback-data-size is 12(total: 20)."},
    };
    for (const auto& [attributes, message] : kCases)
    {
        EXPECT_TRUE(Fails(attributes, attributes.empty() ? Stream("Stream16") : kAmount + Stream("Stream16")))
            << attributes;
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(message)) << attributes;
    }
    // A byte window may have any size.
    EXPECT_FALSE(Fails("feedback-data-type=\"byte\" feedback-data-size=\"6\"", kAmount + Stream("Stream16")))
        << mBuilder->GetLastError();
}

TEST_F(FeedbackAndModulationTest, BytesReadAsUnitValuesAndAReversedFeedbackIsDrawnFromTheOtherEnd)
{
    struct Case
    {
        std::uint8_t mByte;
        bool mReverse;
        float mDrawnAt;
    };
    const Case kCases[] = {{0, false, 0.0f}, {255, false, 1.0f}, {0, true, 1.0f}, {255, true, 0.0f}};
    for (const Case& test : kCases)
    {
        ModKnob& knob = Make<ModKnob>("softknob",
                                      std::string("feedback-data-type=\"byte\" feedback-data-size=\"2\" ")
                                          + "feedback-reverse=\"" + (test.mReverse ? "1" : "0") + "\"",
                                      kAmount + Stream("Stream16"));
        std::uint8_t bytes[16] = {};
        // Two equal values, so that the range drawn around the marker is the marker's.
        bytes[0] = bytes[1] = test.mByte;
        Feed("Stream16", bytes, sizeof(bytes));
        EXPECT_FLOAT_EQ(knob.GetSummary().averageValue, test.mDrawnAt) << int(test.mByte) << " " << test.mReverse;
        EXPECT_EQ(Pixel(knob, OnRing(knob, test.mDrawnAt)).getARGB(), kFeedbackColour)
            << int(test.mByte) << " " << test.mReverse;
        EXPECT_NE(Pixel(knob, OnRing(knob, 1.0f - test.mDrawnAt)).getARGB(), kFeedbackColour);
        DeleteChildren();
    }
}

// A window of two floats at the front of the block, a history of eight.
TEST_F(FeedbackAndModulationTest, TheHistorySummarisesItsValuesAndAveragesTheNewestOfTheSmoothingWindow)
{
    ModBar& bar = Make<ModBar>("softbar",
                               "feedback-data-size=\"8\" feedback-history-size=\"8\" feedback-smooth-window=\"4\"",
                               kAmount + Stream("Stream16"));
    EXPECT_FLOAT_EQ(bar.GetSummary().averageValue, -1.0f) << "nothing summarised yet";
    FeedFloats("Stream16", {0.1f, 0.2f, 7.0f, 7.0f});
    EXPECT_THAT(bar.GetHistory(), ElementsAre(0.1f, 0.2f)) << "the window only";
    EXPECT_FLOAT_EQ(bar.GetSummary().averageValue, 0.15f) << "fewer values than the smoothing window: all";
    FeedFloats("Stream16", {0.3f, 0.4f});
    EXPECT_FLOAT_EQ(bar.GetSummary().averageValue, 0.25f);
    FeedFloats("Stream16", {0.75f, 0.75f});
    const JuceBrevoniLib::FeedbackSummary summary = bar.GetSummary();
    EXPECT_FLOAT_EQ(summary.averageValue, (0.3f + 0.4f + 0.75f + 0.75f) / 4.0f);
    // The oldest value takes part only as the starting point; equal maxima: the newest.
    EXPECT_FLOAT_EQ(summary.minValue, 0.2f);
    EXPECT_FLOAT_EQ(summary.minPos, 4.0f / 8.0f);
    EXPECT_FLOAT_EQ(summary.maxValue, 0.75f);
    EXPECT_FLOAT_EQ(summary.maxPos, 1.0f);
    EXPECT_TRUE(Near(Pixel(bar, OnBar(0.55f)), kFeedbackColour)) << Pixel(bar, OnBar(0.55f)).toString();
}

TEST_F(FeedbackAndModulationTest, TheHistoryNeverHoldsMoreThanItsSizeWhateverTheWindow)
{
    struct Case
    {
        std::string mAttributes;
        std::string mParam;
        std::size_t mBytes;
        std::size_t mKept;
    };
    const Case kCases[] = {
        // Four floats a window, three kept: the newest three of the last window.
        {"feedback-history-size=\"3\"", "Stream16", 16, 3},
        // No sizes given: the whole block, and as many values kept as it has bytes.
        {"", "Stream64", 64, 64},
        {"feedback-data-type=\"byte\"", "Stream64", 64, 64},
    };
    for (const Case& test : kCases)
    {
        ModBar& bar = Make<ModBar>("softbar", test.mAttributes, kAmount + Stream(test.mParam));
        EXPECT_EQ(bar.GetDataSize(), test.mBytes) << test.mAttributes;
        for (int update = 1; update <= 6; ++update)
        {
            std::vector<float> values(test.mBytes / sizeof(float));
            for (std::size_t index = 0; index < values.size(); ++index)
                values[index] = static_cast<float>(update) / 10.0f + static_cast<float>(index) / 1000.0f;
            FeedFloats(test.mParam, values, test.mBytes);
            EXPECT_LE(bar.GetHistory().size(), test.mKept) << test.mAttributes << " " << update;
        }
        EXPECT_EQ(bar.GetHistory().size(), test.mKept) << test.mAttributes;
        if (test.mKept == 3)
            EXPECT_THAT(bar.GetHistory(), ElementsAre(FloatNear(0.601f, 1e-6f), FloatNear(0.602f, 1e-6f),
                                                      FloatNear(0.603f, 1e-6f)));
        DeleteChildren();
    }
}

// A block of 64 bytes at most, windows of 64: what the processor sends may be shorter.
TEST_F(FeedbackAndModulationTest, AShortBlockIsUsedWholeAndAWindowWithoutAWholeValueDrawsNothing)
{
    ModKnob& knob = Make<ModKnob>("softknob", "feedback-history-size=\"4\"", kAmount + Stream("Stream64"));
    EXPECT_EQ(Pixel(knob, OnRing(knob, 0.0f)).getARGB(), kFeedbackColour)
        << "before any summary the window's newest value is drawn";
    const std::uint8_t half[2] = {0, 0};
    Feed("Stream64", half, sizeof(half));
    EXPECT_TRUE(knob.GetHistory().empty());
    const juce::Image empty = knob.createComponentSnapshot(knob.getLocalBounds());
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_NE(empty.getPixelAt(x, y).getARGB(), kFeedbackColour) << x << " " << y;
    FeedFloats("Stream64", {0.25f, 0.75f}, 8);
    EXPECT_THAT(knob.GetHistory(), ElementsAre(0.25f, 0.75f));
    EXPECT_EQ(Pixel(knob, OnRing(knob, 0.5f)).getARGB(), kFeedbackColour);
}

// One float a destination: the routing's destination index picks the window.
TEST_F(FeedbackAndModulationTest, TheDestinationIndexCanChooseTheWindowAndStartsTheHistoryOver)
{
    for (const bool byIndex : {true, false})
    {
        ModBar& bar = Make<ModBar>(
            "softbar",
            std::string("feedback-data-size=\"4\" use-dest-index-as-feedback-offset=\"") + (byIndex ? "1" : "0") + "\"",
            kAmount + Stream("Stream16"));
        FeedFloats("Stream16", {0.1f, 0.2f, 0.3f, 0.4f});
        ASSERT_EQ(bar.GetHistory().size(), 1u);
        dynamic_cast<ModulationManagerDest&>(bar).SetDestIndex(2);
        EXPECT_EQ(bar.GetHistory().empty(), byIndex);
        FeedFloats("Stream16", {0.1f, 0.2f, 0.3f, 0.4f});
        EXPECT_FLOAT_EQ(bar.GetHistory().back(), byIndex ? 0.3f : 0.1f);
        DeleteChildren();
    }
}

TEST_F(FeedbackAndModulationTest, APlainFeedbackParameterIsDrawnAtItsValue)
{
    ModBar& bar = Make<ModBar>("softbar", "", kAmount + "<multiple_params param=\"Meter\" title=\"feedback\"/>");
    SetValue("Meter", 0.3f);
    EXPECT_FLOAT_EQ(bar.GetSummary().averageValue, 0.3f);
    EXPECT_TRUE(Near(Pixel(bar, OnBar(0.3f)), kFeedbackColour)) << Pixel(bar, OnBar(0.3f)).toString();
}

TEST_F(FeedbackAndModulationTest, LosingTheAssignmentEmptiesTheHistoryHidesTheMarkerAndShowsTheKnobsArc)
{
    constexpr juce::uint32 kArc = 0xFF0000FFu;
    ModKnob& knob = Make<ModKnob>("softknob", "feedback-hide-main-param=\"1\" fg-color=\"0xFF0000FF\"",
                                  kAmount + Stream("Stream16") + "<multiple_params param=\"Assigned\" title=\"assigned\"/>");
    SetValue("Level", 0.5f);
    FeedFloats("Stream16", {0.8f, 0.8f, 0.8f, 0.8f});
    EXPECT_EQ(knob.GetDisplayMode(), 2);
    EXPECT_EQ(Pixel(knob, OnRing(knob, 0.8f)).getARGB(), kFeedbackColour);
    EXPECT_NE(Pixel(knob, OnRing(knob, 0.25f)).getARGB(), kArc) << "the value arc is left out while assigned";

    SetValue("Assigned", 0.0f);
    EXPECT_FALSE(knob.IsAssigned());
    EXPECT_TRUE(knob.GetHistory().empty());
    EXPECT_FLOAT_EQ(knob.GetSummary().averageValue, -1.0f);
    EXPECT_EQ(knob.GetDisplayMode(), 0);
    EXPECT_NE(Pixel(knob, OnRing(knob, 0.8f)).getARGB(), kFeedbackColour);
    EXPECT_EQ(Pixel(knob, OnRing(knob, 0.25f)).getARGB(), kArc);
    FeedFloats("Stream16", {0.8f, 0.8f, 0.8f, 0.8f});
    EXPECT_TRUE(knob.GetHistory().empty()) << "nothing is kept while unassigned";
}

TEST_F(FeedbackAndModulationTest, UntilASourceIsSelectedTheAmountIsNeitherDrawnNorEditedNorSignalled)
{
    ModBar& bar = Make<ModBar>("softbar", "", kAmount);
    std::vector<int> told;
    Listen(bar, told);
    SetValue("Level", 0.5f);
    SetValue("Amount", 0.75f);
    EXPECT_NE(Pixel(bar, OnBar(0.75f)).getARGB(), kModColour);
    PressDragRelease(25.0f);
    EXPECT_NEAR(Value("Level"), 0.6f, 1e-3f);
    EXPECT_FLOAT_EQ(Value("Amount"), 0.75f);
    SetValue("Amount", 0.7f);
    EXPECT_TRUE(told.empty());

    dynamic_cast<ModulationManagerDest&>(bar).SetHasModulation(true);
    EXPECT_THAT(told, ElementsAre(1));
    EXPECT_EQ(Pixel(bar, OnBar(0.8f)).getARGB(), kModColour);
    SetValue("Amount", 0.5f);
    EXPECT_THAT(told, ElementsAre(1, 0)) << "the amount back at no modulation";
    dynamic_cast<ModulationManagerDest&>(bar).SetHasModulation(true);
    EXPECT_THAT(told, ElementsAre(1, 0)) << "no change, no signal";
}

// The value at 0.25: the span runs from there by (2 x amount - 1) x multiplier.
TEST_F(FeedbackAndModulationTest, TheSpanRunsFromTheValueByTheSignedAmount)
{
    struct Case
    {
        std::string mAttributes;
        float mAmount;
        std::vector<float> mInside;
        std::vector<float> mOutside;
    };
    const Case kCases[] = {
        {"", 0.75f, {0.3f, 0.7f}, {0.1f, 0.8f}},
        {"mod-range-multiplier=\"2\"", 0.75f, {0.3f, 0.9f}, {0.1f}},
        {"mod-reverse=\"1\"", 0.75f, {0.05f, 0.2f}, {0.3f, 0.6f}},
        {"", 0.5f, {}, {0.05f, 0.3f, 0.6f}},
        {"", 0.25f, {0.05f, 0.2f}, {0.3f}},
    };
    for (const Case& test : kCases)
    {
        ModBar& bar = Make<ModBar>("softbar", test.mAttributes, kAmount);
        SetValue("Level", 0.25f);
        SetValue("Amount", test.mAmount);
        dynamic_cast<ModulationManagerDest&>(bar).SetHasModulation(true);
        for (const float value : test.mInside)
            EXPECT_EQ(Pixel(bar, OnBar(value)).getARGB(), kModColour) << test.mAttributes << " " << value;
        for (const float value : test.mOutside)
            EXPECT_NE(Pixel(bar, OnBar(value)).getARGB(), kModColour) << test.mAttributes << " " << value;
        DeleteChildren();
    }
}

TEST_F(FeedbackAndModulationTest, AnEmptyAmountShowsOnRequestAndTheColourSlotsKeepAColourForBadText)
{
    ModBar& bar = Make<ModBar>("softbar", "show-empty-amount=\"1\" mod-no-amount-color=\"0xFF0000FF\"", kAmount);
    SetValue("Level", 0.75f);
    SetValue("Amount", 0.5f);
    dynamic_cast<ModulationManagerDest&>(bar).SetHasModulation(true);
    EXPECT_TRUE(Near(Pixel(bar, OnBar(0.75f)), 0xFF0000FFu)) << "a marker at the value";
    SignalSlotEntry slot;
    ASSERT_TRUE(bar.GetSlot("SetModColor", slot));
    const auto setColour = boost::any_cast<std::function<void(const std::string&)>>(slot.mValue);
    for (const std::string text : {"nonsense", "", "zz"})
    {
        setColour(text);
        EXPECT_EQ(bar.GetModColour().getARGB(), kModColour) << text;
    }
    setColour("ff00ffff");
    EXPECT_EQ(bar.GetModColour().getARGB(), 0xFF00FFFFu);
    SignalSlotEntry bipolar;
    ASSERT_TRUE(bar.GetSlot("SetAmountBipolar", bipolar));
    boost::any_cast<std::function<void()>>(bipolar.mValue)();
    EXPECT_TRUE(bar.IsAmountBipolar());
}

// The amount dragged down pixel by pixel (375 pixels for the whole range) from 0.6,
// with the value at 0.5: it stays at no modulation while the pointer crosses the
// dead zone, then follows 0.075 above the plain drag until it is re-anchored.
TEST_F(FeedbackAndModulationTest, TheAmountSticksAtNoModulationWhileThePointerCrossesTheDeadZone)
{
    for (const bool deadZone : {true, false})
    {
        ModBar& bar = Make<ModBar>("softbar", deadZone ? "" : "mod-dead-zone=\"0\"", kAmount);
        SetValue("Level", 0.5f);
        SetValue("Amount", 0.6f);
        dynamic_cast<ModulationManagerDest&>(bar).SetHasModulation(true);
        Mouse().Down(kKnobX, kKnobY);
        int anchoredAt = 0;
        float anchor = 0.0f;
        for (int pixels = 1; pixels <= 80; ++pixels)
        {
            Mouse().Drag(kKnobX, kKnobY + static_cast<float>(pixels));
            const float plain = 0.6f - static_cast<float>(pixels) / 375.0f;
            const float amount = Value("Amount");
            const std::string where = std::to_string(pixels) + (deadZone ? " px" : " px, no dead zone");
            if (!deadZone || plain > 0.501f)
                EXPECT_NEAR(amount, plain, 2e-3f) << where;
            else if (plain > 0.426f && plain < 0.499f)
                EXPECT_FLOAT_EQ(amount, 0.5f) << where;
            else if (anchoredAt == 0 && plain < 0.424f)
            {
                EXPECT_NEAR(amount, plain + 0.075f, 2e-3f) << where;
                if (amount < 0.49f)
                {
                    anchoredAt = pixels;
                    anchor = amount;
                }
            }
            else if (anchoredAt != 0)
                EXPECT_NEAR(amount, anchor - static_cast<float>(pixels - anchoredAt) / 375.0f, 2e-3f) << where;
        }
        Mouse().Up(kKnobX, kKnobY + 80.0f);
        Mouse().Pause();
        EXPECT_FLOAT_EQ(Value("Level"), 0.5f);
        if (deadZone)
            EXPECT_NEAR(anchoredAt, 70, 1) << "the first step below 0.49";
        else
            EXPECT_EQ(anchoredAt, 0);
        DeleteChildren();
    }
}

TEST_F(FeedbackAndModulationTest, TheModifiersChooseBetweenTheAmountAndTheValue)
{
    struct Case
    {
        std::string mAttributes;
        int mKeys;
        bool mEditsAmount;
    };
    const int shift = juce::ModifierKeys::shiftModifier;
    const int alt = juce::ModifierKeys::altModifier;
    const Case kCases[] = {
        {"", 0, true},
        {"", shift, false},
        {"mod-base-click=\"shift\" mod-amount-click=\"shift+alt\"", shift | alt, true},
        {"mod-base-click=\"shift\" mod-amount-click=\"shift+alt\"", shift, false},
    };
    for (const Case& test : kCases)
    {
        ModBar& bar = Make<ModBar>("softbar", test.mAttributes, kAmount);
        SetValue("Level", 0.5f);
        SetValue("Amount", 0.75f);
        dynamic_cast<ModulationManagerDest&>(bar).SetHasModulation(true);
        PressDragRelease(-15.0f, test.mKeys);
        EXPECT_EQ(Value("Amount") != 0.75f, test.mEditsAmount) << test.mAttributes << " " << test.mKeys;
        EXPECT_EQ(Value("Level") != 0.5f, !test.mEditsAmount) << test.mAttributes << " " << test.mKeys;
        DeleteChildren();
    }
}

TEST_F(FeedbackAndModulationTest, AReversedAmountsHelpTextShowsTheDirectionItWorksIn)
{
    ModBar& bar = Make<ModBar>("softbar", "mod-reverse=\"1\"", kAmount);
    SetValue("Amount", 0.75f);
    JuceBrevoniLib::DeclarativeUI::ParamDisplayInfos records;
    bar.AppendParamDisplayInfo(records);
    EXPECT_EQ(records.size(), 1u) << "no amount record without a source";
    dynamic_cast<ModulationManagerDest&>(bar).SetHasModulation(true);
    records.clear();
    bar.AppendParamDisplayInfo(records);
    ASSERT_EQ(records.size(), 2u);
    const std::string text = bar.ControllerOf(Id("Amount")).GetValueText();
    EXPECT_EQ(records[1].mParamId, static_cast<std::int32_t>(Id("Amount")));
    EXPECT_EQ(records[1].mText, "-" + text);
    EXPECT_EQ(records[1].mColour, kModColour);
}

// Amount 0.75 from the value 0.5 spans the upper half; the handle (30 pixels at the
// value) lies over it and the secondary's marker at 0.6 over the handle.
TEST_F(FeedbackAndModulationTest, ADoubleModulatedFaderPaintsTheSpanThenTheHandleThenTheSecondaryMarker)
{
    using Slider = SliderComposer<SoftBar, WithModulationDisplay, WithFader, WithSecondaryParam>;
    ASSERT_TRUE(Build("<softbar title=\"S\" type=\"doublemodfader\" x=\"100\" y=\"450\" w=\"100\" h=\"100\" "
                      "param=\"Level\" bg-color=\"0xFF000000\" fg-color=\"0x00000000\" mod-color=\"0xFFFF0000\" "
                      "fader-size=\"30\" fader-color=\"0xFF0000FF\" show-both-params=\"1\" "
                      "secondary-color=\"0xFFFFFF00\">"
                      + kAmount + "<multiple_params param=\"Cutoff\" title=\"secondary\"/></softbar>"))
        << mBuilder->GetLastError();
    auto* slider = dynamic_cast<Slider*>(mBuilder->GetComponent("S"));
    ASSERT_NE(slider, nullptr);
    SetValue("Level", 0.5f);
    SetValue("Amount", 0.75f);
    SetValue("Cutoff", 0.6f);
    slider->SetHasModulation(true);
    const juce::Image image = slider->createComponentSnapshot(slider->getLocalBounds());
    EXPECT_EQ(image.getPixelAt(50, 20).getARGB(), kModColour);
    EXPECT_EQ(image.getPixelAt(50, 45).getARGB(), 0xFF0000FFu);
    EXPECT_EQ(image.getPixelAt(50, 40).getARGB(), 0xFFFFFF00u);
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
