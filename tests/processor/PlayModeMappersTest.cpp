// Keyboard mode, split key, play mode and arpeggiator selection, and the step
// sequencer's trigger switches, clock source and output routes, set through
// the processor as the plug-in sets them.
#include "MapperTestSupport.h"

#include "processor/mappers/ParameterMapperRouter.h"

#include <gtest/gtest.h>

using namespace Brevoni::Processor;

namespace
{
constexpr int kMultiMod = 927;
constexpr int kSplitKey = 928;
constexpr int kPolyMod = 929;
constexpr int kArpegMod = 930;
constexpr int kMultiSetup = 33;
constexpr int kSequencer = 24;
constexpr int kManualGate = 22;

// The processor's split-key parameter carries key k as (k + 1) / 97.
float SplitValue(int inKey)
{
    return static_cast<float>(inKey + 1) / 97.0f;
}

class PlayModes : public tarsine::test::ProcessorRig
{
protected:
    // Key range of program 0 or 1 in the multi setup block.
    std::pair<int, int> KeyRange(int inProgram)
    {
        const int record = 7 + 10 * inProgram;
        return {Word(0, kMultiSetup, record + 8), Word(0, kMultiSetup, record + 9)};
    }
    bool Holds(int inProgram, int inKey) { return Kernel().GetProgram(inProgram).GetHeldNotes().Contains(inKey); }
    bool HasConnection(int inProgramNumber, int inSource, int inOutput, int inKind, int inDestination, int inInput)
    {
        return Program().FindConnection(inProgramNumber, inSource, inOutput, inKind, inDestination, inInput) >= 0;
    }
    ParameterMapper& MapperAt(int inIndex) { return *Processor().GetFilter().GetParameters().GetMapper(inIndex); }
};
} // namespace

TEST_F(PlayModes, KeyboardModeRoundsHalvesUp)
{
    const std::pair<float, int> cases[] = {{0.5f, 1}, {0.25f, 1}, {0.2f, 0}, {1.0f, 2}, {0.74f, 1}, {0.75f, 2}};
    for (const auto& [value, mode] : cases)
    {
        Set(kMultiMod, value);
        EXPECT_EQ(Mode().mKeyboardMode, mode) << value;
        EXPECT_FLOAT_EQ(Get(kMultiMod), 0.5f * static_cast<float>(mode));
    }
}

TEST_F(PlayModes, SplitAtSixtyGivesTheFirstPartTheUpperKeys)
{
    Set(kPolyMod, 0.0f);
    ASSERT_EQ(Mode().mPlayMode, 0);
    Set(kSplitKey, SplitValue(60));
    EXPECT_EQ(Mode().mSplitKey, 60);
    Set(kMultiMod, 1.0f);
    EXPECT_EQ(Mode().mPlayMode, 3);
    EXPECT_EQ(KeyRange(0), std::make_pair(60, 127));
    EXPECT_EQ(KeyRange(1), std::make_pair(0, 59));
    EXPECT_FLOAT_EQ(Get(kPolyMod), 0.75f);

    // Parameters take effect with the next block; notes act at once.
    Block();
    Block({Note(0x90, 60, 100), Note(0x90, 59, 100), Note(0x90, 127, 100), Note(0x90, 0, 100)});
    EXPECT_TRUE(Holds(0, 60));
    EXPECT_TRUE(Holds(0, 127));
    EXPECT_FALSE(Holds(1, 60));
    EXPECT_TRUE(Holds(1, 59));
    EXPECT_TRUE(Holds(1, 0));
    EXPECT_FALSE(Holds(0, 59));

    // Back to one keyboard: the first part plays everything, the second none.
    Block({Note(0x80, 60, 0), Note(0x80, 59, 0), Note(0x80, 127, 0), Note(0x80, 0, 0)});
    Set(kMultiMod, 0.0f);
    EXPECT_EQ(KeyRange(0), std::make_pair(0, 127));
    Block();
    Block({Note(0x90, 40, 100)});
    EXPECT_TRUE(Holds(0, 40));
    EXPECT_FALSE(Holds(1, 40));
}

TEST_F(PlayModes, SplitKeyOutsideSplitModeIsOnlyStored)
{
    Set(kMultiMod, 0.5f);
    Set(kSplitKey, SplitValue(72));
    EXPECT_EQ(Mode().mSplitKey, 72);
    EXPECT_EQ(KeyRange(0), std::make_pair(0, 127));
    EXPECT_EQ(KeyRange(1), std::make_pair(0, 127));
    Set(kMultiMod, 1.0f);
    EXPECT_EQ(KeyRange(0), std::make_pair(72, 127));
    EXPECT_EQ(KeyRange(1), std::make_pair(0, 71));
    // In split mode a new split key moves both ranges at once.
    Set(kSplitKey, SplitValue(48));
    EXPECT_EQ(KeyRange(0), std::make_pair(48, 127));
    EXPECT_EQ(KeyRange(1), std::make_pair(0, 47));
    EXPECT_NEAR(Get(kSplitKey), SplitValue(48), 1e-6f);
}

