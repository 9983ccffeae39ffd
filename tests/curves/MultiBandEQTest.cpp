// The multi-band equaliser display built from description fragments over an
// instrument of plain-unit band parameters, its points dragged through its window.
#include "ActionPanelTest.h"

#include "widgets/eq/MultiBandEQ.h"

#include <gmock/gmock.h>

#include <boost/any.hpp>

#include <algorithm>
#include <cmath>
#include <functional>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::Band;
using JuceBrevoniLib::DraggablePoint;
using JuceBrevoniLib::MultiBandEQ;
using testing::ElementsAre;
using testing::HasSubstr;

class MultiBandEQTest : public ActionPanelTest
{
protected:
    MultiBandEQTest()
        : ActionPanelTest(std::filesystem::path(TARSINE_TEST_SOURCE_DIR) / "fixtures/eq_instrument.xml")
    {
    }

    static std::string Entry(const std::string& inParam, const std::string& inRole)
    {
        return "<multiple_params param=\"" + inParam + "\" title=\"" + inRole + "\"/>";
    }
    // A band bound to the instrument's parameters of that prefix.
    static std::string BandOf(const std::string& inType, const std::string& inPrefix, bool inWithQ = true)
    {
        return "<band type=\"" + inType + "\">" + Entry(inPrefix + "Freq", "Freq") + Entry(inPrefix + "Gain", "Gain")
               + (inWithQ ? Entry(inPrefix + "Q", "Q") : "") + Entry(inPrefix + "On", "Active") + "</band>";
    }
    static std::string ThreeBands()
    {
        return BandOf("LowShelf", "Low") + BandOf("Peak", "Peak") + BandOf("HiShelf", "High", false);
    }
    // 301 x 121: one column per 300th of the axis and 4 pixels per dB.
    bool BuildEq(const std::string& inBands, const std::string& inAttributes = "", const std::string& inOwn = "")
    {
        return Build("<multibandeq title=\"EQ\" x=\"0\" y=\"0\" w=\"301\" h=\"121\" " + inAttributes + ">" + inOwn
                         + inBands + "</multibandeq>",
                     "");
    }
    MultiBandEQ& Eq() const { return dynamic_cast<MultiBandEQ&>(Component("EQ")); }

    // An event handed straight to the equaliser, for what the peer cannot send.
    static juce::MouseEvent LeftEvent(juce::Component& inComponent, int inClicks)
    {
        const juce::Time now = juce::Time::getCurrentTime();
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {},
                                juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f,
                                0.0f, &inComponent, &inComponent, now, {}, now, inClicks, false);
    }

    static float Gain(float inDb) { return (inDb + 15.0f) / 30.0f; }

    std::vector<std::string> Gestures() const
    {
        std::vector<std::string> calls;
        for (const std::string& call : mHandler.mCalls)
            if (call.rfind("perform ", 0) != 0)
                calls.push_back(call);
        return calls;
    }
    std::string Begin(const std::string& inName) const { return "begin " + std::to_string(Id(inName)); }
    std::string End(const std::string& inName) const { return "end " + std::to_string(Id(inName)); }

    void DragPointBy(std::size_t inBand, juce::Point<float> inBy, Button inButton, int inSteps = 2)
    {
        const juce::Point<float> from = Eq().Point(inBand).GetCentre().toFloat();
        MouseDown(from.x, from.y, inButton);
        for (int step = 1; step <= inSteps; ++step)
            MouseDrag(from.x + inBy.x * float(step) / float(inSteps), from.y + inBy.y * float(step) / float(inSteps),
                      inButton);
        MouseUp(from.x + inBy.x, from.y + inBy.y);
    }
};

