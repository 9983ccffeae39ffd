// The histogram of harmonics: its tools over live parameters, restrictions, discrete
// and shifted bars, the spectra slots, the animation, signed painting, tooltips and
// bad descriptions.
#include "CurveInstrumentTest.h"
#include "CurveTestSupport.h"

#include "widgets/curves/Histogram.h"

#include <gmock/gmock.h>

#include <functional>
#include <set>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::Histogram;
using testing::HasSubstr;

class HeldKeys
{
public:
    explicit HeldKeys(int inKeys) { juce::ModifierKeys::currentModifiers = juce::ModifierKeys(inKeys); }
    ~HeldKeys() { juce::ModifierKeys::currentModifiers = {}; }
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;
};

std::vector<std::string> Levels(int inFirst, int inLast)
{
    std::vector<std::string> names;
    for (int index = inFirst; index <= inLast; ++index)
        names.push_back("H" + std::to_string(index));
    return names;
}

class HistogramTest : public CurveInstrumentTest
{
protected:
    HistogramTest() : CurveInstrumentTest("bars_instrument.xml") { SetFromHost("MIDI Assign", 0.0f); }

    // Sixteen bars of 20 x 100: bar i spans x 20 i .. 20 i + 19, and a point at height
    // y stands for the value (100 - y) / 100.
    bool BuildHistogram(const std::string& inAttributes, const std::vector<std::string>& inBars = Levels(0, 15))
    {
        return Build("<histogram title=\"hg\" x=\"0\" y=\"0\" w=\"320\" h=\"100\" fg-color=\"FF2080FF\" "
                         + inAttributes + ">" + Params(inBars) + "</histogram>",
                     "");
    }
    Histogram& Bars() const { return dynamic_cast<Histogram&>(Component("hg")); }
    float Level(int inBar) const { return Value("H" + std::to_string(inBar)); }
    void Sweep(Button inButton, juce::Point<float> inFrom, juce::Point<float> inTo)
    {
        MouseDown(inFrom.x, inFrom.y, inButton);
        MouseDrag((inFrom.x + inTo.x) / 2.0f, (inFrom.y + inTo.y) / 2.0f, inButton);
        MouseDrag(inTo.x, inTo.y, inButton);
        MouseUp(inTo.x, inTo.y);
    }
};

TEST_F(HistogramTest, BadDescriptionsEndTheBuild)
{
    const std::pair<std::string, std::string> cases[] = {
        {"bars-count=\"15\"", "Histogram: The number of bars is different from the number of parameters"},
        {"", "Histogram: The number of bars is different from the number of parameters"},
        {"bars-count=\"16\" shift=\"half\"", "attribute shift is not a number"},
        {"bars-count=\"16\" shift=\"0.5x\"", "attribute shift is not a number"},
    };
    for (const auto& [attributes, error] : cases)
    {
        const std::vector<std::string> bars = attributes.empty() ? Levels(0, 7) : Levels(0, 15);
        EXPECT_FALSE(BuildHistogram(attributes, bars)) << attributes;
        EXPECT_THAT(BuildError(), HasSubstr(error)) << attributes;
    }
    EXPECT_TRUE(BuildHistogram("shift=\" 0.25 \"")) << BuildError();
}

TEST_F(HistogramTest, LineToolDrawsFromThePressWithOneGesturePerBar)
{
    ASSERT_TRUE(BuildHistogram("")) << BuildError();
    ASSERT_TRUE(CallSlot<void(int)>(Bars(), "SwitchTool", 1));
    ShowWindow();
    mHandler.mCalls.clear();
    Sweep(Button::Left, {50.0f, 80.0f}, {130.0f, 40.0f});
    const float expected[] = {0.2f, 0.3f, 0.4f, 0.5f, 0.6f};
    for (int bar = 2; bar <= 6; ++bar)
    {
        EXPECT_NEAR(Level(bar), expected[bar - 2], 1e-5f) << bar;
        EXPECT_NEAR(Bars().GetBarValue(std::size_t(bar)), expected[bar - 2], 1e-5f) << bar;
    }
    EXPECT_FLOAT_EQ(Level(1), 0.0f);
    EXPECT_FLOAT_EQ(Level(7), 0.0f);
    EXPECT_TRUE(WrittenInOneGestureEach(Levels(2, 6)));

    // Leftwards the line still starts at the press.
    Sweep(Button::Left, {130.0f, 0.0f}, {90.0f, 50.0f});
    EXPECT_NEAR(Level(6), 1.0f, 1e-5f);
    EXPECT_NEAR(Level(5), 0.75f, 1e-5f);
    EXPECT_NEAR(Level(4), 0.5f, 1e-5f);
}

