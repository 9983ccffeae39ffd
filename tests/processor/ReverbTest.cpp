#include "StereoEffectHarness.h"

#include "processor/modules/ModuleSlotClasses.h"
#include "processor/modules/ReverbModule.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace StereoEffectTests;

namespace
{
using Reverb = ReverbModule;
using ReverbHarness = EffectHarness<Reverb, VoiceModuleWrapperF>;

// Parameters 7..16 of a fully wet reverb at 0 dB.
void InitPatch(ReverbHarness& ioHarness, float inSize, float inDamping, float inHighPass, float inPreDelay)
{
    ioHarness.Init(Reverb::kFirstParameter,
                   {inSize, inSize, inDamping, inDamping, inHighPass, inPreDelay, 1.0f, 1.0f, 0.75f, 0.0f});
}

class ReverbTest : public ::testing::Test
{
protected:
    ReverbHarness mHarness;
    std::vector<float> mLeft;
    std::vector<float> mRight;
};

// Energy of consecutive windows of one output, from inFrom on.
std::vector<double> WindowEnergies(const std::vector<float>& inSignal, int inFrom, int inWindow)
{
    std::vector<double> energies;
    for (int start = inFrom; start + inWindow <= static_cast<int>(inSignal.size()); start += inWindow)
        energies.push_back(Energy(inSignal, start, start + inWindow));
    return energies;
}
} // namespace

TEST_F(ReverbTest, ParametersDecodeAndReport)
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
    const float brightest = 40.0f * std::pow(1.059f, 80.0f);
    const Case cases[] = {
        {7, 1.0f, Reverb::kFeedback, 0.95f, 0.95f, 4},
        {8, 0.5f, Reverb::kStored8, 0.475f, 0.475f, 4},
        {9, 0.0f, Reverb::kDampingFrequency, 40.0f, 40.0f, 1},
        {9, 1.0f, Reverb::kDampingFrequency, brightest, brightest, 1},
        {10, 1.0f, Reverb::kStored10, brightest, brightest, 1},
        {11, 0.0f, Reverb::kHighPassFrequency, 60.0f, 60.0f, 1},
        {11, 0.5f, Reverb::kHighPassFrequency, 250.0f, 250.0f, 1},
        {11, 1.2f, Reverb::kHighPassFrequency, 400.0f, 400.0f, 1},
        {12, 0.0f, Reverb::kPreDelay, 1.0f, 1.0f, 5},
        {12, 1.0f, Reverb::kPreDelay, 200.0f, 200.0f, 5},
        {13, 0.3f, Reverb::kMix, 0.3f, 30.0f, 9},
        {15, 0.75f, Reverb::kOutputGain, 1.0f, 0.0f, 0},
        {15, 0.05f, Reverb::kOutputGain, 1e-4f, -80.0f, 0},
    };
    for (const Case& entry : cases)
    {
        int kind = -1;
        const float display = mHarness.Set(entry.mIndex, entry.mValue, &kind);
        EXPECT_NEAR(mHarness.mRecord.Float(entry.mRecordValue), entry.mStored, 1e-3f * std::fabs(entry.mStored))
            << entry.mIndex;
        EXPECT_NEAR(display, entry.mDisplay, 1e-3f * std::fabs(entry.mDisplay) + 1e-4f) << entry.mIndex;
        EXPECT_EQ(kind, entry.mKind) << entry.mIndex;
    }
    int kind = -1;
    EXPECT_EQ(mHarness.SetRaw(14, 0, &kind), 0.0f);
    EXPECT_EQ(kind, 8);
    EXPECT_EQ(mHarness.mRecord.Int(Reverb::kStereo), 0);
    EXPECT_EQ(mHarness.SetRaw(16, 1, &kind), 1.0f);
    EXPECT_EQ(mHarness.mRecord.Int(Reverb::kBypass), 1);
    EXPECT_EQ(mHarness.Set(17, 0.5f, &kind), -12345.0f);
    EXPECT_EQ(kind, -1);

    // A stored program: feedback words unscaled, stereo whatever it says.
    mHarness.Init(Reverb::kFirstParameter, {0.8f, 0.6f, 0.5f, 0.5f, 0.0f, 1.0f, 0.5f, 0.0f, 0.75f, 0.0f});
    EXPECT_NEAR(mHarness.mRecord.Float(Reverb::kFeedback), 0.8f, 1e-4f);
    EXPECT_NEAR(mHarness.mRecord.Float(Reverb::kStored8), 0.6f, 1e-4f);
    EXPECT_EQ(mHarness.mRecord.Int(Reverb::kStereo), 1);
    EXPECT_FLOAT_EQ(mHarness.mRecord.Float(Reverb::kPreDelay), 200.0f);
}

