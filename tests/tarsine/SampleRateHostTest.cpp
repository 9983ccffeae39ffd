// The built plug-in in the test host at every rate a host may set up: the factory
// Default and presets that drive the filter, the effects and the sequencer, in
// blocks of every size and through rate changes without a release.
#include "ProcessRunner.h"
#include "common/TempFolder.h"
#include "processor/SignalAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

namespace TarsineTest
{
namespace
{
constexpr double kMiddleC = 261.6255653005986;
// The note starts a tenth of a second in, once the restored preset has settled.
constexpr double kNoteAt = 0.1;
constexpr double kSeconds = 0.7;
constexpr double kPitchFrom = 0.45;
constexpr double kPitchSeconds = 0.15;

const double kRates[] = {8000.0, 11025.0, 16000.0, 22050.0, 24000.0, 32000.0,
                         44100.0, 48000.0, 96000.0, 192000.0, 384000.0};

struct Preset
{
    const char* mName;
    // Where middle C sounds: the preset's oscillators may sit an octave below.
    double mPitch;
};

const Preset kPresets[] = {
    {"Default", kMiddleC / 2.0},
    // A resonant 24 dB low-pass and a distortion line.
    {"Acid Squelch", kMiddleC},
    // A phaser line and a distortion line.
    {"Grit Reese", kMiddleC / 2.0},
    // The sequencer stepping a resonant cutoff.
    {"Filter Stepper", kMiddleC / 2.0},
};

std::string PresetPath(const Preset& inPreset)
{
    return (std::filesystem::path(TARSINE_BUNDLE_DIR) / "Contents" / "Resources" / "preset" / "Tarsine Synth3" /
            "Factory" / "Factory" / inPreset.mName)
        .string();
}

struct Wav
{
    std::vector<float> mLeft;
    std::vector<float> mBoth;
};

Wav ReadWav(const std::filesystem::path& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    constexpr size_t kHeader = 44;
    Wav wav;
    for (size_t offset = kHeader; offset + sizeof(float) <= bytes.size(); offset += sizeof(float))
    {
        float sample = 0.0f;
        std::copy_n(bytes.data() + offset, sizeof(sample), reinterpret_cast<char*>(&sample));
        wav.mBoth.push_back(sample);
        if ((offset - kHeader) % 8 == 0)
            wav.mLeft.push_back(sample);
    }
    return wav;
}

// What a mix bus would suffer from: Inf, NaN, subnormals, silence or an overload.
void ExpectClean(const Wav& inWav, const std::string& inWhat)
{
    ASSERT_FALSE(inWav.mBoth.empty()) << inWhat;
    int nonFinite = 0;
    int subnormal = 0;
    float peak = 0.0f;
    for (const float sample : inWav.mBoth)
    {
        nonFinite += std::isfinite(sample) ? 0 : 1;
        subnormal += sample != 0.0f && std::fabs(sample) < FLT_MIN ? 1 : 0;
        if (std::isfinite(sample))
            peak = std::max(peak, std::fabs(sample));
    }
    EXPECT_EQ(nonFinite, 0) << inWhat;
    EXPECT_EQ(subnormal, 0) << inWhat;
    EXPECT_GT(peak, 1e-3f) << inWhat;
    EXPECT_LT(peak, 4.0f) << inWhat;
}

// The held note's pitch, searched within a few semitones of where it should be.
double PitchNear(const std::vector<float>& inLeft, double inRate, double inExpected)
{
    const auto first = inLeft.begin() + static_cast<std::ptrdiff_t>(kPitchFrom * inRate);
    const std::vector<float> window(first, first + static_cast<std::ptrdiff_t>(kPitchSeconds * inRate));
    return tarsine::test::EstimateFrequency(window, inRate, inExpected / 1.2, inExpected * 1.2);
}

class HostRender
{
public:
    HostRender() : mWav(TestSupport::UniqueTempPath("tarsine-rate-")) {}
    ~HostRender()
    {
        std::error_code error;
        for (int change = 0; change <= 16; ++change)
            std::filesystem::remove(Path(change), error);
    }