TEST_F(HistogramTest, ModifierToolResetsOnTheRightButtonAndDrawsLinesWithShift)
{
    ASSERT_TRUE(BuildHistogram("")) << BuildError();
    for (int bar = 0; bar < 16; ++bar)
        SetFromHost("H" + std::to_string(bar), 0.7f);
    ASSERT_TRUE(CallSlot<void(int)>(Bars(), "SwitchTool", 4));
    ShowWindow();
    Sweep(Button::Right, {70.0f, 10.0f}, {130.0f, 10.0f});
    for (int bar = 3; bar <= 6; ++bar)
        EXPECT_FLOAT_EQ(Level(bar), 0.0f) << bar;
    EXPECT_FLOAT_EQ(Level(2), 0.7f);
    EXPECT_FLOAT_EQ(Level(7), 0.7f);
    {
        const HeldKeys shift(juce::ModifierKeys::shiftModifier);
        Sweep(Button::Left, {210.0f, 0.0f}, {250.0f, 100.0f});
    }
    EXPECT_NEAR(Level(10), 1.0f, 1e-5f);
    EXPECT_NEAR(Level(11), 0.5f, 1e-5f);
    EXPECT_NEAR(Level(12), 0.0f, 1e-5f);
    EXPECT_EQ(Bars().GetTool(), Histogram::kToolByModifiers);
}

TEST_F(HistogramTest, ScaleToolGrowsEveryBarAwayFromTheDefault)
{
    ASSERT_TRUE(BuildHistogram("")) << BuildError();
    SetFromHost("H0", 0.2f);
    SetFromHost("H1", 0.4f);
    ASSERT_TRUE(CallSlot<void(int)>(Bars(), "SwitchTool", 3));
    ShowWindow();
    MouseDown(250.0f, 60.0f, Button::Left);
    MouseDrag(250.0f, 40.0f, Button::Left);
    EXPECT_NEAR(Level(0), 0.24f, 1e-5f);
    EXPECT_NEAR(Level(1), 0.48f, 1e-5f);
    EXPECT_FLOAT_EQ(Level(2), 0.0f);
    MouseDrag(250.0f, 20.0f, Button::Left);
    MouseUp(250.0f, 20.0f);
    EXPECT_NEAR(Level(0), 0.288f, 1e-5f);
    EXPECT_NEAR(Level(1), 0.576f, 1e-5f);
    EXPECT_FLOAT_EQ(Level(12), 0.0f);
}

