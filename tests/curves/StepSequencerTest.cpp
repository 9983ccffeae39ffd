// The step sequencer over its step sliders: drawing across the steps with each tool,
// the control key's hand-over to the pressed slider, the track length, the playing
// step's trail, groups of four, accents and ties, the slots and bad descriptions.
#include "CurveInstrumentTest.h"
#include "CurveTestSupport.h"

#include "widgets/curves/StepSequencer.h"

#include <gmock/gmock.h>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::StepSequencer;
using testing::HasSubstr;

const juce::Colour kStepBackground(0xFF203040u);
const juce::Colour kInactive(0xFF101010u);
const juce::Colour kCurrent(0xFFFF0000u);
const juce::Colour kAccent(0xFF00FF00u);
const juce::Colour kAxis(0xFF0000FFu);

// The modifier keys of the events sent while it lives.
class HeldKeys
{
public:
    explicit HeldKeys(int inKeys) { juce::ModifierKeys::currentModifiers = juce::ModifierKeys(inKeys); }
    ~HeldKeys() { juce::ModifierKeys::currentModifiers = {}; }
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;
};

std::vector<std::string> Numbered(const std::string& inPrefix, int inFirst, int inCount)
{
    std::vector<std::string> names;
    for (int index = inFirst; index < inFirst + inCount; ++index)
        names.push_back(inPrefix + std::to_string(index));
    return names;
}

class StepSequencerTest : public CurveInstrumentTest
{
protected:
    StepSequencerTest() : CurveInstrumentTest("bars_instrument.xml") { SetFromHost("MIDI Assign", 0.0f); }

    // Step i is the fader "s<i>" at x = 20 i, 100 high, bound to S<i>.
    static std::string Steps(int inCount, const std::string& inAttributes)
    {
        std::string steps;
        for (int step = 0; step < inCount; ++step)
            steps += "<fader title=\"s" + std::to_string(step) + "\" x=\"" + std::to_string(20 * step)
                     + "\" y=\"0\" h=\"100\" param=\"S" + std::to_string(step)
                     + "\" style=\"kVerticalBar\" bg-color=\"FF203040\" fg-color=\"FFC0C0C0\" "
                       "disable-color=\"FF101010\" "
                     + inAttributes + "/>";
        return steps;
    }
    // The track length, the playing step, the links and the accents of 16 steps.
    static std::vector<std::string> FullList()
    {
        return With(With({"TrackLen", "CurStep"}, Numbered("L", 0, 16)), Numbered("A", 0, 16));
    }

    bool BuildSequencer(const std::string& inAttributes, const std::vector<std::string>& inParams = FullList(),
                        int inSteps = 16, const std::string& inStepAttributes = "w=\"20\"")
    {
        return Build("<step-sequencer title=\"seq\" x=\"0\" y=\"0\" w=\"320\" h=\"100\" min-step=\"4\" "
                     "current-color=\"FFFF0000\" accent-color=\"FF00FF00\" axis-color=\"FF0000FF\" "
                         + inAttributes + ">" + Params(inParams) + Steps(inSteps, inStepAttributes)
                         + "</step-sequencer>",
                     "");
    }
    StepSequencer& Sequencer() const { return dynamic_cast<StepSequencer&>(Component("seq")); }
    float Step(int inStep) const { return Value("S" + std::to_string(inStep)); }
    static std::vector<std::string> StepNames(int inFirst, int inLast)
    {
        return Numbered("S", inFirst, inLast - inFirst + 1);
    }
    // The colour at a point of the sequencer as drawn with its sliders.
    juce::Colour Pixel(int inX, int inY) const { return Snapshot(Sequencer()).getPixelAt(inX, inY); }
};