TEST_F(ReverbTest, PreDelayMovesTheFirstEchoAndGlides)
{
    std::vector<int> onsets;
    for (const float preDelay : {0.0f, 1.0f})
    {
        InitPatch(mHarness, 0.5f, 0.5f, 0.0f, preDelay);
        mHarness.Build();
        mHarness.Render(Impulse(0), Impulse(0), 16000, mLeft, mRight);
        onsets.push_back(FirstAbove(mLeft, 0.0f));
    }
    // 1 ms and 200 ms at 48 kHz: 48 and 9600 samples, then the shortest line
    // the left side hears (2473 samples) and its wandering read offset (22 to
    // 67 samples).
    EXPECT_GE(onsets[0], 48 + 2473 + 22);
    EXPECT_LE(onsets[0], 48 + 2473 + 67);
    EXPECT_GE(onsets[1], 9600 + 2473 + 22);
    EXPECT_LE(onsets[1], 9600 + 2473 + 67);

    // A change glides by 1 % of the distance per block.
    Reverb& reverb = mHarness.Build();
    EXPECT_FLOAT_EQ(reverb.mSmoothedPreDelay, 9600.0f);
    mHarness.Set(12, 0.0f);
    mHarness.RenderSilence(32, mLeft, mRight);
    EXPECT_NEAR(reverb.mSmoothedPreDelay, 9600.0f - 0.01f * (9600.0f - 48.0f), 1e-2f);
}

TEST_F(ReverbTest, TailDecaysWithoutNaNOrDenormals)
{
    struct Setting
    {
        float mSize;
        float mDamping;
        float mHighPass;
        bool mReachesSilence;
    };
    const Setting settings[] = {{0.5f, 0.5f, 0.0f, true}, {1.0f, 1.0f, 0.0f, false}, {1.0f, 0.0f, 1.0f, false}};
    constexpr int kBurst = 24000;
    constexpr int kLength = 48000 * 8;
    constexpr int kWindow = 12000;
    for (const bool flushToZero : {false, true})
    {
        const FlushToZeroScope scope(flushToZero);
        for (const Setting& setting : settings)
        {
            InitPatch(mHarness, 0.0f, setting.mDamping, setting.mHighPass, 0.5f);
            // Live settings: the size knob scales its feedback by 0.95.
            mHarness.Set(7, setting.mSize);
            mHarness.Build();
            mHarness.Render(Noise(kBurst, 20), Noise(kBurst, 21), kLength, mLeft, mRight);
            const std::string name = "size " + std::to_string(setting.mSize) + " damping " +
                                     std::to_string(setting.mDamping) + " ftz " + std::to_string(flushToZero);
            EXPECT_EQ(CountUnclean(mLeft), 0) << name;
            EXPECT_EQ(CountUnclean(mRight), 0) << name;
            for (const std::vector<float>* output : {&mLeft, &mRight})
            {
                const std::vector<double> energies = WindowEnergies(*output, kBurst, kWindow);
                ASSERT_GT(energies.front(), 1.0) << name;
                for (std::size_t window = 1; window < energies.size(); ++window)
                {
                    if (energies[window - 1] == 0.0)
                        EXPECT_EQ(energies[window], 0.0) << name << " window " << window;
                    else
                        EXPECT_LT(energies[window], energies[window - 1]) << name << " window " << window;
                }
                EXPECT_LT(energies.back(), 1e-6 * energies.front()) << name;
                if (setting.mReachesSilence)
                    EXPECT_EQ(energies.back(), 0.0) << name;
            }
        }
    }
}

TEST_F(ReverbTest, FeedbackZeroLeavesOnlyTheDelayedInput)
{
    InitPatch(mHarness, 0.0f, 1.0f, 0.0f, 0.0f);
    mHarness.Build();
    mHarness.Render(Impulse(0), Impulse(0), 48000, mLeft, mRight);
    const int onset = FirstAbove(mLeft, 0.0f);
    EXPECT_GT(onset, 1933);
    // Nothing circulates: once the longest line has passed the impulse on,
    // only the interpolators' dying ring is left, and it ends in silence.
    EXPECT_GT(Energy(mLeft, onset, 4400), 0.5);
    EXPECT_LT(Energy(mLeft, 4400, 48000), 1e-3 * Energy(mLeft, onset, 4400));
    EXPECT_EQ(Energy(mLeft, 40000, 48000), 0.0);
}

TEST_F(ReverbTest, StereoOffGivesBothSidesTheSameWet)
{
    InitPatch(mHarness, 0.6f, 0.5f, 0.0f, 0.0f);
    mHarness.SetRaw(14, 0);
    mHarness.Build();
    mHarness.Render(Noise(4800, 30), Noise(4800, 31), 19200, mLeft, mRight);
    EXPECT_GT(Energy(mLeft, 0, 19200), 1.0);
    EXPECT_EQ(mLeft, mRight);

    mHarness.SetRaw(14, 1);
    mHarness.Build();
    mHarness.Render(Noise(4800, 30), Noise(4800, 31), 19200, mLeft, mRight);
    EXPECT_NE(mLeft, mRight);
}

