// The two stereo effect units as the plug-in drives them: the unit's type
// parameter puts an effect into its slot of the global effect chain, the
// unit's parameters reach that effect, and the engine's rendered output
// carries what the effect did.
#include "processor/OrvelleAudioFilter.h"
#include "processor/kernel/OrvelleKernelProgram.h"
#include "processor/kernel/TarsineKernel.h"
#include "processor/mappers/ParameterMapper.h"
#include "processor/mappers/ParameterMapping.h"
#include "processor/modules/ModuleSlot.h"
#include "processor/modules/StereoPhaserModule.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace Brevoni::Processor;

namespace
{
constexpr int kBlock = 32;
constexpr double kSampleRate = 48000.0;

// Index numbers of unit 0 (unit 1 adds 11 and 15).
constexpr int kType = 936;
constexpr int kDryWet = 189;
constexpr int kP1 = 190;
constexpr int kP2 = 191;
constexpr int kP3 = 192;
constexpr int kP4 = 193;
constexpr int kP5 = 194;
constexpr int kOutput = 199;
constexpr int kPhaserSync = 949;

// Feeds a test signal into the parts' mix, where the voices' sound enters the
// effect chain, so that the chain's output can be measured against it.
class FeedingKernel : public tarsine::TarsineKernel
{
public:
    std::vector<float> mFeed;
    std::size_t mFed = 0;

protected:
    // The fed signal stands for voices the engine cannot see: it never rests.
    bool MaySoundWithoutKeys() const override { return true; }
    void ProcessGlobalSection() override
    {
        MixBuffer buffers[kMixBufferEntries] = {};
        GetProgramMixBuffers(buffers);
        for (int sample = 0; sample < kBlock; ++sample, ++mFed)
        {
            const float value = mFed < mFeed.size() ? mFeed[mFed] : 0.0f;
            buffers[0].mSamples[sample] += value;
            buffers[1].mSamples[sample] += value;
        }
        TarsineKernel::ProcessGlobalSection();
    }
};

struct Notification
{
    std::int32_t mIndex;
    float mValue;
};

class FeedingFilter : public OrvelleAudioFilter
{
public:
    FeedingKernel& Kernel() { return static_cast<FeedingKernel&>(GetKernel()); }
    void ParameterValueChanged(std::int32_t inIndex, float inValue) override
    {
        mNotifications.push_back({inIndex, inValue});
        OrvelleAudioFilter::ParameterValueChanged(inIndex, inValue);
    }

    std::vector<Notification> mNotifications;

protected:
    std::unique_ptr<tarsine::SoftwareKernel> CreateKernel() override { return std::make_unique<FeedingKernel>(); }
};

class StereoEffectUnits : public ::testing::Test
{
protected:
    StereoEffectUnits()
    {
        mFilter.Init();
        mFilter.SetSampleRate(kSampleRate);
        Render(kBlock);
    }

    // Renders inSamples of the chain's left output.
    std::vector<float> Render(int inSamples, std::vector<float>* outRight = nullptr)
    {
        std::vector<float> left(static_cast<std::size_t>(inSamples));
        std::vector<float> right(left.size());
        mFilter.ProcessBlock(left.data(), right.data(), inSamples);
        mFilter.GetKernel().ConsumeEvents();
        if (outRight != nullptr)
            *outRight = right;
        return left;
    }

    void Set(int inIndex, float inValue) { mFilter.SetParameterValue(inIndex, inValue); }

    // Selects the effect of kind inKind in unit 0 and lets the slot take it.
    void Select(int inKind)
    {
        Set(kType, static_cast<float>(inKind) * 0.25f);
        Render(kBlock);
    }

    int InnerType(int inUnit)
    {
        auto& kernel = static_cast<tarsine::TarsineKernel&>(mFilter.GetKernel());
        return kernel.GetEffectSlot(inUnit)->GetInnerType();
    }

    const std::uint16_t* UnitBlock(int inUnit)
    {
        int length = 0;
        return mFilter.GetKernelProgram().GetModulePatchData(0, 35 + inUnit, length);
    }

    std::string Text(int inIndex)
    {
        char text[64] = {};
        mFilter.GetParameterText(inIndex, text);
        return text;
    }

    FeedingFilter mFilter;
};
} // namespace

