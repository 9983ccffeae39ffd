// The step sequencer: step timing, the four play orders, gates, pitches and
// the current-step report.
#include "EffectModuleHarness.h"
#include "NotificationRecorder.h"

#include "processor/modules/DisplayKind.h"
#include "processor/modules/ModuleSlotClasses.h"
#include "processor/modules/StepSequencerModule.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

using namespace tarsine;
using namespace tarsine::test;

namespace
{
using Sequencer = StepSequencerModule;

constexpr int kLane0 = Sequencer::kFirstLaneParameter;
// 120 beats per minute as the free rate.
constexpr std::int16_t kTempo120 = 8192;

struct Settings
{
    int mFirst = 0;
    int mLast = 7;
    int mMode = Sequencer::kForward;
    // Raw: 0.25 steps per beat each.
    std::int16_t mStepsPerBeat = 16;
    float mSwing = 0.0f;
    bool mRestartOnNote = false;
    bool mStopOnRelease = false;
};

class StepSequencer : public ::testing::Test
{
protected:
    using Harness = EffectModuleHarness<Sequencer, VoiceModuleWrapperC>;

    // A new sequencer on a new harness, its gate on at once.
    void Build(const Settings& inSettings, std::map<int, std::int16_t> inLane = {})
    {
        mRecorder.Take();
        mBlock = 0;
        mGateStates.clear();
        mHarnessStorage = std::make_unique<Harness>(48000.0);
        Harness& harness = *mHarnessStorage;
        harness.Context().mKernel = &mRecorder;
        ModuleParameters& record = harness.Record();
        record.mProgramNumberPlusOne = 1;
        record.mGroup = 1;
        record.mModuleType = Sequencer::kModuleType;

        std::map<int, std::int16_t> words = {{7, 1},
                                             {8, 1},
                                             {9, kTempo120},
                                             {10, inSettings.mStepsPerBeat},
                                             {11, static_cast<std::int16_t>(inSettings.mFirst)},
                                             {12, static_cast<std::int16_t>(inSettings.mLast)},
                                             {13, FractionWord(inSettings.mSwing)},
                                             {14, static_cast<std::int16_t>(inSettings.mMode)},
                                             {16, static_cast<std::int16_t>(inSettings.mRestartOnNote ? 1 : 0)},
                                             {17, static_cast<std::int16_t>(inSettings.mStopOnRelease ? 1 : 0)},
                                             {Sequencer::kLastParameter, 0}};
        for (const auto& [offset, word] : inLane)
            words[kLane0 + offset] = word;
        harness.Init(words);
        harness.Construct();
        mGate = &harness.AddGate(0, 1);
    }

    void Run(int inBlocks)
    {
        for (int block = 0; block < inBlocks; ++block)
        {
            mHarnessStorage->Process();
            mRecorder.EndBlock(++mBlock);
            mGateStates.push_back(Output(Sequencer::kGateOutput).GetState());
            if (mGate->GetState() == 1)
                mGate->SetState(2);
            else if (mGate->GetState() == 3)
                mGate->SetState(0);
        }
    }

    // The steps reported so far, with the blocks they came in.
    std::vector<std::pair<int, int>> Steps()
    {
        std::vector<std::pair<int, int>> steps;
        for (const Notification& report : mRecorder.Take())
            steps.emplace_back(report.Word(0), report.mBlock);
        return steps;
    }

    std::vector<int> StepNumbers()
    {
        std::vector<int> numbers;
        for (const auto& [step, block] : Steps())
            numbers.push_back(step);
        return numbers;
    }

    ModuleOutput& Output(int inOutput) { return Module().mOutputs[inOutput]; }
    Sequencer& Module() { return mHarnessStorage->Get(); }

    std::unique_ptr<Harness> mHarnessStorage;
    NotificationRecorder mRecorder;
    ModuleOutput* mGate = nullptr;
    int mBlock = 0;
    std::vector<std::int32_t> mGateStates;
};
} // namespace

TEST_F(StepSequencer, AStepAt120BeatsPerMinuteAndFourStepsPerBeatLasts125Milliseconds)
{
    Build({});
    Run(1200);
    const std::vector<std::pair<int, int>> steps = Steps();
    ASSERT_GE(steps.size(), 6u);
    EXPECT_EQ(steps[0].second, 1);
    for (std::size_t index = 1; index < steps.size(); ++index)
    {
        // 125 ms are 187.5 blocks of 32 samples at 48 kHz.
        const int length = steps[index].second - steps[index - 1].second;
        EXPECT_TRUE(length == 187 || length == 188) << length;
    }
    EXPECT_NEAR(steps[5].second - steps[1].second, 750, 1);
}

TEST_F(StepSequencer, SwingAlternatesLongAndShortSteps)
{
    Settings settings;
    settings.mSwing = 0.5f;
    Build(settings);
    Run(1200);
    const std::vector<std::pair<int, int>> steps = Steps();
    ASSERT_GE(steps.size(), 4u);
    // 125 ms / 1.5 and 125 ms / 0.5: about 83 ms (125 blocks) and 250 ms
    // (375 blocks).
    const int first = steps[2].second - steps[1].second;
    const int second = steps[3].second - steps[2].second;
    EXPECT_NEAR(std::min(first, second), 125, 1);
    EXPECT_NEAR(std::max(first, second), 375, 1);
}

