// The ADSR envelope editor built from description fragments over live parameters,
// its points dragged through its window's peer.
#include "EditorPanelTest.h"

#include "widgets/envelopes/ADSREnvelope.h"

#include <gmock/gmock.h>


namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::ADSREnvelope;
using testing::ElementsAre;
using testing::HasSubstr;

// Titled entries: the editor finds its properties inside the titles.
std::string Titled(const std::string& inParam, const std::string& inTitle)
{
    return "<multiple_params param=\"" + inParam + "\" title=\"" + inTitle + "\"/>";
}

std::string FourStages(const char* inFirst = "E0")
{
    const int first = std::stoi(std::string(inFirst).substr(1));
    const auto param = [first](int inOffset) { return "E" + std::to_string(first + inOffset); };
    return Titled(param(0), "Env attack") + Titled(param(1), "Env decay") + Titled(param(2), "Env sustain")
           + Titled(param(3), "Env release");
}

class ADSREnvelopeTest : public EditorPanelTest
{
protected:
    // 300 x 200 at the panel's corner: points are 64 pixels wide, the plateau takes a
    // third of the width and each segment at most a third of the rest.
    bool BuildEditor(const std::string& inParams, const std::string& inAttributes = "",
                     const std::string& inTitle = "adsr")
    {
        return Build(Element(inParams, inAttributes, inTitle), "");
    }
    static std::string Element(const std::string& inParams, const std::string& inAttributes,
                               const std::string& inTitle)
    {
        return "<adsrenvelope title=\"" + inTitle + "\" x=\"0\" y=\"0\" w=\"300\" h=\"200\" " + inAttributes + ">"
               + inParams + "</adsrenvelope>";
    }
    ADSREnvelope& Editor(const std::string& inTitle = "adsr") const
    {
        return dynamic_cast<ADSREnvelope&>(Component(inTitle));
    }
    juce::Point<int> Centre(int inPoint, const std::string& inTitle = "adsr") const
    {
        return Editor(inTitle).Point(inPoint).GetCentre();
    }
    void DragPoint(int inPoint, juce::Point<int> inBy)
    {
        // Points on the bottom edge are pressed a little above their centre, inside the editor.
        const juce::Point<float> from{float(Centre(inPoint).x), float(std::min(Centre(inPoint).y, 190))};
        MouseDown(from.x, from.y, Button::Left);
        MouseDrag(from.x + float(inBy.x) / 2.0f, from.y + float(inBy.y) / 2.0f, Button::Left);
        MouseDrag(from.x + float(inBy.x), from.y + float(inBy.y), Button::Left);
        MouseUp(from.x + float(inBy.x), from.y + float(inBy.y));
    }
    static void SetStatus(ADSREnvelope& ioEditor, int inEnvelope, int inStatus)
    {
        ASSERT_TRUE(CallSlot<void(int, int)>(ioEditor, "adsrenvelope_status", inEnvelope, inStatus));
    }
    // Every perform of the parameter lies inside its one gesture.
    void ExpectFramed(const std::string& inName) const
    {
        const std::vector<std::string>& calls = mHandler.mCalls;
        const auto begin = std::find(calls.begin(), calls.end(), Begin(inName));
        const auto end = std::find(calls.begin(), calls.end(), End(inName));
        ASSERT_NE(begin, calls.end()) << inName;
        ASSERT_NE(end, calls.end()) << inName;
        const std::string perform = "perform " + std::to_string(Id(inName)) + " ";
        for (auto call = calls.begin(); call != calls.end(); ++call)
            if (call->rfind(perform, 0) == 0)
                EXPECT_TRUE(call > begin && call < end) << inName << ": " << *call;
    }
};

struct BindingCase
{
    const char* mName;
    std::vector<std::string> mTitles;
    std::vector<int> mBound;
};

void PrintTo(const BindingCase& inCase, std::ostream* outStream)
{
    *outStream << inCase.mName;
}

