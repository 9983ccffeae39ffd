#include "EffectModuleHarness.h"

#include "processor/modules/ChorusFlangerModule.h"
#include "processor/modules/ModuleSlotClasses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

using namespace tarsine;
using namespace tarsine::test;
using Chorus = ChorusFlangerModule;

namespace
{
using ChorusHarness = EffectModuleHarness<Chorus, VoiceModuleWrapperE>;

// One tap, no feedback or spread, rate 1 Hz, mix 1, output level 0 dB.
std::map<int, std::int16_t> Patch(float inAmount, int inTaps = 0)
{
    return {{Chorus::kTapCount, static_cast<std::int16_t>(inTaps)},
            {Chorus::kDelay, FractionWord(0.5f)},
            {Chorus::kRate, FractionWord(0.625f)},
            {Chorus::kAmount, FractionWord(inAmount)},
            {Chorus::kMix, FractionWord(1.0f)},
            {Chorus::kOutputGain, FractionWord(0.75f)}};
}

struct Rig
{
    explicit Rig(const std::map<int, std::int16_t>& inPatch, bool inStereo = false, double inSampleRate = 48000.0)
        : mHarness(inSampleRate)
    {
        mHarness.Init(inPatch);
        mHarness.Construct();
        mLeft = mHarness.AddAudio(0);
        if (inStereo)
            mRight = mHarness.AddAudio(1);
    }

    // Runs blocks of a constant input; answers the last left sample.
    float Run(float inValue, int inBlocks)
    {
        for (int block = 0; block < inBlocks; ++block)
        {
            std::fill_n(mLeft, 32, inValue);
            if (mRight != nullptr)
                std::fill_n(mRight, 32, inValue);
            mHarness.Process();
            EXPECT_TRUE(IsClean(mHarness.Output(0), 32));
        }
        return mHarness.Output(0)[31];
    }

    ChorusHarness mHarness;
    float* mLeft = nullptr;
    float* mRight = nullptr;
};
} // namespace

TEST(ChorusFlanger, TapDelaySweepsOverTheAmountsRange)
{
    // A slow ramp read back through the tap shows the delay in samples: the
    // tap sits 5 + (0.25 sin + 0.5) x 800 x amount samples of 44.1 kHz behind
    // the input, as long at every rate.
    const struct
    {
        float mAmount;
        double mSampleRate;
    } cases[] = {{0.25f, 48000.0}, {0.5f, 48000.0}, {1.0f, 48000.0}, {0.5f, 96000.0}, {0.5f, 192000.0}};
    for (const auto& entry : cases)
    {
        Rig rig(Patch(entry.mAmount), false, entry.mSampleRate);
        const int blocksPerSecond = static_cast<int>(entry.mSampleRate / 32);
        constexpr double kSlope = 1e-4;
        double lowest = 1e9;
        double highest = 0.0;
        long time = 0;
        for (int block = 0; block < 3 * blocksPerSecond; ++block)
        {
            for (int n = 0; n < 32; ++n)
                rig.mLeft[n] = static_cast<float>(kSlope * static_cast<double>(time++));
            rig.mHarness.Process();
            if (block < 2 * blocksPerSecond)
                continue;
            const double delay = (rig.mLeft[31] - rig.mHarness.Output(0)[31]) / kSlope;
            lowest = std::min(lowest, delay);
            highest = std::max(highest, delay);
        }
        // The allpass read adds about half a sample.
        const double scale = entry.mSampleRate / 44100.0;
        EXPECT_NEAR(lowest, (5.0 + 200.0 * entry.mAmount) * scale, 1.5) << entry.mAmount << " at " << entry.mSampleRate;
        EXPECT_NEAR(highest, (5.0 + 600.0 * entry.mAmount) * scale, 1.5) << entry.mAmount << " at " << entry.mSampleRate;
    }
}