TEST_F(PlayModes, SplitAtTheBottomLeavesTheLowerPartNoKeys)
{
    Set(kMultiMod, 1.0f);
    // The lowest parameter value means key -1; key 0 is the lowest real key.
    for (const int key : {-1, 0})
    {
        Set(kSplitKey, SplitValue(key));
        EXPECT_EQ(KeyRange(0), std::make_pair(0, 127)) << key;
        Block();
        Block({Note(0x90, 0, 100), Note(0x90, 64, 100)});
        EXPECT_TRUE(Holds(0, 0)) << key;
        EXPECT_FALSE(Holds(1, 0)) << key;
        EXPECT_FALSE(Holds(1, 64)) << key;
        Block({Note(0x80, 0, 0), Note(0x80, 64, 0)});
    }
    // A split key left outside the keyboard is put back to 60 by the other modes.
    Set(kSplitKey, SplitValue(-1));
    Set(kMultiMod, 0.5f);
    EXPECT_EQ(Mode().mSplitKey, 60);
}

TEST_F(PlayModes, PlayModeAndArpeggiatorExcludeEachOtherOutsideSplit)
{
    struct Step
    {
        int mIndex;
        float mValue;
        int mPlayMode;
        int mArpeggiator;
    };
    const Step steps[] = {
        {kPolyMod, 0.5f, 2, 0},  {kArpegMod, 0.25f, 0, 1}, {kPolyMod, 0.5f, 2, 0},
        {kMultiMod, 0.5f, 2, 0}, {kArpegMod, 0.5f, 0, 2},  {kPolyMod, 0.25f, 1, 0},
        // Split: an arpeggiator leaves the play mode alone; a play mode still clears it.
        {kMultiMod, 1.0f, 1, 0}, {kArpegMod, 1.0f, 1, 4},  {kPolyMod, 0.5f, 2, 0},
        {kArpegMod, 0.75f, 2, 3}, {kMultiMod, 0.0f, 0, 3},
    };
    for (const Step& step : steps)
    {
        Set(step.mIndex, step.mValue);
        EXPECT_EQ(Mode().mPlayMode, step.mPlayMode) << step.mIndex << " " << step.mValue;
        EXPECT_EQ(Mode().mArpeggiatorSelection, step.mArpeggiator) << step.mIndex << " " << step.mValue;
        EXPECT_FLOAT_EQ(Get(kPolyMod), 0.25f * static_cast<float>(step.mPlayMode));
        EXPECT_FLOAT_EQ(Get(kArpegMod), 0.25f * static_cast<float>(step.mArpeggiator));
    }
}

TEST_F(PlayModes, SplitKeyTextIsNoteAndOctave)
{
    const std::pair<float, const char*> cases[] = {{61.0f, "C#4"}, {60.0f, "C4"}, {0.0f, "C-1"},
                                                   {127.0f, "G9"}, {-1.0f, "B-1"}, {69.9f, "A4"}};
    for (const auto& [key, text] : cases)
        EXPECT_EQ(MapperAt(kSplitKey).ValueText(kSplitKey, key), text) << key;
    EXPECT_EQ(MapperAt(kMultiMod).ValueText(kMultiMod, 0.5f), "0.500");

    Set(kSplitKey, SplitValue(61));
    char text[64] = {};
    Processor().GetFilter().GetParameterText(kSplitKey, text);
    EXPECT_STREQ(text, "C#4");
}

TEST_F(PlayModes, StepSwitchesSetTriggerWordsOnlyInTriggerMode)
{
    // Out of trigger mode a switch clears its word and reads back nothing.
    Set(460, 0.0f);
    EXPECT_EQ(Word(1, kSequencer, 87), 0);
    EXPECT_EQ(MapperAt(460).GetValue(460), ParameterMapper::kUnknownValue);

    Set(567, 1.0f);
    for (int word = 87; word <= 118; ++word)
        ASSERT_EQ(Word(1, kSequencer, word), 1) << word;
    EXPECT_FLOAT_EQ(Get(491), 0.0f);

    struct Case
    {
        int mIndex;
        float mValue;
        int mWord;
        std::int16_t mExpected;
    };
    const Case cases[] = {{460, 1.0f, 87, 0}, {461, 0.0f, 88, 1}, {491, 0.6f, 118, 0}, {475, 0.4f, 102, 1}};
    for (const Case& testCase : cases)
    {
        Set(testCase.mIndex, testCase.mValue);
        EXPECT_EQ(Word(1, kSequencer, testCase.mWord), testCase.mExpected) << testCase.mIndex;
        EXPECT_FLOAT_EQ(Get(testCase.mIndex), testCase.mExpected == 0 ? 1.0f : 0.0f) << testCase.mIndex;
    }
    // The second part's sequencer is untouched.
    EXPECT_EQ(Word(2, kSequencer, 87), 0);

    Set(567, 0.0f);
    for (int word = 87; word <= 118; ++word)
        ASSERT_EQ(Word(1, kSequencer, word), 0) << word;
}