TEST_F(StereoEffectUnits, TypeHalfPutsTheDelayIntoTheSlotAndRefreshesTheUnit)
{
    mFilter.mNotifications.clear();
    Set(kType, 0.5f);
    std::vector<std::int32_t> refreshed;
    for (const Notification& notification : mFilter.mNotifications)
        refreshed.push_back(notification.mIndex);
    std::vector<std::int32_t> expected;
    for (int index = 189; index <= 199; ++index)
        expected.push_back(index);
    for (int index = 937; index <= 950; ++index)
        expected.push_back(index);
    EXPECT_EQ(refreshed, expected);

    Render(kBlock);
    EXPECT_EQ(InnerType(0), 28);
    EXPECT_EQ(InnerType(1), 22);
    EXPECT_FLOAT_EQ(mFilter.GetParameterValue(kType), 0.5f);
    // The refresh read the delay's defaults: its time 1 and dry/wet.
    EXPECT_FLOAT_EQ(mFilter.GetParameters().GetStoredValue(kP1), 11468.0f / 16384.0f);
    EXPECT_EQ(mFilter.GetParameterName(kType), "FX1Typ");
    EXPECT_EQ(mFilter.GetParameterName(kType + 15), "FX2Typ");
    EXPECT_EQ(mFilter.GetParameterName(kDryWet), "FX1DW");
    EXPECT_EQ(mFilter.GetParameterName(kP1 + 11), "FX2P1");
}

TEST_F(StereoEffectUnits, TypeValuesRoundToTheirKindsAndOutOfRangeValuesAreHeld)
{
    const struct
    {
        float mValue;
        int mModuleType;
        float mReadBack;
    } cases[] = {{0.6f, 28, 0.5f},  {0.25f, 24, 0.25f},       {0.75f, 29, 0.75f}, {1.0f, 40, 1.0f},
                 {0.0f, 22, 0.0f},  {7.0f, 40, 1.0f},         {-3.0f, 22, 0.0f},  {std::nanf(""), 22, 0.0f}};
    for (const auto& item : cases)
    {
        Set(kType + 15, item.mValue);
        Render(kBlock);
        EXPECT_EQ(InnerType(1), item.mModuleType) << item.mValue;
        EXPECT_FLOAT_EQ(mFilter.GetParameterValue(kType + 15), item.mReadBack) << item.mValue;
    }
}

TEST_F(StereoEffectUnits, DelayTimeQuarterPostsWord4096AndReads1000Ms)
{
    Select(2);
    Set(kP1, 0.25f);
    EXPECT_EQ(UnitBlock(0)[17], 4096);
    EXPECT_EQ(Text(kP1), "1000 ms");
    EXPECT_EQ(Text(kDryWet), "50.0%");
    EXPECT_FLOAT_EQ(mFilter.GetParameterValue(kP1), 0.25f);
    EXPECT_EQ(mFilter.GetParameters().GetMapper(kP1)->GetDisplayName(kP1), "Delay Time 1");

    // The link switch posts but cannot be read back.
    Set(941, 1.0f);
    EXPECT_EQ(UnitBlock(0)[26], 1);
    mFilter.GetParameters().SetStoredValue(941, 0.25f);
    EXPECT_FLOAT_EQ(mFilter.GetParameterValue(941), 0.25f);
}

TEST_F(StereoEffectUnits, EachKindServesItsOwnParameters)
{
    Select(3);
    Set(kP1, 1.0f);
    EXPECT_EQ(UnitBlock(0)[17], 16384);
    EXPECT_EQ(UnitBlock(0)[18], 16384);

    Select(4);
    Set(947, 0.5f);
    EXPECT_EQ(UnitBlock(0)[26], 2);
    EXPECT_FLOAT_EQ(mFilter.GetParameterValue(947), 0.6666667f);
    EXPECT_EQ(mFilter.GetParameters().GetMapper(kP1)->GetDisplayName(kP1), "Phaser Rate 1");
    // The delay's bypass means nothing to the phaser: it posts nothing and
    // reads as stored.
    const std::uint16_t before = UnitBlock(0)[30];
    Set(937, 1.0f);
    EXPECT_EQ(UnitBlock(0)[30], before);
    mFilter.GetParameters().SetStoredValue(937, 0.4f);
    EXPECT_FLOAT_EQ(mFilter.GetParameterValue(937), 0.4f);

    // A slot holding the pass-through reads every parameter as stored.
    Select(0);
    mFilter.GetParameters().SetStoredValue(kP2, 0.3f);
    EXPECT_FLOAT_EQ(mFilter.GetParameterValue(kP2), 0.3f);
    EXPECT_EQ(Text(kP2), "0.300");
}

