// The four-band equaliser of the sibling instrument's slot views, built by the
// real factory over fourteen normalised parameters and dragged through its window.
#include "ActionPanelTest.h"

#include "widgets/eq/ParamEQEditor.h"
#include "widgets/help/ParamTooltipManager.h"
#include "widgets/keysone/DeprecatedParamEQ.h"

#include <gmock/gmock.h>

#include <fstream>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::DeprecatedParamEQ;
using JuceBrevoniLib::ParamEQ;
using testing::ElementsAre;
using testing::HasSubstr;

class DeprecatedParamEQTest : public ActionPanelTest
{
protected:
    DeprecatedParamEQTest()
        : ActionPanelTest(std::filesystem::path(TARSINE_TEST_SOURCE_DIR) / "fixtures/eq_instrument.xml")
    {
    }

    void PrepareBuilder(VozedUIBuilder& ioBuilder) override
    {
        // The test instrument has no second slot: the view is told it serves one.
        ioBuilder.GetContext().mSlotIndex = mSlot;
        ioBuilder.SetSiblingProductName(mSibling);
        mBuilder = &ioBuilder;
    }

    static std::string Params(int inCount)
    {
        std::string list;
        for (int index = 0; index < inCount; ++index)
            list += "<multiple_params param=\"K" + std::to_string(index) + "\"/>";
        return list;
    }
    // 301 x 101 without grid: 300 pixels of axis from x 0, 100 of levels from y 1.
    bool BuildEq(const std::string& inAttributes = "draw-grid=\"0\"", int inCount = 14,
                 const std::string& inMore = "")
    {
        return Build("<param-eq title=\"eq\" x=\"0\" y=\"0\" w=\"301\" h=\"101\" " + inAttributes + ">"
                         + Params(inCount) + inMore + "</param-eq>",
                     "");
    }
    DeprecatedParamEQ& Eq() const { return dynamic_cast<DeprecatedParamEQ&>(Component("eq")); }

    // Band 1 .. 4: frequency, gain, Q (bands 2, 3) and switch values.
    void SetBand(int inBand, float inFrequency, float inGain, float inSwitch = 1.0f, float inQ = 0.5f)
    {
        static const int kFirst[] = {0, 3, 7, 11};
        const int first = kFirst[inBand - 1];
        const bool withQ = inBand == 2 || inBand == 3;
        SetFromHost("K" + std::to_string(first), inFrequency);
        SetFromHost("K" + std::to_string(first + 1), inGain);
        if (withQ)
            SetFromHost("K" + std::to_string(first + 2), inQ);
        SetFromHost("K" + std::to_string(first + (withQ ? 3 : 2)), inSwitch);
    }
    void FlattenAll()
    {
        for (int band = 1; band <= 4; ++band)
            SetBand(band, 0.5f, 0.5f, 0.0f);
    }

    std::vector<std::string> Gestures() const
    {
        std::vector<std::string> calls;
        for (const std::string& call : mHandler.mCalls)
            if (call.rfind("perform ", 0) != 0)
                calls.push_back(call);
        return calls;
    }
    std::string Begin(int inParam) const { return "begin " + std::to_string(Id("K" + std::to_string(inParam))); }
    std::string End(int inParam) const { return "end " + std::to_string(Id("K" + std::to_string(inParam))); }

    std::int32_t mSlot = 1;
    std::string mSibling = "Tarsine";
    // The builder of the last build, which the fixture owns.
    VozedUIBuilder* mBuilder = nullptr;
};

TEST_F(DeprecatedParamEQTest, FactoryBuildsItOnlyForTheSiblingInstrumentsSlotViews)
{
    struct Case
    {
        std::int32_t mSlot;
        const char* mSibling;
        bool mDeprecated;
    };
    for (const Case& entry : {Case{1, "Tarsine", true}, Case{0, "Tarsine", false}, Case{2, "Other", false},
                              Case{1, "", false}})
    {
        mSlot = entry.mSlot;
        mSibling = entry.mSibling;
        // The standard equaliser reads eighteen parameters.
        ASSERT_TRUE(BuildEq("", 18)) << BuildError();
        EXPECT_EQ(dynamic_cast<DeprecatedParamEQ*>(&Component("eq")) != nullptr, entry.mDeprecated) << entry.mSlot;
        EXPECT_EQ(dynamic_cast<ParamEQ*>(&Component("eq")) != nullptr, !entry.mDeprecated) << entry.mSlot;
    }
}

