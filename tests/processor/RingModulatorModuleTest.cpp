#include "EffectModuleHarness.h"

#include "processor/modules/ModuleSlotClasses.h"
#include "processor/modules/RingModulatorModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace tarsine;
using namespace tarsine::test;
using Ring = RingModulatorModule;

namespace
{
class RingModulatorTest : public ::testing::Test
{
protected:
    // Mix 1, output level 0 dB, amount parameter 1 (carrier offset 0.19).
    void SetUp() override
    {
        mHarness.Init({{Ring::kBaseFrequency, FractionWord(0.5f)},
                       {Ring::kAmount, FractionWord(1.0f)},
                       {Ring::kMix, FractionWord(1.0f)},
                       {Ring::kOutputGain, FractionWord(0.75f)}});
    }

    // Counts upward zero crossings of output 0 over inBlocks blocks.
    int CountCycles(int inBlocks, float inVoice)
    {
        int cycles = 0;
        float previous = 0.0f;
        for (int block = 0; block < inBlocks; ++block)
        {
            std::fill_n(mVoice, 32, inVoice);
            mHarness.Process();
            for (int n = 0; n < 32; ++n)
            {
                const float sample = mHarness.Output(0)[n];
                cycles += previous < 0.0f && sample >= 0.0f ? 1 : 0;
                previous = sample;
            }
        }
        return cycles;
    }

    EffectModuleHarness<Ring, VoiceModuleWrapperC> mHarness;
    float* mVoice = nullptr;
};
} // namespace

TEST_F(RingModulatorTest, ModulatorInputGivesThePlainProductWithDryWetMix)
{
    for (const float mix : {1.0f, 0.5f, 0.0f})
    {
        mHarness.Set(Ring::kMix, mix);
        EffectModuleHarness<Ring, VoiceModuleWrapperC> harness;
        harness.Record() = mHarness.Record();
        harness.Construct();
        harness.AddAudio(0);
        float* voice = harness.AddAudio(1, 0.5f);
        float* modulator = harness.AddAudio(2, 1.5f);
        // Bypass does not apply to the product.
        harness.SetRaw(Ring::kBypass, 1);
        for (int n = 0; n < 32; ++n)
        {
            voice[n] = std::sin(0.3f * n);
            modulator[n] = std::cos(0.11f * n);
        }
        harness.Process();
        for (int n = 0; n < 32; ++n)
        {
            const float dry = 0.5f * voice[n];
            EXPECT_NEAR(harness.Output(0)[n], 1.5f * modulator[n] * dry * mix + (1.0f - mix) * dry, 1e-6)
                << "mix " << mix << " sample " << n;
        }
    }
}

TEST_F(RingModulatorTest, CarrierRunsAtTheBaseFrequencyWithoutItsOffset)
{
    mHarness.Construct();
    mHarness.AddAudio(0);
    mVoice = mHarness.AddAudio(1);
    // Settle the DC tracker, then count one second of cycles.
    CountCycles(1500, 0.5f);
    EXPECT_NEAR(CountCycles(1500, 0.5f), 300, 2);
    double sum = 0.0;
    float peak = 0.0f;
    for (int block = 0; block < 150; ++block)
    {
        std::fill_n(mVoice, 32, 0.5f);
        mHarness.Process();
        for (int n = 0; n < 32; ++n)
        {
            sum += mHarness.Output(0)[n];
            peak = std::max(peak, std::fabs(mHarness.Output(0)[n]));
        }
    }
    EXPECT_NEAR(sum / (150 * 32), 0.0, 2e-3);
    // 0.6 x 1.4 x the voice's 0.5, less the little the DC tracker (a
    // one-pole high pass near 76 Hz at 48 kHz) takes off a 300 Hz carrier.
    EXPECT_NEAR(peak, 0.42f * 300.0f / std::hypot(300.0f, 76.0f), 0.005f);
}

// A host may change the rate without building the engine again: the DC tracker's
// corner stays where it is in hertz.
TEST_F(RingModulatorTest, TheDcTrackerFollowsARateChange)
{
    mHarness.Construct();
    mHarness.AddAudio(0);
    mHarness.AddAudio(1);
    mHarness.Process();
    EXPECT_NEAR(mHarness.Get().mDcPole, std::pow(10.0, -208.0 / 48000.0), 1e-12);
    mHarness.Context().SetSampleRate(44100.0);
    mHarness.Process();
    EXPECT_NEAR(mHarness.Get().mDcPole, std::pow(10.0, -208.0 / 44100.0), 1e-12);
    EXPECT_NEAR(mHarness.Get().mDcGain, 1.0 - std::pow(10.0, -208.0 / 44100.0), 1e-12);
}

