// The loaded library played at every rate a host may set up, through set-ups that
// drive the filters, the effects and the sequencer to the top of their ranges.
#include "SignalAnalysis.h"
#include "StereoBlock.h"
#include "basictools/platform/DynamicLibrary.h"
#include "processor/interface/ProcessorInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tarsine::test
{
namespace
{
constexpr int kBlock = 32;
constexpr double kMiddleC = 261.6255653005986;
// The patch the engine posts at start-up runs in its first block.
constexpr int kNoteBlock = 4;
constexpr double kSeconds = 0.6;
constexpr double kPitchFrom = 0.4;
constexpr double kPitchSeconds = 0.15;

const double kRates[] = {8000.0,  11025.0, 16000.0,  22050.0,  24000.0,  32000.0, 44100.0,
                         48000.0, 88200.0, 96000.0, 176400.0, 192000.0, 384000.0};

struct Patch
{
    const char* mName;
    std::vector<std::pair<const char*, float>> mValues;
    // The pitch middle C sounds at, 0 where the set-up plays other notes.
    double mPitch;
};

// Lists are set as the plug-in sets them, item k of n at k / (n - 1).
const Patch kPatches[] = {
    {"default", {}, kMiddleC / 2.0},
    {"resonant filters wide open",
     {{"PROG1_LpfCut", 1.0f}, {"PROG1_LpfRes", 1.0f}, {"PROG1_LpfEnvM", 1.0f}, {"PROG1_HpfCut", 1.0f}},
     0.0},
    {"resonant low-pass at 12 dB",
     {{"PROG1_LpfCut", 0.7f}, {"PROG1_LpfRes", 0.9f}, {"PROG1_LpfSlop", 0.0f}},
     kMiddleC / 2.0},
    {"triangle", {{"PROG1_Osc1Wav", 0.0f}, {"PROG1_OscMix", 0.0f}}, 0.0},
    {"phaser and chorus lines, delay and reverb units",
     {{"PROG1_Ef1Typ", 0.8f}, {"PROG1_Ef2Typ", 0.2f}, {"FX1Typ", 0.5f}, {"FX2Typ", 0.75f}},
     kMiddleC / 2.0},
    {"distortion and ring lines, phaser and chorus units",
     {{"PROG1_Ef1Typ", 0.4f}, {"PROG1_Ef2Typ", 1.0f}, {"FX1Typ", 1.0f}, {"FX2Typ", 0.25f}},
     0.0},
    {"equaliser line", {{"PROG1_Ef1Typ", 0.6f}}, kMiddleC / 2.0},
    {"sequencer on a resonant cutoff",
     {{"PROG1_SqOut1D", 0.75f}, {"PROG1_SqOut1A", 1.0f}, {"PROG1_LpfRes", 0.8f}, {"PROG1_SeqRate", 1.0f}},
     0.0},
    {"arpeggio over four octaves", {{"PolyMod", 0.0f}, {"ArpegMod", 0.25f}, {"ArpRange", 1.0f}}, 0.0},
};

class LoadedEngine
{
public:
    explicit LoadedEngine(double inRate)
    {
        using namespace Brevoni::Processor;
        EXPECT_TRUE(mLibrary.Open(TARSINE_PROCESSOR_LIBRARY)) << mLibrary.GetLastError();
        auto getFactory = mLibrary.GetFunction<GetProcessorFactoryFunction>(kGetProcessorFactoryName);
        mFactory.reset(getFactory());
        mProcessor.reset(mFactory->CreateProcessor());
        mV4 = dynamic_cast<IProcessor_V4*>(mProcessor.get());
        EXPECT_TRUE(mProcessor->Init(nullptr, false, 0));
        SetRate(inRate);
    }

    void SetRate(double inRate)
    {
        mRate = inRate;
        EXPECT_EQ(mV4->SetupProcessing(inRate), kBlock);
        const auto rate = static_cast<float>(inRate);
        EXPECT_TRUE(mProcessor->SetSampleRate(&rate));
    }

    void Set(const Patch& inSetUp)
    {
        mProcessor->BeginParameterChanges();
        for (const auto& [key, value] : inSetUp.mValues)
            EXPECT_TRUE(mProcessor->SetParameter(Index(key), value)) << key;
        mProcessor->EndParameterChanges();
    }

    // inSeconds of audio (left channel), middle C held from the given block on.
    std::vector<float> Play(double inSeconds, int inNoteBlock)
    {
        const auto blocks = static_cast<int>(inSeconds * mRate / kBlock);
        mLamp.clear();
        std::vector<float> left(static_cast<std::size_t>(blocks) * kBlock);
        float right[kBlock];
        for (int block = 0; block < blocks; ++block)
        {
            mProcessor->BeginParameterChanges();
            mProcessor->EndParameterChanges();
            if (block == inNoteBlock)
            {
                Brevoni::Processor::MidiPacket note;
                note.mStatus = 0x90;
                note.mData1 = 60;
                note.mData2 = 100;
                mProcessor->ProcessMidiEvent(&note);
            }
            EXPECT_TRUE(RenderStereoBlock(*mV4, left.data() + block * kBlock, right, kBlock, static_cast<float>(mRate)));
            CheckSamples(right, kBlock);
            RecordLamp(static_cast<double>(block + 1) * kBlock / mRate);
        }
        CheckSamples(left.data(), static_cast<int>(left.size()));
        return left;
    }

    double mRate = 0.0;
    // The first part's LFO lamp as the host reads it: seconds into the last play
    // and value, whenever it changed.
    std::vector<std::pair<double, float>> mLamp;
    int mNonFinite = 0;
    int mSubnormal = 0;

private:
    static constexpr std::int32_t kLfoLampIndex = 977;

    void RecordLamp(double inSeconds)
    {
        Brevoni::Processor::ParameterPacket* list = nullptr;
        std::int32_t count = 0;
        if (!mProcessor->GetOutputParameters(&list, &count))
            return;
        for (std::int32_t index = 0; index < count; ++index)
        {
            if (list[index].mId == kLfoLampIndex && (mLamp.empty() || mLamp.back().second != list[index].mValue))
                mLamp.emplace_back(inSeconds, list[index].mValue);
        }
    }

    int Index(const std::string& inKey)
    {
        for (int index = 0; index < mProcessor->GetParameterCount(); ++index)
        {
            Brevoni::Processor::ParamInfo info;
            std::int32_t id = 0;
            if (mProcessor->GetParameterInfo(index, &id, &info) && inKey == info.mName)
                return index;
        }
        ADD_FAILURE() << "no parameter " << inKey;
        return -1;
    }

    void CheckSamples(const float* inSamples, int inCount)
    {
        for (int index = 0; index < inCount; ++index)
        {
            const float sample = inSamples[index];
            mNonFinite += std::isfinite(sample) ? 0 : 1;
            mSubnormal += sample != 0.0f && std::fabs(sample) < FLT_MIN ? 1 : 0;
        }
    }

    struct FactoryDeleter
    {
        void operator()(Brevoni::Processor::IProcessorFactory* inFactory) const { delete inFactory; }
    };
    struct ProcessorDeleter
    {
        void operator()(Brevoni::Processor::IProcessor* inProcessor) const { delete inProcessor; }
    };

    Brevoni::Platform::DynamicLibrary mLibrary;
    std::unique_ptr<Brevoni::Processor::IProcessorFactory, FactoryDeleter> mFactory;
    std::unique_ptr<Brevoni::Processor::IProcessor, ProcessorDeleter> mProcessor;
    Brevoni::Processor::IProcessor_V4* mV4 = nullptr;
};

float Peak(const std::vector<float>& inSamples)
{
    float peak = 0.0f;
    for (const float sample : inSamples)
        peak = std::max(peak, std::fabs(sample));
    return peak;
}

// The pitch of a held note, searched within a few semitones of what it should be.
double PitchNear(const std::vector<float>& inSamples, double inRate, double inFrom, double inExpected)
{
    const auto first = inSamples.begin() + static_cast<std::ptrdiff_t>(inFrom * inRate);
    const std::vector<float> window(first, first + static_cast<std::ptrdiff_t>(kPitchSeconds * inRate));
    return EstimateFrequency(window, inRate, inExpected / 1.2, inExpected * 1.2);
}

void ExpectSound(const LoadedEngine& inEngine, const std::vector<float>& inLeft, const std::string& inWhat)
{
    EXPECT_EQ(inEngine.mNonFinite, 0) << inWhat;
    EXPECT_EQ(inEngine.mSubnormal, 0) << inWhat;
    EXPECT_GT(Peak(inLeft), 1e-3f) << inWhat;
    EXPECT_LT(Peak(inLeft), 4.0f) << inWhat;
}
} // namespace

class SampleRateSweep : public testing::TestWithParam<double>
{
};

TEST_P(SampleRateSweep, EverySetUpSoundsFiniteAndInTune)
{
    const double rate = GetParam();
    for (const Patch& patch : kPatches)
    {
        const std::string what = std::string(patch.mName) + " at " + std::to_string(static_cast<int>(rate)) + " Hz";
        LoadedEngine engine(rate);
        engine.Set(patch);
        const std::vector<float> left = engine.Play(kSeconds, kNoteBlock);
        ExpectSound(engine, left, what);
        if (patch.mPitch > 0.0)
            EXPECT_NEAR(PitchNear(left, rate, kPitchFrom, patch.mPitch), patch.mPitch, patch.mPitch * 0.03) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(HostRates, SampleRateSweep, testing::ValuesIn(kRates),
                         [](const testing::TestParamInfo<double>& inInfo) {
                             return std::to_string(static_cast<int>(inInfo.param)) + "Hz";
                         });

// A host may set up a new rate while a note sounds, without a release between.
TEST(SampleRateChange, AHeldNoteStaysFiniteAndInTuneThroughRateChanges)
{
    for (const Patch& patch : kPatches)
    {
        LoadedEngine engine(48000.0);
        engine.Set(patch);
        std::vector<float> left = engine.Play(0.3, kNoteBlock);
        for (const double rate : {22050.0, 96000.0, 8000.0, 384000.0, 44100.0})
        {
            engine.SetRate(rate);
            left = engine.Play(0.4, -1);
            const std::string what = std::string(patch.mName) + " after a change to " + std::to_string(static_cast<int>(rate));
            ExpectSound(engine, left, what);
            // Echoes of what was played before the change come back at another pitch.
            if (&patch == &kPatches[0])
                EXPECT_NEAR(PitchNear(left, rate, 0.2, patch.mPitch), patch.mPitch, patch.mPitch * 0.03) << what;
        }
    }
}

namespace
{
// What a listener hears of a patch: its level, the period of its LFO and the
// time its echo takes, each in the units of time the player sets them in.
enum class Measure
{
    kLevel,
    kLfoPeriod,
    // Of a sample-and-hold LFO, read from its lamp.
    kHeldPeriod,
    kOnset
};

struct RatePatch
{
    const char* mName;
    std::vector<std::pair<const char*, float>> mValues;
    Measure mMeasure;
};

constexpr double kWindowSeconds = 0.002;

// The level of the left channel in windows of 2 ms.
std::vector<float> Envelope(const std::vector<float>& inSamples, double inRate, double inFrom)
{
    const auto window = static_cast<std::size_t>(kWindowSeconds * inRate);
    std::vector<float> envelope;
    for (auto start = static_cast<std::size_t>(inFrom * inRate); start + window <= inSamples.size(); start += window)
    {
        double sum = 0.0;
        for (std::size_t index = start; index < start + window; ++index)
            sum += static_cast<double>(inSamples[index]) * inSamples[index];
        envelope.push_back(static_cast<float>(std::sqrt(sum / static_cast<double>(window))));
    }
    return envelope;
}

double Decibels(const std::vector<float>& inSamples, double inRate, double inFrom)
{
    double sum = 0.0;
    const auto first = static_cast<std::size_t>(inFrom * inRate);
    for (std::size_t index = first; index < inSamples.size(); ++index)
        sum += static_cast<double>(inSamples[index]) * inSamples[index];
    return 10.0 * std::log10(sum / static_cast<double>(inSamples.size() - first));
}

double Onset(const std::vector<float>& inSamples, double inRate)
{
    const float peak = Peak(inSamples);
    const auto first = std::find_if(inSamples.begin(), inSamples.end(),
                                    [peak](float inSample) { return std::fabs(inSample) > 0.1f * peak; });
    return static_cast<double>(first - inSamples.begin()) / inRate;
}

// A sample-and-hold LFO takes a new value once a cycle: the middle time between the
// first and the last new value the lamp shows once settled.
double HeldPeriod(const std::vector<std::pair<double, float>>& inLamp, double inFrom)
{
    std::vector<double> changes;
    for (const auto& [seconds, value] : inLamp)
    {
        if (seconds >= inFrom)
            changes.push_back(seconds);
    }
    if (changes.size() < 3)
        return 0.0;
    return (changes.back() - changes.front()) / static_cast<double>(changes.size() - 1);
}

double Measured(Measure inMeasure, const LoadedEngine& inEngine, const std::vector<float>& inLeft, double inRate)
{
    constexpr double kSettled = 0.3;
    switch (inMeasure)
    {
        case Measure::kLevel: return Decibels(inLeft, inRate, kSettled);
        case Measure::kLfoPeriod:
            return 1.0 / EstimateFrequency(Envelope(inLeft, inRate, kSettled), 1.0 / kWindowSeconds, 1.0, 3.0);
        case Measure::kHeldPeriod: return HeldPeriod(inEngine.mLamp, kSettled);
        case Measure::kOnset: return Onset(inLeft, inRate);
    }
    return 0.0;
}

// One oscillator: two beat at a level that hangs on their random start phases.
std::vector<std::pair<const char*, float>> OneOscillator(std::vector<std::pair<const char*, float>> inValues)
{
    inValues.insert(inValues.begin(), {"PROG1_OscMix", 0.0f});
    return inValues;
}

// An LFO at 1.8 Hz, starting with the note, on the level of one oscillator alone.
std::vector<std::pair<const char*, float>> LfoOnLevel(float inWave)
{
    return OneOscillator({{"PROG1_LfoRate", 0.6f},
                          {"PROG1_LfoDeca", 0.0f},
                          {"PROG1_LfoWave", inWave},
                          {"PROG1_VcaLfo", 1.0f},
                          {"PROG1_LfoFilt", 0.0f},
                          {"PROG1_OscLfoM", 0.0f}});
}

const RatePatch kRatePatches[] = {
    {"one oscillator", OneOscillator({}), Measure::kLevel},
    {"distortion line", OneOscillator({{"PROG1_Ef1Typ", 0.4f}}), Measure::kLevel},
    {"ring modulator line", OneOscillator({{"PROG1_Ef2Typ", 1.0f}}), Measure::kLevel},
    {"phaser and chorus lines, reverb unit",
     OneOscillator({{"PROG1_Ef1Typ", 0.8f}, {"PROG1_Ef2Typ", 0.2f}, {"FX2Typ", 0.75f}}), Measure::kLevel},
    {"square LFO on the level", LfoOnLevel(2.0f / 3.0f), Measure::kLfoPeriod},
    {"sample-and-hold LFO on the level", LfoOnLevel(1.0f), Measure::kHeldPeriod},
    {"wet stereo delay", {{"FX1Typ", 0.5f}, {"FX1DW", 1.0f}, {"FX1P2", 0.0f}, {"FX1P5", 0.0f}}, Measure::kOnset},
};

constexpr double kSettling = 1.0;
// The lamp shows the held value about every 51 blocks: over ten seconds its steps
// give the period to a few tenths of a per cent.
double PlayedSeconds(Measure inMeasure)
{
    return inMeasure == Measure::kHeldPeriod ? 10.0 : 5.0;
}
} // namespace

// A host may move an instance to another rate without building it again (a
// session opened at another rate, an offline render): the patch must then sound
// as it does in an instance built at that rate.
TEST(SampleRateChange, APatchMovedToARateSoundsAsInAnInstanceBuiltAtIt)
{
    for (const double rate : {96000.0, 44100.0})
    {
        for (const RatePatch& patch : kRatePatches)
        {
            const std::string what = std::string(patch.mName) + " at " + std::to_string(static_cast<int>(rate));
            LoadedEngine moved(48000.0);
            moved.Set({patch.mName, patch.mValues, 0.0});
            // Long enough at the first rate for every module to be built there,
            // and for the glides of the settings to end.
            moved.Play(kSettling, -1);
            moved.SetRate(rate);
            const std::vector<float> heard = moved.Play(PlayedSeconds(patch.mMeasure), 0);

            LoadedEngine built(rate);
            built.Set({patch.mName, patch.mValues, 0.0});
            built.Play(kSettling, -1);
            const std::vector<float> expected = built.Play(PlayedSeconds(patch.mMeasure), 0);
            const double figure = Measured(patch.mMeasure, moved, heard, rate);
            const double builtFigure = Measured(patch.mMeasure, built, expected, rate);
            std::printf("%s: %.4f, built there %.4f\n", what.c_str(), figure, builtFigure);
            if (patch.mMeasure == Measure::kLevel)
                EXPECT_NEAR(figure, builtFigure, 0.5) << what;
            else
            {
                EXPECT_GT(builtFigure, 0.0) << what;
                EXPECT_NEAR(figure, builtFigure, builtFigure * 0.01) << what;
            }
        }
    }
}
} // namespace tarsine::test

namespace tarsine::test
{
namespace
{
// Time 0.5 on the delay's curve: 12800 samples at 44.1 kHz. No feedback, the damping
// wide open; all wet, or all dry for the sound it echoes.
std::vector<std::pair<const char*, float>> StereoDelay(float inDryWet)
{
    return {{"FX1Typ", 0.5f}, {"FX1DW", inDryWet}, {"FX1P1", 0.5f}, {"FX1P4", 0.5f},
            {"FX1P2", 0.0f},  {"FX1P5", 0.0f},     {"FX1P7", 1.0f}};
}
constexpr double kEchoSeconds = 12800.0 / 44100.0;

// The second oscillator's noise through a flanger line: one tap 45 samples of 44.1 kHz
// behind the input, swept so slowly (0.01 Hz) that it barely moves while measured, no
// feedback, half wet. The tap cancels the dry sound where it is half a cycle late: a
// notch every 980 Hz, the fifth near 4.4 kHz.
const std::vector<std::pair<const char*, float>> kFlangedNoise = {
    {"PROG1_OscMix", 1.0f},  {"PROG1_Osc2Wav", 1.0f}, {"PROG1_LpfCut", 1.0f}, {"PROG1_Ef1Typ", 0.2f},
    {"PROG1_Ef2Typ", 0.0f},  {"PROG1_Ef1DW", 0.5f},   {"PROG1_Ef1Pr2", 0.0f}, {"PROG1_Ef1Pr3", 0.0f},
    {"PROG1_Ef1Pr4", 0.1f},  {"PROG1_Ef1Pr5", 0.0f},  {"PROG1_Ef1ChorusFlangerType", 0.0f}};

// Where the sound first reaches a tenth of its peak, after the note played at the
// start of the render.
double OnsetOf(double inRate, double inDryWet)
{
    LoadedEngine engine(inRate);
    engine.Set({"stereo delay", StereoDelay(inDryWet), 0.0});
    // Long enough for the time's glide to end.
    engine.Play(2.0, -1);
    return Onset(engine.Play(0.6, 0), inRate);
}

// The quietest frequency between 3.9 and 4.9 kHz of the spectrum over half a second.
double NotchOf(double inRate)
{
    LoadedEngine engine(inRate);
    engine.Set({"flanged noise", kFlangedNoise, 0.0});
    const std::vector<float> left = engine.Play(0.7, 0);
    constexpr std::size_t kSize = 4096;
    std::vector<double> power(kSize / 2 + 1, 0.0);
    const auto end = static_cast<std::size_t>(0.7 * inRate);
    for (auto start = static_cast<std::size_t>(0.1 * inRate); start + kSize <= end; start += kSize / 2)
    {
        const std::vector<double> block = PowerSpectrum({left.begin() + static_cast<std::ptrdiff_t>(start),
                                                         left.begin() + static_cast<std::ptrdiff_t>(start + kSize)});
        for (std::size_t bin = 0; bin < power.size(); ++bin)
            power[bin] += block[bin];
    }
    const double binWidth = inRate / static_cast<double>(kSize);
    std::size_t quietest = static_cast<std::size_t>(3900.0 / binWidth);
    for (std::size_t bin = quietest; bin <= static_cast<std::size_t>(4900.0 / binWidth); ++bin)
    {
        if (power[bin] < power[quietest])
            quietest = bin;
    }
    return static_cast<double>(quietest) * binWidth;
}
} // namespace

// A session moved to another rate, or rendered at one, sounds the same: the delays'
// times are times, not counts of samples.
TEST(EffectTimesAtRates, TheEchoAndTheFlangersNotchKeepTheirTimeAtEveryRate)
{
    const double notch = NotchOf(44100.0);
    EXPECT_GT(notch, 4100.0);
    EXPECT_LT(notch, 4700.0);
    for (const double rate : {44100.0, 48000.0, 96000.0})
    {
        const std::string what = std::to_string(static_cast<int>(rate)) + " Hz";
        const double echo = OnsetOf(rate, 1.0f) - OnsetOf(rate, 0.0f);
        EXPECT_NEAR(echo, kEchoSeconds, kEchoSeconds * 0.01) << what;
        if (rate != 44100.0)
            EXPECT_NEAR(NotchOf(rate), notch, notch * 0.02) << what;
    }
}
} // namespace tarsine::test
