#include "StereoEffectHarness.h"

#include "processor/modules/ModuleSlotClasses.h"
#include "processor/modules/StereoDelayModule.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace StereoEffectTests;

namespace
{
using Delay = StereoDelayModule;

class StereoDelay : public ::testing::Test
{
protected:
    // Parameters 7..20: both times, no feedback, brightest damping, unlinked,
    // fully wet, free running, 0 dB, not bypassed.
    void InitPatch(float inTimeLeft, float inTimeRight, float inDryWet = 1.0f)
    {
        mHarness.Init(Delay::kFirstParameter, {inTimeLeft, inTimeRight, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f,
                                               0.0f, inDryWet, 0.0f, 0.75f, 0.0f});
    }

    // At 44.1 kHz a time's samples are the curve's own.
    EffectHarness<Delay, VoiceModuleWrapperF> mHarness{44100.0};
    std::vector<float> mLeft;
    std::vector<float> mRight;
};

int PeakIndex(const std::vector<float>& inSignal, int inFrom, int inTo)
{
    int peak = inFrom;
    for (int n = inFrom; n < inTo; ++n)
        if (std::fabs(inSignal[static_cast<std::size_t>(n)]) > std::fabs(inSignal[static_cast<std::size_t>(peak)]))
            peak = n;
    return peak;
}
} // namespace

TEST_F(StereoDelay, TimeWordsGiveSamplesAndMilliseconds)
{
    struct Case
    {
        std::int16_t mWord;
        float mSamples;
    };
    // Twice the 11-point table: 400 .. 176400 samples.
    const Case cases[] = {{0, 400.0f},         {4096, 2400.0f},   {8192, 12800.0f}, {12288, 39050.0f},
                          {16384, 176400.0f}, {20000, 176400.0f}, {-100, 400.0f}};
    for (const Case& entry : cases)
    {
        int kind = -1;
        const float display = mHarness.SetRaw(7, entry.mWord, &kind);
        EXPECT_FLOAT_EQ(mHarness.mRecord.Float(Delay::kTimeLeft), entry.mSamples) << entry.mWord;
        EXPECT_EQ(kind, 5);
        EXPECT_NEAR(display, entry.mSamples / 44.1f, 1e-3f) << entry.mWord;
        mHarness.SetRaw(8, entry.mWord, &kind);
        EXPECT_FLOAT_EQ(mHarness.mRecord.Float(Delay::kTimeRight), entry.mSamples);
    }

    // A time is a time: at 96 kHz the same word shows the same milliseconds and
    // heads for as many more samples.
    EffectHarness<Delay, VoiceModuleWrapperF> fast(96000.0);
    EXPECT_NEAR(fast.SetRaw(7, 4096), 2400.0f / 44.1f, 1e-3f);
    EXPECT_NEAR(Delay::TargetTime(fast.mRecord, fast.mContext, 0), 2400.0 * 96000.0 / 44100.0, 1e-6);

    // Synchronised, the same parameter shows its tempo division.
    mHarness.SetRaw(18, 1);
    int kind = -1;
    EXPECT_EQ(mHarness.Set(7, 0.45f, &kind), 1.0f);
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(mHarness.Set(7, 0.43f), -2.0f);
    EXPECT_EQ(mHarness.Set(8, 1.0f), 9.0f);
    EXPECT_EQ(mHarness.mRecord.Int(Delay::kDivisionRight), 9);
}

TEST_F(StereoDelay, ImpulseComesBackAtTheSetTime)
{
    for (const std::int16_t word : {0, 4096, 8192})
    {
        InitPatch(PatchWordToFloat(word), PatchWordToFloat(word));
        const int time = static_cast<int>(mHarness.mRecord.Float(Delay::kTimeLeft));
        mHarness.Build();
        std::vector<float> right(400, 0.0f);
        right[300] = 1.0f;
        mHarness.Render(Impulse(100), right, time + 640, mLeft, mRight);

        EXPECT_EQ(FirstAbove(mLeft, 0.0f), 100 + time) << word;
        EXPECT_EQ(FirstAbove(mRight, 0.0f), 300 + time) << word;
        const int peak = PeakIndex(mLeft, 0, time + 640);
        EXPECT_LE(peak - (100 + time), 4) << word;
        EXPECT_GT(std::fabs(mLeft[static_cast<std::size_t>(peak)]), 0.1f) << word;
    }
}

