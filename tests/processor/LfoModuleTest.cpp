// The program's LFO: rates free and in time, the fade-in after a note, the
// sample-and-hold cycle and the lamp report.
#include "EffectModuleHarness.h"
#include "NotificationRecorder.h"

#include "processor/modules/DisplayKind.h"
#include "processor/modules/LfoModule.h"
#include "processor/modules/ModuleSlotClasses.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarsine;
using namespace tarsine::test;

namespace
{
constexpr std::int16_t kOne = 16384;
constexpr int kRateParameter = 8;
constexpr int kSyncParameter = 11;
constexpr int kFadeDelayParameter = 13;
constexpr int kFadeTimeParameter = 14;
constexpr int kFreeRunParameter = 15;
constexpr int kFirstWaveformParameter = 16;

class Lfo : public ::testing::Test
{
protected:
    using Harness = EffectModuleHarness<LfoModule, VoiceModuleWrapperC>;

    Lfo()
    {
        mHarness.Context().mKernel = &mRecorder;
        ModuleParameters& record = mHarness.Record();
        record.mProgramNumberPlusOne = 1;
        record.mGroup = 1;
        record.mModuleType = LfoModule::kModuleType;
    }

    // Model 8 with a sine on output 0 only, free running, no fade delay.
    void Build(std::map<int, std::int16_t> inWords = {})
    {
        std::map<int, std::int16_t> words = {{3, 8},
                                             {kFirstWaveformParameter, LfoModule::kSine},
                                             {kFirstWaveformParameter + 1, LfoModule::kNoWaveform},
                                             {kFirstWaveformParameter + 2, LfoModule::kNoWaveform},
                                             {kFreeRunParameter, 1}};
        for (const auto& [parameter, word] : inWords)
            words[parameter] = word;
        mHarness.Init(words);
        mHarness.Construct();
        mGate = &mHarness.AddGate(0, 0);
    }

    float Run(int inBlocks)
    {
        for (int block = 0; block < inBlocks; ++block)
        {
            mHarness.Process();
            mRecorder.EndBlock(++mBlock);
            if (mGate->GetState() == 1)
                mGate->SetState(2);
        }
        return Output(0);
    }

    float Output(int inOutput) { return mHarness.Get().mOutputs[inOutput].GetValue(); }

    Harness mHarness{48000.0};
    NotificationRecorder mRecorder;
    ModuleOutput* mGate = nullptr;
    int mBlock = 0;
};
} // namespace

