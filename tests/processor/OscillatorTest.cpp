// The oscillator and its waveform kernels: pitch, ranges, clamps, band-limited
// waves, pulse width, audio-rate pitch, pass-through and hard sync.
#include "SignalAnalysis.h"

#include "processor/OrvelleAudioFilter.h"
#include "processor/kernel/EngineContext.h"
#include "processor/kernel/SoftwareKernel.h"
#include "processor/modules/BandLimitedStepTable.h"
#include "processor/modules/BlockBufferPool.h"
#include "processor/modules/EffectCurves.h"
#include "processor/modules/ModuleConnection.h"
#include "processor/modules/ModuleParameters.h"
#include "processor/modules/ModuleSlotClasses.h"
#include "processor/modules/ModuleTypeTable.h"
#include "processor/modules/OscillatorKernels.h"
#include "processor/modules/OscillatorModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

using namespace tarsine;
using namespace tarsine::test;

namespace
{
constexpr double kSampleRate = 48000.0;
constexpr int kBlock = 32;
// Key 60 with the default tuning: 440 Hz times 2 x 0.2973.
constexpr double kMiddleC = 440.0 * 0.5946;

// Parameters of the default patch's first oscillator: model 8, pulse width,
// fine tune and interval in the middle, a saw on output 0.
std::vector<std::int16_t> OscillatorBlock()
{
    std::vector<std::int16_t> block(20);
    block[3] = 8;
    block[8] = 8192;
    block[9] = 8192;
    block[10] = 5406;
    block[12] = OscillatorModule::kSaw;
    block[13] = block[14] = block[15] = OscillatorModule::kNoWave;
    return block;
}

// One oscillator in pool storage with hand-made inputs: a value source on the
// pitch input and, on request, buffer sources on the other inputs.
class OscillatorRig
{
public:
    explicit OscillatorRig(const std::vector<std::int16_t>& inBlock = OscillatorBlock(), int inVoice = 0)
    {
        mContext.mBlockBuffers = mBuffers.get();
        mContext.SetSampleRate(kSampleRate);
        std::vector<std::int16_t> words(inBlock.size() + 2);
        std::copy(inBlock.begin(), inBlock.end(), words.begin() + 2);
        ModuleTypeTable::Init(OscillatorModule::kModuleType, words.data(), static_cast<int>(inBlock.size()), &mRecord,
                              &mContext);
        mOscillator = static_cast<OscillatorModule*>(KernelModule::Construct(
            mStorage.get(), OscillatorModule::kModuleType, &mRecord, inVoice, &mContext));
        mPitch.ResetAsValue();
        Connect(0, &mPitch, 16384, 0);
    }

    ~OscillatorRig()
    {
        mOscillator->ReleaseOutputs();
        for (ModuleOutput& source : mAudioSources)
            source.ReleaseBuffer();
    }

    // A wire into input inInput; inputs must be connected in ascending order.
    void Connect(int inInput, ModuleOutput* inSource, std::int16_t inAmount, std::uint16_t inShape)
    {
        ModuleConnection connection;
        connection.mAmount = inAmount;
        connection.mShape = inShape;
        mConnections.push_back(connection);
        mInputs.push_back(inSource);
        ++mCounts[static_cast<std::size_t>(inInput)];
    }

    // A buffer source whose samples the test writes.
    float* ConnectAudio(int inInput, std::int16_t inAmount, std::uint16_t inShape = 0)
    {
        ModuleOutput& source = mAudioSources[mAudioSourceCount++];
        source.ResetAsBuffer(mBuffers.get());
        source.AddReader();
        Connect(inInput, &source, inAmount, inShape);
        return source.GetSamples();
    }

    float* Listen(int inOutput)
    {
        mOscillator->GetOutput(inOutput)->AddReader();
        return mOscillator->GetOutput(inOutput)->GetSamples();
    }

    void Set(int inIndex, std::int16_t inValue)
    {
        float display = 0.0f;
        int kind = 0;
        ModuleTypeTable::SetParameter(OscillatorModule::kModuleType, inValue, inIndex, &display, &kind, &mRecord,
                                      &mContext);
    }

    void Process()
    {
        static_cast<KernelModule*>(mOscillator)->Process(mConnections.data(), mInputs.data(), mCounts.data());
    }