TEST_F(RingModulatorTest, FrequencyStaysAtOrBelow3000HzUnderAnyModulation)
{
    mHarness.Construct();
    mHarness.AddAudio(0);
    mVoice = mHarness.AddAudio(1);
    mHarness.AddControl(3, 1.0f, 1.0f, ShapeWord(0, 6));
    CountCycles(10, 0.5f);
    EXPECT_EQ(mHarness.Get().mFrequency, Ring::kHighestFrequency);
    EXPECT_NEAR(CountCycles(1500, 0.5f), 3000, 3);
}

TEST_F(RingModulatorTest, BypassFadesTheWetShareUntilTurnedOffOnce)
{
    Ring& ring = mHarness.Construct();
    mHarness.AddAudio(0);
    mVoice = mHarness.AddAudio(1);
    EXPECT_EQ(ring.mWet, 1.0f);
    mHarness.SetRaw(Ring::kBypass, 1);
    mHarness.Process();
    EXPECT_NEAR(ring.mWet, 0.99f, 1e-6);
    mHarness.Process();
    EXPECT_NEAR(ring.mWet, 0.99f * 0.99f, 1e-6);
    // Turning bypass off sets the jump flag: the mix jumps from then on.
    mHarness.SetRaw(Ring::kBypass, 0);
    mHarness.Process();
    EXPECT_EQ(ring.mWet, 1.0f);
    mHarness.SetRaw(Ring::kBypass, 1);
    mHarness.Process();
    EXPECT_EQ(ring.mWet, 0.0f);
    // Bypassed at unity gain, the dry voice passes.
    std::fill_n(mVoice, 32, 0.25f);
    mHarness.Process();
    EXPECT_NEAR(mHarness.Output(0)[31], 0.25f, 1e-6);
}

TEST_F(RingModulatorTest, ParametersReportTheirValuesAndKinds)
{
    const struct
    {
        int mIndex;
        float mFraction;
        float mDisplay;
        int mKind;
    } cases[] = {
        {Ring::kMix, 0.5f, 50.0f, 9},          {Ring::kBaseFrequency, 1.0f, 3000.0f, 1},
        {Ring::kBaseFrequency, 0.0f, 0.01f, 1}, {Ring::kAmount, 0.0f, 1.6f, 4},
        {Ring::kAmount, 1.0f, 0.01f, 4},        {Ring::kOutputGain, 0.75f, 0.0f, 0},
    };
    for (const auto& entry : cases)
    {
        const auto [display, kind] = mHarness.Set(entry.mIndex, entry.mFraction);
        EXPECT_NEAR(display, entry.mDisplay, 1e-4) << entry.mIndex;
        EXPECT_EQ(kind, entry.mKind) << entry.mIndex;
    }
    // The effect mapper's attack and decay change and report nothing.
    EXPECT_EQ(mHarness.Set(10, 0.5f).second, -1);
    EXPECT_EQ(mHarness.Set(12, 0.5f).second, -1);
}

TEST_F(RingModulatorTest, MissingVoiceOrModulatorBufferSkipsTheBlock)
{
    mHarness.Construct();
    mHarness.AddAudio(0);
    std::fill_n(mHarness.Output(0), 32, 7.0f);
    mHarness.Process();
    EXPECT_EQ(mHarness.Output(0)[0], 7.0f);
    // A control value where the modulator's audio should be.
    mHarness.AddAudio(1);
    mHarness.AddControl(2, 1.0f);
    mHarness.Process();
    EXPECT_EQ(mHarness.Output(0)[0], 7.0f);
}

TEST_F(RingModulatorTest, LongSilenceAfterSoundStaysClean)
{
    mHarness.Construct();
    mHarness.AddAudio(0);
    mVoice = mHarness.AddAudio(1);
    CountCycles(100, 0.9f);
    for (int block = 0; block < 20000; ++block)
    {
        std::fill_n(mVoice, 32, 0.0f);
        mHarness.Process();
        ASSERT_TRUE(IsClean(mHarness.Output(0), 32)) << block;
    }
    EXPECT_EQ(std::fpclassify(mHarness.Get().mDcState) == FP_SUBNORMAL, false);
}
