#include "EffectModuleHarness.h"

#include "processor/modules/ModuleSlotClasses.h"
#include "processor/modules/PhaserModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace tarsine;
using namespace tarsine::test;
using Phaser = PhaserModule;

namespace
{
using PhaserHarness = EffectModuleHarness<Phaser, VoiceModuleWrapperA>;

// Six stages, centre 520 Hz, no feedback, sine LFO at 1 Hz, mix 0.5, 0 dB.
std::map<int, std::int16_t> Patch(float inDepth, int inStages = 6, float inMix = 0.5f)
{
    return {{Phaser::kStages, static_cast<std::int16_t>(inStages)},
            {Phaser::kSweepStart, FractionWord(0.5f)},
            {Phaser::kSweepAmount, FractionWord(inDepth)},
            {Phaser::kRate, FractionWord(0.5f)},
            {Phaser::kMix, FractionWord(inMix)},
            {Phaser::kLfoShape, 2},
            {Phaser::kOutputGain, FractionWord(0.75f)}};
}

struct Rig
{
    explicit Rig(const std::map<int, std::int16_t>& inPatch, double inSampleRate = 48000.0)
        : mHarness(inSampleRate)
    {
        mHarness.Init(inPatch);
        mHarness.Construct();
        mInput = mHarness.AddAudio(0);
    }

    // RMS of each block's output (and of the input) for a small sine.
    std::vector<double> BlockLevels(int inBlocks, double inStep, double* outInputLevel = nullptr)
    {
        std::vector<double> levels;
        double inputEnergy = 0.0;
        for (int block = 0; block < inBlocks; ++block)
        {
            double energy = 0.0;
            for (int n = 0; n < 32; ++n)
            {
                mInput[n] = static_cast<float>(0.05 * std::sin(inStep * mTime++));
                inputEnergy += static_cast<double>(mInput[n]) * mInput[n];
            }
            mHarness.Process();
            EXPECT_TRUE(IsClean(mHarness.Output(0), 32));
            for (int n = 0; n < 32; ++n)
                energy += static_cast<double>(mHarness.Output(0)[n]) * mHarness.Output(0)[n];
            levels.push_back(std::sqrt(energy / 32));
        }
        if (outInputLevel != nullptr)
            *outInputLevel = std::sqrt(inputEnergy / (32.0 * inBlocks));
        return levels;
    }

    PhaserHarness mHarness;
    float* mInput = nullptr;
    long mTime = 0;
};
} // namespace

TEST(Phaser, NotchesMoveWithTheLfo)
{
    // A tone of one cycle per block against the dry signal: a static phaser
    // changes its level by a fixed amount, a sweeping one moves notches
    // across it.
    const double step = 2.0 * std::numbers::pi / 32.0;
    // The depth never falls below 0.01, so the still one's LFO barely runs.
    auto stillPatch = Patch(0.0f);
    stillPatch[Phaser::kRate] = 0;
    Rig still(stillPatch);
    Rig swept(Patch(0.3f));
    still.BlockLevels(600, step);
    swept.BlockLevels(600, step);
    const auto stillLevels = still.BlockLevels(3000, step);
    const auto sweptLevels = swept.BlockLevels(3000, step);
    const auto [stillLow, stillHigh] = std::minmax_element(stillLevels.begin(), stillLevels.end());
    const auto [sweptLow, sweptHigh] = std::minmax_element(sweptLevels.begin(), sweptLevels.end());
    EXPECT_LT(*stillHigh / *stillLow, 1.1);
    EXPECT_GT(*sweptHigh / *sweptLow, 10.0);
}

TEST(Phaser, CutoffSweepsAroundTheCentreByTheDepth)
{
    Rig rig(Patch(0.1f));
    float lowest = 1e9f;
    float highest = 0.0f;
    rig.BlockLevels(200, 0.1);
    for (int block = 0; block < 3000; ++block)
    {
        rig.BlockLevels(1, 0.1);
        lowest = std::min(lowest, rig.mHarness.Get().GetCutoff());
        highest = std::max(highest, rig.mHarness.Get().GetCutoff());
    }
    // +-11 semitones around 520 Hz (the glide trims the extremes slightly).
    EXPECT_NEAR(highest, 520.0 * std::pow(2.0, 11.0 / 12.0), 40.0);
    EXPECT_NEAR(lowest, 520.0 * std::pow(2.0, -11.0 / 12.0), 20.0);
}

TEST(Phaser, EveryStageCountIsAnAllpassOfItsOwnPhase)
{
    const double step = 2.0 * std::numbers::pi * 900.0 / 48000.0;
    std::vector<float> last;
    for (int stages = 1; stages <= Phaser::kStageCount; ++stages)
    {
        Rig rig(Patch(0.0f, stages, 1.0f));
        rig.BlockLevels(2000, step);
        double inputLevel = 0.0;
        const auto levels = rig.BlockLevels(300, step, &inputLevel);
        double energy = 0.0;
        for (const double level : levels)
            energy += level * level;
        EXPECT_NEAR(std::sqrt(energy / levels.size()) / inputLevel, 1.0, 0.03) << stages;
        std::vector<float> block(rig.mHarness.Output(0), rig.mHarness.Output(0) + 32);
        EXPECT_NE(block, last) << stages;
        last = block;
    }
}