    std::vector<float> Render(int inOutput, int inBlocks)
    {
        const float* samples = mOscillator->GetOutput(inOutput)->GetSamples();
        std::vector<float> rendered;
        for (int block = 0; block < inBlocks; ++block)
        {
            Process();
            rendered.insert(rendered.end(), samples, samples + kBlock);
        }
        return rendered;
    }

    std::unique_ptr<BlockBufferPool> mBuffers = std::make_unique<BlockBufferPool>();
    EngineContext mContext;
    ModuleParameters mRecord;
    std::unique_ptr<OscillatorSlot> mStorage = std::make_unique<OscillatorSlot>();
    OscillatorModule* mOscillator = nullptr;
    ModuleOutput mPitch;
    std::array<ModuleOutput, 4> mAudioSources{};
    std::size_t mAudioSourceCount = 0;
    std::vector<ModuleConnection> mConnections;
    std::vector<ModuleOutput*> mInputs;
    std::array<InputCount, OscillatorModule::kInputCount> mCounts{};
};

double StepArea(int inPhase)
{
    double area = 0.0;
    for (int tap = 0; tap < BandLimitedStepTable::kTaps; ++tap)
        area += 1.0 - BandLimitedStepTable::At(tap, inPhase);
    return area;
}

// A wave with the band-limited steps replaced by plain jumps, for contrast.
std::vector<float> NaiveSaw(double inFrequency, int inCount)
{
    std::vector<float> samples;
    double phase = 0.0;
    for (int index = 0; index < inCount; ++index)
    {
        samples.push_back(static_cast<float>(phase - 0.5));
        phase += inFrequency / kSampleRate;
        phase -= std::floor(phase);
    }
    return samples;
}
} // namespace

TEST(BandLimitedStep, StartsAtZeroSettlesOnOneAndMovesOneSixtyFourthPerPhase)
{
    EXPECT_EQ(BandLimitedStepTable::At(0, 0), 0.0f);
    // Tap 0 rises gently across its phases, then the step takes off.
    for (int phase = 1; phase < BandLimitedStepTable::kPhases; ++phase)
        EXPECT_GE(BandLimitedStepTable::At(0, phase), BandLimitedStepTable::At(0, phase - 1));
    EXPECT_LT(BandLimitedStepTable::At(0, 63), 0.1f);
    EXPECT_GT(BandLimitedStepTable::At(2, 0), 0.4f);
    float peak = 0.0f;
    for (int tap = 0; tap < BandLimitedStepTable::kTaps; ++tap)
    {
        for (int phase = 0; phase < BandLimitedStepTable::kPhases; ++phase)
        {
            const float value = BandLimitedStepTable::At(tap, phase);
            peak = std::max(peak, value);
            if (tap >= 24)
                EXPECT_NEAR(value, 1.0f, 0.001f) << tap << "/" << phase;
        }
    }
    // The ringing of a step whose band ends close to half the sample rate.
    EXPECT_GT(peak, 1.08f);
    EXPECT_LT(peak, 1.25f);
    // Phase 64 of a tap is phase 0 of the next, also past the last tap.
    EXPECT_EQ(BandLimitedStepTable::At(3, 64), BandLimitedStepTable::At(4, 0));
    EXPECT_NEAR(BandLimitedStepTable::At(30, 127), 1.0f, 0.001f);

    // The area above the step: about 2.23 taps, one 64th less per phase.
    const double area = StepArea(0);
    EXPECT_NEAR(area, 2.228, 0.03);
    for (int phase = 0; phase < BandLimitedStepTable::kPhases; ++phase)
        EXPECT_NEAR(StepArea(phase), area - phase / 64.0, 0.002) << phase;
}

TEST(BandLimitedStep, HasLittleEnergyPastTheSampleRatesHalf)
{
    // The step's derivative, sampled 64 times per sample, is its impulse.
    const int points = BandLimitedStepTable::kTaps * BandLimitedStepTable::kPhases;
    auto response = [&](double inCyclesPerSample) {
        std::complex<double> sum = 0.0;
        for (int index = 1; index <= points; ++index)
        {
            const double slope = BandLimitedStepTable::kValues[index] - BandLimitedStepTable::kValues[index - 1];
            sum += slope * std::polar(1.0, -2.0 * std::numbers::pi * inCyclesPerSample * index / 64.0);
        }
        return std::abs(sum);
    };
    EXPECT_NEAR(response(0.0), 1.0, 1e-3);
    EXPECT_GT(response(0.4), 0.9);
    for (double frequency : {0.6, 0.75, 1.0, 1.5, 2.0, 4.0})
        EXPECT_LT(20.0 * std::log10(response(frequency)), -40.0) << frequency;
}