TEST_F(StereoDelay, FeedbackRepeatsAndCrossFeedbackCrossesOver)
{
    InitPatch(0.25f, 0.0f);
    mHarness.Set(9, 0.5f);
    mHarness.Build();
    mHarness.Render(Impulse(0), {}, 3 * 2400 + 64, mLeft, mRight);
    const double first = Energy(mLeft, 2400, 2432);
    const double second = Energy(mLeft, 4800, 4832);
    const int repeat = FirstAbove(mLeft, 1e-3f, 2600);
    EXPECT_GE(repeat, 4800);
    EXPECT_LE(repeat, 4802);
    EXPECT_GT(second, 0.05 * first);
    EXPECT_LT(second, 0.5 * first);
    EXPECT_EQ(FirstAbove(mRight, 0.0f), -1);

    // Left's cross-feedback enters the right line at once, at half strength.
    InitPatch(0.25f, 0.0f);
    mHarness.Set(11, 1.0f);
    mHarness.Build();
    mHarness.Render(Impulse(0), {}, 2400 + 64, mLeft, mRight);
    EXPECT_EQ(FirstAbove(mRight, 0.0f), 400);
    EXPECT_NEAR(Energy(mRight, 400, 432), 0.25 * Energy(mLeft, 2400, 2432), 1e-3 * Energy(mLeft, 2400, 2432));
}

TEST_F(StereoDelay, DryOnlyPassesTheScaledInputsAtTheOutputLevel)
{
    InitPatch(0.25f, 0.25f, 0.0f);
    mHarness.Set(19, 1.0f); // +12 dB
    mHarness.SetAmounts(0.5f, 1.0f);
    mHarness.Build();
    const std::vector<float> left = Noise(2048, 1);
    const std::vector<float> right = Noise(2048, 2);
    mHarness.Render(left, right, 2048, mLeft, mRight);
    const float gain = std::pow(10.0f, 12.0f / 20.0f);
    for (std::size_t n = 0; n < left.size(); ++n)
    {
        ASSERT_NEAR(mLeft[n], 0.5f * left[n] * gain, 1e-5f) << n;
        ASSERT_NEAR(mRight[n], right[n] * gain, 1e-5f) << n;
    }
}

TEST_F(StereoDelay, BypassGlidesTheWetShareAwayAtUnityGain)
{
    InitPatch(0.25f, 0.25f, 1.0f);
    mHarness.Set(19, 0.0f);
    Delay& delay = mHarness.Build();
    mHarness.SetRaw(20, 1);
    mHarness.Render(Noise(32, 3), {}, 32, mLeft, mRight);
    EXPECT_FLOAT_EQ(delay.mWetShare, 0.99f);
    mHarness.RenderSilence(32 * 1500, mLeft, mRight);
    const std::vector<float> input = Noise(256, 4);
    mHarness.Render(input, {}, 256, mLeft, mRight);
    for (std::size_t n = 0; n < input.size(); ++n)
        ASSERT_NEAR(mLeft[n], input[n], 1e-4f) << n;
}

TEST_F(StereoDelay, LinkCopiesTheLeftChannelToTheRight)
{
    InitPatch(0.25f, 0.5f);
    mHarness.Set(9, 0.3f);
    mHarness.SetRaw(16, 1);
    EXPECT_FLOAT_EQ(mHarness.mRecord.Float(Delay::kTimeRight), 2400.0f);
    EXPECT_EQ(mHarness.mRecord.Int(Delay::kDivisionRight), mHarness.mRecord.Int(Delay::kDivisionLeft));
    EXPECT_FLOAT_EQ(mHarness.mRecord.Float(Delay::kFeedbackRight), mHarness.mRecord.Float(Delay::kFeedbackLeft));

    // Linked, the right time follows the left one whatever it is set to.
    mHarness.Set(8, 0.75f);
    EXPECT_FLOAT_EQ(mHarness.mRecord.Float(Delay::kTimeRight), 2400.0f);
    mHarness.Set(7, 0.0f);
    EXPECT_FLOAT_EQ(mHarness.mRecord.Float(Delay::kTimeRight), 400.0f);

    // A stored program that is linked keeps its own right time in the record
    // but plays the left one.
    mHarness.Init(Delay::kFirstParameter, {0.25f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, PatchWordToFloat(1),
                                           1.0f, 0.0f, 0.75f, 0.0f});
    EXPECT_FLOAT_EQ(mHarness.mRecord.Float(Delay::kTimeRight), 12800.0f);
    mHarness.Build();
    mHarness.Render({}, Impulse(0), 2400 + 64, mLeft, mRight);
    EXPECT_EQ(FirstAbove(mRight, 0.0f), 2400);
}

TEST_F(StereoDelay, SyncedTimesFollowTheTempoAndGlide)
{
    InitPatch(0.45f, 0.45f); // division 1 when synchronised
    Delay& delay = mHarness.Build();
    const double start = delay.mChannels[0].mGlidedTime;
    mHarness.SetRaw(18, 1);
    // One cycle per beat at 120 bpm: half a second.
    EXPECT_DOUBLE_EQ(Delay::TargetTime(mHarness.mRecord, mHarness.mContext, 0), 22050.0);

    mHarness.RenderSilence(32, mLeft, mRight);
    const double afterOneBlock = delay.mChannels[0].mGlidedTime;
    EXPECT_NEAR(afterOneBlock - start, (22050.0 - start) * (1.0 - std::pow(0.9999, 32)), 1e-6);
    // Half way after ln 2 / 0.0001 samples: the read position never jumps.
    mHarness.RenderSilence(6944 - 32, mLeft, mRight);
    EXPECT_NEAR(delay.mChannels[0].mGlidedTime, (start + 22050.0) / 2.0, 150.0);

    mHarness.mContext.mTempo = 60.0f;
    EXPECT_DOUBLE_EQ(Delay::TargetTime(mHarness.mRecord, mHarness.mContext, 1), 44100.0);
}

