// The Galaxy modulator's orbits and trail, and the fade envelope that fades
// modulation in after each note.
#include "EffectModuleHarness.h"
#include "NotificationRecorder.h"

#include "processor/modules/DisplayKind.h"
#include "processor/modules/FadeEnvelopeModule.h"
#include "processor/modules/GalaxyModulatorModule.h"
#include "processor/modules/ModuleSlotClasses.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarsine;
using namespace tarsine::test;

namespace
{
constexpr std::int16_t kOne = 16384;

class Galaxy : public ::testing::Test
{
protected:
    using Harness = EffectModuleHarness<GalaxyModulatorModule, VoiceModuleWrapperC>;
    static constexpr int kShape1 = 8;
    static constexpr int kRate1 = 11;
    static constexpr int kAngle = 20;
    static constexpr int kSync = 21;
    static constexpr int kFreeRunning = 22;

    Galaxy()
    {
        mHarness.Context().mKernel = &mRecorder;
        ModuleParameters& record = mHarness.Record();
        record.mProgramNumberPlusOne = 2;
        record.mGroup = 1;
        record.mModuleType = GalaxyModulatorModule::kModuleType;
    }

    void Build(std::map<int, std::int16_t> inWords)
    {
        mHarness.Init(inWords);
        mHarness.Construct();
        mGate = &mHarness.AddGate(0, 0);
    }

    void Run(int inBlocks)
    {
        for (int block = 0; block < inBlocks; ++block)
        {
            mHarness.Process();
            mRecorder.EndBlock(++mBlock);
            if (mGate->GetState() == 1)
                mGate->SetState(2);
        }
    }

    float Output(int inOutput) { return mHarness.Get().mOutputs[inOutput].GetValue(); }
    std::uint32_t Phase(int inOscillator) { return mHarness.Get().mPhases[inOscillator]; }

    Harness mHarness{48000.0};
    NotificationRecorder mRecorder;
    ModuleOutput* mGate = nullptr;
    int mBlock = 0;
};

class FadeEnvelope : public ::testing::Test
{
protected:
    using Harness = EffectModuleHarness<FadeEnvelopeModule, VoiceModuleWrapperA>;

    void Build(float inTime, float inRelease, std::int16_t inReleaseOnNoteOff)
    {
        mHarness.Init({{7, FractionWord(inTime)}, {8, FractionWord(inRelease)}, {10, inReleaseOnNoteOff}});
        mHarness.Construct();
        mHarness.AddControl(0, 0.5f);
        mGate = &mHarness.AddGate(1, 0);
    }

    // The output after each block, with the gate's edges as the gate module
    // gives them.
    std::vector<float> Run(int inBlocks)
    {
        std::vector<float> outputs;
        for (int block = 0; block < inBlocks; ++block)
        {
            mHarness.Process();
            outputs.push_back(mHarness.Get().mOutput.GetValue());
            if (mGate->GetState() == 1)
                mGate->SetState(2);
            else if (mGate->GetState() == 3)
                mGate->SetState(0);
        }
        return outputs;
    }

    Harness mHarness{48000.0};
    ModuleOutput* mGate = nullptr;
};
} // namespace