TEST_F(ReverbTest, BypassGlidesToTheDrySignalAtUnityGain)
{
    InitPatch(mHarness, 0.6f, 0.5f, 0.0f, 0.0f);
    mHarness.Set(15, 0.25f);
    Reverb& reverb = mHarness.Build();
    mHarness.Render(Noise(9600, 40), Noise(9600, 41), 9600, mLeft, mRight);
    EXPECT_FLOAT_EQ(reverb.mSmoothedMix, 1.0f);

    mHarness.SetRaw(16, 1);
    mHarness.RenderSilence(32, mLeft, mRight);
    EXPECT_FLOAT_EQ(reverb.mSmoothedMix, 0.99f);
    mHarness.RenderSilence(32 * 1500, mLeft, mRight);
    const std::vector<float> input = Noise(512, 42);
    mHarness.Render(input, input, 512, mLeft, mRight);
    for (std::size_t n = 0; n < input.size(); ++n)
        ASSERT_NEAR(mLeft[n], input[n], 1e-4f) << n;
}

TEST_F(ReverbTest, DampingInputDarkensTheTail)
{
    const std::vector<float> burst = Noise(4800, 50);
    InitPatch(mHarness, 0.9f, 0.8f, 0.0f, 0.0f);
    mHarness.Build();
    mHarness.Render(burst, burst, 48000, mLeft, mRight);
    const double open = Energy(mLeft, 9600, 48000);

    mHarness.SetControl(4, -0.5f);
    mHarness.Build();
    mHarness.Render(burst, burst, 48000, mLeft, mRight);
    EXPECT_LT(Energy(mLeft, 9600, 48000), 0.5 * open);
    EXPECT_EQ(CountUnclean(mLeft), 0);
}

TEST_F(ReverbTest, MemoryLeftByAnEarlierModuleIsNeverHeard)
{
    InitPatch(mHarness, 0.9f, 0.5f, 0.0f, 0.5f);
    mHarness.Build(true);
    mHarness.RenderSilence(9600, mLeft, mRight);
    EXPECT_EQ(FirstAbove(mLeft, 0.0f), -1);
    EXPECT_EQ(FirstAbove(mRight, 0.0f), -1);
    mHarness.Render(Noise(9600, 60), Noise(9600, 61), 96000, mLeft, mRight);
    EXPECT_EQ(CountUnclean(mLeft), 0);
    EXPECT_EQ(CountUnclean(mRight), 0);
}

// A reverb whose tail has died out skips its silent blocks; a second one is
// kept from ever skipping by forgetting, before each block, that its network
// is silent. Both must play and end up the same, bit for bit.
TEST_F(ReverbTest, ARestingReverbPlaysTheNextSoundAsIfItHadRunThroughTheSilence)
{
    const FlushToZeroScope scope(true);
    constexpr int kBurst = 24000;
    constexpr int kSilence = 48000 * 8;
    constexpr int kTail = 48000;
    constexpr int kLeadIn = 4800;
    ReverbHarness running;
    for (ReverbHarness* harness : {&mHarness, &running})
    {
        InitPatch(*harness, 0.5f, 0.5f, 0.0f, 0.5f);
        harness->Build(true);
    }
    Reverb& resting = mHarness.GetModule();
    Reverb& reference = running.GetModule();
    const std::vector<float> noises[2] = {Noise(kBurst, 70), Noise(kBurst, 71)};
    TwinPlayer player(mHarness, running, [&reference] { reference.mNetworkZeroRun = 0; });
    // A new reverb rests over memory an earlier module left behind.
    player.Play(nullptr, kLeadIn);
    player.Play(noises, kBurst);
    player.Play(nullptr, kSilence / 2);
    // Glides go on at rest: a new pre-delay and mix while nothing sounds.
    for (ReverbHarness* harness : {&mHarness, &running})
    {
        harness->Set(12, 0.9f);
        harness->Set(13, 0.6f);
    }
    player.Play(nullptr, kSilence / 2);
    EXPECT_EQ(resting.mNetworkZeroRun, Reverb::kLineLength);
    EXPECT_EQ(resting.mPreDelayZeroRun, Reverb::kPreDelayLength);
    player.Play(noises, kBurst);
    player.Play(nullptr, kTail);

    EXPECT_TRUE(player.SameOutputs());
    const int secondBurst = kLeadIn + kBurst + kSilence;
    for (const std::vector<float>& side : player.mOutputs[0])
        EXPECT_GT(Energy(side, secondBurst, secondBurst + kBurst), 1.0);
    EXPECT_EQ(std::memcmp(resting.mLines, reference.mLines, sizeof(resting.mLines)), 0);
    EXPECT_EQ(resting.mRandom, reference.mRandom);
    EXPECT_EQ(resting.mSampleCounter, reference.mSampleCounter);
    EXPECT_EQ(resting.mWriteIndex, reference.mWriteIndex);
    EXPECT_EQ(resting.mWritten, reference.mWritten);
    EXPECT_EQ(resting.mPreDelayIndex, reference.mPreDelayIndex);
    EXPECT_EQ(resting.mPreDelayWritten, reference.mPreDelayWritten);
    EXPECT_EQ(resting.mSmoothedMix, reference.mSmoothedMix);
    EXPECT_EQ(resting.mSmoothedPreDelay, reference.mSmoothedPreDelay);
}
