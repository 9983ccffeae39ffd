#include "StereoEffectHarness.h"

#include "processor/modules/EffectCurves.h"
#include "processor/modules/ModuleSlotClasses.h"
#include "processor/modules/StereoPhaserModule.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace StereoEffectTests;

namespace
{
using Phaser = StereoPhaserModule;

class StereoPhaser : public ::testing::Test
{
protected:
    // Parameters 7..29 of a fully wet phaser at 0 dB; the caller's depth and
    // feedback on both sides, sine LFOs at 1 Hz, centres at 520 Hz.
    void InitPatch(float inDepth, float inFeedback, float inLink = 0.0f)
    {
        const float sine = PatchWordToFloat(2);
        mHarness.Init(Phaser::kFirstParameter,
                      {0.0f, inFeedback, 0.5f, inDepth, sine, 0.5f, inFeedback, 0.5f, inDepth, sine, 0.5f, 0.0f,
                       0.0f, 0.0f, inLink, inLink, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.75f, 0.0f});
    }

    EffectHarness<Phaser, VoiceModuleWrapperA> mHarness;
    std::vector<float> mLeft;
    std::vector<float> mRight;
};
} // namespace

TEST_F(StereoPhaser, ParametersDecodeAndReport)
{
    struct Case
    {
        int mIndex;
        float mValue;
        int mRecordValue;
        float mStored;
        float mDisplay;
        int mKind;
    };
    const Case cases[] = {
        {8, 0.5f, Phaser::kFeedbackLeft, 0.5f, 0.5f, 4},
        {9, 0.5f, Phaser::kCentreLeft, 520.0f, 520.0f, 1},
        {14, 1.0f, Phaser::kCentreRight, 1020.0f, 1020.0f, 4},
        {12, 0.5f, Phaser::kRateLeft, 1.0f, 1.0f, 1},
        {17, 1.0f, Phaser::kRateRight, 50.0f, 50.0f, 1},
        {17, 0.0f, Phaser::kRateRight, 0.001f, 0.001f, 1},
        {25, 0.25f, Phaser::kDryWet, 0.25f, 25.0f, 9},
        {28, 0.75f, Phaser::kOutputGain, 1.0f, 0.0f, 0},
    };
    for (const Case& entry : cases)
    {
        int kind = -1;
        const float display = mHarness.Set(entry.mIndex, entry.mValue, &kind);
        EXPECT_NEAR(mHarness.mRecord.Float(entry.mRecordValue), entry.mStored, 1e-4f) << entry.mIndex;
        EXPECT_NEAR(display, entry.mDisplay, 1e-4f) << entry.mIndex;
        EXPECT_EQ(kind, entry.mKind) << entry.mIndex;
    }
    // Both link indices set the one switch.
    mHarness.SetRaw(21, 1);
    EXPECT_EQ(mHarness.mRecord.Int(Phaser::kLink), 1);
    mHarness.SetRaw(22, 0);
    EXPECT_EQ(mHarness.mRecord.Int(Phaser::kLink), 0);
    // Synchronised, the rates show their divisions.
    mHarness.SetRaw(20, 1);
    int kind = -1;
    EXPECT_EQ(mHarness.Set(12, 0.45f, &kind), 1.0f);
    EXPECT_EQ(kind, 3);
    // Indices outside 7..29 change nothing.
    EXPECT_EQ(mHarness.Set(30, 0.5f, &kind), -12345.0f);
    EXPECT_EQ(kind, -1);
}

