#include "EffectModuleHarness.h"

#include "processor/modules/DistortionModule.h"
#include "processor/modules/ModuleSlotClasses.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarsine;
using namespace tarsine::test;
using Dist = DistortionModule;

namespace
{
using DistHarness = EffectModuleHarness<Dist, VoiceModuleWrapperA>;

// Drive, feedback and bias at their lowest, mix 1, output level 0 dB.
std::map<int, std::int16_t> Patch(int inModel)
{
    return {{Dist::kModel, static_cast<std::int16_t>(inModel)},
            {Dist::kMix, FractionWord(1.0f)},
            {Dist::kOutputGain, FractionWord(0.75f)}};
}

struct Rig
{
    explicit Rig(const std::map<int, std::int16_t>& inPatch)
    {
        mHarness.Init(inPatch);
        mHarness.Construct();
        mInput = mHarness.AddAudio(0);
    }

    // Runs inBlocks blocks of a constant input; answers the last sample.
    float Run(float inValue, int inBlocks = 1)
    {
        for (int block = 0; block < inBlocks; ++block)
        {
            std::fill_n(mInput, 32, inValue);
            mHarness.Process();
        }
        return mHarness.Output(0)[31];
    }

    // Peak of the output over blocks of a sine of amplitude inAmplitude.
    float SinePeak(float inAmplitude, int inBlocks)
    {
        float peak = 0.0f;
        for (int block = 0; block < inBlocks; ++block)
        {
            for (int n = 0; n < 32; ++n)
                mInput[n] = inAmplitude * std::sin(0.05f * static_cast<float>(block * 32 + n));
            mHarness.Process();
            EXPECT_TRUE(IsClean(mHarness.Output(0), 32));
            for (int n = 0; n < 32; ++n)
                peak = std::max(peak, std::fabs(mHarness.Output(0)[n]));
        }
        return peak;
    }

    DistHarness mHarness;
    float* mInput = nullptr;
};
} // namespace

TEST(Distortion, SoftClipperCurveAndItsMirror)
{
    const struct
    {
        float mIn;
        float mOut;
    } cases[] = {{0.0f, 0.0f}, {0.25f, 0.5f}, {0.5f, 0.9166667f}, {0.7f, 1.0f}, {5.0f, 1.0f}};
    for (const auto& entry : cases)
    {
        EXPECT_NEAR(Dist::SoftClip(entry.mIn), entry.mOut, 1e-5) << entry.mIn;
        EXPECT_NEAR(Dist::SoftClip(-entry.mIn), -entry.mOut, 1e-5) << entry.mIn;
    }
    // Through the module: the input stage subtracts the smallest bias.
    Rig rig(Patch(Dist::kSoftClipper));
    for (const auto& entry : cases)
        EXPECT_NEAR(rig.Run(entry.mIn), Dist::SoftClip(entry.mIn - 0.001f), 1e-5) << entry.mIn;
}

TEST(Distortion, ModelTransferShapesStayWithinTheirBounds)
{
    const struct
    {
        int mModel;
        bool mQuality;
        float mLowest;
        float mHighest;
    } cases[] = {
        // The saturation's output tracker may add up to its own swing.
        {Dist::kSaturation, false, -2.5f, 2.5f}, {Dist::kSaturation, true, -3.0f, 3.0f},
        {Dist::kSoftClipper, false, -1.0f, 1.0f}, {Dist::kSineFolder, false, -1.0f, 1.0f},
        {Dist::kSineFolder, true, -1.0f, 1.0f},   {Dist::kCubicClipper, false, -1.0f, 1.0f},
        {Dist::kHalfWaveLimiter, false, 0.0f, 1.0f},
    };
    for (const auto& entry : cases)
    {
        auto patch = Patch(entry.mModel);
        patch[Dist::kDrive] = FractionWord(1.0f);
        patch[Dist::kFeedback] = FractionWord(0.8f);
        patch[Dist::kSmoothing] = FractionWord(0.5f);
        patch[Dist::kQuality] = entry.mQuality ? 1 : 0;
        patch[Dist::kModelFactor] = FractionWord(1.0f);
        Rig rig(patch);
        // Let the wet glide of models 4 and 6 open fully.
        rig.Run(0.0f, 2000);
        float lowest = 0.0f;
        float highest = 0.0f;
        for (int block = 0; block < 300; ++block)
        {
            for (int n = 0; n < 32; ++n)
                rig.mInput[n] = 4.0f * std::sin(0.3f * static_cast<float>(block * 32 + n));
            rig.mHarness.Process();
            ASSERT_TRUE(IsClean(rig.mHarness.Output(0), 32)) << entry.mModel;
            for (int n = 0; n < 32; ++n)
            {
                lowest = std::min(lowest, rig.mHarness.Output(0)[n]);
                highest = std::max(highest, rig.mHarness.Output(0)[n]);
            }
        }
        EXPECT_GE(lowest, entry.mLowest - 1e-4f) << entry.mModel << " quality " << entry.mQuality;
        EXPECT_LE(highest, entry.mHighest + 1e-4f) << entry.mModel << " quality " << entry.mQuality;
        // Every shaper really saturates a loud input.
        EXPECT_GT(highest, 0.5f) << entry.mModel << " quality " << entry.mQuality;
    }
}