TEST(ChorusFlanger, StereoSidesSweepAgainstEachOther)
{
    // Without spread the four LFOs run together: the left taps sit
    // (0.25 sin + 0.5) x D behind their bases, the right ones (0.5 - 0.25 sin)
    // x D, so the two sides' mean delays always add up to the same sum (at
    // 48 kHz, in samples of 44.1 kHz scaled to the rate).
    constexpr float kAmount = 0.5f;
    constexpr double kScale = 48000.0 / 44100.0;
    constexpr double kDepth = 800.0 * kAmount * kScale;
    constexpr double kSlope = 1e-4;
    constexpr double kTapBases = (5.0 + 1.5 * 1.9895347141858912) * kScale;
    Rig rig(Patch(kAmount), true);
    double lowest = 1e9;
    double highest = 0.0;
    long time = 0;
    for (int block = 0; block < 4500; ++block)
    {
        for (int n = 0; n < 32; ++n)
            rig.mLeft[n] = rig.mRight[n] = static_cast<float>(kSlope * static_cast<double>(time++));
        rig.mHarness.Process();
        if (block < 3000)
            continue;
        // Each side is half the sum of four taps of the ramp.
        auto meanDelay = [&](int inOutput) {
            return (2.0 * rig.mLeft[31] - rig.mHarness.Output(inOutput)[31]) / (2.0 * kSlope);
        };
        const double left = meanDelay(0);
        const double right = meanDelay(1);
        EXPECT_NEAR(left + right, 2.0 * kTapBases + kDepth, 2.0) << block;
        lowest = std::min(lowest, left);
        highest = std::max(highest, left);
    }
    EXPECT_NEAR(lowest, kTapBases + 0.25 * kDepth, 2.0);
    EXPECT_NEAR(highest, kTapBases + 0.75 * kDepth, 2.0);
}

TEST(ChorusFlanger, TapCountSelectsOneToFourTapsOnTheMonoPathOnly)
{
    for (int taps = 0; taps <= 3; ++taps)
    {
        Rig mono(Patch(0.1f, taps));
        EXPECT_NEAR(mono.Run(0.1f, 2500), 0.1f * static_cast<float>(taps + 1), 1e-4) << taps;
        // Both sides of the stereo path sum four taps at half level.
        Rig stereo(Patch(0.1f, taps), true);
        EXPECT_NEAR(stereo.Run(0.1f, 2500), 0.2f, 1e-4) << taps;
        EXPECT_NEAR(stereo.mHarness.Output(1)[31], 0.2f, 1e-4) << taps;
    }
}

TEST(ChorusFlanger, FeedbackIsScaledAndBounded)
{
    ChorusHarness harness;
    const auto [display, kind] = harness.Set(Chorus::kFeedback, 1.0f);
    EXPECT_NEAR(display, 0.9f, 1e-6);
    EXPECT_EQ(kind, 4);
    EXPECT_NEAR(harness.Record().Float(Chorus::kFeedback), 0.9f, 1e-6);

    const struct
    {
        float mModulation;
        float mSettled;
    } cases[] = {{1.0f, Chorus::kLargestFeedback}, {-1.0f, 0.0f}, {-40.0f, -Chorus::kLargestFeedback}, {0.0f, 0.9f}};
    for (const auto& entry : cases)
    {
        auto patch = Patch(0.2f);
        patch[Chorus::kFeedback] = FractionWord(1.0f);
        Rig rig(patch);
        rig.mHarness.AddControl(5, entry.mModulation);
        rig.Run(0.3f, 3000);
        EXPECT_NEAR(rig.mHarness.Get().GetFeedback(), entry.mSettled, 1e-4) << entry.mModulation;
        // Stereo: the damped feedback stays bounded as well.
        Rig stereo(patch, true);
        stereo.mHarness.AddControl(5, entry.mModulation);
        stereo.Run(0.3f, 3000);
    }
}