TEST_F(StereoPhaser, SyncedLfoRunsTwiceASecondAt120Bpm)
{
    InitPatch(1.0f, 0.0f);
    mHarness.SetRaw(20, 1);
    mHarness.Set(12, 0.45f); // division 1: one cycle per beat
    mHarness.Set(17, 0.5f);  // division 2
    EXPECT_FLOAT_EQ(Phaser::LfoRate(mHarness.mRecord, mHarness.mContext, 0), 2.0f);
    EXPECT_FLOAT_EQ(Phaser::LfoRate(mHarness.mRecord, mHarness.mContext, 1), 4.0f);

    Phaser& phaser = mHarness.Build();
    // One second: the left phase has come round twice, the right four times.
    mHarness.RenderSilence(48000, mLeft, mRight);
    for (const std::uint32_t phase : phaser.mPhases)
    {
        const auto offset = static_cast<std::int32_t>(phase);
        EXPECT_LT(std::abs(offset), 1 << 12) << phase;
    }
    // Half a second: the left LFO is exactly one cycle on, not half a cycle.
    mHarness.Build();
    mHarness.RenderSilence(24000, mLeft, mRight);
    EXPECT_LT(std::abs(static_cast<std::int32_t>(mHarness.GetModule().mPhases[0])), 1 << 12);
}

TEST_F(StereoPhaser, DepthZeroIsAnAllpassAtTheCentre)
{
    InitPatch(0.0f, 0.0f);
    mHarness.Build();
    const std::vector<float> input = Sine(9600, 700.0, 48000.0);
    mHarness.Render(input, input, 9600, mLeft, mRight);
    const double in = Energy(input, 4800, 9600);
    EXPECT_NEAR(Energy(mLeft, 4800, 9600) / in, 1.0, 0.01);
    EXPECT_NEAR(Energy(mRight, 4800, 9600) / in, 1.0, 0.01);
    double difference = 0.0;
    for (int n = 4800; n < 9600; ++n)
        difference += std::fabs(mLeft[static_cast<std::size_t>(n)] - input[static_cast<std::size_t>(n)]);
    EXPECT_GT(difference, 100.0) << "the phase must move";

    // With no depth the LFOs' rates and shapes do not matter.
    const std::vector<float> reference = mLeft;
    mHarness.Set(12, 1.0f);
    mHarness.SetRaw(11, 1);
    mHarness.Build();
    mHarness.Render(input, input, 9600, mLeft, mRight);
    EXPECT_EQ(mLeft, reference);
}

TEST_F(StereoPhaser, LinkedOutputsCarryBothChains)
{
    InitPatch(0.7f, 0.4f, PatchWordToFloat(1));
    mHarness.Build();
    const std::vector<float> input = Noise(4800, 7);
    mHarness.Render(input, {}, 4800, mLeft, mRight);
    EXPECT_GT(Energy(mLeft, 0, 4800), 1.0);
    EXPECT_EQ(mRight, mLeft);

    InitPatch(0.7f, 0.4f, 0.0f);
    mHarness.Build();
    mHarness.Render(input, {}, 4800, mLeft, mRight);
    EXPECT_EQ(FirstAbove(mRight, 0.0f), -1);
}

TEST_F(StereoPhaser, DryWetTakesEffectInTheNextBlock)
{
    InitPatch(0.5f, 0.3f);
    mHarness.Set(25, 0.0f);
    mHarness.SetAmounts(0.5f, 0.25f);
    mHarness.Build();
    EffectHarness<Phaser, VoiceModuleWrapperA> wet;
    wet.mRecord = mHarness.mRecord;
    wet.SetAmounts(0.5f, 0.25f);
    wet.Set(25, 1.0f);
    wet.Build();

    const std::vector<float> first = Noise(320, 8);
    mHarness.Render(first, first, 320, mLeft, mRight);
    for (std::size_t n = 0; n < first.size(); ++n)
        ASSERT_FLOAT_EQ(mLeft[n], 0.5f * first[n]) << n;
    std::vector<float> wetLeft;
    std::vector<float> wetRight;
    wet.Render(first, first, 320, wetLeft, wetRight);

    mHarness.Set(25, 1.0f);
    const std::vector<float> second = Noise(32, 9);
    mHarness.Render(second, second, 32, mLeft, mRight);
    wet.Render(second, second, 32, wetLeft, wetRight);
    EXPECT_EQ(mLeft, wetLeft);
    EXPECT_EQ(mRight, wetRight);
}