TEST_F(DeprecatedParamEQTest, EitherEqualiserJoinsTheParameterHelpWhenItAsks)
{
    struct Case
    {
        std::int32_t mSlot;
        const char* mAttributes;
        bool mRegistered;
    };
    for (const Case& entry : {Case{1, "", true}, Case{1, "param-tooltip=\"0\"", false}, Case{0, "", true},
                              Case{0, "param-tooltip=\"0\"", false}})
    {
        mSlot = entry.mSlot;
        const std::filesystem::path path = mRoot / ("help" + std::to_string(entry.mSlot) + "_gui.xml");
        std::ofstream(path) << "<rootnode><sharedcomponents><messagemanager x=\"10\" y=\"270\" w=\"200\" h=\"20\"/>"
                            << "</sharedcomponents><components x=\"0\" y=\"0\" w=\"400\" h=\"300\">"
                            << "<param-eq title=\"eq\" x=\"0\" y=\"0\" w=\"301\" h=\"101\" " << entry.mAttributes
                            << ">" << Params(18) << "</param-eq></components></rootnode>";
        ASSERT_TRUE(BuildFile(path)) << BuildError();
        const auto* manager = mBuilder->GetContext().mParamTooltipManager;
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->IsRegistered(&Component("eq")), entry.mRegistered)
            << entry.mSlot << " " << entry.mAttributes;
    }
}

TEST_F(DeprecatedParamEQTest, ValuesMapThroughTheFrequencyTable)
{
    ASSERT_TRUE(BuildEq()) << BuildError();
    const std::pair<double, double> cases[] = {{0.5, 2018.0}, {0.0, 20.0},      {1.0, 20000.0},
                                               {0.05, 75.0525}, {-0.1, 20.0}, {0.95, 16380.513}};
    for (const auto& [value, frequency] : cases)
        EXPECT_NEAR(Eq().NormToFrequency(value), frequency, 1e-3) << value;
    // The pixel of a frequency maps back to the value that placed it.
    for (const double value : {0.1, 0.37, 0.5, 0.8})
        EXPECT_NEAR(Eq().XToNorm(Eq().FrequencyToX(Eq().NormToFrequency(value)) + 1, 1), value, 0.01) << value;
}

TEST_F(DeprecatedParamEQTest, MiddleGainsDrawAStraightLineAtMidHeight)
{
    ASSERT_TRUE(BuildEq("draw-grid=\"0\" color=\"FFFF0000\"")) << BuildError();
    FlattenAll();
    SetBand(1, 0.3f, 0.5f);
    SetBand(3, 0.7f, 0.5f, 0.4f, 0.9f);
    EXPECT_DOUBLE_EQ(Eq().LevelToY(0.0), 51.0);
    ASSERT_EQ(Eq().GetCurvePoints().size(), 299u);
    for (const juce::Point<float>& point : Eq().GetCurvePoints())
        ASSERT_EQ(point.y, 51.0f) << point.x;
    const juce::Image image = Eq().createComponentSnapshot(Eq().getLocalBounds());
    EXPECT_EQ(image.getPixelAt(150, 51), juce::Colour(0xFFFF0000u));
    // The handles of the switched-on bands, in the colour.
    const juce::Point<int> handle = Eq().HandleCentre(3);
    EXPECT_EQ(handle.y, 51);
    EXPECT_EQ(image.getPixelAt(handle.x, handle.y - 3), juce::Colour(0xFFFF0000u));
}

TEST_F(DeprecatedParamEQTest, FullGainPeakRisesAndZeroGainDipsTwentyDecibelsAtItsCentre)
{
    ASSERT_TRUE(BuildEq()) << BuildError();
    FlattenAll();
    // 1 kHz: 62.4 % of the way from 661.677 to 1204.197 Hz, the fourth step.
    const float kiloHertz = float((3.0 + (1000.0 - 661.677) / (1204.197 - 661.677)) / 10.0);
    const int column = Eq().FrequencyToX(1000.0);
    for (const auto& [gain, level] : {std::pair{1.0f, 20.0}, std::pair{0.0f, -20.0}})
    {
        // The widest Q, whose top the smoothing leaves alone.
        SetBand(2, kiloHertz, gain, 1.0f, 0.0f);
        EXPECT_NEAR(Eq().LevelAt(1000.0), level, 0.01) << gain;
        // The drawn curve is smoothed over five columns: a fraction may go.
        const auto& points = Eq().GetCurvePoints();
        const auto at = std::find_if(points.begin(), points.end(),
                                     [column](const juce::Point<float>& inPoint) { return int(inPoint.x) == column; });
        ASSERT_NE(at, points.end());
        EXPECT_NEAR(at->y, Eq().LevelToY(level), 1.0) << gain;
        EXPECT_NEAR(Eq().LevelAt(20.0), 0.0, 0.5) << gain;
    }
}

TEST_F(DeprecatedParamEQTest, BandRangesAndSwitches)
{
    ASSERT_TRUE(BuildEq("draw-grid=\"0\" min3=\"200\" max3=\"2000\" min2=\"2000\" max2=\"200\"")) << BuildError();
    FlattenAll();
    EXPECT_NEAR(Eq().BandFrequency(3, 0.0), 200.0, 1e-9);
    EXPECT_NEAR(Eq().BandFrequency(3, 1.0), 2000.0, 1e-9);
    // A range whose minimum is not below its maximum is not one.
    EXPECT_NEAR(Eq().BandFrequency(2, 0.5), 2018.0, 1e-9);
    SetBand(3, 1.0f, 0.5f);
    EXPECT_EQ(Eq().BandToX(3), Eq().FrequencyToX(2000.0));
    EXPECT_FLOAT_EQ(Eq().XToNorm(Eq().FrequencyToX(2000.0) + 1, 3), 1.0f);

    for (const auto& [value, on] : {std::pair{0.01f, true}, std::pair{0.0f, false}, std::pair{1.0f, true}})
    {
        SetFromHost("K6", value);
        EXPECT_EQ(Eq().IsBandOn(2), on) << value;
    }
}