TEST(OscillatorKernels, DpwPulseAtHalfWidthIsASquareOfNineTenthsOfTheSawHeight)
{
    OscillatorKernelState state{};
    float sine[32];
    state.mSineBuffer = sine;
    state.mWidthPrevious = state.mWidthNow = 0.5f;
    state.mRestart = 1;
    const float frequency = 375.0f; // 128 samples per cycle
    float frequencies[32];
    std::fill(std::begin(frequencies), std::end(frequencies), frequency);
    std::vector<float> wave;
    for (int block = 0; block < 16; ++block)
    {
        OscillatorKernels::RenderDpwPulse(state, frequencies, static_cast<float>(kSampleRate));
        state.mRestart = 0;
        for (int sample = 0; sample < 32; ++sample)
            wave.push_back(state.mPulseRing[(state.mPulseWrite + 32 + sample) & 63]);
    }
    const auto [low, high] = std::minmax_element(wave.begin() + 128, wave.end());
    EXPECT_NEAR(*high - *low, 0.9f, 0.03f);
    EXPECT_NEAR(*high, -*low, 0.02f);
}

TEST(OscillatorKernels, TintHalvesAtFiveKilohertzAndVanishesAtTen)
{
    EXPECT_NEAR(OscillatorKernels::Tint(100.0f), 1.0f, 1e-6);
    EXPECT_NEAR(OscillatorKernels::Tint(5000.0f), 0.5f, 1e-6);
    EXPECT_LT(OscillatorKernels::Tint(10000.0f), 1e-6);
}

TEST(OscillatorKernels, SyncedSineResetsAtTheHalfStepItsEventFallsIn)
{
    OscillatorKernelState state{};
    float sine[32];
    state.mSineBuffer = sine;
    std::array<float, 32> sync{};
    auto phaseAfter = [&](float inEvent) {
        state.mSinePhase = 1.0f;
        sync[0] = inEvent;
        OscillatorKernels::RenderSyncSine(state, 1000.0f, sync.data(), static_cast<float>(kSampleRate));
        return state.mSinePhase;
    };
    const float halfStep = 1000.0f * 6.28318f / (2.0f * static_cast<float>(kSampleRate));
    EXPECT_NEAR(phaseAfter(0.0f), std::fmod(1.0f + 64.0f * halfStep, 6.2831855f), 1e-4);
    EXPECT_NEAR(phaseAfter(31.9f), 64.0f * halfStep, 1e-4);
    EXPECT_NEAR(phaseAfter(32.0f), 63.0f * halfStep, 1e-4);
}

TEST(Oscillator, DefaultPatchPlaysMiddleCAt261Point6Hertz)
{
    Brevoni::Processor::OrvelleAudioFilter filter;
    filter.Init();
    filter.SetSampleRate(kSampleRate);
    SoftwareKernel& kernel = filter.GetKernel();
    std::vector<float> left(kBlock);
    std::vector<float> right(kBlock);
    // The patch posted at start-up is executed in the first block.
    filter.ProcessBlock(left.data(), right.data(), kBlock);
    filter.HandleMidiMessage(0x90, 60, 100);
    std::vector<float> first;
    std::vector<float> second;
    for (int block = 0; block < 400; ++block)
    {
        filter.ProcessBlock(left.data(), right.data(), kBlock);
        int index = 0;
        while (index < SoftwareKernel::kVoiceCount && kernel.GetVoice(index).GetOwner() != 0)
            ++index;
        ASSERT_LT(index, SoftwareKernel::kVoiceCount) << "block " << block;
        const Voice& voice = kernel.GetVoice(index);
        const ModuleManager& connections = kernel.GetProgram(0).GetConnections();
        const float* one = voice.GetModule(connections.GetPositionSlot(2))->GetOutput(0)->GetSamples();
        const float* two = voice.GetModule(connections.GetPositionSlot(3))->GetOutput(0)->GetSamples();
        ASSERT_NE(one, nullptr);
        ASSERT_NE(two, nullptr);
        if (block >= 8)
        {
            first.insert(first.end(), one, one + kBlock);
            second.insert(second.end(), two, two + kBlock);
        }
    }
    // The first oscillator follows the second at audio rate (with amount 0),
    // the second runs at the control rate with its fine tune a little up.
    EXPECT_NEAR(EstimateFrequency(first, kSampleRate, 150.0, 400.0), 261.6, 0.1);
    EXPECT_NEAR(EstimateFrequency(second, kSampleRate, 150.0, 400.0), 261.6 * 1.005, 0.1);
    EXPECT_NEAR(Mean(second), 0.0, 0.01);
}