TEST(ChorusFlanger, OffsetsBeyondTheLinesAreHeldInside)
{
    // Delay and amount modulation far beyond 8192 samples, and far negative.
    for (const float modulation : {100.0f, -100.0f})
    {
        for (const bool stereo : {false, true})
        {
            auto patch = Patch(1.0f);
            patch[Chorus::kDelay] = FractionWord(1.0f);
            Rig rig(patch, stereo);
            rig.mHarness.AddControl(2, modulation, 1.0f, ShapeWord(0, 6));
            rig.mHarness.AddControl(4, modulation, 1.0f, ShapeWord(0, 6));
            rig.Run(0.5f, 3000);
            EXPECT_GE(rig.mHarness.Get().GetDelay(), 0.0f);
            EXPECT_LE(rig.mHarness.Get().GetDelay(), Chorus::kLongestDelay);
        }
    }
}

TEST(ChorusFlanger, SpreadGlidesAndEndsAtNoneBelowTheThreshold)
{
    auto patch = Patch(0.2f);
    patch[Chorus::kSpread] = FractionWord(0.5f);
    Rig rig(patch);
    rig.Run(0.1f, 2000);
    EXPECT_NEAR(rig.mHarness.Get().GetSpread(), 0.5f, 1e-3);
    // Gliding back down, the spread stops at exactly none once it is no
    // longer above 0.00001 (0.5 x 0.99^1200 is below it).
    rig.mHarness.Set(Chorus::kSpread, 0.0f);
    rig.Run(0.1f, 1200);
    EXPECT_EQ(rig.mHarness.Get().GetSpread(), 0.0f);
}

TEST(ChorusFlanger, BypassGivesUnityGainAtOnceAndFadesTheWetShare)
{
    auto patch = Patch(0.3f, 3);
    patch[Chorus::kOutputGain] = FractionWord(0.3f);
    Rig rig(patch);
    rig.Run(0.1f, 2000);
    const float wet = rig.mHarness.Get().GetWet();
    rig.mHarness.SetRaw(Chorus::kBypass, 1);
    // Four taps of DC at nearly full wet share and unity gain.
    const float first = rig.Run(0.1f, 1);
    EXPECT_NEAR(rig.mHarness.Get().GetWet(), wet * 0.99f, 1e-6);
    EXPECT_NEAR(first, 0.1f * (1.0f - wet * 0.99f) + 0.4f * wet * 0.99f, 1e-4);
    rig.Run(0.1f, 298);
    EXPECT_LT(rig.mHarness.Get().GetWet(), 0.05f);
    EXPECT_NEAR(rig.Run(0.1f, 1500), 0.1f, 1e-4);
}

TEST(ChorusFlanger, EveryUseOfTheStorageStartsFromSilence)
{
    ChorusHarness harness;
    harness.Init(Patch(0.3f, 3));
    // Storage as a previous voice may have left it, set up or not.
    for (const bool setUp : {false, true})
    {
        for (auto& line : harness.Get().mLines)
            std::fill(std::begin(line), std::end(line), 0.75);
        harness.Get().mMarker = setUp ? Chorus::kSetUpMarker : 12345;
        harness.Get().mSpread = 0.4f;
        harness.Get().mWet = 0.6f;
        harness.Construct();
        EXPECT_EQ(harness.Get().mMarker, Chorus::kSetUpMarker);
        // The spread and wet glides carry over only from a set-up storage.
        EXPECT_EQ(harness.Get().GetSpread(), setUp ? 0.4f : 0.0f);
        EXPECT_EQ(harness.Get().GetWet(), setUp ? 0.6f : 0.0f);
        float* in = harness.AddAudio(0);
        for (int block = 0; block < 400; ++block)
        {
            std::fill_n(in, 32, 0.0f);
            harness.Process();
            for (int n = 0; n < 32; ++n)
                ASSERT_EQ(harness.Output(0)[n], 0.0f) << block;
        }
        harness.Release();
    }
}