TEST_F(HistogramTest, RestrictionsKeepEditingToTheirHarmonics)
{
    ASSERT_TRUE(BuildHistogram("")) << BuildError();
    const std::pair<int, std::set<std::size_t>> cases[] = {
        {1, {1, 3, 5, 7, 9, 11, 13, 15}},
        {2, {2, 4, 6, 8, 10, 12, 14, 16}},
        {3, {1, 2, 4, 8, 16}},
        {4, {3, 6, 12}},
        {0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        {5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
    };
    for (const auto& [restriction, editable] : cases)
    {
        ASSERT_TRUE(CallSlot<void(int)>(Bars(), "SwitchRestriction", restriction));
        for (std::size_t bar = 0; bar < 16; ++bar)
            EXPECT_EQ(Bars().IsRestricted(bar), editable.count(bar + 1) == 0)
                << "restriction " << restriction << ", harmonic " << bar + 1;
    }
}

TEST_F(HistogramTest, RestrictedBarsCannotBeDrawnAndShowHalfTransparent)
{
    ASSERT_TRUE(BuildHistogram("")) << BuildError();
    SetFromHost("H1", 0.5f);
    ASSERT_TRUE(CallSlot<void(int)>(Bars(), "SwitchRestriction", 1));
    ShowWindow();
    MouseDown(10.0f, 0.0f, Button::Left);
    for (const float x : {30.0f, 50.0f, 70.0f})
        MouseDrag(x, 0.0f, Button::Left);
    MouseUp(70.0f, 0.0f);
    EXPECT_FLOAT_EQ(Level(0), 1.0f);
    EXPECT_FLOAT_EQ(Level(1), 0.5f);
    EXPECT_FLOAT_EQ(Level(2), 1.0f);
    EXPECT_FLOAT_EQ(Level(3), 0.0f);
    const juce::Image picture = Snapshot(Bars());
    EXPECT_EQ(picture.getPixelAt(10, 80).getAlpha(), 255);
    const juce::uint8 restricted = picture.getPixelAt(30, 80).getAlpha();
    EXPECT_GT(restricted, 100);
    EXPECT_LT(restricted, 200);
}

TEST_F(HistogramTest, DiscreteBarsAreWrittenHalfARoundTheirItemsAndNeverAboveOne)
{
    ASSERT_TRUE(BuildHistogram("", With({"Odd3", "Even4"}, Levels(2, 15)))) << BuildError();
    ShowWindow();
    struct Case
    {
        const char* mName;
        float mX;
        float mY;
        float mExpected;
    };
    const Case cases[] = {
        // Three items: item s is written as ((s + 1) mod 3) / 2.
        {"Odd3", 10.0f, 90.0f, 0.5f},
        {"Odd3", 10.0f, 50.0f, 1.0f},
        {"Odd3", 10.0f, 0.0f, 0.0f},
        // Four items: ((s + 2) mod 4) / 3.
        {"Even4", 30.0f, 90.0f, 2.0f / 3.0f},
        {"Even4", 30.0f, 40.0f, 0.0f},
        {"Even4", 30.0f, 0.0f, 1.0f / 3.0f},
    };
    for (const Case& test : cases)
    {
        mHandler.mCalls.clear();
        MouseDown(test.mX, test.mY, Button::Left);
        MouseUp(test.mX, test.mY);
        EXPECT_NEAR(Value(test.mName), test.mExpected, 1e-5f) << test.mName << " at " << test.mY;
        EXPECT_TRUE(WrittenInOneGestureEach({test.mName}));
    }
}

TEST_F(HistogramTest, ShiftSitsBetweenDrawnAndStoredValues)
{
    SetFromHost("H0", 0.8f);
    ASSERT_TRUE(BuildHistogram("shift=\"0.5\"")) << BuildError();
    EXPECT_NEAR(Bars().GetBarValue(0), 0.3f, 1e-5f);
    ShowWindow();
    MouseDown(30.0f, 90.0f, Button::Left);
    MouseUp(30.0f, 90.0f);
    EXPECT_NEAR(Level(1), 0.6f, 1e-5f);
    EXPECT_NEAR(Bars().GetBarValue(1), 0.1f, 1e-5f);
    SetFromHost("H2", 0.75f);
    EXPECT_NEAR(Bars().GetBarValue(2), 0.25f, 1e-5f);
}

TEST_F(HistogramTest, SpectraSlotsWriteEveryBar)
{
    ASSERT_TRUE(BuildHistogram("")) << BuildError();
    ASSERT_TRUE(CallSlot<void(int)>(Bars(), "SwitchRestriction", 1));
    const std::pair<const char*, std::function<float(int)>> cases[] = {
        {"SawtoothHarmonics", [](int inBar) { return 1.0f / float(inBar + 1); }},
        {"SquareHarmonics", [](int inBar) { return inBar % 2 == 0 ? 1.0f / float(inBar + 1) : 0.0f; }},
        {"TriangleHarmonics",
         [](int inBar) { return inBar % 2 == 0 ? 1.0f / float((inBar + 1) * (inBar + 1)) : 0.0f; }},
        {"TrianglePhases", [](int inBar) { return inBar % 4 == 2 ? 0.5f : 0.0f; }},
        {"SineHarmonics", [](int inBar) { return inBar == 0 ? 1.0f : 0.0f; }},
        {"Reset", [](int) { return 0.0f; }},
    };
    for (const auto& [slot, level] : cases)
    {
        SetFromHost("H1", 0.9f);
        mHandler.mCalls.clear();
        ASSERT_TRUE(CallSlot<void()>(Bars(), slot)) << slot;
        for (int bar = 0; bar < 16; ++bar)
        {
            EXPECT_NEAR(Level(bar), level(bar), 1e-6f) << slot << " " << bar;
            EXPECT_NEAR(Bars().GetBarValue(std::size_t(bar)), level(bar), 1e-6f) << slot << " " << bar;
        }
        EXPECT_TRUE(WrittenInOneGestureEach(Levels(0, 15))) << slot;
    }
}

TEST_F(HistogramTest, AnimationGrowsTheBarsToTheirValuesInTicks)
{
    ASSERT_TRUE(BuildHistogram("")) << BuildError();
    ASSERT_TRUE(CallSlot<void()>(Bars(), "SawtoothHarmonics"));
    SignalRecorder<void()> triggered(Bars(), "AnimationTriggered");
    ASSERT_TRUE(CallSlot<void()>(Bars(), "Animate"));
    EXPECT_EQ(triggered.Take().size(), 1u);
    ASSERT_TRUE(Bars().isTimerRunning());
    EXPECT_EQ(Bars().getTimerInterval(), Histogram::kAnimationPeriodMs);
    for (std::size_t bar = 0; bar < 16; ++bar)
        EXPECT_FLOAT_EQ(Bars().GetBarValue(bar), 0.0f);

    // A second trigger while it runs changes nothing.
    Bars().timerCallback();
    const float partway = Bars().GetBarValue(0);
    ASSERT_TRUE(CallSlot<void()>(Bars(), "Animate"));
    EXPECT_TRUE(triggered.Take().empty());
    EXPECT_FLOAT_EQ(Bars().GetBarValue(0), partway);

    std::vector<float> previous(16, 0.0f);
    int ticks = 1;
    while (Bars().isTimerRunning() && ticks < 20)
    {
        Bars().timerCallback();
        ++ticks;
        for (std::size_t bar = 0; bar < 16; ++bar)
        {
            const float value = Bars().GetBarValue(bar);
            EXPECT_GE(value, previous[bar]);
            EXPECT_LE(value, 1.0f / float(bar + 1));
            previous[bar] = value;
        }
    }
    EXPECT_FALSE(Bars().isTimerRunning());
    EXPECT_LE(ticks, 12);
    for (std::size_t bar = 0; bar < 16; ++bar)
    {
        EXPECT_FLOAT_EQ(Bars().GetBarValue(bar), 1.0f / float(bar + 1));
        // Only the drawing moves: the parameters kept their values.
        EXPECT_FLOAT_EQ(Level(int(bar)), 1.0f / float(bar + 1));
    }

    // Bars at the default have nowhere to grow: the first tick ends it.
    ASSERT_TRUE(CallSlot<void()>(Bars(), "Reset"));
    ASSERT_TRUE(CallSlot<void()>(Bars(), "Animate"));
    Bars().timerCallback();
    EXPECT_FALSE(Bars().isTimerRunning());
}

TEST_F(HistogramTest, SignedBarsGrowFromTheMiddle)
{
    ASSERT_TRUE(BuildHistogram("signed=\"1\"")) << BuildError();
    SetFromHost("H1", 1.0f);
    SetFromHost("H2", 0.0f);
    for (int bar = 3; bar < 16; ++bar)
        SetFromHost("H" + std::to_string(bar), 0.5f);
    SetFromHost("H0", 0.5f);
    const juce::Image picture = Snapshot(Bars());
    // The baseline crosses the middle; 0.5 is an empty bar over it.
    EXPECT_EQ(picture.getPixelAt(10, 50).getAlpha(), 255);
    EXPECT_EQ(picture.getPixelAt(10, 30).getAlpha(), 25);
    EXPECT_EQ(picture.getPixelAt(10, 70).getAlpha(), 25);
    EXPECT_EQ(picture.getPixelAt(10, 99).getAlpha(), 25);
    // 1 fills the upper half, 0 the lower one.
    EXPECT_EQ(picture.getPixelAt(30, 30).getAlpha(), 255);
    EXPECT_EQ(picture.getPixelAt(30, 70).getAlpha(), 25);
    EXPECT_EQ(picture.getPixelAt(50, 30).getAlpha(), 25);
    EXPECT_EQ(picture.getPixelAt(50, 70).getAlpha(), 255);
}

TEST_F(HistogramTest, FeedbackModeDrawsMarkersOnly)
{
    SetFromHost("H0", 0.5f);
    ASSERT_TRUE(BuildHistogram("feedback-mode=\"1\"")) << BuildError();
    const juce::Image picture = Snapshot(Bars());
    EXPECT_EQ(picture.getPixelAt(10, 47).getAlpha(), 255);
    EXPECT_EQ(picture.getPixelAt(10, 70).getAlpha(), 0);
    EXPECT_EQ(picture.getPixelAt(10, 99).getAlpha(), 0);
}

TEST_F(HistogramTest, DoubleClickPutsTheBarBackToItsDefault)
{
    ASSERT_TRUE(BuildHistogram("")) << BuildError();
    SetFromHost("H3", 0.6f);
    mHandler.mCalls.clear();
    const juce::Time now = juce::Time::getCurrentTime();
    const juce::MouseEvent click(juce::Desktop::getInstance().getMainMouseSource(), {70.0f, 50.0f},
                                 juce::ModifierKeys(), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &Bars(), &Bars(), now,
                                 {70.0f, 50.0f}, now, 2, false);
    Bars().mouseDoubleClick(click);
    EXPECT_FLOAT_EQ(Level(3), 0.0f);
    EXPECT_FLOAT_EQ(Bars().GetBarValue(3), 0.0f);
    EXPECT_TRUE(WrittenInOneGestureEach({"H3"}));
}

TEST_F(HistogramTest, TooltipNamesTheHarmonicAndItsValue)
{
    SetFromHost("Odd3", 0.5f);
    SetFromHost("H0", 0.25f);
    for (const auto& [word, shown] : {std::pair<std::string, std::string>{"", "Level"}, {"Phase", "Phase"}})
    {
        ASSERT_TRUE(BuildHistogram("tooltip-text=\"" + word + "\"", With({"H0", "H1", "Odd3"}, Levels(3, 15))))
            << BuildError();
        ShowWindow();
        MouseUp(50.0f, 50.0f);
        EXPECT_EQ(Bars().GetTooltip(), "Harmonic 3 " + shown + ": Half");
        MouseUp(10.0f, 50.0f);
        EXPECT_EQ(Bars().GetTooltip(), "Harmonic 1 " + shown + ": 0.25");
    }
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