TEST(MultiBandEQBand, ResponsesFollowTheShelvingAndPeakingPrototypes)
{
    struct Case
    {
        const char* mName;
        int mType;
        float mFrequency;
        float mCentre;
        float mGainDb;
        float mQ;
        float mExpected;
        float mTolerance;
    };
    const Case cases[] = {
        {"peak +6 dB at its centre, Q 0.7", Band::kPeak, 1000.0f, 1000.0f, 6.0f, 0.7f, 1.9953f, 1e-3f},
        {"peak +6 dB at its centre, Q 4", Band::kPeak, 1000.0f, 1000.0f, 6.0f, 4.0f, 1.9953f, 1e-3f},
        {"peak at 0 dB below", Band::kPeak, 20.0f, 1000.0f, 0.0f, 2.0f, 1.0f, 1e-6f},
        {"peak at 0 dB above", Band::kPeak, 15000.0f, 1000.0f, 0.0f, 0.3f, 1.0f, 1e-6f},
        {"low shelf +12 dB far below", Band::kLowShelf, 10.0f, 1000.0f, 12.0f, 0.7f, 3.98f, 0.01f},
        {"low shelf +12 dB far above", Band::kLowShelf, 30000.0f, 1000.0f, 12.0f, 0.7f, 1.0f, 0.01f},
        {"high shelf +12 dB far above", Band::kHighShelf, 30000.0f, 1000.0f, 12.0f, 0.7f, 3.98f, 0.01f},
        {"high shelf +12 dB far below", Band::kHighShelf, 10.0f, 1000.0f, 12.0f, 0.7f, 1.0f, 0.01f},
        {"unknown type", 7, 1000.0f, 1000.0f, 12.0f, 0.7f, 1.0f, 0.0f},
    };
    for (const Case& entry : cases)
        EXPECT_NEAR(Band::Response(entry.mType, entry.mFrequency, entry.mCentre, entry.mGainDb, entry.mQ),
                    entry.mExpected, entry.mTolerance)
            << entry.mName;
}

TEST_F(MultiBandEQTest, InactiveBandLeavesTheCurveFlatAndHidesItsPoint)
{
    ASSERT_TRUE(BuildEq(ThreeBands())) << BuildError();
    SetFromHost("LowGain", Gain(0.0f));
    SetFromHost("HighGain", Gain(0.0f));
    SetFromHost("PeakFreq", 0.5f);
    SetFromHost("PeakGain", Gain(12.0f));
    const std::vector<float>& ys = Eq().GetColumnYs();
    ASSERT_EQ(ys.size(), 301u);
    const float flat = 60.0f;
    // +12 dB is 48 pixels above the middle.
    EXPECT_NEAR(*std::min_element(ys.begin(), ys.end()), flat - 48.0f, 0.5f);
    EXPECT_TRUE(Eq().Point(1).isVisible());
    const juce::Point<int> centre = Eq().Point(1).GetCentre();
    EXPECT_EQ(centre.y, 12);
    EXPECT_NEAR(Eq().GetColumnFrequencies()[std::size_t(centre.x)], 505.0f, 15.0f);

    SetFromHost("PeakOn", 0.0f);
    for (const float y : Eq().GetColumnYs())
        ASSERT_FLOAT_EQ(y, flat);
    EXPECT_FALSE(Eq().Point(1).isVisible());
    EXPECT_TRUE(Eq().Point(0).isVisible());
}

TEST_F(MultiBandEQTest, MajorGridLinesCrossTheDecadesAndMinorOnesTheirSteps)
{
    ASSERT_TRUE(BuildEq(ThreeBands(), "bg-color=\"0xFF000000\" grid-color=\"0xFFFFFFFF\"")) << BuildError();
    for (const char* on : {"LowOn", "PeakOn", "HighOn"})
        SetFromHost(on, 0.0f);
    Eq().setBounds(0, 0, 1000, 101);
    EXPECT_THAT(Eq().GetMajorGridColumns(), ElementsAre(288, 575, 862));
    const std::vector<int>& minor = Eq().GetMinorGridColumns();
    // 20 .. 90 Hz below the first decade, each decade a minor line as well.
    EXPECT_EQ(std::count_if(minor.begin(), minor.end(), [](int inColumn) { return inColumn < 288; }), 8);
    EXPECT_EQ(minor.front(), 87);
    for (const int column : Eq().GetMajorGridColumns())
        EXPECT_TRUE(std::binary_search(minor.begin(), minor.end(), column)) << column;

    const juce::Image image = Eq().createComponentSnapshot(Eq().getLocalBounds());
    for (const int column : {288, 575, 862})
        EXPECT_EQ(image.getPixelAt(column, 10), juce::Colour(0xFFFFFFFFu)) << column;
    EXPECT_EQ(image.getPixelAt(287, 10), juce::Colour(0xFF000000u));
    EXPECT_EQ(image.getPixelAt(289, 10), juce::Colour(0xFF000000u));
    // A minor line is drawn with half the grid's alpha.
    EXPECT_NEAR(image.getPixelAt(87, 10).getRed(), 128, 2);
    // The 0 dB line: two rows in the middle.
    EXPECT_EQ(image.getPixelAt(100, 49), juce::Colour(0xFFFFFFFFu));
    EXPECT_EQ(image.getPixelAt(100, 50), juce::Colour(0xFFFFFFFFu));
    EXPECT_EQ(image.getPixelAt(100, 52), juce::Colour(0xFF000000u));
}

