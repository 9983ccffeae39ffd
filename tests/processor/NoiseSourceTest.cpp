// The noise source: its four kinds, the shared read positions and the choice
// of recorded loops by sample rate.
#include "EffectModuleHarness.h"

#include "processor/modules/ModuleSlotClasses.h"
#include "processor/modules/NoiseSourceModule.h"
#include "processor/modules/RecordedNoiseTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace tarsine;
using namespace tarsine::test;

namespace
{
constexpr std::int16_t kOne = 16384;
using Kind = NoiseSourceModule::Kind;

class NoiseSource : public ::testing::Test
{
protected:
    using Harness = EffectModuleHarness<NoiseSourceModule, VoiceModuleWrapperC>;

    // Every output at level 1 with the given kinds (off beyond them).
    void Build(std::vector<std::int16_t> inKinds, std::int16_t inTableSwitch = 8, double inRate = 48000.0)
    {
        mHarness.Context().SetSampleRate(inRate);
        std::map<int, std::int16_t> words = {{3, inTableSwitch}};
        for (int output = 0; output < NoiseSourceModule::kOutputCount; ++output)
        {
            words[7 + output] = kOne;
            words[12 + output] = output < static_cast<int>(inKinds.size()) ? inKinds[static_cast<std::size_t>(output)]
                                                                           : Kind::kOff;
        }
        mHarness.Init(words);
        mHarness.Construct();
    }

    std::vector<float> Block(int inOutput)
    {
        const float* samples = mHarness.Output(inOutput);
        return std::vector<float>(samples, samples + 32);
    }

    std::int32_t Set() { return mHarness.Record().Int(NoiseSourceModule::kTableSetValue); }

    Harness mHarness;
};

std::vector<float> Slice(const float* inTable, int inFirst, int inCount)
{
    return std::vector<float>(inTable + inFirst, inTable + inFirst + inCount);
}
} // namespace

TEST(RecordedNoise, LoopsHoldRecordedNoiseAtTheStatedPeak)
{
    for (std::int32_t set : {RecordedNoiseTables::kStandardRateSet, RecordedNoiseTables::kHighRateSet})
    {
        const RecordedNoiseTables::Loops loops = RecordedNoiseTables::Get(set);
        const std::pair<const float*, int> tables[] = {{loops.mA, RecordedNoiseTables::kLongLoopLength},
                                                       {loops.mB, RecordedNoiseTables::kLongLoopLength},
                                                       {loops.mShort, RecordedNoiseTables::kShortLoopLength}};
        for (const auto& [table, length] : tables)
        {
            ASSERT_NE(table, nullptr);
            float peak = 0.0f;
            double sum = 0.0;
            for (int index = 0; index < length; ++index)
            {
                peak = std::max(peak, std::fabs(table[index]));
                sum += table[index];
            }
            EXPECT_FLOAT_EQ(peak, RecordedNoiseTables::kPeak);
            // Noise, not a constant: centred and far from silent.
            EXPECT_LT(std::fabs(sum / length), 0.05);
            EXPECT_NE(table[0], table[1]);
        }
    }
    EXPECT_EQ(RecordedNoiseTables::Get(RecordedNoiseTables::kNoSet).mA, nullptr);
}

TEST_F(NoiseSource, WhiteNoiseLiesBetweenHalfAndOneAndAHalfLevels)
{
    Build({Kind::kWhite});
    for (int block = 0; block < 100; ++block)
    {
        mHarness.Process();
        for (float sample : Block(0))
        {
            EXPECT_GE(sample, 0.5f);
            EXPECT_LT(sample, 1.5f);
        }
    }
}

TEST_F(NoiseSource, OutputsOfOneKindShareOneReadPosition)
{
    Build({Kind::kLoopA, Kind::kLoopA});
    mHarness.Process();
    const float* a = RecordedNoiseTables::Get(RecordedNoiseTables::kStandardRateSet).mA;
    EXPECT_EQ(Block(0), Slice(a, 0, 32));
    EXPECT_EQ(Block(1), Slice(a, 32, 32));
}