TEST(Oscillator, RangeOneIsExactlyAnOctaveAndFineTuneAndIntervalScaleTheFrequency)
{
    OscillatorRig rig;
    rig.Listen(0);
    rig.Process();
    const float base = rig.mOscillator->GetFrequency();
    EXPECT_NEAR(base, kMiddleC, 0.01);
    rig.Set(7, 1);
    rig.Process();
    EXPECT_EQ(rig.mOscillator->GetFrequency(), 2.0f * base);
    rig.Set(7, -2);
    rig.Process();
    EXPECT_EQ(rig.mOscillator->GetFrequency(), 0.25f * base);

    rig.Set(7, 0);
    rig.Set(9, 16384); // fine tune up by 5 %
    rig.Process();
    EXPECT_NEAR(rig.mOscillator->GetFrequency(), 1.05 * base, 0.01);
    rig.Set(9, 8192);
    rig.Set(10, 16384); // interval +24
    rig.Process();
    EXPECT_NEAR(rig.mOscillator->GetFrequency(), 4.0 * base, 0.01);
}

TEST(Oscillator, IntervalIsWholeSemitonesExceptAtModelZero)
{
    OscillatorRig rig;
    auto semitones = [&] {
        return 12.0 * std::log2(rig.mRecord.Float(OscillatorModule::kIntervalValue));
    };
    const std::vector<std::pair<std::int16_t, double>> cases = {
        {8192, 6.0}, {10923, 12.0}, {16384, 24.0}, {-16384, -12.0}, {0, -12.0}};
    for (const auto& [raw, expected] : cases)
    {
        rig.Set(10, raw);
        EXPECT_NEAR(semitones(), expected, 1e-4) << raw;
    }
    rig.Set(3, 0);
    rig.Set(10, 10923);
    EXPECT_GT(semitones(), 12.0);
    EXPECT_LT(semitones(), 12.01);
}

TEST(Oscillator, FrequencyIsHeldBetweenFourHertzAnd17900)
{
    for (const bool audioRate : {false, true})
    {
        OscillatorRig rig;
        rig.Listen(0);
        if (audioRate)
            std::fill_n(rig.ConnectAudio(0, 0), kBlock, 0.0f);
        const std::vector<std::pair<float, float>> cases = {
            {0.0f, static_cast<float>(kMiddleC)}, {84.0f, 17900.0f}, {200.0f, 17900.0f},
            {-84.0f, 4.0f}, {-130.0f, 4.0f}, {std::nanf(""), static_cast<float>(kMiddleC)}};
        for (const auto& [pitch, expected] : cases)
        {
            rig.mPitch.SetValue(pitch);
            const std::vector<float> wave = rig.Render(0, 2);
            EXPECT_NEAR(rig.mOscillator->GetFrequency(), expected, 0.01) << pitch << " audio rate " << audioRate;
            for (float sample : wave)
                ASSERT_TRUE(std::isfinite(sample));
        }
        // 20 kHz from pitch modulation is clamped as well.
        rig.mPitch.SetValue(static_cast<float>(12.0 * std::log2(20000.0 / kMiddleC)));
        rig.Process();
        EXPECT_EQ(rig.mOscillator->GetFrequency(), 17900.0f);
    }
}