TEST(Distortion, SaturationUsesTheFullDriveAndQualitySumsFourShapes)
{
    auto patch = Patch(Dist::kSaturation);
    patch[Dist::kDrive] = FractionWord(1.0f);
    Rig plain(patch);
    EXPECT_EQ(plain.mHarness.Record().Float(Dist::kDrive), 6.0f);
    EXPECT_NEAR(plain.mHarness.Record().Float(Dist::kModelFactor), 0.3f, 1e-7);
    patch[Dist::kQuality] = 1;
    Rig oversampled(patch);
    // A quiet tone, where the shaper is nearly linear: four shapes of the
    // interpolated signal at 0.3 each.
    const float plainPeak = plain.SinePeak(0.001f, 400);
    const float oversampledPeak = oversampled.SinePeak(0.001f, 400);
    EXPECT_NEAR(oversampledPeak / plainPeak, 1.2f, 0.03f);
    // A loud one (12 after the drive) saturates both, the oversampled one at
    // four times 0.3; the output tracker lets the clipped edges overshoot.
    const float loudPlain = plain.SinePeak(2.0f, 100);
    EXPECT_GT(loudPlain, 1.0f);
    EXPECT_LT(loudPlain, 1.5f);
    EXPECT_NEAR(oversampled.SinePeak(2.0f, 100) / loudPlain, 1.2f, 0.1f);
}

TEST(Distortion, SaturationTracksAConstantInputAwayToSilence)
{
    Rig rig(Patch(Dist::kSaturation));
    EXPECT_GT(std::fabs(rig.Run(0.5f)), 0.01f);
    EXPECT_NEAR(rig.mHarness.Get().mDcPole, std::pow(10.0, -160.0 / 48000.0), 1e-12);
    // One second at 48 kHz: the pole is 10^(-160/48000) per tracker step.
    EXPECT_LT(std::fabs(rig.Run(0.5f, 1500)), 1e-3f);
}

// A host may change the rate without building the engine again: the tracker's
// corner stays where it is in hertz.
TEST(Distortion, TheDcTrackerFollowsARateChange)
{
    Rig rig(Patch(Dist::kSaturation));
    rig.Run(0.5f);
    rig.mHarness.Context().SetSampleRate(96000.0);
    rig.Run(0.5f);
    EXPECT_NEAR(rig.mHarness.Get().mDcPole, std::pow(10.0, -160.0 / 96000.0), 1e-12);
    EXPECT_NEAR(rig.mHarness.Get().mDcGain, 1.0 - std::pow(10.0, -160.0 / 96000.0), 1e-12);
}

TEST(Distortion, CubicClipperIsNearlyHardAndDryOnlyIgnoresTheShaper)
{
    Rig cubic(Patch(Dist::kCubicClipper));
    EXPECT_NEAR(cubic.Run(0.01f, 3000), 1.0f, 1e-4);
    EXPECT_NEAR(cubic.Run(-0.01f), -1.0f, 1e-4);

    auto patch = Patch(Dist::kDryOnly);
    patch[Dist::kDrive] = FractionWord(1.0f);
    patch[Dist::kFeedback] = FractionWord(1.0f);
    Rig dryOnly(patch);
    EXPECT_EQ(dryOnly.Run(0.7f), 0.0f);
    dryOnly.mHarness.Set(Dist::kMix, 0.25f);
    EXPECT_NEAR(dryOnly.Run(0.8f), 0.6f, 1e-6);
    EXPECT_EQ(dryOnly.mHarness.Get().mFeedbackState, 0.0f);

    Rig clean(Patch(Dist::kClean));
    EXPECT_EQ(clean.Run(0.3f), 0.3f);
}