TEST_F(StepSequencerTest, BadDescriptionsEndTheBuild)
{
    struct Case
    {
        const char* mAttributes;
        std::vector<std::string> mParams;
        int mSliders;
        const char* mError;
    };
    const std::vector<std::string> full = FullList();
    const Case cases[] = {
        {"max-step=\"1\"", FullList(), 1, "Invalid number of steps, must be at least 2"},
        {"max-step=\"16\"", FullList(), 15, "Incompatible number of steps and sliders in sequencer"},
        {"", FullList(), 16, "Attribute (max-step) required not defined"},
        {"max-step=\"16\" gradient-alpha=\"half\"", FullList(), 16, "attribute gradient-alpha is not a number"},
        // Links and accents need 2 + 2n parameters; the last accent is missing.
        {"max-step=\"16\"", std::vector<std::string>(full.begin(), full.end() - 1), 16, "33 parameters, 34 needed"},
        // Without links the accents still start after n places: 1 + 2n.
        {"max-step=\"16\" link=\"0\"", std::vector<std::string>(full.begin(), full.end() - 2), 16,
         "32 parameters, 33 needed"},
    };
    for (const Case& test : cases)
    {
        EXPECT_FALSE(BuildSequencer(test.mAttributes, test.mParams, test.mSliders)) << test.mError;
        EXPECT_THAT(BuildError(), HasSubstr(test.mError));
    }
    // Neither links nor accents: the track length and the playing step are enough.
    EXPECT_TRUE(BuildSequencer("max-step=\"16\" link=\"0\" accent=\"0\"", {"TrackLen", "CurStep"})) << BuildError();
}

TEST_F(StepSequencerTest, LineToolDrawsAStraightLineWithOneGesturePerStep)
{
    ASSERT_TRUE(BuildSequencer("max-step=\"16\"")) << BuildError();
    ASSERT_TRUE(CallSlot<void(int)>(Sequencer(), "SelectCurrentTool", 1));
    ShowWindow();
    mHandler.mCalls.clear();
    // From step 2 at the top to step 6 at the bottom, through the steps between.
    MouseDown(50.0f, 0.0f, Button::Left);
    for (const float x : {70.0f, 90.0f, 110.0f, 130.0f})
        MouseDrag(x, 100.0f * (x - 50.0f) / 80.0f, Button::Left);
    MouseUp(130.0f, 100.0f);
    const float expected[] = {1.0f, 0.75f, 0.5f, 0.25f, 0.0f};
    for (int step = 2; step <= 6; ++step)
        EXPECT_NEAR(Step(step), expected[step - 2], 1e-4f) << step;
    EXPECT_FLOAT_EQ(Step(1), 0.5f);
    EXPECT_FLOAT_EQ(Step(7), 0.5f);
    EXPECT_TRUE(WrittenInOneGestureEach(StepNames(2, 6)));
    EXPECT_EQ(Sequencer().GetTool(), StepSequencer::kToolLine);

    // Right to left works the same way.
    MouseDown(130.0f, 0.0f, Button::Left);
    MouseDrag(90.0f, 50.0f, Button::Left);
    MouseUp(90.0f, 50.0f);
    EXPECT_NEAR(Step(6), 1.0f, 1e-4f);
    EXPECT_NEAR(Step(5), 0.75f, 1e-4f);
    EXPECT_NEAR(Step(4), 0.5f, 1e-4f);
}

TEST_F(StepSequencerTest, RightButtonDragResetsTheCrossedStepsAndKeepsTheTool)
{
    ASSERT_TRUE(BuildSequencer("max-step=\"16\"")) << BuildError();
    for (int step = 2; step <= 7; ++step)
        SetFromHost("S" + std::to_string(step), 0.9f);
    ShowWindow();
    mHandler.mCalls.clear();
    MouseDown(70.0f, 10.0f, Button::Right);
    for (const float x : {90.0f, 110.0f, 130.0f})
        MouseDrag(x, 20.0f, Button::Right);
    MouseUp(130.0f, 20.0f);
    for (int step = 3; step <= 6; ++step)
        EXPECT_FLOAT_EQ(Step(step), 0.5f) << step;
    EXPECT_FLOAT_EQ(Step(2), 0.9f);
    EXPECT_FLOAT_EQ(Step(7), 0.9f);
    EXPECT_TRUE(WrittenInOneGestureEach(StepNames(3, 6)));
    EXPECT_EQ(Sequencer().GetTool(), StepSequencer::kToolDraw);

    // The freehand tool is back: a left drag draws where it goes.
    MouseDown(70.0f, 0.0f, Button::Left);
    MouseDrag(90.0f, 100.0f, Button::Left);
    MouseUp(90.0f, 100.0f);
    EXPECT_FLOAT_EQ(Step(3), 1.0f);
    EXPECT_FLOAT_EQ(Step(4), 0.0f);
}