TEST_F(Galaxy, RatesAtZeroStopTheirOscillatorsFreeOrSynced)
{
    EXPECT_FLOAT_EQ(GalaxyModulatorModule::RateOf(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(GalaxyModulatorModule::RateOf(1.0f), 50.0f);
    EXPECT_FLOAT_EQ(GalaxyModulatorModule::DivisionOf(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(GalaxyModulatorModule::DivisionOf(0.5f), 2.0f);

    Build({{kRate1, 0}, {kRate1 + 1, kOne}, {kRate1 + 2, 0}});
    Run(10);
    EXPECT_EQ(Phase(0), 0u);
    EXPECT_NE(Phase(1), 0u);
    EXPECT_EQ(Phase(2), 0u);

    mHarness.SetRaw(kSync, 1);
    mHarness.Context().mTempo = 120.0f;
    const std::uint32_t second = Phase(1);
    Run(3);
    // Synced, the second oscillator's 1.0 is division 9: 18 Hz at 120 bpm.
    const auto increment = static_cast<std::uint32_t>(std::trunc(18.0 * 4294967296.0 * 32.0 / 48000.0));
    EXPECT_NEAR(static_cast<double>(Phase(1) - second), 3.0 * increment, 50.0);
    EXPECT_EQ(Phase(0), 0u);
}

TEST_F(Galaxy, TheAngleTurnsThePlane)
{
    Build({{kAngle, 8192}});
    EXPECT_NEAR(mHarness.Record().Float(GalaxyModulatorModule::kAngleValue), 3.1415f, 1e-4f);
    const auto [degrees, kind] = mHarness.SetRaw(kAngle, 8192);
    EXPECT_NEAR(mHarness.Record().Float(GalaxyModulatorModule::kAngleValue), 3.14159f, 1e-3f);
    EXPECT_FLOAT_EQ(degrees, 180.0f);
    EXPECT_EQ(kind, kDisplayDegrees);

    // Squares at phase 0 give X = Y = 0.99999; the triangle gives Z = 0, so
    // the turn is pi plus the angle: a whole turn, the point unmoved.
    mHarness.SetRaw(kShape1, 1);
    mHarness.SetRaw(kShape1 + 1, 1);
    mHarness.SetRaw(kShape1 + 2, 3);
    Run(1);
    EXPECT_NEAR(Output(GalaxyModulatorModule::kX), 0.99999f, 1e-6f);
    EXPECT_NEAR(Output(GalaxyModulatorModule::kRotatedX), 0.99999f, 1e-3f);
    EXPECT_NEAR(Output(GalaxyModulatorModule::kRotatedY), 0.99999f, 1e-3f);
    // Without the angle the plane is turned half a revolution.
    mHarness.SetRaw(kAngle, 0);
    Run(1);
    EXPECT_NEAR(Output(GalaxyModulatorModule::kRotatedX), -0.99999f, 1e-4f);
    EXPECT_NEAR(Output(GalaxyModulatorModule::kAverage), (2.0f * 0.99999f) / 3.0f, 1e-5f);
}

TEST_F(Galaxy, ANoteOnRestartsThePhasesUnlessFreeRunning)
{
    Build({{kRate1, kOne}, {kFreeRunning, 1}});
    Run(5);
    const std::uint32_t running = Phase(0);
    mGate->SetState(1);
    Run(1);
    EXPECT_GT(Phase(0), running);

    mHarness.SetRaw(kFreeRunning, 0);
    mGate->SetState(1);
    Run(1);
    const auto increment = static_cast<std::uint32_t>(std::trunc(50.0 * 4294967296.0 * 32.0 / 48000.0));
    EXPECT_EQ(Phase(0), increment);
}

TEST_F(Galaxy, ReportsATrailOfFivePointsEvery55BlocksEvenWhenUnread)
{
    Build({{kRate1, kOne}, {kRate1 + 1, kOne}, {kRate1 + 2, kOne}});
    for (int output = 0; output < GalaxyModulatorModule::kOutputCount; ++output)
        mHarness.Get().mOutputs[output].RemoveReader();
    Run(110);
    const std::vector<Notification> reports = mRecorder.Take();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].mBlock, 55);
    EXPECT_EQ(reports[1].mBlock, 110);
    EXPECT_EQ(reports[0].mProgramNumber, 2);
    EXPECT_EQ(reports[0].mModuleType, GalaxyModulatorModule::kModuleType);
    ASSERT_EQ(reports[0].mPayload.size(), 80u);
    for (int value = 0; value < GalaxyModulatorModule::kReportValues; ++value)
    {
        // Every value of the trail lies in 0 .. 1.
        EXPECT_GE(reports[0].Word(value), 0);
        EXPECT_LE(reports[0].Word(value), 16384);
    }
    EXPECT_EQ(Output(GalaxyModulatorModule::kX), 0.0f);
    EXPECT_NE(Phase(2), 0u);
}

// Whichever outputs are read, the orbit and the trail are the same: an
// unread Galaxy still moves on and still reports.
TEST(GalaxyReaders, TheOrbitAndTrailDoNotDependOnWhichOutputsAreRead)
{
    using Harness = EffectModuleHarness<GalaxyModulatorModule, VoiceModuleWrapperC>;
    struct Run
    {
        std::vector<std::uint32_t> mPhases;
        std::vector<std::vector<std::uint8_t>> mTrails;
    };
    const auto play = [](std::initializer_list<int> inReadOutputs) {
        Harness harness(48000.0);
        NotificationRecorder recorder;
        harness.Context().mKernel = &recorder;
        harness.Record().mModuleType = GalaxyModulatorModule::kModuleType;
        // Three shapes, three rates, a turn and modulation of the third rate.
        harness.Init({{8, 0}, {9, 2}, {10, 3}, {11, 9011}, {12, kOne}, {13, 4915}, {20, 3000}});
        harness.Construct();
        for (int output = 0; output < GalaxyModulatorModule::kOutputCount; ++output)
            harness.Get().mOutputs[output].RemoveReader();
        for (const int output : inReadOutputs)
            harness.Get().mOutputs[output].AddReader();
        harness.AddGate(0, 0);
        harness.AddControl(3, 0.3f);
        Run run;
        for (int block = 1; block <= 200; ++block)
        {
            harness.Process();
            recorder.EndBlock(block);
            for (const std::uint32_t phase : harness.Get().mPhases)
                run.mPhases.push_back(phase);
        }
        for (const Notification& report : recorder.Take())
            run.mTrails.push_back(report.mPayload);
        return run;
    };
    using G = GalaxyModulatorModule;
    const Run everyOutput = play({G::kX, G::kY, G::kZ, G::kAverage, G::kRotatedX, G::kRotatedY, G::kRotatedAverage});
    ASSERT_EQ(everyOutput.mTrails.size(), 3u);
    const std::initializer_list<int> readers[] = {{}, {G::kZ}, {G::kRotatedAverage}};
    for (const std::initializer_list<int>& read : readers)
    {
        const Run run = play(read);
        EXPECT_EQ(run.mPhases, everyOutput.mPhases);
        EXPECT_EQ(run.mTrails, everyOutput.mTrails);
    }
}

TEST(FadeEnvelopeTimes, OneParameterGivesAThirdDelayAndTwoThirdsAttack)
{
    ModuleParameters record;
    FadeEnvelopeModule::SetDelayAndAttack(record, 1.0f);
    EXPECT_NEAR(record.Float(FadeEnvelopeModule::kDelayValue), 3947.33f, 0.01f);
    EXPECT_NEAR(record.Float(FadeEnvelopeModule::kAttackValue), 7894.67f, 0.01f);
    FadeEnvelopeModule::SetDelayAndAttack(record, 0.0f);
    EXPECT_NEAR(record.Float(FadeEnvelopeModule::kDelayValue), 0.0333f, 1e-4f);
    EXPECT_NEAR(record.Float(FadeEnvelopeModule::kAttackValue), 0.0667f, 1e-4f);
    EXPECT_FLOAT_EQ(FadeEnvelopeModule::ReleaseOf(1.0f), 1000.0f);
    EXPECT_FLOAT_EQ(FadeEnvelopeModule::ReleaseOf(-0.5f), 0.01f);
    EXPECT_NEAR(FadeEnvelopeModule::ReleaseOf(0.5f), 500.005f, 1e-3f);
}

TEST_F(FadeEnvelope, ShortestTimesReachTheFullSignalInTheSecondBlock)
{
    Build(0.0f, 0.5f, 0);
    const auto [attack, kind] = mHarness.Set(7, 0.0f);
    EXPECT_NEAR(attack, 0.0667f, 1e-4f);
    EXPECT_EQ(kind, kDisplayMilliseconds);
    mGate->SetState(1);
    const std::vector<float> outputs = Run(3);
    EXPECT_FLOAT_EQ(outputs[0], 0.0f);
    EXPECT_FLOAT_EQ(outputs[1], 0.5f);
    EXPECT_FLOAT_EQ(outputs[2], 0.5f);
}

TEST_F(FadeEnvelope, DelaysThenRisesLinearly)
{
    // T = 747 ms: 249 ms delay (374 blocks) and 498 ms attack (747 blocks).
    Build(0.5f, 0.5f, 0);
    mGate->SetState(1);
    const std::vector<float> outputs = Run(1200);
    EXPECT_FLOAT_EQ(outputs[370], 0.0f);
    EXPECT_NEAR(outputs[374 + 373], 0.25f, 0.01f);
    EXPECT_FLOAT_EQ(outputs[1199], 0.5f);
}

TEST_F(FadeEnvelope, ReleasesOnNoteOffOnlyWhenAskedTo)
{
    Build(0.0f, 0.1f, 0);
    mGate->SetState(1);
    Run(5);
    mGate->SetState(3);
    EXPECT_FLOAT_EQ(Run(200).back(), 0.5f);

    mHarness.Record().Int(FadeEnvelopeModule::kReleaseOnNoteOffValue) = 1;
    mGate->SetState(1);
    Run(5);
    mGate->SetState(3);
    // A release of about 100 ms: 150 blocks to silence.
    const std::vector<float> outputs = Run(200);
    EXPECT_GT(outputs[50], 0.0f);
    EXPECT_LT(outputs[50], 0.5f);
    EXPECT_FLOAT_EQ(outputs[199], 0.0f);
    EXPECT_EQ(mHarness.Get().mStage, FadeEnvelopeModule::kIdle);
}

TEST(FadeEnvelopeGate, WithoutAGateTheOutputIsZero)
{
    EffectModuleHarness<FadeEnvelopeModule, VoiceModuleWrapperA> harness(48000.0);
    harness.Init({{7, 0}});
    harness.Construct();
    harness.AddControl(0, 0.7f);
    harness.Process();
    EXPECT_FLOAT_EQ(harness.Get().mOutput.GetValue(), 0.0f);
}