class ADSREnvelopeBindingTest : public ADSREnvelopeTest, public testing::WithParamInterface<BindingCase>
{
};

TEST_P(ADSREnvelopeBindingTest, PropertiesAreFoundInsideTheTitles)
{
    std::string params;
    for (std::size_t index = 0; index < GetParam().mTitles.size(); ++index)
        params += Titled("E" + std::to_string(index), GetParam().mTitles[index]);
    ASSERT_TRUE(BuildEditor(params)) << BuildError();
    std::vector<int> bound;
    for (int property = 0; property < ADSREnvelope::kNbProperties; ++property)
        if (Editor().IsBound(static_cast<ADSREnvelope::Property>(property)))
            bound.push_back(property);
    EXPECT_EQ(bound, GetParam().mBound);
}

INSTANTIATE_TEST_SUITE_P(
    Titles, ADSREnvelopeBindingTest,
    testing::Values(
        // "release" comes before "releaseLevel" in the property order and is found inside it.
        BindingCase{"ReleaseLevelIsTheRelease",
                    {"Env attack", "Env decay", "Env sustain", "Env releaseLevel"},
                    {ADSREnvelope::kAttack, ADSREnvelope::kDecay, ADSREnvelope::kSustain, ADSREnvelope::kRelease}},
        // The match is case-sensitive: "initialPeak" holds no "peak".
        BindingCase{"InitialPeakIsNoPeak",
                    {"Env attack", "Env decay", "Env sustain", "Env release", "Env initialPeak", "Env rel_curve",
                     "feedback_phase_position"},
                    {ADSREnvelope::kAttack, ADSREnvelope::kDecay, ADSREnvelope::kSustain, ADSREnvelope::kRelease,
                     ADSREnvelope::kReleaseCurve, ADSREnvelope::kInitialPeak, ADSREnvelope::kPhasePosition}},
        BindingCase{"TitlesNamingNothingAreIgnored",
                    {"Env attack", "Env decay", "Env sustain", "Env release", "Volume", "Env Delay"},
                    {ADSREnvelope::kAttack, ADSREnvelope::kDecay, ADSREnvelope::kSustain, ADSREnvelope::kRelease}}),
    [](const testing::TestParamInfo<BindingCase>& inInfo) { return inInfo.param.mName; });

TEST_F(ADSREnvelopeTest, MissingMandatoryStageEndsTheBuild)
{
    EXPECT_FALSE(BuildEditor(Titled("E0", "Env attack") + Titled("E1", "Env sustain") + Titled("E2", "Env release")));
    EXPECT_THAT(BuildError(),
                HasSubstr("ADSR Envelope : unable to find mandatory parameter(s) : attack, decay, sustain, release"));
}

TEST_F(ADSREnvelopeTest, OnlyTheEditableEditorOfAPlaceTakesClicks)
{
    const std::string first = Element(FourStages("E0"), "index=\"1\"", "adsr1");
    const std::string second = Element(FourStages("E5"), "index=\"2\"", "adsr2");
    ASSERT_TRUE(Build(first + second, "")) << BuildError();
    ShowWindow();
    SetStatus(Editor("adsr2"), 1, 1);
    SetStatus(Editor("adsr1"), 0, 3);
    EXPECT_EQ(Editor("adsr1").GetStatus(), 3);
    EXPECT_EQ(Editor("adsr2").GetStatus(), 1);

    const juce::Point<int> peak = Centre(2, "adsr1");
    EXPECT_TRUE(Editor("adsr1").hitTest(peak.x, peak.y));
    EXPECT_TRUE(Editor("adsr1").Point(2).isVisible());
    const juce::Point<int> otherPeak = Centre(2, "adsr2");
    EXPECT_FALSE(Editor("adsr2").hitTest(otherPeak.x, otherPeak.y));
    for (int point = 0; point < ADSREnvelope::kNbPoints; ++point)
        EXPECT_FALSE(Editor("adsr2").Point(point).isVisible()) << point;

    mHandler.mCalls.clear();
    const juce::Point<float> from = peak.toFloat();
    MouseDown(from.x, from.y, Button::Left);
    MouseDrag(from.x + 10.0f, from.y, Button::Left);
    MouseUp(from.x + 10.0f, from.y);
    EXPECT_TRUE(Performed("E0"));
    EXPECT_FALSE(Performed("E5"));
}