TEST_F(StepSequencerTest, OnlyTheThreeToolsCanBeSelected)
{
    ASSERT_TRUE(BuildSequencer("max-step=\"16\"")) << BuildError();
    StepSequencer& sequencer = Sequencer();
    for (const int tool : {2, 3, -1, 4, 1, 7})
    {
        const std::int32_t before = sequencer.GetSelectedTool();
        ASSERT_TRUE(CallSlot<void(int)>(sequencer, "SelectCurrentTool", tool));
        const std::int32_t expected = tool >= 0 && tool <= 2 ? tool : before;
        EXPECT_EQ(sequencer.GetTool(), expected) << tool;
        EXPECT_EQ(sequencer.GetSelectedTool(), expected) << tool;
    }
}

TEST_F(StepSequencerTest, ControlPressLeavesTheDragToThePressedSlider)
{
    ASSERT_TRUE(BuildSequencer("max-step=\"16\"")) << BuildError();
    ShowWindow();
    mHandler.mCalls.clear();
    {
        const HeldKeys control(juce::ModifierKeys::ctrlModifier);
        MouseDown(70.0f, 50.0f, Button::Left);
    }
    // An ordinary slider drag: 250 pixels for the whole range, whatever steps it crosses.
    MouseDrag(90.0f, 25.0f, Button::Left);
    MouseDrag(110.0f, 0.0f, Button::Left);
    MouseUp(110.0f, 0.0f);
    EXPECT_NEAR(Step(3), 0.7f, 1e-4f);
    EXPECT_FLOAT_EQ(Step(4), 0.5f);
    EXPECT_FLOAT_EQ(Step(5), 0.5f);
    EXPECT_TRUE(WrittenInOneGestureEach({"S3"}));
    EXPECT_EQ(HostCalls("begin"), std::vector<std::string>{IdText("S3")});
    EXPECT_EQ(Sequencer().GetTool(), StepSequencer::kToolDraw);

    // After the release the sequencer draws across the steps again.
    MouseDown(170.0f, 0.0f, Button::Left);
    MouseDrag(190.0f, 0.0f, Button::Left);
    MouseUp(190.0f, 0.0f);
    EXPECT_FLOAT_EQ(Step(8), 1.0f);
    EXPECT_FLOAT_EQ(Step(9), 1.0f);
}

TEST_F(StepSequencerTest, StepsBeyondTheTrackLengthAreGreyedOut)
{
    ASSERT_TRUE(BuildSequencer("max-step=\"16\" draw-gradient=\"0\"")) << BuildError();
    struct Case
    {
        float mValue;
        int mLength;
    };
    // min-step 4: the track length runs from 4 to 16.
    for (const Case test : {Case{0.0f, 4}, Case{0.5f, 10}, Case{1.0f, 16}})
    {
        SetFromHost("TrackLen", test.mValue);
        EXPECT_EQ(Sequencer().GetTrackLength(), test.mLength);
        const juce::Image picture = Snapshot(Sequencer());
        for (int step = 0; step < 16; ++step)
            EXPECT_EQ(picture.getPixelAt(20 * step + 10, 20), step < test.mLength ? kStepBackground : kInactive)
                << "length " << test.mLength << ", step " << step;
    }
}

TEST_F(StepSequencerTest, PlayingStepTakesItsColourAndATrailUpToIt)
{
    ASSERT_TRUE(BuildSequencer("max-step=\"16\" gradient-alpha=\"1\"")) << BuildError();
    for (const int current : {0, 1, 4, 5, 8})
    {
        SetFromHost("CurStep", float(current) / 15.0f);
        ASSERT_EQ(Sequencer().GetCurrentStep(), current);
        EXPECT_EQ(Component("s" + std::to_string(current)).GetForegroundColour(), kCurrent) << current;
        EXPECT_NE(Component("s" + std::to_string(current + 1)).GetForegroundColour(), kCurrent) << current;
        // The trail fades in over five steps; up to step 4 it starts at the left edge.
        const juce::Image picture = Snapshot(Sequencer());
        EXPECT_EQ(picture.getPixelAt(5, 20) != kStepBackground, current <= 4) << current;
        const juce::Colour atTheStep = picture.getPixelAt(20 * current + 18, 20);
        EXPECT_GT(atTheStep.getBlue(), 0xE0) << current;
        EXPECT_EQ(picture.getPixelAt(20 * current + 30, 20), kStepBackground) << current;
    }
}