TEST(Oscillator, SawIsBandLimitedWithAMeanOfAboutZero)
{
    // Three octaves and a bit above middle C: harmonics from the eleventh on
    // lie beyond half the sample rate and would fold back.
    const double pitch = 37.3;
    OscillatorRig rig;
    rig.Listen(0);
    rig.mPitch.SetValue(static_cast<float>(pitch));
    rig.Render(0, 4);
    const std::vector<float> saw = rig.Render(0, 1024);
    // Semitone ratios between whole semitones are blended linearly.
    const double frequency = rig.mOscillator->GetFrequency();
    EXPECT_NEAR(frequency, kMiddleC * std::pow(2.0, pitch / 12.0), 0.004 * frequency);
    // Measured over ten periods, where the correlation's peak is sharpest.
    EXPECT_NEAR(10.0 * EstimateFrequency(saw, kSampleRate, frequency / 10.5, frequency / 9.5), frequency, 0.5);

    // What folds back below a quarter of the sample rate stays far below the
    // fundamental; a saw with plain jumps does not.
    const double aliasing = WorstInharmonicDecibels(saw, kSampleRate, frequency, kSampleRate / 4.0);
    const double naive = WorstInharmonicDecibels(NaiveSaw(frequency, 32768), kSampleRate, frequency, kSampleRate / 4.0);
    EXPECT_LT(aliasing, -60.0);
    EXPECT_GT(naive, -45.0);
    EXPECT_LT(WorstInharmonicDecibels(saw, kSampleRate, frequency, kSampleRate / 2.0), -30.0);

    EXPECT_NEAR(Mean(saw), 0.0, 0.02);
    const auto [low, high] = std::minmax_element(saw.begin(), saw.end());
    EXPECT_NEAR(*high - *low, 1.0, 0.3);

    // A low note's mean is about 0 as well.
    OscillatorRig middle;
    middle.Listen(0);
    middle.Render(0, 4);
    EXPECT_NEAR(Mean(middle.Render(0, 1500)), 0.0, 0.005);
}

TEST(Oscillator, EveryWaveSoundsAtItsFrequencyAtControlAndAudioRate)
{
    const double pitch = -5.0; // about 196 Hz
    for (const bool audioRate : {false, true})
    {
        for (const std::int16_t code : {OscillatorModule::kSaw, OscillatorModule::kPulse, OscillatorModule::kSine,
                                        OscillatorModule::kTriangle})
        {
            std::vector<std::int16_t> block = OscillatorBlock();
            block[12] = code;
            OscillatorRig rig(block);
            rig.Listen(0);
            if (audioRate)
                std::fill_n(rig.ConnectAudio(0, 0), kBlock, 0.3f);
            rig.mPitch.SetValue(static_cast<float>(pitch));
            rig.Render(0, 40);
            const std::vector<float> wave = rig.Render(0, 400);
            const double frequency = rig.mOscillator->GetFrequency();
            EXPECT_NEAR(frequency, kMiddleC * std::pow(2.0, pitch / 12.0), 0.5);
            EXPECT_NEAR(EstimateFrequency(wave, kSampleRate, 150.0, 250.0), frequency, 0.3)
                << "code " << code << " audio rate " << audioRate;
            const auto [low, high] = std::minmax_element(wave.begin(), wave.end());
            EXPECT_GT(*high - *low, 0.5f) << "code " << code;
            EXPECT_LT(*high - *low, 3.0f) << "code " << code;
        }
    }
}

// Each fresh oscillator starts at a random phase; at audio rate its first
// blocks leave silence with no step larger than the running wave's.
TEST(Oscillator, FirstAudioRateBlocksStepNoFurtherThanTheRunningWave)
{
    for (const std::int16_t code : {OscillatorModule::kSaw, OscillatorModule::kPulse, OscillatorModule::kTriangle})
    {
        for (int start = 0; start < 12; ++start)
        {
            std::vector<std::int16_t> block = OscillatorBlock();
            block[12] = code;
            OscillatorRig rig(block);
            rig.Listen(0);
            std::fill_n(rig.ConnectAudio(0, 0), kBlock, 0.3f);
            rig.mPitch.SetValue(-24.0f);
            const std::vector<float> wave = rig.Render(0, 200);
            float first = 0.0f;
            float running = 0.0f;
            float previous = 0.0f;
            for (std::size_t index = 0; index < wave.size(); ++index)
            {
                float& step = index < 4 * kBlock ? first : running;
                step = std::max(step, std::fabs(wave[index] - previous));
                previous = wave[index];
            }
            ASSERT_GT(running, 0.01f) << "code " << code;
            EXPECT_LT(first, 1.5f * running) << "code " << code << " start " << start;
        }
    }
}