TEST_F(StereoDelay, SlowTempoKeepsSyncedTimesInsideTheLine)
{
    InitPatch(0.0f, 0.0f); // division -8 when synchronised
    mHarness.SetRaw(18, 1);
    constexpr double kLongest = Delay::kLineLength - 1;
    for (const float tempo : {20.0f, 0.0f, -5.0f})
    {
        mHarness.mContext.mTempo = tempo;
        EXPECT_DOUBLE_EQ(Delay::TargetTime(mHarness.mRecord, mHarness.mContext, 0), kLongest) << tempo;
    }

    mHarness.mContext.mTempo = 20.0f;
    mHarness.Build();
    mHarness.Render(Impulse(0), Impulse(0), Delay::kLineLength + 64, mLeft, mRight);
    EXPECT_EQ(FirstAbove(mLeft, 0.0f), Delay::kLineLength - 1);
    EXPECT_EQ(FirstAbove(mRight, 0.0f), Delay::kLineLength - 1);
    EXPECT_EQ(CountUnclean(mLeft), 0);
}

TEST_F(StereoDelay, MemoryLeftByAnEarlierModuleIsNeverHeard)
{
    InitPatch(0.25f, 0.25f);
    mHarness.Set(9, 0.9f);
    mHarness.Set(10, 0.9f);
    mHarness.Build(true);
    const std::vector<float> burst = Noise(4800, 5);
    mHarness.Render(burst, burst, 48000, mLeft, mRight);
    EXPECT_EQ(FirstAbove(mLeft, 0.0f), FirstAbove(burst, 0.0f) + 2400);
    EXPECT_EQ(CountUnclean(mLeft), 0);
    EXPECT_EQ(CountUnclean(mRight), 0);
}

// A delay whose memory has gone silent skips its silent blocks; a second one
// is kept from ever skipping by forgetting, before each block, that its left
// line is silent. Both must play and end up the same, bit for bit.
TEST_F(StereoDelay, ARestingDelayPlaysTheNextSoundAsIfItHadRunThroughTheSilence)
{
    const FlushToZeroScope scope(true);
    constexpr int kBurst = 4800;
    constexpr int kLeadIn = 4800;
    // The line's whole memory after the echoes have died out.
    constexpr int kSilence = 48000 * 24;
    EffectHarness<Delay, VoiceModuleWrapperF> running(44100.0);
    for (auto* harness : {&mHarness, &running})
    {
        harness->Init(Delay::kFirstParameter, {0.25f, 0.3f, 0.2f, 0.2f, 0.1f, 0.1f, 0.0f, 0.6f, 0.0f, 0.0f, 0.5f,
                                               0.0f, 0.75f, 0.0f});
        harness->Build(true);
    }
    Delay& resting = mHarness.GetModule();
    Delay& reference = running.GetModule();
    const std::vector<float> noises[2] = {Noise(kBurst, 80), Noise(kBurst, 81)};
    TwinPlayer player(mHarness, running, [&reference] { reference.mChannels[0].mZeroRun = 0; });
    // A new delay rests over memory an earlier module left behind.
    player.Play(nullptr, kLeadIn);
    player.Play(noises, kBurst);
    player.Play(nullptr, kSilence / 2);
    // The times glide on at rest: a new time and mix while nothing sounds.
    for (auto* harness : {&mHarness, &running})
    {
        harness->Set(7, 0.3f);
        harness->Set(17, 0.8f);
    }
    player.Play(nullptr, kSilence / 2);
    for (const Delay::Channel& channel : resting.mChannels)
        EXPECT_EQ(channel.mZeroRun, Delay::kLineLength);
    player.Play(noises, kBurst);
    player.Play(nullptr, 48000);

    EXPECT_TRUE(player.SameOutputs());
    const int secondBurst = kLeadIn + kBurst + kSilence;
    for (const std::vector<float>& side : player.mOutputs[0])
        EXPECT_GT(Energy(side, secondBurst, secondBurst + 48000), 1.0);
    EXPECT_EQ(resting.mWetShare, reference.mWetShare);
    for (int channel = 0; channel < 2; ++channel)
    {
        const Delay::Channel& rested = resting.mChannels[channel];
        const Delay::Channel& ran = reference.mChannels[channel];
        EXPECT_EQ(rested.mGlidedTime, ran.mGlidedTime) << channel;
        EXPECT_EQ(rested.mWriteIndex, ran.mWriteIndex) << channel;
        EXPECT_EQ(rested.mWritten, ran.mWritten) << channel;
        EXPECT_EQ(std::memcmp(rested.mLine, ran.mLine, sizeof(rested.mLine)), 0) << channel;
    }
}