TEST_F(NoiseSource, LoopsWrapAfter88100Samples)
{
    Build({Kind::kLoopB});
    const float* b = RecordedNoiseTables::Get(RecordedNoiseTables::kStandardRateSet).mB;
    // 2753 blocks leave the position at 88096.
    for (int block = 0; block < 2753; ++block)
        mHarness.Process();
    ASSERT_EQ(mHarness.Get().mPositionB, 88096);
    mHarness.Process();
    std::vector<float> expected = Slice(b, 88096, 4);
    const std::vector<float> start = Slice(b, 0, 28);
    expected.insert(expected.end(), start.begin(), start.end());
    EXPECT_EQ(Block(0), expected);
}

TEST_F(NoiseSource, TheSampleRateChoosesTheLoopsAndPositionsCarryOver)
{
    Build({Kind::kLoopA}, 8, 44100.0);
    EXPECT_EQ(Set(), RecordedNoiseTables::kStandardRateSet);
    mHarness.Process();
    mHarness.Context().SetSampleRate(96000.0);
    mHarness.Process();
    EXPECT_EQ(Set(), RecordedNoiseTables::kHighRateSet);
    EXPECT_EQ(Block(0), Slice(RecordedNoiseTables::Get(RecordedNoiseTables::kHighRateSet).mA, 32, 32));

    // Rates outside both sets keep the last choice.
    for (double rate : {32000.0, 64000.0})
    {
        mHarness.Context().SetSampleRate(rate);
        mHarness.Process();
        EXPECT_EQ(Set(), RecordedNoiseTables::kHighRateSet) << rate;
    }
    mHarness.Context().SetSampleRate(88200.0);
    mHarness.Process();
    EXPECT_EQ(Set(), RecordedNoiseTables::kHighRateSet);
    mHarness.Context().SetSampleRate(48000.0);
    mHarness.Process();
    EXPECT_EQ(Set(), RecordedNoiseTables::kStandardRateSet);
}

TEST_F(NoiseSource, WithoutTheTableSwitchNoLoopsAreChosenAndTheyStaySilent)
{
    Build({Kind::kLoopA, Kind::kWhite}, 7);
    mHarness.Process();
    EXPECT_EQ(Set(), RecordedNoiseTables::kNoSet);
    EXPECT_EQ(Block(0), std::vector<float>(32, 0.0f));
    EXPECT_GE(Block(1)[0], 0.5f);
}

TEST_F(NoiseSource, TheShortLoopCarriesASmallPositiveDither)
{
    Build({Kind::kShortLoop});
    mHarness.Record().Float(NoiseSourceModule::kFirstLevelValue) = 0.0f;
    mHarness.Process();
    for (float sample : Block(0))
    {
        EXPECT_GE(sample, 0.000005f);
        EXPECT_LT(sample, 0.000015f);
    }
    mHarness.Context().mNoiseTableSwitch = 0;
    mHarness.Process();
    EXPECT_EQ(Block(0), std::vector<float>(32, 0.00001f));
}

TEST_F(NoiseSource, KindsBeyondThreeLeaveTheirOutputAlone)
{
    Build({Kind::kWhite});
    mHarness.SetRaw(12, 4);
    float* samples = mHarness.Output(0);
    std::fill_n(samples, 32, 7.0f);
    mHarness.Process();
    EXPECT_EQ(Block(0), std::vector<float>(32, 7.0f));
    // The level parameter scales; the module shows no display value.
    const auto [display, kind] = mHarness.SetRaw(7, 8192);
    EXPECT_EQ(kind, -1);
    EXPECT_FLOAT_EQ(mHarness.Record().Float(NoiseSourceModule::kFirstLevelValue), 0.5f);
}