TEST(Oscillator, PulseWidthGlidesToItsValueUnlessModulated)
{
    std::vector<std::int16_t> block = OscillatorBlock();
    block[12] = OscillatorModule::kPulse;
    block[13] = OscillatorModule::kPulseWidthReport;
    OscillatorRig rig(block);
    rig.Listen(0);
    rig.Listen(1);
    // The first block takes the width at once: model 8's table at 0.5.
    rig.Process();
    EXPECT_FLOAT_EQ(rig.mOscillator->GetSmoothedPulseWidth(), 0.7194f);
    EXPECT_EQ(rig.mOscillator->GetPulseWidthReport(), static_cast<int>(95.0f * 0.7194f));
    rig.Set(8, 16384);
    rig.Process();
    EXPECT_FLOAT_EQ(rig.mOscillator->GetSmoothedPulseWidth(), 0.7194f - (0.7194f - 0.97012f) * 0.05f);
    rig.Render(0, 300);
    EXPECT_NEAR(rig.mOscillator->GetSmoothedPulseWidth(), 0.97012f, 1e-4);
    // The high part of each cycle lasts the width.
    const std::vector<float> wave = rig.Render(0, 1500);
    EXPECT_NEAR(Mean(wave), 0.97012 - 0.5, 0.01);

    // Modulation on input 2 sets the target from its sum and the depth of its
    // first connection's amount.
    OscillatorRig modulated(block);
    modulated.Listen(0);
    ModuleOutput modulation;
    modulation.ResetAsValue();
    modulated.Connect(2, &modulation, 16384, 0);
    modulated.Process();
    EXPECT_NEAR(modulated.mOscillator->GetSmoothedPulseWidth(), 0.506f + 0.5f * 0.4671f, 1e-6);
    modulation.SetValue(1.0f);
    modulated.Render(0, 300);
    EXPECT_NEAR(modulated.mOscillator->GetSmoothedPulseWidth(), 0.506f, 1e-4);
}

TEST(Oscillator, AudioRatePitchFollowsItsSourcePerSampleAndFiltersOutputZero)
{
    std::vector<std::int16_t> block = OscillatorBlock();
    block[12] = OscillatorModule::kPassThrough;
    OscillatorRig rig(block);
    rig.Listen(0);
    float* pitch = rig.ConnectAudio(0, 16384);
    std::fill_n(pitch, kBlock, 0.5f);
    float* through = rig.ConnectAudio(4, 8192);
    std::fill_n(through, kBlock, 2.0f);
    // (x + 0.5) x amount x scale x 1.7 semitones.
    rig.Process();
    EXPECT_NEAR(rig.mOscillator->GetFrequency(), kMiddleC * EffectCurves::SemitoneRatio(1.7f), 0.01);
    // The pass-through of input 4 settles at the tone filter's DC gain.
    const std::vector<float> wave = rig.Render(0, 20);
    EXPECT_NEAR(wave.back(), -1.088f, 1e-4);

    // With a control pitch the same output is the plain pass-through.
    OscillatorRig control(block);
    control.Listen(0);
    std::fill_n(control.ConnectAudio(4, 8192), kBlock, 2.0f);
    EXPECT_EQ(control.Render(0, 1).back(), 1.0f);
}

TEST(Oscillator, PassThroughOnlyWhenNoSawPulseOrTriangleIsAsked)
{
    for (const auto& [second, expectPassThrough] :
         std::vector<std::pair<std::int16_t, bool>>{{OscillatorModule::kSine, true}, {OscillatorModule::kSaw, false}})
    {
        std::vector<std::int16_t> block = OscillatorBlock();
        block[12] = OscillatorModule::kPassThrough;
        block[13] = second;
        OscillatorRig rig(block);
        rig.Listen(0);
        rig.Listen(1);
        std::fill_n(rig.ConnectAudio(4, 16384), kBlock, 0.25f);
        const std::vector<float> wave = rig.Render(0, 4);
        const bool constant = std::all_of(wave.begin(), wave.end(), [](float inSample) { return inSample == 0.25f; });
        EXPECT_EQ(constant, expectPassThrough) << second;
    }
}