TEST_F(StereoPhaser, StaysStableAtTheHighestCutoff)
{
    // Above 1 at 16 kHz and 44.1 kHz: the stage coefficient turns negative.
    const float h = EffectCurves::ExponentialCoefficient(16000.0, 1.0 / 44100.0);
    EXPECT_NEAR(h, 1.65f, 0.01f);
    EXPECT_NEAR(1.0 - 0.9 * h, -0.49, 0.01);

    EffectHarness<Phaser, VoiceModuleWrapperA> harness(44100.0);
    const float square = PatchWordToFloat(1);
    harness.Init(Phaser::kFirstParameter, {0.0f, 0.9f, 1.0f, 1.0f, square, 0.0f, 0.9f, 1.0f, 1.0f, square, 0.0f, 0.0f,
                                           0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.75f, 0.0f});
    harness.Build();
    harness.Render(Noise(88200, 10), Noise(88200, 11), 88200, mLeft, mRight);
    EXPECT_EQ(CountUnclean(mLeft), 0);
    EXPECT_EQ(CountUnclean(mRight), 0);
    EXPECT_LT(*std::max_element(mLeft.begin(), mLeft.end()), 20.0f);
    EXPECT_LT(Energy(mLeft, 44100, 88200), 50.0 * Energy(mLeft, 0, 44100));
}

TEST_F(StereoPhaser, StartsAtRestInStorageAnEarlierModuleLeft)
{
    InitPatch(0.5f, 0.9f);
    mHarness.Build(true);
    mHarness.RenderSilence(320, mLeft, mRight);
    EXPECT_EQ(FirstAbove(mLeft, 0.0f), -1);
    EXPECT_EQ(FirstAbove(mRight, 0.0f), -1);
    mHarness.Render(Noise(4800, 12), Noise(4800, 13), 4800, mLeft, mRight);
    EXPECT_EQ(CountUnclean(mLeft), 0);
    EXPECT_EQ(CountUnclean(mRight), 0);
}

// A phaser whose stages have all gone silent skips its silent blocks; a
// second one is kept from ever skipping by a first stage of 1e-31, a value
// the stage flushes away at its first use. Both must play and end up the
// same, bit for bit: the sweeps go on while the stages rest.
TEST_F(StereoPhaser, ARestingPhaserPlaysTheNextSoundAsIfItHadRunThroughTheSilence)
{
    const FlushToZeroScope scope(true);
    constexpr int kBurst = 4800;
    constexpr int kSilence = 48000 * 2;
    InitPatch(0.5f, 0.9f);
    EffectHarness<Phaser, VoiceModuleWrapperA> running;
    running.mRecord = mHarness.mRecord;
    mHarness.Build(true);
    running.Build(true);
    Phaser& resting = mHarness.GetModule();
    Phaser& reference = running.GetModule();
    const std::vector<float> noises[2] = {Noise(kBurst, 90), Noise(kBurst, 91)};
    TwinPlayer player(mHarness, running, [&reference] {
        double& stage = reference.mChains[0].mStages[0];
        if (stage == 0.0)
            stage = 1e-31;
    });
    player.Play(noises, kBurst);
    player.Play(nullptr, kSilence / 2);
    for (auto* harness : {&mHarness, &running})
        harness->Set(8, 0.8f);
    player.Play(nullptr, kSilence / 2);
    for (const Phaser::Chain& chain : resting.mChains)
    {
        EXPECT_EQ(chain.mOutput, 0.0);
        EXPECT_EQ(chain.mStages[Phaser::kStageCount - 1], 0.0);
    }
    player.Play(noises, kBurst);
    player.Play(nullptr, kBurst);

    EXPECT_TRUE(player.SameOutputs());
    for (const std::vector<float>& side : player.mOutputs[0])
        EXPECT_GT(Energy(side, kBurst + kSilence, 2 * kBurst + kSilence), 1.0);
    EXPECT_EQ(std::memcmp(resting.mPhases, reference.mPhases, sizeof(resting.mPhases)), 0);
    EXPECT_EQ(std::memcmp(resting.mChains, reference.mChains, sizeof(resting.mChains)), 0);
}