TEST(Distortion, BypassPassesDryAtOnceExceptTheGlidedModels)
{
    const struct
    {
        int mModel;
        bool mDryAtOnce;
    } cases[] = {{Dist::kSaturation, true},    {Dist::kSoftClipper, true},     {Dist::kSineFolder, true},
                 {Dist::kDryOnly, true},       {Dist::kCubicClipper, false},   {Dist::kHalfWaveLimiter, false}};
    for (const auto& entry : cases)
    {
        auto patch = Patch(entry.mModel);
        patch[Dist::kOutputGain] = FractionWord(0.3f);
        Rig rig(patch);
        rig.Run(0.2f, 2000);
        rig.mHarness.SetRaw(Dist::kBypass, 1);
        const float first = rig.Run(0.2f);
        if (entry.mDryAtOnce)
            EXPECT_FLOAT_EQ(first, 0.2f) << entry.mModel;
        else
            EXPECT_GT(std::fabs(first - 0.2f), 0.05f) << entry.mModel;
        EXPECT_NEAR(rig.Run(0.2f, 1500), 0.2f, 1e-4) << entry.mModel;
    }
}

TEST(Distortion, ModelChangeDerivesTheDriveFromItsFraction)
{
    DistHarness harness;
    harness.Init(Patch(Dist::kSaturation));
    harness.Set(Dist::kDrive, 0.5f);
    EXPECT_NEAR(harness.Record().Float(Dist::kDrive), 2.6f, 1e-6);
    const auto [display, kind] = harness.SetRaw(Dist::kModel, Dist::kSoftClipper);
    EXPECT_EQ(display, 2.0f);
    EXPECT_EQ(kind, 7);
    EXPECT_NEAR(harness.Record().Float(Dist::kDrive), 1.5f, 1e-6);
    EXPECT_EQ(harness.Record().Float(Dist::kModelFactor), 1.0f);
    // Model 6 keeps the factor its own parameter sets; out-of-range models
    // are held to the nearest one.
    harness.SetRaw(Dist::kModel, 40);
    EXPECT_EQ(harness.Record().Int(Dist::kModel), Dist::kHalfWaveLimiter);
    EXPECT_NEAR(harness.Set(Dist::kModelFactor, 0.4f).first, 0.4f, 1e-4);
    harness.SetRaw(Dist::kModel, -3);
    EXPECT_EQ(harness.Record().Int(Dist::kModel), Dist::kSaturation);
    EXPECT_NEAR(harness.Set(Dist::kModelFactor, 0.4f).first, 0.3f, 1e-6);
}

TEST(Distortion, ParametersReportTheirValuesAndKinds)
{
    DistHarness harness;
    harness.Init(Patch(Dist::kSineFolder));
    const struct
    {
        int mIndex;
        float mFraction;
        float mDisplay;
        int mKind;
    } cases[] = {
        {Dist::kFeedback, 0.5f, 0.2f, 4}, {Dist::kSmoothing, 1.0f, 5.0f, 4}, {Dist::kBias, 0.0f, 0.001f, 4},
        {Dist::kDrive, 1.0f, 7.799997f, 4}, {Dist::kMix, 0.5f, 50.0f, 9},  {Dist::kOutputGain, 0.5f, -12.0f, 0},
    };
    for (const auto& entry : cases)
    {
        const auto [display, kind] = harness.Set(entry.mIndex, entry.mFraction);
        EXPECT_NEAR(display, entry.mDisplay, 1e-4) << entry.mIndex;
        EXPECT_EQ(kind, entry.mKind) << entry.mIndex;
    }
    EXPECT_EQ(harness.SetRaw(Dist::kStoredValue, 3).first, 3.0f);
    EXPECT_EQ(harness.SetRaw(Dist::kQuality, 1).second, 8);
    EXPECT_EQ(harness.SetRaw(19, 1).second, -1);
}

TEST(Distortion, DriveModulationScalesTheInputStage)
{
    Rig rig(Patch(Dist::kSoftClipper));
    rig.mHarness.AddControl(2, 1.0f);
    // Drive 1 x (1 + 1): 0.1 becomes 0.2 before the bias.
    EXPECT_NEAR(rig.Run(0.1f), Dist::SoftClip(0.2f - 0.001f), 1e-5);
    EXPECT_NEAR(rig.mHarness.Get().mModulatedDrive, 2.0f, 1e-6);
}