struct AttackDragCase
{
    const char* mName;
    const char* mAttributes;
    bool mRises;
};

void PrintTo(const AttackDragCase& inCase, std::ostream* outStream)
{
    *outStream << inCase.mName;
}

class ADSREnvelopeAttackDragTest : public ADSREnvelopeTest, public testing::WithParamInterface<AttackDragCase>
{
};

TEST_P(ADSREnvelopeAttackDragTest, AttackPeakWritesAttackAndPeakInsideTheirGestures)
{
    ASSERT_TRUE(BuildEditor(FourStages() + Titled("E4", "Env peak"), GetParam().mAttributes)) << BuildError();
    for (const char* name : {"E0", "E1", "E2", "E3"})
        SetFromHost(name, 0.5f);
    // A long decay keeps the decay's point off the peak's centre, where the press lands
    // (with rates the longest is the lowest).
    SetFromHost("E1", GetParam().mRises ? 1.0f : 0.0f);
    SetFromHost("E4", 0.5f);
    ShowWindow();
    mHandler.mCalls.clear();
    const juce::Point<int> before = Centre(2);
    DragPoint(2, {20, -30});

    EXPECT_THAT(CallsOtherThanPerforms(), ElementsAre(Begin("E0"), Begin("E4"), End("E0"), End("E4")));
    ExpectFramed("E0");
    ExpectFramed("E4");
    EXPECT_EQ(Value("E0") > 0.5f, GetParam().mRises) << Value("E0");
    // Up is louder: the level follows the mouse over the height less a point, half a
    // point above the bottom.
    EXPECT_NEAR(Value("E4"), (200.0f - 32.0f - float(before.y - 30)) / (200.0f - 64.0f), 0.01f);
    // The write came back through the parameter: the point follows the drag.
    EXPECT_EQ(Centre(2).y, before.y - 30);
}

INSTANTIATE_TEST_SUITE_P(Times, ADSREnvelopeAttackDragTest,
                         testing::Values(AttackDragCase{"Times", "", true},
                                         AttackDragCase{"Rates", "using-rates=\"1\"", false}),
                         [](const testing::TestParamInfo<AttackDragCase>& inInfo) { return inInfo.param.mName; });

// The release end sits beyond the sustain plateau: a small drag makes a small change
// rather than adding the plateau's width to the release.
TEST_F(ADSREnvelopeTest, ReleaseDragMovesTheReleaseByTheMouseOnly)
{
    ASSERT_TRUE(BuildEditor(FourStages())) << BuildError();
    for (const char* name : {"E0", "E1", "E2", "E3"})
        SetFromHost(name, 0.5f);
    ShowWindow();
    const int before = Centre(4).x;
    DragPoint(4, {6, 0});
    // A segment of full length is (300 - 64 - 100) / 3 pixels: the width inside half a
    // point from each edge, less the plateau.
    EXPECT_NEAR(Value("E3"), 0.5f + 6.0f / (136.0f / 3.0f), 0.02f);
    EXPECT_NEAR(Centre(4).x, before + 6, 1);
}