TEST(Oscillator, HardSyncFollowsTheLeadingOscillatorsCycles)
{
    auto pitchOf = [](double inHertz) { return static_cast<float>(12.0 * std::log2(inHertz / kMiddleC)); };
    for (const std::int16_t code : {OscillatorModule::kSaw, OscillatorModule::kPulse, OscillatorModule::kSine})
    {
        OscillatorRig leader;
        leader.mPitch.SetValue(pitchOf(100.0));
        leader.Listen(OscillatorModule::kSyncOutput);
        std::vector<std::int16_t> block = OscillatorBlock();
        block[11] = 1;
        block[12] = code;
        OscillatorRig follower(block, 1);
        follower.mPitch.SetValue(pitchOf(150.0));
        follower.Listen(0);
        follower.Connect(3, leader.mOscillator->GetOutput(OscillatorModule::kSyncOutput), 16384, 0);
        std::vector<float> wave;
        for (int block = 0; block < 600; ++block)
        {
            leader.Process();
            follower.Process();
            const float* samples = follower.mOscillator->GetOutput(0)->GetSamples();
            if (block >= 100)
                wave.insert(wave.end(), samples, samples + kBlock);
        }
        EXPECT_NEAR(EstimateFrequency(wave, kSampleRate, 80.0, 140.0), 100.0, 0.2) << "code " << code;
        for (float sample : wave)
            ASSERT_TRUE(std::isfinite(sample));
    }
}

TEST(Oscillator, SyncWithoutASyncBufferRunsFreeAndNoConnectionsAreRead)
{
    std::vector<std::int16_t> block = OscillatorBlock();
    block[11] = 1;
    ModuleOutput noBuffer;
    noBuffer.ResetAsBuffer(nullptr);
    ModuleOutput value;
    value.ResetAsValue();
    for (ModuleOutput* source : {static_cast<ModuleOutput*>(nullptr), &noBuffer, &value})
    {
        OscillatorRig rig(block);
        rig.Listen(0);
        rig.Connect(3, source, 16384, 0);
        rig.Render(0, 10);
        const std::vector<float> wave = rig.Render(0, 400);
        EXPECT_NEAR(EstimateFrequency(wave, kSampleRate, 200.0, 330.0), kMiddleC, 0.3);
    }

    // Without any connection the oscillator reads no list and plays key 60.
    OscillatorRig bare(block);
    float* out = bare.Listen(0);
    for (int index = 0; index < 10; ++index)
        static_cast<KernelModule*>(bare.mOscillator)->Process(nullptr, nullptr, nullptr);
    EXPECT_NEAR(bare.mOscillator->GetFrequency(), kMiddleC, 0.01);
    EXPECT_TRUE(std::any_of(out, out + kBlock, [](float inSample) { return inSample != 0.0f; }));
}

TEST(Oscillator, SetParameterReportsDisplayValues)
{
    OscillatorRig rig;
    struct Case
    {
        int mIndex;
        std::int16_t mRaw;
        float mDisplay;
        int mKind;
    };
    const Case cases[] = {
        {3, 8, 8.0f, 7},          {7, 2, 24.0f, 11},       {8, 16384, 0.97012f, 4}, {9, 16384, 1.05f, 4},
        {10, 16384, 24.0f, 6},    {10, -16384, -12.0f, 6}, {11, 1, 1.0f, 11},       {13, 2, 2.0f, 11},
        {16, 1, 1.0f, 8},         {17, 1, 1.0f, 11},       {18, 8192, 0.5f, 4},
    };
    for (const Case& entry : cases)
    {
        float display = -99.0f;
        int kind = -1;
        ModuleTypeTable::SetParameter(OscillatorModule::kModuleType, entry.mRaw, entry.mIndex, &display, &kind,
                                      &rig.mRecord, &rig.mContext);
        EXPECT_NEAR(display, entry.mDisplay, 1e-4) << entry.mIndex;
        EXPECT_EQ(kind, entry.mKind) << entry.mIndex;
    }
    for (int index : {4, 5, 6, 19})
    {
        float display = -99.0f;
        int kind = -1;
        ModuleTypeTable::SetParameter(OscillatorModule::kModuleType, 1, index, &display, &kind, &rig.mRecord,
                                      &rig.mContext);
        EXPECT_EQ(display, -99.0f) << index;
        EXPECT_EQ(kind, -1) << index;
    }
}
