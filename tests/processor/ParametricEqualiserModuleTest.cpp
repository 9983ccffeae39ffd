#include "EffectModuleHarness.h"

#include "processor/modules/ModuleSlotClasses.h"
#include "processor/modules/ParametricEqualiserModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace tarsine;
using namespace tarsine::test;
using Eq = ParametricEqualiserModule;

namespace
{
using EqHarness = EffectModuleHarness<Eq, VoiceModuleWrapperC>;

// Every gain at 0 dB, every band on, mix 1 and output level 0 dB.
std::map<int, std::int16_t> FlatPatch()
{
    std::map<int, std::int16_t> words;
    for (const int gain : {Eq::kLowShelfGain, Eq::kPeak1Gain, Eq::kPeak2Gain, Eq::kHighShelfGain})
        words[gain] = FractionWord(0.5f);
    for (int band = 0; band < Eq::kBandCount; ++band)
        words[Eq::kFirstBandSwitch + band] = 1;
    words[Eq::kMix] = FractionWord(1.0f);
    words[Eq::kOutputGain] = FractionWord(0.75f);
    words[Eq::kPeak1Frequency] = FractionWord(0.4f);
    words[Eq::kPeak2Frequency] = FractionWord(0.6f);
    words[Eq::kHighShelfFrequency] = FractionWord(0.8f);
    return words;
}

// Output over input RMS, in dB, of a sine at inFrequency after a settling time.
double MeasureGain(EqHarness& ioHarness, float* ioInput, double inFrequency, float inInputGain = 1.0f)
{
    const double step = 2.0 * std::numbers::pi * inFrequency / ioHarness.Context().mSampleRate;
    double inEnergy = 0.0;
    double outEnergy = 0.0;
    for (int block = 0; block < 1200; ++block)
    {
        for (int n = 0; n < 32; ++n)
            ioInput[n] = static_cast<float>(0.5 * std::sin(step * (block * 32 + n)));
        ioHarness.Process();
        if (block < 600)
            continue;
        for (int n = 0; n < 32; ++n)
        {
            const double in = inInputGain * ioInput[n];
            inEnergy += in * in;
            outEnergy += static_cast<double>(ioHarness.Output(0)[n]) * ioHarness.Output(0)[n];
        }
    }
    return 10.0 * std::log10(outEnergy / inEnergy);
}
} // namespace

TEST(ParametricEqualiser, FlatSettingsLeaveTheSignalUnchanged)
{
    EqHarness harness;
    harness.Init(FlatPatch());
    harness.Construct();
    float* in = harness.AddAudio(0);
    double worst = 0.0;
    for (int block = 0; block < 300; ++block)
    {
        for (int n = 0; n < 32; ++n)
            in[n] = static_cast<float>(std::sin(0.05 * (block * 32 + n)) + 0.3 * std::sin(1.7 * n + block));
        harness.Process();
        for (int n = 0; n < 32; ++n)
            worst = std::max(worst, static_cast<double>(std::fabs(harness.Output(0)[n] - in[n])));
    }
    EXPECT_LT(worst, 1e-5);
}

TEST(ParametricEqualiser, BandGainIsMetAtItsFrequency)
{
    // The warping assumes 44.1 kHz, so at 48 kHz a band acts 48/44.1 higher.
    constexpr double kWarp = 48000.0 / 44100.0;
    const struct
    {
        const char* mName;
        int mFrequencyIndex;
        float mFrequency;
        double mHertz;
        int mGainIndex;
        int mQIndex;
        float mGain;
        double mDecibels;
        double mProbe;
        bool mOn;
    } cases[] = {
        {"peak 2 boost", Eq::kPeak2Frequency, 0.4f, 1000.0, Eq::kPeak2Gain, Eq::kPeak2Q, 12.0f / 18, 12.04, 1.0, true},
        {"peak 2 cut", Eq::kPeak2Frequency, 0.4f, 1000.0, Eq::kPeak2Gain, Eq::kPeak2Q, 1.0f / 18, -13.98, 1.0, true},
        {"peak 1 boost", Eq::kPeak1Frequency, 0.5f, 3500.0, Eq::kPeak1Gain, Eq::kPeak1Q, 1.0f, 20.0, 1.0, true},
        {"peak 2 off", Eq::kPeak2Frequency, 0.4f, 1000.0, Eq::kPeak2Gain, Eq::kPeak2Q, 1.0f, 0.0, 1.0, false},
        {"low shelf boost", Eq::kLowShelfFrequency, 0.4f, 1000.0, Eq::kLowShelfGain, -1, 12.0f / 18, 12.04, 0.05, true},
        {"low shelf cut", Eq::kLowShelfFrequency, 0.4f, 1000.0, Eq::kLowShelfGain, -1, 0.0f, -20.0, 0.05, true},
        {"high shelf boost", Eq::kHighShelfFrequency, 0.3f, 500.0, Eq::kHighShelfGain, -1, 12.0f / 18, 12.04, 30.0,
         true},
        {"high shelf cut", Eq::kHighShelfFrequency, 0.3f, 500.0, Eq::kHighShelfGain, -1, 4.0f / 18, -6.02, 30.0, true},
    };
    for (const auto& entry : cases)
    {
        EqHarness harness;
        auto words = FlatPatch();
        words[entry.mFrequencyIndex] = FractionWord(entry.mFrequency);
        words[entry.mGainIndex] = FractionWord(entry.mGain);
        if (entry.mQIndex >= 0)
            words[entry.mQIndex] = FractionWord(0.2f);
        const int band = entry.mGainIndex == Eq::kLowShelfGain ? 0
                         : entry.mGainIndex == Eq::kPeak1Gain  ? 1
                         : entry.mGainIndex == Eq::kPeak2Gain  ? 2
                                                               : 3;
        words[Eq::kFirstBandSwitch + band] = entry.mOn ? 1 : 0;
        harness.Init(words);
        EXPECT_NEAR(harness.Record().Float(entry.mFrequencyIndex), entry.mHertz, 1.0) << entry.mName;
        harness.Construct();
        float* in = harness.AddAudio(0, 0.5f);
        const double measured = MeasureGain(harness, in, entry.mHertz * kWarp * entry.mProbe, 0.5f);
        EXPECT_NEAR(measured, entry.mOn ? entry.mDecibels : 0.0, 0.35) << entry.mName;
    }
}