TEST_F(ADSREnvelopeTest, ShiftDragMovesThePeakBetweenItsNeighbours)
{
    ASSERT_TRUE(BuildEditor(FourStages() + Titled("E4", "Env peak"), "shift-drag-enable=\"1\"")) << BuildError();
    for (const char* name : {"E0", "E1", "E2", "E3", "E4"})
        SetFromHost(name, 0.5f);
    ShowWindow();
    mHandler.mCalls.clear();
    ADSREnvelope& editor = Editor();
    JuceBrevoniLib::DraggablePoint& peak = editor.Point(2);
    const juce::Point<int> start = peak.GetCentre();
    const int decayEnd = Centre(3).x;
    // The peer cannot hold the shift key: the point's events are handed over directly.
    const juce::ModifierKeys shift = juce::ModifierKeys::shiftModifier | juce::ModifierKeys::leftButtonModifier;
    const juce::Point<float> press{float(start.x), float(start.y)};
    editor.OnPointMouseDown(&peak, 2, start, DirectEvent(peak, press, press, shift, 1));
    const juce::Point<int> to{start.x + 12, start.y};
    editor.OnPointDragged(&peak, 2, to, DirectEvent(peak, to.toFloat(), press, shift, 1));
    editor.OnPointMouseUp(&peak, 2, to, DirectEvent(peak, to.toFloat(), press, shift, 1));

    EXPECT_GT(Value("E0"), 0.5f);
    EXPECT_LT(Value("E1"), 0.5f);
    // A pixel of rounding at either end of segments of 45 pixels.
    EXPECT_NEAR(Value("E0") + Value("E1"), 1.0f, 0.035f);
    EXPECT_EQ(Centre(2).x, to.x);
    EXPECT_EQ(Centre(3).x, decayEnd);
    EXPECT_THAT(CallsOtherThanPerforms(),
                ElementsAre(Begin("E1"), Begin("E0"), Begin("E4"), End("E1"), End("E0"), End("E4")));
}

// Without a delay parameter the attack starts at the left edge: the initial peak's
// point stays hidden, and without a peak parameter the attack rises to the top. The
// edges are half a point away from the editor's, so that every point is drawn whole.
TEST_F(ADSREnvelopeTest, UnboundLevelsAndDelayKeepTheirPlaces)
{
    ASSERT_TRUE(BuildEditor(FourStages() + Titled("E4", "Env initialPeak"))) << BuildError();
    EXPECT_FALSE(Editor().Point(1).isVisible());
    EXPECT_EQ(Centre(1).x, 32);
    EXPECT_EQ(Centre(2).y, 32);
    EXPECT_EQ(Centre(0).y, 200 - 32);
    EXPECT_EQ(Centre(4).y, 200 - 32);
    for (const char* name : {"E0", "E1", "E2", "E3"})
        SetFromHost(name, 1.0f);
    for (int point = 0; point < 5; ++point)
        EXPECT_TRUE(Editor().getLocalBounds().contains(Editor().Point(point).getBounds())) << point;
}

struct MarkerCase
{
    const char* mName;
    bool mWithPhase;
};

void PrintTo(const MarkerCase& inCase, std::ostream* outStream)
{
    *outStream << inCase.mName;
}

class ADSREnvelopeMarkerTest : public ADSREnvelopeTest, public testing::WithParamInterface<MarkerCase>
{
};

TEST_P(ADSREnvelopeMarkerTest, SustainStagePutsTheMarkerOnTheSustainPoint)
{
    // Without a delay parameter the four-item stage list counts from the attack.
    const std::string phase = GetParam().mWithPhase ? Titled("Source", "feedback_current_phase") : "";
    ASSERT_TRUE(BuildEditor(FourStages() + phase + Titled("P1", "feedback_phase_position"),
                            "bg-color=\"FF000000\" fg-color=\"FFFF0000\" draw-glow=\"0\" display-pt-on-hover=\"1\""))
        << BuildError();
    for (const char* name : {"E0", "E1", "E2", "E3"})
        SetFromHost(name, 0.5f);
    SetFromHost("Source", 0.75f);
    SetFromHost("P1", 0.3f);
    const juce::Point<int> sustain = Centre(3);
    const juce::Image image = Editor().createComponentSnapshot(Editor().getLocalBounds());
    // Inside the marker, below the outline where only the faint fill is otherwise.
    const juce::Colour probe = image.getPixelAt(sustain.x, sustain.y + 9);
    EXPECT_EQ(probe == juce::Colour(0xFFFF0000u), GetParam().mWithPhase) << probe.toDisplayString(true);
}