TEST_F(PlayModes, SecondPartStepsFollowTheirOwnTriggerMode)
{
    Set(906, 1.0f);
    Set(567, 0.0f);
    Set(799, 1.0f); // the second part's first step
    EXPECT_EQ(Word(2, kSequencer, 87), 0);
    Set(800, 0.0f);
    EXPECT_EQ(Word(2, kSequencer, 88), 1);
    EXPECT_FLOAT_EQ(MapperAt(799).GetValue(799), 1.0f);
    EXPECT_FLOAT_EQ(MapperAt(800).GetValue(800), 0.0f);
    EXPECT_EQ(MapperAt(460).GetValue(460), ParameterMapper::kUnknownValue);
    EXPECT_EQ(MapperAt(799).GetName(799), "PROG2_SeqTg1");
    EXPECT_EQ(MapperAt(906).GetName(906), "PROG2_SeqTgMd");
}

TEST_F(PlayModes, SequencerClockSourceReleasesTheManualGateWhenLeavingIt)
{
    // Pressing the button also puts the clock source back to the button.
    Set(221, 1.0f);
    EXPECT_EQ(Word(1, kManualGate, 5), 16384);
    EXPECT_FLOAT_EQ(Stored(556), 0.0f);

    Set(556, 1.0f);
    EXPECT_EQ(Word(1, kManualGate, 5), 0);
    EXPECT_TRUE(HasConnection(1, 32, 0, 0, kSequencer, 0));
    EXPECT_FALSE(HasConnection(1, 22, 0, 0, kSequencer, 0));

    // Between the other two sources the gate is left alone.
    SetWord(1, kManualGate, 5, 16384);
    Set(556, 0.5f);
    EXPECT_EQ(Word(1, kManualGate, 5), 16384);
    EXPECT_TRUE(HasConnection(1, 20, 0, 0, kSequencer, 0));
    EXPECT_FALSE(HasConnection(1, 32, 0, 0, kSequencer, 0));
    EXPECT_FLOAT_EQ(Get(556), 0.5f);
    EXPECT_EQ(MapperAt(221).GetValue(221), ParameterMapper::kUnknownValue);
}

TEST_F(PlayModes, SequencerOutputsRouteWithTheirSourcesAmountRule)
{
    // SqOut1 of the first part: amount 45, destination selector 561, source
    // selector 564; connections of kind 0 from the sequencer's outputs.
    constexpr float kFirstDestination = 1.0f / 8.0f; // voice position 2, input 0
    Set(45, 0.5f);
    Set(561, 0.0f);
    EXPECT_FALSE(HasConnection(1, kSequencer, 0, 0, 2, 0));
    EXPECT_EQ(MapperAt(45).GetValue(45), ParameterMapper::kUnknownValue);

    Set(561, kFirstDestination);
    ASSERT_TRUE(HasConnection(1, kSequencer, 0, 0, 2, 0));
    EXPECT_EQ(Program().GetConnectionAmount(1, kSequencer, 0, 0, 2, 0), 8192);
    Set(45, 0.25f);
    EXPECT_EQ(Program().GetConnectionAmount(1, kSequencer, 0, 0, 2, 0), 4096);

    // The second output runs at full amount whatever the amount says.
    Set(564, 1.0f);
    EXPECT_FALSE(HasConnection(1, kSequencer, 0, 0, 2, 0));
    ASSERT_TRUE(HasConnection(1, kSequencer, 1, 0, 2, 0));
    EXPECT_EQ(Program().GetConnectionAmount(1, kSequencer, 1, 0, 2, 0), 16384);
    Set(45, 0.1f);
    EXPECT_EQ(Program().GetConnectionAmount(1, kSequencer, 1, 0, 2, 0), 16384);

    // Back to the first output: the stored amount applies again.
    Set(564, 0.0f);
    ASSERT_TRUE(HasConnection(1, kSequencer, 0, 0, 2, 0));
    EXPECT_EQ(Program().GetConnectionAmount(1, kSequencer, 0, 0, 2, 0), 1638);
    EXPECT_NEAR(Get(45), 0.1f, 1e-3f);

    const std::tuple<int, const char*, const char*> names[] = {
        {45, "PROG1_SqOut1A", "Ouput 1 Amount"}, {561, "PROG1_SqOut1D", ""}, {564, "PROG1_SqOut1S", ""},
        {47, "PROG1_SqOut3A", "Ouput 3 Amount"}, {902, "PROG2_SqOut3D", ""}, {46, "PROG1_SqOut2A", "Ouput 2 Amount"}};
    for (const auto& [index, key, display] : names)
    {
        EXPECT_EQ(MapperAt(index).GetName(index), key) << index;
        EXPECT_EQ(MapperAt(index).GetDisplayName(index), display) << index;
    }
}