TEST(ParametricEqualiser, FrequenciesFollowModulationAndGlideWithinTheRange)
{
    EqHarness harness;
    harness.Init(FlatPatch());
    Eq& eq = harness.Construct();
    harness.AddAudio(0);
    // 0.12 x 100 semitones: one octave up for the low shelf.
    ModuleOutput& lowShelf = harness.AddControl(2, 0.12f);
    harness.AddControl(10, 5.0f, 1.0f, ShapeWord(0, 6));
    harness.Process();
    EXPECT_NEAR(eq.mFrequency[0], 2.0f * harness.Record().Float(Eq::kLowShelfFrequency), 0.01f);
    lowShelf.SetValue(-50.0f);
    harness.Process();
    EXPECT_EQ(eq.mFrequency[0], Eq::kLowestFrequency);
    // The high shelf is pushed far beyond the top and glides to it.
    for (int block = 0; block < 300; ++block)
        harness.Process();
    EXPECT_EQ(eq.mFrequency[3], Eq::kHighestFrequency);
}

TEST(ParametricEqualiser, NewPeak1GlidesUpWhilePeak2StartsAtItsTarget)
{
    EqHarness harness;
    harness.Init(FlatPatch());
    Eq& eq = harness.Construct();
    harness.AddAudio(0);
    const float peak1 = harness.Record().Float(Eq::kPeak1Frequency);
    const float peak2 = harness.Record().Float(Eq::kPeak2Frequency);
    for (int block = 0; block < 31; ++block)
        harness.Process();
    EXPECT_NEAR(eq.mFrequency[1] / peak1, 1.0 - std::pow(1.0 - Eq::kFrequencyGlide, 31), 1e-3);
    EXPECT_NEAR(eq.mFrequency[1] / peak1, 0.75, 0.01);
    EXPECT_NEAR(eq.mFrequency[2], peak2, 1e-3);
}

TEST(ParametricEqualiser, BypassPassesTheScaledInputWhateverMixAndLevel)
{
    EqHarness harness;
    auto words = FlatPatch();
    words[Eq::kPeak2Gain] = FractionWord(1.0f);
    words[Eq::kMix] = FractionWord(0.3f);
    words[Eq::kOutputGain] = FractionWord(0.2f);
    words[Eq::kBypass] = 1;
    harness.Init(words);
    harness.Construct();
    float* in = harness.AddAudio(0, 0.25f);
    for (int n = 0; n < 32; ++n)
        in[n] = std::sin(0.2f * n);
    harness.Process();
    for (int n = 0; n < 32; ++n)
        EXPECT_FLOAT_EQ(harness.Output(0)[n], 0.25f * in[n]);
}

TEST(ParametricEqualiser, ParametersReportTheirValuesAndKinds)
{
    EqHarness harness;
    const struct
    {
        int mIndex;
        float mFraction;
        float mDisplay;
        int mKind;
    } cases[] = {
        {Eq::kPeak1Frequency, 0.35f, 750.0f, 1}, {Eq::kHighShelfFrequency, 1.0f, 20000.0f, 1},
        {Eq::kLowShelfGain, 0.5f, 0.0f, 0},      {Eq::kPeak2Gain, 1.0f, 20.0f, 0},
        {Eq::kPeak2Gain, 0.0f, -20.0f, 0},       {Eq::kPeak1Q, 0.4f, 0.4f, 4},
        {Eq::kMix, 0.25f, 0.25f, 4},             {Eq::kOutputGain, 1.0f, 12.0f, 0},
    };
    for (const auto& entry : cases)
    {
        const auto [display, kind] = harness.Set(entry.mIndex, entry.mFraction);
        // Patch words hold fractions in steps of 1/16384.
        EXPECT_NEAR(display, entry.mDisplay, 0.2f) << entry.mIndex;
        EXPECT_EQ(kind, entry.mKind) << entry.mIndex;
    }
    EXPECT_NEAR(harness.Record().Float(Eq::kPeak1Q), 4.0f, 1e-3);
    EXPECT_EQ(harness.SetRaw(Eq::kFirstBandSwitch + 2, 1).second, 8);
    EXPECT_EQ(harness.SetRaw(Eq::kReportedWord, 3).second, 7);
    EXPECT_EQ(harness.SetRaw(25, 3).second, -1);
}

TEST(ParametricEqualiser, ExtremeModulationKeepsTheOutputClean)
{
    EqHarness harness;
    harness.Init(FlatPatch());
    harness.Construct();
    float* in = harness.AddAudio(0);
    // Q driven to zero and below, gains far beyond the table.
    harness.AddControl(6, -1.0f);
    harness.AddControl(9, -3.0f);
    harness.AddControl(5, 1.0f, 1.0f, ShapeWord(0, 6));
    for (int block = 0; block < 200; ++block)
    {
        for (int n = 0; n < 32; ++n)
            in[n] = block < 100 ? std::sin(0.1f * n) : 0.0f;
        harness.Process();
        ASSERT_TRUE(IsClean(harness.Output(0), 32)) << block;
    }
}