TEST_F(MultiBandEQTest, DisplayNarrowerThanTwoPixelsDrawsAndTakesNothing)
{
    ASSERT_TRUE(BuildEq(ThreeBands(), "bg-color=\"0xFF000000\"")) << BuildError();
    for (const int width : {1, 0})
    {
        Eq().setBounds(0, 0, width, 50);
        EXPECT_TRUE(Eq().GetColumnFrequencies().empty()) << width;
        EXPECT_TRUE(Eq().GetMajorGridColumns().empty()) << width;
        juce::Image image(juce::Image::ARGB, 4, 50, true);
        juce::Graphics graphics(image);
        Eq().PaintComponent(graphics);
        EXPECT_EQ(image.getPixelAt(0, 10), juce::Colour(0x00000000u)) << width;
        const float before = Value("LowFreq");
        Eq().OnPointDragged(&Eq().Point(0), 0, {0, 0}, LeftEvent(Eq().Point(0), 1));
        EXPECT_EQ(Value("LowFreq"), before) << width;
    }
}

TEST_F(MultiBandEQTest, DragToTheLeftEdgeWritesTenHertzClampedToTheBandsRange)
{
    ASSERT_TRUE(BuildEq(ThreeBands())) << BuildError();
    ShowWindow();
    struct Case
    {
        std::size_t mBand;
        const char* mPrefix;
        // 10 Hz: below 20 .. 20000, and 5 Hz into 5 .. 1005.
        float mFrequency;
    };
    for (const Case& entry : {Case{0, "Low", 0.0f}, Case{1, "Peak", 0.005f}})
    {
        const std::string prefix = entry.mPrefix;
        SetFromHost(prefix + "Freq", 0.5f);
        SetFromHost(prefix + "Gain", Gain(0.0f));
        mHandler.mCalls.clear();
        // Along the 0 dB line, far past the left edge.
        DragPointBy(entry.mBand, {-600.0f, 0.0f}, Button::Left);
        EXPECT_NEAR(Value(prefix + "Freq"), entry.mFrequency, 1e-5f) << prefix;
        EXPECT_NEAR(Value(prefix + "Gain"), 0.5f, 1e-5f) << prefix;
        EXPECT_THAT(Gestures(), ElementsAre(Begin(prefix + "Freq"), Begin(prefix + "Gain"), End(prefix + "Freq"),
                                            End(prefix + "Gain")))
            << prefix;
    }
}

TEST_F(MultiBandEQTest, DoubleClickResetsTheGainAndKeepsTheFrequency)
{
    ASSERT_TRUE(BuildEq(ThreeBands())) << BuildError();
    SetFromHost("PeakFreq", 0.3f);
    SetFromHost("PeakGain", Gain(9.0f));
    mHandler.mCalls.clear();
    DraggablePoint& point = Eq().Point(1);
    Eq().OnPointDoubleClick(&point, 1, LeftEvent(point, 2));
    EXPECT_FLOAT_EQ(Value("PeakGain"), 0.5f);
    EXPECT_NEAR(Value("PeakFreq"), 0.3f, 1e-6f);
    EXPECT_EQ(Eq().Point(1).GetCentre().y, 60);
    EXPECT_THAT(Gestures(), ElementsAre(Begin("PeakFreq"), Begin("PeakGain"), End("PeakFreq"), End("PeakGain")));
}

