// The five-band equaliser editor built from description fragments over live
// parameters, its handles dragged through its window's peer.
#include "EditorPanelTest.h"

#include "widgets/eq/ParamEQEditor.h"

#include <gmock/gmock.h>

#include <array>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::ParamEQ;
using testing::ElementsAre;
using testing::HasSubstr;

// The parameters bound at the eighteen band positions: frequency, gain and active of
// the low shelf, frequency, gain, Q and active of each peak, then the high shelf.
constexpr std::array<const char*, 18> kBandParams{"E0", "E1",  "E2",  "E3",  "E4",    "E5", "E6", "E7", "E8",
                                                  "E9", "E10", "E11", "E12", "E13", "Level", "P1", "P2", "Tracking"};
constexpr int kActive[ParamEQ::kNbBands] = {2, 6, 10, 14, 17};
constexpr int kFrequency[ParamEQ::kNbBands] = {0, 3, 7, 11, 15};
constexpr int kGain[ParamEQ::kNbBands] = {1, 4, 8, 12, 16};

class ParamEQEditorTest : public EditorPanelTest
{
protected:
    // 361 x 121: 360 pixels of axis and 120 of levels, 2 pixels a dB.
    bool BuildEq(const std::string& inAttributes = "", std::size_t inNbParams = 18, const char* inSelection = nullptr)
    {
        std::string params;
        for (std::size_t index = 0; index < inNbParams; ++index)
            params += "<multiple_params param=\"" + std::string(kBandParams[index]) + "\"/>";
        if (inSelection != nullptr)
            params += "<multiple_params param=\"" + std::string(inSelection) + "\"/>";
        return Build("<param-eq title=\"eq\" x=\"0\" y=\"0\" w=\"361\" h=\"121\" " + inAttributes + ">" + params
                         + "</param-eq>",
                     "");
    }
    ParamEQ& Eq() const { return dynamic_cast<ParamEQ&>(Component("eq")); }
    void SetBand(int inBand, float inFrequency, float inGain, float inQ = 0.5f)
    {
        SetFromHost(kBandParams[kActive[inBand]], 1.0f);
        SetFromHost(kBandParams[kFrequency[inBand]], inFrequency);
        SetFromHost(kBandParams[kGain[inBand]], inGain);
        if (inBand >= 1 && inBand <= 3)
            SetFromHost(kBandParams[kGain[inBand] + 1], inQ);
    }
    void DeactivateAll()
    {
        for (const int active : kActive)
            SetFromHost(kBandParams[active], 0.0f);
    }
    juce::MouseEvent DoubleClick(JuceBrevoniLib::DraggablePoint& inPoint, juce::ModifierKeys inMods)
    {
        const juce::Point<float> centre(float(inPoint.getWidth()) / 2.0f, float(inPoint.getHeight()) / 2.0f);
        return DirectEvent(inPoint, centre, centre, inMods, 2);
    }
    void DragPoint(int inBand, juce::Point<float> inBy, Button inButton)
    {
        const juce::Point<float> from = Eq().Point(inBand).GetCentre().toFloat();
        MouseDown(from.x, from.y, inButton);
        MouseDrag(from.x + inBy.x / 2.0f, from.y + inBy.y / 2.0f, inButton);
        MouseDrag(from.x + inBy.x, from.y + inBy.y, inButton);
        MouseUp(from.x + inBy.x, from.y + inBy.y);
    }
};

