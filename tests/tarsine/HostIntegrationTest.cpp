// The plug-in loaded by a real VST3 host (JUCE's hosting, in tarsine_test_host).
#include "PluginBundle.h"
#include "ProcessRunner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include <unistd.h>

namespace TarsineTest
{
namespace
{
// The host unloads the module before it exits; the module's singletons, reachable
// until then, would read as leaks.
ProcessResult RunHost(const std::string& inBundle, const std::string& inArguments = {})
{
    const char* options = std::getenv("ASAN_OPTIONS");
    const std::string environment =
        "ASAN_OPTIONS=" + Quoted(std::string(options != nullptr ? options : "") + ":detect_leaks=0") + " ";
    return RunCommand(environment + Quoted(TARSINE_TEST_HOST) + " --bundle " + Quoted(inBundle) + " " + inArguments);
}
} // namespace

TEST(TestHost, SeesTheBuiltBundleAsTheSynthWithItsBussesAndLatency)
{
    const ProcessResult result = RunHost(TARSINE_BUNDLE_DIR);
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    EXPECT_EQ(result.Value("name"), "Tarsine Synth3");
    EXPECT_EQ(result.Value("vendor"), "Brevoni");
    EXPECT_EQ(result.Value("category"), "Instrument|Synth");
    EXPECT_EQ(result.Value("instrument"), "yes");
    EXPECT_EQ(result.Value("inputs"), "0");
    EXPECT_EQ(result.Value("outputs"), "2");
    EXPECT_EQ(result.Value("audio output bus"), "Stereo Out (2)");
    EXPECT_EQ(result.mOutput.find("audio input bus"), std::string::npos);
    EXPECT_EQ(result.Value("midi input"), "yes");
    EXPECT_EQ(result.Value("latency"), "32");
    EXPECT_EQ(result.Value("mono output accepted"), "no");
    EXPECT_GT(std::stoi(result.Value("parameters")), 0);
}

struct RenderCase
{
    double mRate;
    int mBlock;
};

class ProbeRender : public testing::TestWithParam<RenderCase>
{
};

// The probe engine sounds its "Level" (0.25 by default) while a note is held.
TEST_P(ProbeRender, NotesComeOutAsStereoAudioAndAutomationChangesTheLevel)
{
    const RenderCase& row = GetParam();
    PluginBundle bundle(PluginBundle::Content::kProbeInstrument, false);
    const std::filesystem::path wav = bundle.GetBundlePath().parent_path() / "render.wav";
    const auto changeAt = static_cast<long>(row.mRate * 0.5);
    const ProcessResult result =
        RunHost(bundle.GetBundlePath().string(),
                "--rate " + std::to_string(row.mRate) + " --block " + std::to_string(row.mBlock) + " --render " +
                    Quoted(wav.string()) + " --seconds 1 --set Level=0.75@" + std::to_string(changeAt));
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    EXPECT_EQ(result.Value("frames"), std::to_string(static_cast<long>(row.mRate)));
    EXPECT_EQ(result.Value("finite"), "yes");
    EXPECT_FLOAT_EQ(std::stof(result.Value("peak")), 0.75f) << result.mOutput;
}

INSTANTIATE_TEST_SUITE_P(RatesAndBlockSizes, ProbeRender,
                         testing::Values(RenderCase{44100.0, 512}, RenderCase{48000.0, 512}, RenderCase{96000.0, 512},
                                         RenderCase{48000.0, 32}, RenderCase{48000.0, 64}, RenderCase{48000.0, 256},
                                         RenderCase{48000.0, 1024}));

class InstrumentRender : public testing::TestWithParam<RenderCase>
{
};

// The real instrument: the host's phrase plays the default patch, which sounds.
TEST_P(InstrumentRender, TheBuiltInstrumentSoundsIntoAWavFile)
{
    const RenderCase& row = GetParam();
    const std::filesystem::path wav = std::filesystem::temp_directory_path() / ("tarsine-host-render-" + std::to_string(int(row.mRate)) + "-" + std::to_string(::getpid()) + ".wav");
    const ProcessResult result =
        RunHost(TARSINE_BUNDLE_DIR, "--rate " + std::to_string(row.mRate) + " --block " + std::to_string(row.mBlock) +
                                        " --render " + Quoted(wav.string()) + " --seconds 1");
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    const auto frames = static_cast<std::uintmax_t>(row.mRate);
    EXPECT_EQ(result.Value("frames"), std::to_string(frames));
    EXPECT_EQ(result.Value("finite"), "yes");
    EXPECT_GT(std::stof(result.Value("peak")), 0.05f) << result.mOutput;
    EXPECT_LE(std::stof(result.Value("peak")), 1.0f) << result.mOutput;
    // 44-byte header and two 4-byte channels per frame.
    EXPECT_EQ(std::filesystem::file_size(wav), 44u + frames * 8u);
    std::filesystem::remove(wav);
}

INSTANTIATE_TEST_SUITE_P(RatesAndBlockSizes, InstrumentRender,
                         testing::Values(RenderCase{44100.0, 32}, RenderCase{48000.0, 512},
                                         RenderCase{96000.0, 1024}));

TEST(ArdourScanner, ReportsTheSynthWithTwoOutputsAndOneMidiInput)
{
    const char* scanner = "/usr/lib/ardour7/ardour-vst3-scanner";
    if (!std::filesystem::exists(scanner))
        GTEST_SKIP() << "the ardour package's VST3 scanner is not installed";
    const std::filesystem::path cache = std::filesystem::temp_directory_path() / "tarsine-ardour-cache";
    std::filesystem::create_directories(cache);
    std::string environment = "XDG_CACHE_HOME=" + Quoted(cache.string()) + " LD_LIBRARY_PATH=/usr/lib/ardour7";
    std::set<int> acceptedExitCodes = {0};
#ifdef TARSINE_SANITIZER_PRELOAD
    // The scanner is built without the sanitizers: their runtime must be loaded first.
    // With it preloaded the scanner finishes its scan and then never returns from its
    // exit (a library's exit handler waits on the C library's locale lock), so in this
    // configuration the scan must be complete and the time-out is the expected end.
    environment += " LD_PRELOAD=" + Quoted(TARSINE_SANITIZER_PRELOAD) + " ASAN_OPTIONS=detect_leaks=0";
    acceptedExitCodes.insert(124);
#endif
    const ProcessResult result =
        RunCommand(environment + " timeout 45 " + scanner + " -f -v " + Quoted(TARSINE_BUNDLE_DIR));
    std::filesystem::remove_all(cache);
    EXPECT_TRUE(acceptedExitCodes.count(result.mExitCode) == 1) << result.mExitCode << "\n" << result.mOutput;
    EXPECT_NE(result.mOutput.find("Found Plugin: Tarsine Synth3"), std::string::npos) << result.mOutput;
    EXPECT_NE(result.mOutput.find("name=\"Tarsine Synth3\""), std::string::npos);
    EXPECT_NE(result.mOutput.find("n_outputs=\"2\""), std::string::npos);
    EXPECT_NE(result.mOutput.find("n_midi_inputs=\"1\""), std::string::npos);
    EXPECT_NE(result.mOutput.find("Saved VST3 plugin cache"), std::string::npos);
}
} // namespace TarsineTest