TEST(ChorusFlanger, ParametersReportTheirValuesAndKinds)
{
    ChorusHarness harness;
    const struct
    {
        int mIndex;
        float mFraction;
        float mDisplay;
        int mKind;
    } cases[] = {
        {Chorus::kDelay, 1.0f, 3500.0f, 5}, {Chorus::kDelay, 0.0f, 1.0f, 5},   {Chorus::kRate, 1.0f, 5.0f, 1},
        {Chorus::kAmount, 0.5f, 0.5f, 4},   {Chorus::kSpread, 0.2f, 0.2f, 4},  {Chorus::kMix, 0.25f, 25.0f, 9},
        {Chorus::kOutputGain, 0.0f, -100.0f, 0},
    };
    for (const auto& entry : cases)
    {
        const auto [display, kind] = harness.Set(entry.mIndex, entry.mFraction);
        EXPECT_NEAR(display, entry.mDisplay, 1e-3) << entry.mIndex;
        EXPECT_EQ(kind, entry.mKind) << entry.mIndex;
    }
    harness.SetRaw(Chorus::kSync, 1);
    EXPECT_EQ(harness.Set(Chorus::kRate, 0.0f), std::make_pair(-8.0f, 3));
    EXPECT_EQ(harness.SetRaw(Chorus::kTapCount, 7), std::make_pair(3.0f, 7));
    EXPECT_EQ(harness.SetRaw(Chorus::kStoredSwitch, 1), std::make_pair(1.0f, 8));
    EXPECT_EQ(harness.SetRaw(15, 1).second, -1);
}

// A stereo chorus whose lines have gone silent skips its silent blocks; a
// second one is kept from ever skipping by forgetting, before each block,
// that its first line is silent. Both rest first over memory an earlier
// module left behind, and must play and end up the same, bit for bit.
TEST(ChorusFlanger, ARestingStereoChorusPlaysTheNextSoundAsIfItHadRunThroughTheSilence)
{
    std::map<int, std::int16_t> patch = Patch(0.4f);
    patch[Chorus::kFeedback] = FractionWord(0.6f);
    patch[Chorus::kSpread] = FractionWord(0.3f);
    Rig resting(patch, true);
    Rig running(patch, true);
    for (Rig* rig : {&resting, &running})
    {
        for (auto& line : rig->mHarness.Get().mLines)
            std::fill(std::begin(line), std::end(line), 0.75);
    }
    std::mt19937 generator(5);
    std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
    std::vector<float> outputs[2];
    const auto play = [&](int inBlocks, bool inSound) {
        for (int block = 0; block < inBlocks; ++block)
        {
            float samples[2][32];
            for (auto& side : samples)
                for (float& sample : side)
                    sample = inSound ? noise(generator) : 0.0f;
            running.mHarness.Get().mZeroRun[0] = 0;
            for (int which = 0; which < 2; ++which)
            {
                Rig& rig = which == 0 ? resting : running;
                std::copy_n(samples[0], 32, rig.mLeft);
                std::copy_n(samples[1], 32, rig.mRight);
                rig.mHarness.Process();
                for (int side = 0; side < 2; ++side)
                    outputs[which].insert(outputs[which].end(), rig.mHarness.Output(side),
                                          rig.mHarness.Output(side) + 32);
            }
        }
    };
    play(200, false);
    play(150, true);
    play(1500, false);
    // The sweeps go on at rest: a new rate while nothing sounds.
    for (Rig* rig : {&resting, &running})
        rig->mHarness.Set(Chorus::kRate, 0.8f);
    play(1500, false);
    for (const std::int32_t run : resting.mHarness.Get().mZeroRun)
        EXPECT_EQ(run, Chorus::kLineLength);
    play(150, true);
    play(500, false);

    ASSERT_EQ(outputs[0].size(), outputs[1].size());
    EXPECT_EQ(std::memcmp(outputs[0].data(), outputs[1].data(), outputs[0].size() * sizeof(float)), 0);
    const Chorus& rested = resting.mHarness.Get();
    const Chorus& ran = running.mHarness.Get();
    EXPECT_EQ(std::memcmp(rested.mLfoPhase, ran.mLfoPhase, sizeof(rested.mLfoPhase)), 0);
    EXPECT_EQ(std::memcmp(rested.mWriteIndex, ran.mWriteIndex, sizeof(rested.mWriteIndex)), 0);
    EXPECT_EQ(std::memcmp(rested.mWritten, ran.mWritten, sizeof(rested.mWritten)), 0);
    EXPECT_EQ(std::memcmp(rested.mLines, ran.mLines, sizeof(rested.mLines)), 0);
}