TEST_F(StepSequencer, PlayOrders)
{
    struct Case
    {
        int mMode;
        int mFirst;
        int mLast;
        std::vector<int> mSteps;
    };
    const Case cases[] = {
        {Sequencer::kForward, 4, 7, {4, 5, 6, 7, 4, 5}},
        {Sequencer::kBackward, 4, 7, {6, 5, 4, 3, 2, 1, 0, 7, 6}},
        // It starts from the last step, going up: so it turns at once.
        {Sequencer::kBackAndForth, 0, 3, {2, 1, 0, 1, 2, 3, 2, 1}},
        // A single step back and forth stays on it.
        {Sequencer::kBackAndForth, 0, 0, {0, 0, 0}},
    };
    for (const Case& testCase : cases)
    {
        Settings settings;
        settings.mMode = testCase.mMode;
        settings.mFirst = testCase.mFirst;
        settings.mLast = testCase.mLast;
        // 100 steps per beat: a step every 7.5 blocks.
        settings.mStepsPerBeat = 400;
        Build(settings);
        Run(static_cast<int>(testCase.mSteps.size()) * 15 / 2);
        std::vector<int> steps = StepNumbers();
        steps.resize(std::min(steps.size(), testCase.mSteps.size()));
        EXPECT_EQ(steps, testCase.mSteps) << "mode " << testCase.mMode;
    }
}

TEST_F(StepSequencer, RandomOrderNeverRepeatsAStep)
{
    Settings settings;
    settings.mMode = Sequencer::kRandom;
    settings.mLast = 5;
    settings.mStepsPerBeat = 400;
    Build(settings);
    Run(1500);
    const std::vector<int> steps = StepNumbers();
    ASSERT_GT(steps.size(), 150u);
    std::set<int> seen;
    for (std::size_t index = 0; index < steps.size(); ++index)
    {
        EXPECT_LE(steps[index], 5);
        if (index > 0)
            EXPECT_NE(steps[index], steps[index - 1]);
        seen.insert(steps[index]);
    }
    EXPECT_EQ(seen.size(), 6u);
}

TEST_F(StepSequencer, BackAndForthStaysWithinTheStepsWhenTheEndMovesBelowIt)
{
    Settings settings;
    settings.mMode = Sequencer::kBackAndForth;
    settings.mLast = 31;
    settings.mStepsPerBeat = 400;
    Build(settings);
    Run(200);
    mHarnessStorage->SetRaw(12, 2);
    Run(400);
    for (int step : StepNumbers())
    {
        EXPECT_GE(step, 0);
        EXPECT_LE(step, 31);
    }
    EXPECT_LE(Module().mStep, 2);
}

TEST_F(StepSequencer, AGatedStepOpensTheGateForOneBlockThenHoldsIt)
{
    Settings settings;
    settings.mStepsPerBeat = 400;
    settings.mLast = 2;
    // Gates on steps 0 and 1, not on 2.
    Build(settings, {{69, 1}, {70, 1}});
    Run(23);
    const std::vector<std::pair<int, int>> steps = Steps();
    ASSERT_GE(steps.size(), 3u);
    ASSERT_EQ(steps[0].first, 0);
    const auto stateAt = [&](int inBlock) { return mGateStates[static_cast<std::size_t>(inBlock - 1)]; };
    EXPECT_EQ(stateAt(steps[0].second), 1);
    EXPECT_EQ(stateAt(steps[0].second + 1), 2);
    EXPECT_EQ(stateAt(steps[1].second), 1);
    EXPECT_EQ(stateAt(steps[1].second + 1), 2);
    EXPECT_EQ(stateAt(steps[2].second), 0);
}

TEST_F(StepSequencer, PitchIsTheValueTimesTheRangeInQuarterOctaves)
{
    Settings settings;
    settings.mLast = 0;
    // Range 12 semitones; step 0 at 0.5 (word 0.75).
    Build(settings, {{0, 12}, {101, 12288}});
    Run(2);
    EXPECT_FLOAT_EQ(Output(Sequencer::kStepValueOutput).GetValue(), 0.5f);
    EXPECT_FLOAT_EQ(Output(Sequencer::kPitchOutput).GetValue(), 6.0f / 48.0f);
}

TEST_F(StepSequencer, StopOnReleaseSilencesEverything)
{
    Settings settings;
    settings.mStopOnRelease = true;
    Build(settings, {{101, 16384}, {69, 1}});
    Run(3);
    EXPECT_FLOAT_EQ(Output(Sequencer::kStepValueOutput).GetValue(), 1.0f);
    mGate->SetState(3);
    Run(1);
    EXPECT_FLOAT_EQ(Output(Sequencer::kStepValueOutput).GetValue(), 0.0f);
    EXPECT_FALSE(Module().mRunning);
    Run(400);
    EXPECT_TRUE(Steps().size() == 1u);
}

TEST_F(StepSequencer, SetParameterDecodesAndShowsTheSettings)
{
    Build({});
    struct Case
    {
        int mIndex;
        std::int16_t mValue;
        float mDisplay;
        int mKind;
    };
    const Case cases[] = {
        {9, kTempo120, 120.0f, kDisplayBeatsPerMinute},
        {9, 0, 0.001f, kDisplayBeatsPerMinute},
        {13, 16384, 98.0f, kDisplayPercent},
        {kLane0 + 1, 16384, 13600.0f, kDisplayMilliseconds},
        {kLane0 + 2, 0, 0.001f, kDisplayMilliseconds},
        {kLane0 + 3, 8192, 0.5f, kDisplayPlainNumber},
    };
    for (const Case& testCase : cases)
    {
        const auto [display, kind] = mHarnessStorage->SetRaw(testCase.mIndex, testCase.mValue);
        EXPECT_NEAR(display, testCase.mDisplay, 1e-3f) << testCase.mIndex;
        EXPECT_EQ(kind, testCase.mKind) << testCase.mIndex;
    }
    // The report switch and the lane count come only with whole blocks.
    EXPECT_EQ(mHarnessStorage->SetRaw(8, 3).second, -1);
    EXPECT_EQ(mHarnessStorage->SetRaw(417, 3).second, -1);
}