TEST_F(StepSequencerTest, GroupsOfFourStepsAlternateTheirBackground)
{
    for (const char* uniform : {"0", "1"})
    {
        // Half-width bars leave the sequencer's own background at the steps' edges.
        ASSERT_TRUE(BuildSequencer(std::string("max-step=\"16\" draw-gradient=\"0\" uniform-steps-color=\"") + uniform
                                       + "\"",
                                   FullList(), 16, "w=\"20\" inner-width=\"0.5\""))
            << BuildError();
        const juce::Image picture = Snapshot(Sequencer());
        for (int step = 0; step < 16; ++step)
        {
            const bool dimmed = uniform[0] == '0' && (step / 4) % 2 == 1;
            EXPECT_EQ(picture.getPixelAt(20 * step + 1, 20).getAlpha(), dimmed ? 153 : 255)
                << "uniform " << uniform << ", step " << step;
        }
    }
}

TEST_F(StepSequencerTest, AccentsFollowTheirPlaceInTheList)
{
    // Four steps without links: the accents start at position n + 1 = 5.
    ASSERT_TRUE(BuildSequencer("max-step=\"4\" link=\"0\"",
                               {"TrackLen", "CurStep", "H0", "H1", "H2", "A0", "A1", "A2", "A3"}, 4))
        << BuildError();
    SetFromHost("CurStep", 1.0f);
    ASSERT_EQ(Sequencer().GetCurrentStep(), 3);
    SetFromHost("H2", 1.0f);
    EXPECT_NE(Component("s0").GetForegroundColour(), kAccent);
    SetFromHost("A0", 1.0f);
    EXPECT_EQ(Component("s0").GetForegroundColour(), kAccent);
    EXPECT_NE(Component("s1").GetForegroundColour(), kAccent);
    // The playing step's colour goes before the accent.
    SetFromHost("CurStep", 0.0f);
    EXPECT_EQ(Component("s0").GetForegroundColour(), kCurrent);
}

TEST_F(StepSequencerTest, TiedStepsReachTheirNeighbour)
{
    ASSERT_TRUE(BuildSequencer("max-step=\"4\" accent=\"0\"", {"TrackLen", "CurStep", "L0", "L1", "L2", "L3"}, 4,
                               "w=\"16\""))
        << BuildError();
    SetFromHost("L1", 1.0f);
    EXPECT_EQ(Component("s1").getWidth(), 20);
    EXPECT_EQ(Component("s0").getWidth(), 16);
    EXPECT_EQ(Component("s2").getWidth(), 16);
    SetFromHost("L1", 0.0f);
    EXPECT_EQ(Component("s1").getWidth(), 16);
    // The last step has no neighbour to reach.
    SetFromHost("L3", 1.0f);
    EXPECT_EQ(Component("s3").getWidth(), 16);

    // A resize lays the steps out anew and ties them again at the new scale.
    SetFromHost("L1", 1.0f);
    Sequencer().setSize(640, 100);
    EXPECT_EQ(Component("s0").getWidth(), 32);
    EXPECT_EQ(Component("s1").getWidth(), 40);
    EXPECT_EQ(Component("s2").getWidth(), 32);
}

TEST_F(StepSequencerTest, EraseAllAndRandomizeWriteEveryStepInAGesture)
{
    ASSERT_TRUE(BuildSequencer("max-step=\"16\"")) << BuildError();
    for (int step = 0; step < 16; ++step)
        SetFromHost("S" + std::to_string(step), 0.1f);
    mHandler.mCalls.clear();
    ASSERT_TRUE(CallSlot<void()>(Sequencer(), "EraseAll"));
    for (int step = 0; step < 16; ++step)
        EXPECT_FLOAT_EQ(Step(step), 0.5f) << step;
    EXPECT_TRUE(WrittenInOneGestureEach(StepNames(0, 15)));

    juce::Random seeded(1234);
    Sequencer().SetRandom(seeded);
    juce::Random same(1234);
    mHandler.mCalls.clear();
    ASSERT_TRUE(CallSlot<void()>(Sequencer(), "Randomize"));
    for (int step = 0; step < 16; ++step)
        EXPECT_FLOAT_EQ(Step(step), same.nextFloat()) << step;
    EXPECT_TRUE(WrittenInOneGestureEach(StepNames(0, 15)));
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