TEST_F(MultiBandEQTest, RightDragAddsItsOffsetToTheQAtEveryEvent)
{
    ASSERT_TRUE(BuildEq(ThreeBands())) << BuildError();
    ShowWindow();
    SetFromHost("PeakFreq", 0.5f);
    SetFromHost("PeakGain", Gain(0.0f));
    const float q = Value("PeakQ");
    const float frequency = Value("PeakFreq");
    // Events 10, then 11 pixels below the press: (10 + 11) x 0.0004.
    const juce::Point<float> from = Eq().Point(1).GetCentre().toFloat();
    MouseDown(from.x, from.y, Button::Right);
    MouseDrag(from.x, from.y + 10.0f, Button::Right);
    MouseDrag(from.x, from.y + 11.0f, Button::Right);
    MouseUp(from.x, from.y + 11.0f);
    EXPECT_NEAR(Value("PeakQ"), q + 0.0084f, 1e-5f);
    EXPECT_EQ(Value("PeakFreq"), frequency);
    EXPECT_NEAR(Eq().GetBand(1).GetQ(), 0.1f + 9.9f * (q + 0.0084f), 1e-3f);

    // A band without Q ignores the right button.
    const float highFrequency = Value("HighFreq");
    const float highQ = Value("HighQ");
    DragPointBy(2, {0.0f, 30.0f}, Button::Right);
    EXPECT_EQ(Value("HighFreq"), highFrequency);
    EXPECT_EQ(Value("HighQ"), highQ);
}

TEST_F(MultiBandEQTest, PressingAPointWritesTheEditedBand)
{
    ASSERT_TRUE(BuildEq(ThreeBands(), "", Entry("Edited3", "EditedBand"))) << BuildError();
    // Apart: 20 Hz, 505 Hz and 10 kHz.
    SetFromHost("LowFreq", 0.0f);
    SetFromHost("PeakFreq", 0.5f);
    SetFromHost("HighFreq", 0.5f);
    ShowWindow();
    for (const std::size_t band : {2u, 0u})
    {
        const juce::Point<int> centre = Eq().Point(band).GetCentre();
        MouseDown(float(centre.x), float(centre.y), Button::Left);
        MouseUp(float(centre.x), float(centre.y));
        EXPECT_FLOAT_EQ(Value("Edited3"), float(band) / 2.0f) << band;
    }
}

// A band over parameters of normalised values that another reader scales: its own
// tables say what each position means, joined by straight lines, both ways.
TEST_F(MultiBandEQTest, ScaledBandReadsAndWritesItsParametersThroughItsTables)
{
    const std::string band = "<band type=\"Peak\" freq-scale=\"20 50 100 500 1000 3500 7000 12000 15000 18000 20000\""
                             " gain-scale=\"-20 -6 0 6 20\" q-scale=\"1 2 4 8 16 20\">"
                             + Entry("K0", "Freq") + Entry("K1", "Gain") + Entry("K2", "Q") + "</band>";
    ASSERT_TRUE(BuildEq(band)) << BuildError();
    ShowWindow();
    struct Case
    {
        float mFrequencyPosition;
        float mGainPosition;
        float mQPosition;
        float mFrequency;
        float mGain;
        float mQ;
    };
    for (const Case& entry : {Case{0.4f, 0.5f, 0.2f, 1000.0f, 0.0f, 2.0f},
                              Case{0.25f, 0.625f, 0.9f, 300.0f, 3.0f, 18.0f},
                              Case{0.0f, 1.0f, 1.0f, 20.0f, 20.0f, 20.0f}})
    {
        SetFromHost("K0", entry.mFrequencyPosition);
        SetFromHost("K1", entry.mGainPosition);
        SetFromHost("K2", entry.mQPosition);
        const Band& read = Eq().GetBand(0);
        EXPECT_NEAR(read.GetFrequency(), entry.mFrequency, 0.01f) << entry.mFrequencyPosition;
        EXPECT_NEAR(read.GetGain(), entry.mGain, 1e-4f) << entry.mGainPosition;
        EXPECT_NEAR(read.GetQ(), entry.mQ, 1e-4f) << entry.mQPosition;
    }

    // From 1 kHz and 0 dB, a drag to the column of about 500 Hz and +6 dB writes the
    // positions of those values in the tables.
    SetFromHost("K0", 0.4f);
    SetFromHost("K1", 0.5f);
    const juce::Point<int> from = Eq().Point(0).GetCentre();
    const std::vector<float>& columns = Eq().GetColumnFrequencies();
    const auto target = std::lower_bound(columns.begin(), columns.end(), 500.0f);
    ASSERT_NE(target, columns.end());
    DragPointBy(0, {float(target - columns.begin() - from.x), -24.0f}, Button::Left);
    EXPECT_NEAR(Value("K0"), 0.3f + 0.1f * (*target - 500.0f) / 500.0f, 1e-4f);
    EXPECT_NEAR(Value("K1"), 0.75f, 1e-4f);
    EXPECT_NEAR(Eq().GetBand(0).GetGain(), 6.0f, 1e-3f);
}