    // Middle C held in the test host, at a rate, then at each further rate without a release.
    ProcessResult Run(const Preset& inPreset, double inRate, int inBlock, const std::vector<double>& inChanges = {})
    {
        std::string arguments = "--rate " + std::to_string(inRate) + " --block " + std::to_string(inBlock) +
                                " --preset " + Quoted(PresetPath(inPreset)) + " --note 60@" +
                                std::to_string(static_cast<long>(kNoteAt * inRate)) + " --seconds " +
                                std::to_string(kSeconds) + " --render " + Quoted(Path(0).string());
        if (!inChanges.empty())
        {
            arguments += " --rate-changes ";
            for (size_t change = 0; change < inChanges.size(); ++change)
                arguments += (change == 0 ? "" : ",") + std::to_string(inChanges[change]);
        }
        const char* options = std::getenv("ASAN_OPTIONS");
        const std::string environment =
            "ASAN_OPTIONS=" + Quoted(std::string(options != nullptr ? options : "") + ":detect_leaks=0") + " ";
        return RunCommand(environment + Quoted(TARSINE_TEST_HOST) + " --bundle " + Quoted(TARSINE_BUNDLE_DIR) + " " +
                          arguments);
    }

    // The render at the first rate (0) or after the given rate change.
    std::filesystem::path Path(int inChange) const
    {
        return inChange == 0 ? mWav : std::filesystem::path(mWav.string() + "." + std::to_string(inChange) + ".wav");
    }

private:
    TestSupport::ScopedDataRoot mDataRoot;
    std::filesystem::path mWav;
};

std::string Describe(const Preset& inPreset, double inRate, int inBlock)
{
    return std::string(inPreset.mName) + " at " + std::to_string(static_cast<int>(inRate)) + " Hz in blocks of " +
           std::to_string(inBlock);
}
} // namespace

// Each preset's sweep is a suite of its own, so that the presets run beside each other:
// the preset (its index in kPresets) and the rate or the block size.
class HostRateSweep : public testing::TestWithParam<std::tuple<size_t, double>>
{
};

TEST_P(HostRateSweep, PlaysCleanAndInTune)
{
    const Preset& preset = kPresets[std::get<0>(GetParam())];
    const double rate = std::get<1>(GetParam());
    const std::string what = Describe(preset, rate, 512);
    HostRender render;
    const ProcessResult result = render.Run(preset, rate, 512);
    ASSERT_EQ(result.mExitCode, 0) << what << "\n" << result.mOutput;
    EXPECT_EQ(result.Value("finite"), "yes") << what;
    const Wav wav = ReadWav(render.Path(0));
    ExpectClean(wav, what);
    EXPECT_NEAR(PitchNear(wav.mLeft, rate, preset.mPitch), preset.mPitch, preset.mPitch * 0.03) << what;
}

namespace
{
std::string RateName(const testing::TestParamInfo<std::tuple<size_t, double>>& inInfo)
{
    return std::to_string(static_cast<int>(std::get<1>(inInfo.param))) + "Hz";
}
} // namespace

static_assert(std::size(kPresets) == 4, "each preset has a rate sweep and a block sweep of its own");

INSTANTIATE_TEST_SUITE_P(DefaultAtHostRates, HostRateSweep,
                         testing::Combine(testing::Values(size_t{0}), testing::ValuesIn(kRates)), RateName);
INSTANTIATE_TEST_SUITE_P(AcidSquelchAtHostRates, HostRateSweep,
                         testing::Combine(testing::Values(size_t{1}), testing::ValuesIn(kRates)), RateName);
INSTANTIATE_TEST_SUITE_P(GritReeseAtHostRates, HostRateSweep,
                         testing::Combine(testing::Values(size_t{2}), testing::ValuesIn(kRates)), RateName);
INSTANTIATE_TEST_SUITE_P(FilterStepperAtHostRates, HostRateSweep,
                         testing::Combine(testing::Values(size_t{3}), testing::ValuesIn(kRates)), RateName);

class HostBlockSweep : public testing::TestWithParam<std::tuple<size_t, int>>
{
};

// Every rate in turn, each set up while the plug-in is still prepared for the last.
TEST_P(HostBlockSweep, StaysCleanThroughEveryRate)
{
    const Preset& preset = kPresets[std::get<0>(GetParam())];
    const int block = std::get<1>(GetParam());
    const std::vector<double> changes(std::begin(kRates) + 1, std::end(kRates));
    HostRender render;
    const ProcessResult result = render.Run(preset, kRates[0], block, changes);
    ASSERT_EQ(result.mExitCode, 0) << preset.mName << "\n" << result.mOutput;
    ExpectClean(ReadWav(render.Path(0)), Describe(preset, kRates[0], block));
    for (size_t change = 0; change < changes.size(); ++change)
    {
        const std::string what = Describe(preset, changes[change], block);
        EXPECT_EQ(result.Value("rate change " + std::to_string(change + 1) + " finite"), "yes") << what;
        ExpectClean(ReadWav(render.Path(static_cast<int>(change + 1))), what);
    }
}

namespace
{
// A block of one sample costs as much as the other sizes together.
const int kLargerBlocks[] = {17, 512, 4096};

std::string BlockName(const testing::TestParamInfo<std::tuple<size_t, int>>& inInfo)
{
    return "BlocksOf" + std::to_string(std::get<1>(inInfo.param));
}
} // namespace

INSTANTIATE_TEST_SUITE_P(DefaultInSingleSampleBlocks, HostBlockSweep,
                         testing::Combine(testing::Values(size_t{0}), testing::Values(1)), BlockName);
INSTANTIATE_TEST_SUITE_P(DefaultInLargerBlocks, HostBlockSweep,
                         testing::Combine(testing::Values(size_t{0}), testing::ValuesIn(kLargerBlocks)), BlockName);
INSTANTIATE_TEST_SUITE_P(AcidSquelchInSingleSampleBlocks, HostBlockSweep,
                         testing::Combine(testing::Values(size_t{1}), testing::Values(1)), BlockName);
INSTANTIATE_TEST_SUITE_P(AcidSquelchInLargerBlocks, HostBlockSweep,
                         testing::Combine(testing::Values(size_t{1}), testing::ValuesIn(kLargerBlocks)), BlockName);
INSTANTIATE_TEST_SUITE_P(GritReeseInSingleSampleBlocks, HostBlockSweep,
                         testing::Combine(testing::Values(size_t{2}), testing::Values(1)), BlockName);
INSTANTIATE_TEST_SUITE_P(GritReeseInLargerBlocks, HostBlockSweep,
                         testing::Combine(testing::Values(size_t{2}), testing::ValuesIn(kLargerBlocks)), BlockName);
INSTANTIATE_TEST_SUITE_P(FilterStepperInSingleSampleBlocks, HostBlockSweep,
                         testing::Combine(testing::Values(size_t{3}), testing::Values(1)), BlockName);
INSTANTIATE_TEST_SUITE_P(FilterStepperInLargerBlocks, HostBlockSweep,
                         testing::Combine(testing::Values(size_t{3}), testing::ValuesIn(kLargerBlocks)), BlockName);

// A host that moves from 48 to 22.05 to 96 kHz without releasing the plug-in.
TEST(HostRateChange, FactoryPresetsStayCleanAndTheDefaultInTune)
{
    const std::vector<double> changes = {22050.0, 96000.0};
    for (const Preset& preset : kPresets)
    {
        HostRender render;
        const ProcessResult result = render.Run(preset, 48000.0, 512, changes);
        ASSERT_EQ(result.mExitCode, 0) << preset.mName << "\n" << result.mOutput;
        for (size_t change = 0; change < changes.size(); ++change)
        {
            const std::string what = Describe(preset, changes[change], 512);
            const Wav wav = ReadWav(render.Path(static_cast<int>(change + 1)));
            ExpectClean(wav, what);
            // Echoes of what played before a change return at another pitch.
            if (&preset == &kPresets[0])
                EXPECT_NEAR(PitchNear(wav.mLeft, changes[change], preset.mPitch), preset.mPitch, preset.mPitch * 0.03)
                    << what;
        }
    }
}
} // namespace TarsineTest