TEST_F(ParamEQEditorTest, FrequencyLabelsKeepOneDecimalRoundedDown)
{
    const std::vector<std::pair<float, std::string>> cases{{12.0f, "12"},   {130.105f, "130.1"}, {1204.2f, "1.2K"},
                                                           {20000.0f, "20K"}, {-15.0f, "-15"},   {-7.5f, "-7.5"},
                                                           {319.81f, "319.8"}, {0.0f, "0"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(ParamEQ::FormatFrequencyLabel(value), text) << value;
}

// A band at the middle gain changes nothing, whatever else is active, at every column.
TEST_F(ParamEQEditorTest, MiddleGainBandAddsExactlyNothing)
{
    ASSERT_TRUE(BuildEq()) << BuildError();
    for (int band = 0; band < ParamEQ::kNbBands; ++band)
    {
        const int other = (band + 1) % ParamEQ::kNbBands;
        DeactivateAll();
        SetBand(other, 0.4f, 0.8f, 0.3f);
        const std::vector<double> without = Eq().GetColumnLevels();
        SetBand(band, 0.35f + 0.1f * float(band), 0.5f, 0.9f);
        ASSERT_FALSE(without.empty());
        EXPECT_EQ(Eq().GetColumnLevels(), without) << "band " << band;
        EXPECT_GT(without[without.size() / 2], 0.0) << "band " << other << " boosts";
    }
}

TEST_F(ParamEQEditorTest, FullGainPeakReadsTwentyDecibelsAtItsCentre)
{
    ASSERT_TRUE(BuildEq("color=\"FFFF0000\" draw-grid=\"0\"")) << BuildError();
    DeactivateAll();
    // 2018 Hz, Q factor 1.
    SetBand(2, 0.5f, 1.0f, 0.0f);
    const juce::Point<int> centre = Eq().Point(2).GetCentre();
    // The +30 dB level: the top edge.
    EXPECT_EQ(centre.y, 1);
    EXPECT_EQ(centre.x, Eq().FrequencyToX(2018.0));
    EXPECT_NEAR(Eq().GetColumnLevels().at(std::size_t(centre.x - 1)), 20.0, 0.05);

    const juce::Image image = Eq().createComponentSnapshot(Eq().getLocalBounds());
    const int curveY = int(Eq().LevelToY(20.0));
    EXPECT_EQ(curveY, 21);
    EXPECT_EQ(image.getPixelAt(centre.x, curveY), juce::Colour(0xFFFF0000u));
    // Below the curve only the faint fill.
    EXPECT_LT(image.getPixelAt(centre.x, curveY + 8).getAlpha(), 128);
    // Far from the peak the curve is back near 0 dB.
    EXPECT_NEAR(Eq().GetColumnLevels().front(), 0.0, 0.1);
}

TEST_F(ParamEQEditorTest, InvertedQReadsTheQValueBackwards)
{
    const auto levels = [this](const std::string& inAttributes, float inQ) {
        EXPECT_TRUE(BuildEq(inAttributes)) << BuildError();
        DeactivateAll();
        SetBand(1, 0.5f, 0.9f, inQ);
        return Eq().GetColumnLevels();
    };
    const std::vector<double> narrowest = levels("", 1.0f);
    const std::vector<double> widest = levels("", 0.0f);
    EXPECT_EQ(levels("inverted-q=\"1\"", 0.0f), narrowest);
    EXPECT_EQ(levels("inverted-q=\"1\"", 1.0f), widest);
    EXPECT_NE(narrowest, widest);
}

struct GridCase
{
    const char* mName;
    const char* mAttributes;
    std::vector<std::string> mFrequencyLabels;
    std::vector<bool> mFrequencyLines;
    std::vector<std::string> mDbLabels;
    std::vector<bool> mDbLines;
};

void PrintTo(const GridCase& inCase, std::ostream* outStream)
{
    *outStream << inCase.mName;
}

class ParamEQGridTest : public ParamEQEditorTest, public testing::WithParamInterface<GridCase>
{
};

TEST_P(ParamEQGridTest, GridsHoldTheirLinesAndLabels)
{
    ASSERT_TRUE(BuildEq(GetParam().mAttributes)) << BuildError();
    std::vector<std::string> labels;
    std::vector<bool> lines;
    for (const ParamEQ::GridMark& mark : Eq().FrequencyGrid())
    {
        labels.push_back(mark.mLabel);
        lines.push_back(mark.mLine);
    }
    EXPECT_EQ(labels, GetParam().mFrequencyLabels);
    EXPECT_EQ(lines, GetParam().mFrequencyLines);
    labels.clear();
    lines.clear();
    for (const ParamEQ::GridMark& mark : Eq().DbGrid())
    {
        labels.push_back(mark.mLabel);
        lines.push_back(mark.mLine);
    }
    EXPECT_EQ(labels, GetParam().mDbLabels);
    EXPECT_EQ(lines, GetParam().mDbLines);
}

INSTANTIATE_TEST_SUITE_P(
    Grids, ParamEQGridTest,
    testing::Values(GridCase{"OneFrequencyLine",
                             "",
                             {"12Hz", "20K"},
                             {false, false},
                             {"-30 db", "-15 db", "0 db", "15 db", "30 db"},
                             {false, true, true, true, false}},
                    GridCase{"ThreeFrequencyLinesFourDbLines",
                             "freq-lines=\"3\" dB-lines=\"4\"",
                             {"12Hz", "142.2", "1.6K", "20K"},
                             {false, true, true, false},
                             {"-30 db", "-22.5 db", "-15 db", "-7.5 db", "0 db", "7.5 db", "15 db", "22.5 db", "30 db"},
                             {false, true, true, true, true, true, true, true, false}}),
    [](const testing::TestParamInfo<GridCase>& inInfo) { return inInfo.param.mName; });

TEST_F(ParamEQEditorTest, DragWritesFrequencyThenGainInsideTheirGestures)
{
    ASSERT_TRUE(BuildEq()) << BuildError();
    DeactivateAll();
    SetBand(1, 0.3f, 0.5f);
    ShowWindow();
    mHandler.mCalls.clear();
    DragPoint(1, {30.0f, -20.0f}, Button::Left);
    EXPECT_THAT(CallsOtherThanPerforms(), ElementsAre(Begin("E3"), Begin("E4"), End("E3"), End("E4")));
    // Between the gestures, the frequency and the gain of every step in turn.
    std::vector<std::string> performed;
    for (const std::string& call : mHandler.mCalls)
        if (call.rfind("perform ", 0) == 0)
            performed.push_back(call.substr(0, call.find(' ', 8)));
    const std::string frequency = "perform " + std::to_string(Id("E3"));
    const std::string gain = "perform " + std::to_string(Id("E4"));
    EXPECT_THAT(performed, ElementsAre(frequency, gain, frequency, gain));
    EXPECT_GT(Value("E3"), 0.3f);
    EXPECT_NEAR(Value("E4"), 0.5f + 20.0f / 120.0f, 0.01f);
}

struct RightDragCase
{
    const char* mName;
    int mBand;
    std::vector<const char*> mWritten;
};

void PrintTo(const RightDragCase& inCase, std::ostream* outStream)
{
    *outStream << inCase.mName;
}

class ParamEQRightDragTest : public ParamEQEditorTest, public testing::WithParamInterface<RightDragCase>
{
};

TEST_P(ParamEQRightDragTest, RightDragSetsOnlyThePeakQ)
{
    ASSERT_TRUE(BuildEq()) << BuildError();
    DeactivateAll();
    SetBand(GetParam().mBand, 0.4f, 0.5f, 0.5f);
    ShowWindow();
    mHandler.mCalls.clear();
    DragPoint(GetParam().mBand, {25.0f, -30.0f}, Button::Right);
    std::vector<const char*> written;
    for (const char* name : kBandParams)
        if (Performed(name))
            written.push_back(name);
    EXPECT_EQ(written, GetParam().mWritten);
    if (!written.empty())
        EXPECT_NEAR(Value(written.front()), 0.5f + 30.0f / 120.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Bands, ParamEQRightDragTest,
                         testing::Values(RightDragCase{"LowShelf", 0, {}}, RightDragCase{"HighShelf", 4, {}},
                                         RightDragCase{"Peak", 2, {"E9"}}),
                         [](const testing::TestParamInfo<RightDragCase>& inInfo) { return inInfo.param.mName; });

TEST_F(ParamEQEditorTest, DoubleClickResetsTheGainUnlessRightButton)
{
    ASSERT_TRUE(BuildEq()) << BuildError();
    DeactivateAll();
    SetBand(3, 0.6f, 0.9f);
    JuceBrevoniLib::DraggablePoint& point = Eq().Point(3);
    mHandler.mCalls.clear();
    Eq().OnPointDoubleClick(&point, 3, DoubleClick(point, juce::ModifierKeys::rightButtonModifier));
    EXPECT_FLOAT_EQ(Value("E12"), 0.9f);
    EXPECT_TRUE(mHandler.mCalls.empty());
    Eq().OnPointDoubleClick(&point, 3, DoubleClick(point, juce::ModifierKeys::leftButtonModifier));
    EXPECT_FLOAT_EQ(Value("E12"), 0.5f);
    EXPECT_THAT(CallsOtherThanPerforms(), ElementsAre(Begin("E12"), End("E12")));
}

struct SelectionCase
{
    const char* mName;
    const char* mSelection;
    bool mRing;
};

void PrintTo(const SelectionCase& inCase, std::ostream* outStream)
{
    *outStream << inCase.mName;
}

class ParamEQSelectionTest : public ParamEQEditorTest, public testing::WithParamInterface<SelectionCase>
{
};

TEST_P(ParamEQSelectionTest, PressSelectsTheBandOnlyWithASelectionParameter)
{
    ASSERT_TRUE(BuildEq("", 18, GetParam().mSelection)) << BuildError();
    DeactivateAll();
    SetBand(1, 0.3f, 0.5f);
    SetBand(3, 0.7f, 0.5f);
    ShowWindow();
    const juce::Point<float> at = Eq().Point(3).GetCentre().toFloat();
    MouseDown(at.x, at.y, Button::Left);
    MouseUp(at.x, at.y);
    EXPECT_EQ(Eq().Point(3).mCircled, GetParam().mRing);
    EXPECT_FALSE(Eq().Point(1).mCircled);
    if (GetParam().mSelection == nullptr)
        return;
    EXPECT_FLOAT_EQ(Value("Target"), 0.75f);
    // The host moves the selection: the ring follows.
    SetFromHost("Target", 0.25f);
    EXPECT_TRUE(Eq().Point(1).mCircled);
    EXPECT_FALSE(Eq().Point(3).mCircled);
}

INSTANTIATE_TEST_SUITE_P(Selections, ParamEQSelectionTest,
                         testing::Values(SelectionCase{"WithSelection", "Target", true},
                                         SelectionCase{"WithoutSelection", nullptr, false}),
                         [](const testing::TestParamInfo<SelectionCase>& inInfo) { return inInfo.param.mName; });

struct BadEqCase
{
    const char* mName;
    const char* mAttributes;
    std::size_t mNbParams;
    std::vector<std::string> mTexts;
};

void PrintTo(const BadEqCase& inCase, std::ostream* outStream)
{
    *outStream << inCase.mName;
}

class ParamEQBadInputTest : public ParamEQEditorTest, public testing::WithParamInterface<BadEqCase>
{
};

TEST_P(ParamEQBadInputTest, BadElementEndsTheBuild)
{
    EXPECT_FALSE(BuildEq(GetParam().mAttributes, GetParam().mNbParams));
    for (const std::string& text : GetParam().mTexts)
        EXPECT_THAT(BuildError(), HasSubstr(text));
}

INSTANTIATE_TEST_SUITE_P(
    Elements, ParamEQBadInputTest,
    testing::Values(BadEqCase{"NoFrequencyLine",
                              "freq-lines=\"0\"",
                              18,
                              {"mNumGridLines must be greater than 0. ", "ParamEQEditor.cpp"}},
                    BadEqCase{"MissingPin", "pin-image=\"x\"", 18, {"Can't find image x for param-eq "}},
                    BadEqCase{"ShortList", "", 17, {"eq: param-eq needs 18 parameters, 17 given"}}),
    [](const testing::TestParamInfo<BadEqCase>& inInfo) { return inInfo.param.mName; });
} // namespace
} // namespace Brevoni::WrapperLib::Testing