TEST_F(Lfo, RateParameterRunsFromAHundredthOfAHertzToTwentyHertz)
{
    EXPECT_FLOAT_EQ(LfoModule::RateOf(0.0f), 0.01f);
    EXPECT_FLOAT_EQ(LfoModule::RateOf(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(LfoModule::RateOf(1.0f), 20.0f);

    Build({{kRateParameter, kOne}});
    EXPECT_FLOAT_EQ(mHarness.Record().Float(LfoModule::kRateValue), 20.0f);
    EXPECT_EQ(mHarness.Record().Int(LfoModule::kCycleLengthValue), 2400);
    Run(1);
    EXPECT_FLOAT_EQ(mHarness.Get().mRate, 20.0f);
    // One cycle every 75 blocks of 32 samples at 48 kHz.
    const std::uint32_t start = mHarness.Get().mPhase;
    Run(75);
    const auto drift = static_cast<std::int32_t>(mHarness.Get().mPhase - start);
    EXPECT_LT(std::abs(drift), 100);

    const auto [display, kind] = mHarness.SetRaw(kRateParameter, kOne);
    EXPECT_FLOAT_EQ(display, 20.0f);
    EXPECT_EQ(kind, kDisplayHertz);
}

TEST_F(Lfo, SyncedRateFollowsTheTempo)
{
    Build({{kSyncParameter, 1}, {kRateParameter, 8192}});
    EXPECT_FLOAT_EQ(mHarness.Record().Float(LfoModule::kDivisionValue), 2.0f);
    mHarness.Context().mTempo = 120.0f;
    Run(1);
    EXPECT_NEAR(mHarness.Get().mRate, 4.0f, 1e-5f);
    mHarness.Context().mTempo = 90.0f;
    Run(1);
    EXPECT_NEAR(mHarness.Get().mRate, 3.0f, 1e-5f);

    const auto [display, kind] = mHarness.SetRaw(kRateParameter, 8192);
    EXPECT_FLOAT_EQ(display, 2.0f);
    EXPECT_EQ(kind, kDisplayTempoDivision);
}

TEST_F(Lfo, RateModulationMultipliesBy256PerUnitUpToTwentyHertz)
{
    Build({{kRateParameter, 0}});
    ModuleOutput& modulation = mHarness.AddControl(2, 1.0f);
    Run(1);
    EXPECT_NEAR(mHarness.Get().mRate, 2.56f, 1e-5f);
    mHarness.Set(kRateParameter, 0.5f);
    Run(1);
    EXPECT_FLOAT_EQ(mHarness.Get().mRate, 20.0f);
    modulation.SetValue(-8.0f);
    Run(1);
    EXPECT_FLOAT_EQ(mHarness.Get().mRate, 0.001f);
}

TEST_F(Lfo, ReportsItsLampValueEvery51Blocks)
{
    Build({{kFirstWaveformParameter, LfoModule::kSquare}});
    Run(160);
    const std::vector<Notification> reports = mRecorder.Take();
    ASSERT_EQ(reports.size(), 3u);
    for (std::size_t index = 0; index < reports.size(); ++index)
    {
        const Notification& report = reports[index];
        EXPECT_EQ(report.mBlock, 51 * static_cast<int>(index + 1));
        EXPECT_EQ(report.mProgramNumber, 1);
        EXPECT_EQ(report.mGroup, 1);
        EXPECT_EQ(report.mModuleType, LfoModule::kModuleType);
        ASSERT_EQ(report.mPayload.size(), 4u);
    }
    // A square at 0.01 Hz is still high: (1 + 1) x 8192, as a short.
    EXPECT_EQ(reports[0].Word(0), static_cast<std::int16_t>(16384));

    // A full event ring loses the report and nothing else.
    mRecorder.mFull = true;
    const float before = Run(51);
    EXPECT_TRUE(mRecorder.Take().empty());
    EXPECT_TRUE(std::isfinite(before));
}

TEST_F(Lfo, FadesInAfterEachNoteOn)
{
    // Delay and time at 0: 1 ms and 3.5 ms in model 8.
    Build({{kFirstWaveformParameter, LfoModule::kSquare}, {kFadeDelayParameter, 0}, {kFadeTimeParameter, 0}});
    mGate->SetState(1);
    EXPECT_FLOAT_EQ(Run(1), 0.0f);
    int blocks = 1;
    float highest = 0.0f;
    while (Output(0) < 1.0f && blocks < 20)
    {
        highest = std::max(highest, Run(1));
        ++blocks;
    }
    EXPECT_FLOAT_EQ(Output(0), 1.0f);
    EXPECT_LE(highest, 1.0f);
    EXPECT_LE(blocks, 10);

    // A long delay keeps the next note silent at first.
    mHarness.Set(kFadeDelayParameter, 0.25f);
    const float delay = mHarness.Record().Float(LfoModule::kFadeDelayValue);
    EXPECT_FLOAT_EQ(delay, 45.0f);
    mGate->SetState(1);
    EXPECT_FLOAT_EQ(Run(60), 0.0f);
    Run(60);
    EXPECT_GT(Output(0), 0.0f);
}

TEST_F(Lfo, NoteOnRestartsThePhaseUnlessFreeRunning)
{
    Build({{kRateParameter, kOne}, {kFreeRunParameter, 0}});
    Run(10);
    EXPECT_NE(mHarness.Get().mPhase, 0u);
    mGate->SetState(1);
    Run(1);
    // The block reads phase 0 and then advances once.
    const auto increment = static_cast<std::uint32_t>(std::trunc(20.0 * 4294967296.0 * 32.0 / 48000.0));
    EXPECT_EQ(mHarness.Get().mPhase, increment);
}

TEST_F(Lfo, FallingRampStartsHigh)
{
    Build({{kFirstWaveformParameter, LfoModule::kFallingRamp}, {kFadeDelayParameter, 0}, {kFadeTimeParameter, 0}});
    Run(20);
    // At 0.01 Hz twenty blocks barely move the phase: the ramp is near +1.
    EXPECT_GT(Output(0), 0.99f);
}

TEST_F(Lfo, SampleAndHoldTakesANewValueOncePerCycle)
{
    // 1 Hz: a cycle of 48000 samples, 1500 blocks; the value is taken while
    // the block's first sample lies within 33 samples of the cycle's start.
    Build({{kFirstWaveformParameter, LfoModule::kSampleAndHold},
           {kRateParameter, 8192},
           {kFadeDelayParameter, 0},
           {kFadeTimeParameter, 0}});
    ASSERT_EQ(mHarness.Record().Int(LfoModule::kCycleLengthValue), 48000);
    mHarness.AddControl(4, 0.9f); // input 4 is not the source
    ModuleOutput& source = mHarness.AddControl(5, 0.6f);
    Run(10);
    EXPECT_FLOAT_EQ(mHarness.Get().mHeldSample, 0.3f);
    source.SetValue(0.2f);
    Run(1485);
    EXPECT_FLOAT_EQ(mHarness.Get().mHeldSample, 0.3f);
    Run(10);
    EXPECT_FLOAT_EQ(mHarness.Get().mHeldSample, 0.1f);
    EXPECT_FLOAT_EQ(Output(0), 0.1f);
}

// Moved to 96 kHz without being built again, the cycle of 1 Hz lasts 96000 samples,
// 3000 blocks, as in a module built there.
TEST_F(Lfo, SampleAndHoldKeepsItsCycleInSecondsThroughARateChange)
{
    Build({{kFirstWaveformParameter, LfoModule::kSampleAndHold},
           {kRateParameter, 8192},
           {kFadeDelayParameter, 0},
           {kFadeTimeParameter, 0}});
    ModuleOutput& source = mHarness.AddControl(5, 0.6f);
    Run(10);
    EXPECT_FLOAT_EQ(mHarness.Get().mHeldSample, 0.3f);
    mHarness.Context().SetSampleRate(96000.0);
    source.SetValue(0.2f);
    Run(1);
    EXPECT_EQ(mHarness.Record().Int(LfoModule::kCycleLengthValue), 96000);
    Run(2980);
    EXPECT_FLOAT_EQ(mHarness.Get().mHeldSample, 0.3f);
    Run(20);
    EXPECT_FLOAT_EQ(mHarness.Get().mHeldSample, 0.1f);
}

TEST_F(Lfo, AnOutputWithoutReadersKeepsItsValue)
{
    Build({{kFirstWaveformParameter + 1, LfoModule::kTriangle},
           {kRateParameter, kOne},
           {kFadeDelayParameter, 0},
           {kFadeTimeParameter, 0}});
    Run(30);
    const float kept = Output(1);
    mHarness.Get().mOutputs[1].RemoveReader();
    Run(7);
    EXPECT_FLOAT_EQ(Output(1), kept);
    EXPECT_NE(Output(0), kept);
}