INSTANTIATE_TEST_SUITE_P(Phases, ADSREnvelopeMarkerTest,
                         testing::Values(MarkerCase{"WithPhase", true}, MarkerCase{"WithoutPhase", false}),
                         [](const testing::TestParamInfo<MarkerCase>& inInfo) { return inInfo.param.mName; });

// A host may size the editor up from the size it was built at: taller or shorter, the
// envelope follows the height, its release ending at the bottom.
TEST_F(ADSREnvelopeTest, ResizeTallerOrShorterThanBuiltPlacesTheEnvelopeForTheNewHeight)
{
    ASSERT_TRUE(BuildEditor(FourStages())) << BuildError();
    for (const char* name : {"E0", "E1", "E2", "E3"})
        SetFromHost(name, 0.5f);
    const juce::Point<int> sustain = Centre(3);
    const int builtSide = Editor().Point(3).getWidth();
    for (const int height : {260, 150})
    {
        SCOPED_TRACE(height);
        Editor().setSize(300, height);
        EXPECT_NE(Centre(3).y, sustain.y);
        EXPECT_NEAR(Centre(4).y, height - Editor().Point(4).getHeight() / 2, 1) << "the release falls to zero";
        EXPECT_EQ(Editor().MakeOutline().getBounds().getBottom(), float(Centre(4).y));
        EXPECT_EQ(Editor().Point(3).getWidth() > builtSide, height > 200) << "the handles follow the height";
    }
}

// Asked for its last point, an editor in front answers the right edge of the release
// point over its parent's width; one drawn faintly behind answers nothing.
TEST_F(ADSREnvelopeTest, LastPointPositionFollowsTheReleaseEndOfTheEditorInFront)
{
    const std::string first = Element(FourStages("E0"), "index=\"1\"", "adsr1");
    const std::string second = Element(FourStages("E5"), "index=\"2\"", "adsr2");
    ASSERT_TRUE(Build(first + second, "<multienvautozoom title=\"z\"><comp name=\"adsr1\"/><comp name=\"adsr2\"/>"
                                      "</multienvautozoom>"))
        << BuildError();
    SetFromHost("E3", 0.5f);
    SetFromHost("E8", 1.0f);
    SetStatus(Editor("adsr2"), 1, 1);
    const float expected = float(Editor("adsr1").Point(4).getRight()) / 400.0f;
    EXPECT_FLOAT_EQ(Editor("adsr1").GetLastPointPosition(), expected);
    EXPECT_FLOAT_EQ(Editor("adsr2").GetLastPointPosition(), 0.0f);

    SignalRecorder<void(double)> answers(Editor("adsr1"), "SendLastPtPosition");
    SignalRecorder<void(double)> behind(Editor("adsr2"), "SendLastPtPosition");
    ASSERT_TRUE(CallSlot<void()>(Editor("adsr1"), "LastPtPositionAsked"));
    ASSERT_TRUE(CallSlot<void()>(Editor("adsr2"), "LastPtPositionAsked"));
    EXPECT_THAT(answers.Take(), ElementsAre(ArgumentsText(double(expected))));
    EXPECT_THAT(behind.Take(), testing::IsEmpty());

    SignalRecorder<void(double)> zoom(ActionAs<JuceBrevoniLib::DeclarativeUI::Signals>("z"), "SendLastPtPosition");
    ASSERT_TRUE(CallSlot<void()>(ActionAs<JuceBrevoniLib::DeclarativeUI::Slots>("z"), "LastPtPositionAsked"));
    EXPECT_THAT(zoom.Take(), ElementsAre(ArgumentsText(double(expected))));
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