TEST_F(MultiBandEQTest, DescriptionErrorsEndTheBuild)
{
    struct Case
    {
        std::string mBands;
        std::string mOwn;
        std::string mError;
    };
    const Case cases[] = {
        {"<band type=\"Notch\">" + Entry("LowFreq", "Freq") + Entry("LowGain", "Gain") + "</band>", "",
         "[MultiBandEQ] Unknown band type : Notch."},
        {"<band type=\"Peak\">" + Entry("LowFreq", "Freq") + Entry("LowGain", "Gain") + Entry("LowQ", "Q")
             + Entry("LowOn", "Active") + Entry("PeakQ", "Spare") + "</band>",
         "", "[MultiBandEQ] Too many parameters for a band."},
        {"<band type=\"Peak\">" + Entry("LowFreq", "Freq") + Entry("LowQ", "Q") + "</band>", "",
         "[MultiBandEQ] Unable to find mandatory parameter(s) : Gain."},
        {"<band type=\"Peak\">" + Entry("LowGain", "Gain") + Entry("LowQ", "Frequency") + "</band>", "",
         "[MultiBandEQ] Unable to find mandatory parameter(s) : Freq."},
        {"<band>" + Entry("LowFreq", "Freq") + Entry("LowGain", "Gain") + "</band>", "", "(type)"},
        {ThreeBands(), Entry("Edited4", "EditedBand"),
         "multibandeq EQ: the number of bands (3) must match the number of values in the EditedBand param (4)."},
        {ThreeBands(), Entry("Edited3", "Selected"), "unsupported parameter Selected"},
        {"<band type=\"Peak\" freq-scale=\"20 200 100\">" + Entry("K0", "Freq") + Entry("K1", "Gain") + "</band>", "",
         "The values of a value table must rise strictly"},
        {"<band type=\"Peak\" gain-scale=\"-12\">" + Entry("K0", "Freq") + Entry("K1", "Gain") + "</band>", "",
         "A value table needs at least two values"},
        {"<band type=\"Peak\" gain-scale=\"-12 0 twelve\">" + Entry("K0", "Freq") + Entry("K1", "Gain") + "</band>",
         "", "[MultiBandEQ] Unreadable gain-scale : -12 0 twelve."},
        {"<band type=\"Peak\" q-scale=\"1 2\">" + Entry("K0", "Freq") + Entry("K1", "Gain") + "</band>", "",
         "[MultiBandEQ] A scale for the band's Q, which has no parameter."},
    };
    for (const Case& entry : cases)
    {
        EXPECT_FALSE(BuildEq(entry.mBands, "", entry.mOwn)) << entry.mError;
        EXPECT_THAT(BuildError(), HasSubstr(entry.mError));
    }
}

TEST_F(MultiBandEQTest, PointsColourSlotTakesHexadecimalAndLogsAnythingElse)
{
    ASSERT_TRUE(BuildEq(ThreeBands())) << BuildError();
    JuceBrevoniLib::DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(Eq().GetSlot("SetPointsColor", entry));
    const auto slot = boost::any_cast<std::function<void(const std::string&)>>(entry.mValue);
    slot("FF00FF00");
    for (std::size_t band = 0; band < Eq().GetNbBands(); ++band)
        EXPECT_EQ(Eq().Point(band).mColour, juce::Colour(0xFF00FF00u));
    for (const char* text : {"green", "", "1FFFFFFFFFFFFFFFFFFFF"})
    {
        EXPECT_NO_THROW(slot(text)) << text;
        EXPECT_EQ(Eq().Point(0).mColour, juce::Colour(0xFF00FF00u)) << text;
    }
    EXPECT_TRUE(Logged("gui", "SetPointsColor needs a hexadecimal colour, not \"green\""));
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