TEST(Phaser, CutoffStaysBetweenItsFloorAndCeiling)
{
    // The centre glides up from zero: the first blocks sit at the floor.
    auto lowPatch = Patch(0.0f);
    lowPatch[Phaser::kSweepStart] = 0;
    Rig low(lowPatch);
    low.BlockLevels(1, 0.1);
    EXPECT_EQ(low.mHarness.Get().GetCutoff(), Phaser::kLowestCutoff);
    auto patch = Patch(1.0f);
    patch[Phaser::kSweepStart] = FractionWord(1.0f);
    Rig high(patch);
    high.mHarness.AddControl(5, 9.0f);
    float highest = 0.0f;
    for (int block = 0; block < 2000; ++block)
    {
        high.BlockLevels(1, 0.1);
        highest = std::max(highest, high.mHarness.Get().GetCutoff());
        ASSERT_GE(high.mHarness.Get().GetCutoff(), 0.0f);
    }
    EXPECT_EQ(highest, Phaser::kHighestCutoff);
}

TEST(Phaser, LfoSpeedIgnoresTheSampleRate)
{
    std::uint32_t steps[2] = {};
    const double rates[2] = {48000.0, 96000.0};
    for (int index = 0; index < 2; ++index)
    {
        Rig rig(Patch(0.1f), rates[index]);
        rig.BlockLevels(400, 0.1);
        const std::uint32_t before = rig.mHarness.Get().mLfoPhase;
        rig.BlockLevels(1, 0.1);
        steps[index] = rig.mHarness.Get().mLfoPhase - before;
    }
    EXPECT_EQ(steps[0], steps[1]);
    // 1 Hz: one cycle per 1378 blocks.
    EXPECT_NEAR(static_cast<double>(steps[0]), 3116812.0, 2.0);
}

TEST(Phaser, BypassFadesToTheDrySignalAtUnityGain)
{
    auto patch = Patch(0.3f, 6, 1.0f);
    patch[Phaser::kOutputGain] = FractionWord(0.2f);
    patch[Phaser::kFeedback] = FractionWord(0.7f);
    Rig rig(patch);
    rig.BlockLevels(500, 0.1);
    rig.mHarness.SetRaw(Phaser::kBypass, 1);
    rig.BlockLevels(1, 0.1);
    EXPECT_GT(rig.mHarness.Get().mWet, 0.95f);
    rig.BlockLevels(1500, 0.1);
    for (int n = 0; n < 32; ++n)
        EXPECT_NEAR(rig.mHarness.Output(0)[n], rig.mInput[n], 1e-4);
}

TEST(Phaser, StrongNegativeFeedbackModulationStaysClean)
{
    auto patch = Patch(0.5f, 4, 1.0f);
    patch[Phaser::kFeedback] = FractionWord(1.0f);
    Rig rig(patch);
    rig.mHarness.AddControl(4, -50.0f);
    rig.BlockLevels(2000, 0.05);
}

TEST(Phaser, WithoutInputTheStagesRunButNothingIsWritten)
{
    PhaserHarness harness;
    harness.Init(Patch(0.3f));
    harness.Construct();
    std::fill_n(harness.Output(0), 32, 7.0f);
    harness.Process();
    EXPECT_EQ(harness.Output(0)[0], 7.0f);
    EXPECT_NE(harness.Get().mLfoPhase, 0u);
}

TEST(Phaser, ParametersReportTheirValuesAndKinds)
{
    PhaserHarness harness;
    const struct
    {
        int mIndex;
        float mFraction;
        float mDisplay;
        int mKind;
    } cases[] = {
        {Phaser::kSweepStart, 1.0f, 1020.0f, 1}, {Phaser::kRate, 1.0f, 50.0f, 1},
        {Phaser::kRate, 0.5f, 1.0f, 1},          {Phaser::kMix, 0.5f, 50.0f, 9},
        {Phaser::kFeedback, 0.25f, 0.25f, 4},    {Phaser::kOutputGain, 0.75f, 0.0f, 0},
    };
    for (const auto& entry : cases)
    {
        const auto [display, kind] = harness.Set(entry.mIndex, entry.mFraction);
        EXPECT_NEAR(display, entry.mDisplay, 1e-4) << entry.mIndex;
        EXPECT_EQ(kind, entry.mKind) << entry.mIndex;
    }
    harness.SetRaw(Phaser::kSync, 1);
    EXPECT_EQ(harness.Set(Phaser::kRate, 0.5f), std::make_pair(2.0f, 3));
    EXPECT_EQ(harness.SetRaw(Phaser::kStages, 9).first, 6.0f);
    EXPECT_EQ(harness.SetRaw(Phaser::kLfoShape, -2).first, 0.0f);
    EXPECT_EQ(harness.SetRaw(Phaser::kStoredWord, 5), std::make_pair(5.0f, -1));
}