TEST_F(DeprecatedParamEQTest, PressTakesTheLowerOfEquidistantBandsAndGesturesWrapTheDrag)
{
    ASSERT_TRUE(BuildEq()) << BuildError();
    FlattenAll();
    ShowWindow();
    // Same frequency, six pixels apart: a press half-way is three from each.
    SetBand(2, 0.5f, 0.5f, 1.0f, 0.4f);
    SetBand(3, 0.5f, 0.4375f, 1.0f, 0.6f);
    const juce::Point<int> second = Eq().HandleCentre(2);
    const juce::Point<int> third = Eq().HandleCentre(3);
    ASSERT_EQ(second.x, third.x);
    ASSERT_EQ(third.y - second.y, 6);
    const juce::Point<int> press(second.x, second.y + 3);
    EXPECT_EQ(Eq().HitTestBand(press), 2);
    mHandler.mCalls.clear();
    MouseDown(float(press.x), float(press.y), Button::Left);
    EXPECT_EQ(Eq().GetSelectedBand(), 2);
    MouseDrag(float(press.x + 12), float(press.y + 10), Button::Left);
    MouseUp(float(press.x + 12), float(press.y + 10));
    EXPECT_EQ(Eq().GetSelectedBand(), -1);
    EXPECT_THAT(Gestures(), ElementsAre(Begin(3), Begin(4), Begin(5), End(3), End(4), End(5)));
    EXPECT_NEAR(Value("K4"), 1.0f - float(press.y + 10 - 1) / 100.0f, 1e-6f);
    EXPECT_GT(Value("K3"), 0.5f);
    EXPECT_EQ(Value("K8"), 0.4375f);
    EXPECT_EQ(Value("K5"), 0.4f);

    // A right drag upwards raises the Q by the distance over the plot height.
    const juce::Point<int> handle = Eq().HandleCentre(2);
    const float frequency = Value("K3");
    mHandler.mCalls.clear();
    MouseDown(float(handle.x), float(handle.y), Button::Right);
    MouseDrag(float(handle.x), float(handle.y - 20), Button::Right);
    MouseUp(float(handle.x), float(handle.y - 20));
    EXPECT_NEAR(Value("K5"), 0.6f, 1e-6f);
    EXPECT_EQ(Value("K3"), frequency);
    EXPECT_THAT(Gestures(), ElementsAre(Begin(3), Begin(4), Begin(5), End(3), End(4), End(5)));

    // The shelves have no Q.
    SetBand(1, 0.2f, 0.7f);
    const juce::Point<int> shelf = Eq().HandleCentre(1);
    mHandler.mCalls.clear();
    MouseDown(float(shelf.x), float(shelf.y), Button::Left);
    MouseUp(float(shelf.x), float(shelf.y));
    EXPECT_THAT(Gestures(), ElementsAre(Begin(0), Begin(1), End(0), End(1)));
    // Far from every handle nothing is taken.
    mHandler.mCalls.clear();
    MouseDown(3.0f, 95.0f, Button::Left);
    MouseUp(3.0f, 95.0f);
    EXPECT_TRUE(mHandler.mCalls.empty());
}

TEST_F(DeprecatedParamEQTest, DescriptionErrorsEndTheBuild)
{
    const std::pair<std::string, std::string> cases[] = {
        {"max-freq=\"20000\"", "One of the attributes (freq-min or freq-max) is not defined"},
        {"min-freq=\"12\"", "One of the attributes (freq-min or freq-max) is not defined"},
        {"pin-image=\"missing_pin.png\"", "Can't find image missing_pin.png for param-eq "},
        {"min-freq=\"0\" max-freq=\"20000\"", "min-freq 0 and max-freq 20000"},
        {"min-freq=\"-5\" max-freq=\"20000\"", "min-freq -5 and max-freq 20000"},
        {"min-freq=\"5\" max-freq=\"10\"", "min-freq 5 and max-freq 10"},
        {"min-freq=\"1000\" max-freq=\"1500\"", "min-freq 1000 and max-freq 1500"},
        {"min-freq=\"1000\" max-freq=\"2000\"", "whole step of the frequency table"},
        {"dB-lines=\"0\"", "dB-lines and freq-lines must be at least 1"},
        {"freq-lines=\"-1\"", "dB-lines and freq-lines must be at least 1"},
    };
    for (const auto& [attributes, error] : cases)
    {
        EXPECT_FALSE(BuildEq(attributes)) << attributes;
        EXPECT_THAT(BuildError(), HasSubstr(error)) << attributes;
    }
    EXPECT_FALSE(BuildEq("", 13));
    EXPECT_THAT(BuildError(), HasSubstr("eq: param-eq needs 14 parameters, 13 given"));
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