TEST_F(StereoEffectUnits, ReverbPreDelayOneReports200Ms)
{
    Select(3);
    Set(kP3, 1.0f);
    Render(kBlock);
    EXPECT_STREQ(mFilter.GetDisplayText(kP3), "200 ms");
}

TEST_F(StereoEffectUnits, SyncedStereoPhaserRunsAtTwoCyclesPerSecondAt120Bpm)
{
    Select(4);
    Set(kPhaserSync, 1.0f);
    // Division 1: one cycle per beat.
    Set(kP1, 0.45f);
    Set(kP4, 0.45f);
    Render(kBlock);
    auto& kernel = static_cast<tarsine::TarsineKernel&>(mFilter.GetKernel());
    auto* phaser = static_cast<tarsine::StereoPhaserModule*>(kernel.GetEffectSlot(0)->GetInner());
    ASSERT_EQ(phaser->GetModuleType(), 40);
    const std::uint32_t before[2] = {phaser->mPhases[0], phaser->mPhases[1]};
    Render(kBlock);
    // Two cycles a second: the phase steps by 2 x 2^32 per second, per block
    // of 32 samples.
    const double step = 2.0 * 4294967296.0 * kBlock / kSampleRate;
    for (int side = 0; side < 2; ++side)
        EXPECT_NEAR(static_cast<double>(phaser->mPhases[side] - before[side]), step, 2.0) << side;
}

TEST_F(StereoEffectUnits, AnImpulseThroughTheDelayComesBackAtTheSetTime)
{
    Select(2);
    Set(kDryWet, 1.0f);
    Set(kOutput, 0.75f);
    Set(kP2, 0.0f);
    Set(kP5, 0.0f);
    Set(kP1, 0.25f);
    Set(kP4, 0.25f);
    Set(196, 1.0f);
    // The time glides from the default to the new one; let it settle.
    Render(int(4 * kSampleRate));

    // 0.25 on the time curve: halfway between 800 and 1600, doubled, samples of
    // 44.1 kHz played at 48 kHz.
    constexpr int kDelay = 2612;
    auto& kernel = mFilter.Kernel();
    kernel.mFeed.assign(kernel.mFed + 1, 0.0f);
    kernel.mFeed.back() = 1.0f;
    std::vector<float> right;
    const std::vector<float> left = Render(kDelay + 4096, &right);
    for (const std::vector<float>* channel : {&left, &std::as_const(right)})
    {
        std::size_t peak = 0;
        for (std::size_t sample = 0; sample < channel->size(); ++sample)
        {
            if (std::fabs((*channel)[sample]) > std::fabs((*channel)[peak]))
                peak = sample;
        }
        // The damping filter in the loop smears the click over a few samples
        // behind the set time; nothing is heard before it (the time's glide
        // leaves a few millionths behind).
        EXPECT_GE(peak, std::size_t{kDelay});
        EXPECT_LE(peak, std::size_t{kDelay + 4});
        EXPECT_GT(std::fabs((*channel)[peak]), 0.05f);
        for (std::size_t sample = 0; sample + 1 < kDelay; ++sample)
            ASSERT_LT(std::fabs((*channel)[sample]), 1e-4f) << sample;
    }
}

TEST_F(StereoEffectUnits, TheReverbTailDecaysWithoutNaNOrDenormals)
{
    Select(3);
    Set(kDryWet, 1.0f);
    Set(kP1, 0.7f);
    Set(kP3, 0.0f);
    Render(kBlock * 100);

    // Half a second of noise, then silence.
    auto& kernel = mFilter.Kernel();
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
    kernel.mFeed.assign(kernel.mFed, 0.0f);
    for (int sample = 0; sample < int(kSampleRate / 2); ++sample)
        kernel.mFeed.push_back(noise(random));
    Render(int(kSampleRate / 2));

    constexpr int kWindow = 4800;
    double previous = HUGE_VAL;
    for (int window = 0; window < 40; ++window)
    {
        std::vector<float> right;
        const std::vector<float> left = Render(kWindow, &right);
        double energy = 0.0;
        for (const std::vector<float>* channel : {&left, &std::as_const(right)})
        {
            for (const float sample : *channel)
            {
                ASSERT_FALSE(std::isnan(sample));
                ASSERT_FALSE(sample != 0.0f && std::fabs(sample) < FLT_MIN) << "denormal " << sample;
                energy += static_cast<double>(sample) * sample;
            }
        }
        EXPECT_LT(energy, previous) << window;
        if (window == 0)
            EXPECT_GT(energy, 1.0);
        previous = energy;
    }
}
