// The plug-in loaded by a real VST3 host (JUCE's hosting, in tarsine_test_host).
#include "BundleCopy.h"
#include "OutputMeasures.h"
#include "PluginBundle.h"
#include "ProcessRunner.h"
#include "ToneAnalysis.h"
#include "common/TempFolder.h"
#include "basictools/platform/DynamicLibrary.h"
#include "processor/StereoBlock.h"
#include "processor/interface/ProcessorInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace TarsineTest
{
namespace
{
constexpr const char* kArdourScanner = "/usr/lib/ardour7/ardour-vst3-scanner";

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

// Where the machine has no MIDI sequencer (containers, CI, many laptops) the host's
// console stays the host's: the plug-in asks for no device it cannot open.
TEST(TestHost, ThePlugInLeavesTheConsoleFreeOfSoundLibraryComplaints)
{
    const std::filesystem::path wav = TestSupport::UniqueTempPath("tarsine-console-") += ".wav";
    const ProcessResult result = RunHost(TARSINE_BUNDLE_DIR, "--seconds 0.2 --render " + Quoted(wav.string()));
    std::filesystem::remove(wav);
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    EXPECT_EQ(result.mOutput.find("ALSA lib"), std::string::npos) << result.mOutput;
}

// A session saved with every automatable parameter at a random value, reopened in a
// fresh instance: the host's own view of each parameter is what was saved, and saving
// again gives the same bytes.
TEST(TestHost, ARandomisedSessionComesBackWholeInAFreshInstance)
{
    const TestSupport::ScopedDataRoot dataRoot;
    PluginBundle bundle(PluginBundle::Content::kProbeInstrument, false);
    for (const char* seed : {"3", "11"})
    {
        const ProcessResult result = RunHost(bundle.GetBundlePath().string(), std::string("--state-check ") + seed);
        ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
        EXPECT_EQ(result.Value("state automatable"), "1");
        EXPECT_EQ(result.Value("state mismatches"), "0") << result.mOutput;
        EXPECT_EQ(result.Value("state defaults outside 0..1"), "0") << "the MIDI controller helpers included";
        EXPECT_EQ(result.Value("state IComponent saved again identical"), "yes") << result.mOutput;
        EXPECT_EQ(result.Value("state IEditController saved again identical"), "yes") << result.mOutput;
    }
}

// The real instrument, every automatable value set at random: once the plug-in has
// settled (an effect line takes its type's values, macros and knobs move their
// targets), the host's view of each parameter comes back in a fresh instance, and
// saving that instance gives the same bytes, its mappings' macros and targets included.
TEST(TestHost, TheInstrumentsRandomisedSessionComesBackAsTheHostSawItAndGivesTheSameBytesBack)
{
    const TestSupport::ScopedDataRoot dataRoot;
    for (const char* seed : {"7", "19"})
    {
        const ProcessResult result = RunHost(TARSINE_BUNDLE_DIR, std::string("--state-check ") + seed);
        ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
        EXPECT_NE(result.Value("state automatable"), "0");
        EXPECT_EQ(result.Value("state mismatches"), "0") << result.mOutput;
        EXPECT_EQ(result.Value("state defaults outside 0..1"), "0");
        EXPECT_EQ(result.Value("state IComponent saved again identical"), "yes") << result.mOutput;
        EXPECT_EQ(result.Value("state IEditController saved again identical"), "yes") << result.mOutput;
    }
}

// The host sets an effect line's settings and then its type, as a host pushing its
// values in index order does: the line takes the type's own settings, and the host is
// told. What the host then shows is what a fresh instance restored from the session
// shows, and both play the same sound.
TEST(TestHost, AnEffectLinesSettingsSetBeforeItsTypeComeBackAsTheHostAndTheEngineHaveThem)
{
    const TestSupport::ScopedDataRoot dataRoot;
    const std::string render = (dataRoot.GetPath() / "line").string();
    const std::vector<std::pair<std::string, float>> sets{{"Upper Effect 1 Dry/Wet", 0.82f},
                                                          {"Upper Effect 1 Param 1", 1.0f},
                                                          {"Upper Effect 1 Param 1 Mod", 0.76f},
                                                          {"Upper Effect 1 Type", 0.4f}};
    std::string list;
    for (const auto& [name, value] : sets)
        list += (list.empty() ? "" : ";") + name + "=" + std::to_string(value);
    const ProcessResult result =
        RunHost(TARSINE_BUNDLE_DIR, "--session-set " + Quoted(list) + " --note 60@" + std::to_string(kNoteStart) +
                                        " --seconds " + std::to_string(kToneSeconds) + " --render " + Quoted(render));
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    EXPECT_EQ(result.Value("state IComponent saved again identical"), "yes") << result.mOutput;
    EXPECT_EQ(result.Value("state IEditController saved again identical"), "yes") << result.mOutput;
    for (const auto& [name, value] : sets)
    {
        const float source = std::stof(result.Value("source " + name));
        EXPECT_NEAR(std::stof(result.Value("restored " + name)), source, 0.01f) << name;
    }
    EXPECT_NEAR(std::stof(result.Value("source Upper Effect 1 Type")), 0.4f, 1e-4f);
    // The type's own settings, no longer what the host had set before it.
    EXPECT_GT(std::fabs(std::stof(result.Value("source Upper Effect 1 Dry/Wet")) - 0.82f), 0.05f) << result.mOutput;
    EXPECT_GT(std::fabs(std::stof(result.Value("source Upper Effect 1 Param 1 Mod")) - 0.76f), 0.05f) << result.mOutput;
    ExpectSameSound(MeasureTone(ReadWavLeft(render + ".source.wav"), 48000.0),
                    MeasureTone(ReadWavLeft(render + ".restored.wav"), 48000.0));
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
    // The phrase's first note starts with the first block the host renders.
    EXPECT_GT(std::stof(result.Value("first note peak")), 0.05f) << result.mOutput;
    std::ifstream file(wav, std::ios::binary);
    file.seekg(44);
    std::vector<float> opening(static_cast<size_t>(row.mRate * 0.1) * 2);
    file.read(reinterpret_cast<char*>(opening.data()), static_cast<std::streamsize>(opening.size() * sizeof(float)));
    ASSERT_TRUE(file);
    EXPECT_TRUE(std::any_of(opening.begin(), opening.end(), [](float inSample) { return std::abs(inSample) > 1e-3f; }))
        << "the first 0.1 s are silent";
    file.close();
    std::filesystem::remove(wav);
}

INSTANTIATE_TEST_SUITE_P(RatesAndBlockSizes, InstrumentRender,
                         testing::Values(RenderCase{44100.0, 32}, RenderCase{44100.0, 64}, RenderCase{48000.0, 512},
                                         RenderCase{96000.0, 1024}));

// A render that pumps no message loop between its blocks, in the host's offline mode,
// of a project that sets the polyphony at its first sample and holds a chord from
// there: the chord is heard at once and all along, each of its keys.
class OfflineRender : public testing::TestWithParam<RenderCase>
{
};

TEST_P(OfflineRender, AChordHeldFromTheFirstSampleAfterThePolyphonyIsSetSounds)
{
    const RenderCase& row = GetParam();
    const int keys[] = {60, 64, 67};
    const std::filesystem::path wav = std::filesystem::temp_directory_path() /
                                      ("tarsine-offline-chord-" + std::to_string(int(row.mRate)) + "-" +
                                       std::to_string(::getpid()) + ".wav");
    std::string arguments = "--rate " + std::to_string(row.mRate) + " --block " + std::to_string(row.mBlock) +
                            " --offline 1 --set Polyphony=0.2@0 --seconds 1 --render " + Quoted(wav.string());
    for (const int key : keys)
        arguments += " --note " + std::to_string(key) + "@0";
    const ProcessResult result = RunHost(TARSINE_BUNDLE_DIR, arguments);
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    const std::vector<float> left = ReadWavLeft(wav.string());
    std::filesystem::remove(wav);
    const auto tenth = static_cast<size_t>(0.1 * row.mRate);
    ASSERT_GE(left.size(), 10 * tenth);
    for (size_t begin = 0; begin + tenth <= left.size(); begin += tenth)
        EXPECT_GT(Peak(left, begin, begin + tenth), 1e-3) << "silent from sample " << begin;
    for (const int key : keys)
    {
        const double fundamental = Magnitude(left, tenth, left.size(), PitchOf(key), row.mRate);
        const double octave = Magnitude(left, tenth, left.size(), 2.0 * PitchOf(key), row.mRate);
        EXPECT_GT(std::max(fundamental, octave), 1e-4) << "key " << key;
    }
}

INSTANTIATE_TEST_SUITE_P(RatesAndBlockSizes, OfflineRender,
                         testing::Values(RenderCase{48000.0, 512}, RenderCase{44100.0, 64}));

// A fresh instance plays the engine's own default patch.
class DefaultPatch : public testing::Test
{
protected:
    static constexpr double kRate = 48000.0;
    static constexpr int kKey = 60;
    // What the host sends for its velocity of 0.8.
    static constexpr std::uint8_t kVelocity = 102;

    // Middle C held, through the plug-in in the test host.
    static Tone ThroughTheHost()
    {
        const std::filesystem::path wav = std::filesystem::temp_directory_path() /
                                          ("tarsine-default-patch-" + std::to_string(::getpid()) + ".wav");
        const ProcessResult result =
            RunHost(TARSINE_BUNDLE_DIR, "--rate 48000 --block 512 --note " + std::to_string(kKey) + "@" +
                                            std::to_string(kNoteStart) + " --seconds " + std::to_string(kToneSeconds) +
                                            " --render " + Quoted(wav.string()));
        EXPECT_EQ(result.mExitCode, 0) << result.mOutput;
        const std::vector<float> left = ReadWavLeft(wav.string());
        std::filesystem::remove(wav);
        return MeasureTone(left, kRate);
    }

    // The same note from the processor library alone, driven as the plug-in drives it.
    static Tone FromTheLibraryAlone()
    {
        using namespace Brevoni::Processor;
        Brevoni::Platform::DynamicLibrary library;
        if (!library.Open(TARSINE_PROCESSOR_LIBRARY))
            throw std::runtime_error(library.GetLastError());
        const auto getFactory = library.GetFunction<GetProcessorFactoryFunction>(kGetProcessorFactoryName);
        const std::unique_ptr<IProcessorFactory> factory(getFactory());
        const std::unique_ptr<IProcessor> processor(factory->CreateProcessor());
        auto* v4 = dynamic_cast<IProcessor_V4*>(processor.get());
        EXPECT_TRUE(processor->Init(nullptr, false, 0));
        const std::int32_t block = v4->SetupProcessing(kRate);
        float rate = static_cast<float>(kRate);
        EXPECT_TRUE(processor->SetSampleRate(&rate));
        MidiPacket note;
        note.mStatus = 0x90;
        note.mData1 = kKey;
        note.mData2 = kVelocity;
        std::vector<float> left(static_cast<size_t>(kRate * kToneSeconds));
        std::vector<float> right(static_cast<size_t>(block));
        for (size_t start = 0; start + static_cast<size_t>(block) <= left.size(); start += static_cast<size_t>(block))
        {
            processor->BeginParameterChanges();
            processor->EndParameterChanges();
            if (start == static_cast<size_t>(kNoteStart))
                processor->ProcessMidiEvent(&note);
            EXPECT_TRUE(tarsine::test::RenderStereoBlock(*v4, left.data() + start, right.data(), block,
                                                         static_cast<float>(kRate)));
        }
        return MeasureTone(left, kRate);
    }
};

TEST_F(DefaultPatch, MiddleCThroughTheHostSoundsAsOnePitch)
{
    const Tone tone = ThroughTheHost();
    const double strongest = StrongestPartial(tone);
    // The default patch may sit an octave below the key it plays.
    const double fundamental = std::fabs(strongest - kMiddleC / 2.0) < kMiddleC / 2.0 * 0.01 ? kMiddleC / 2.0 : kMiddleC;
    EXPECT_NEAR(strongest, fundamental, fundamental * 0.01);
    EXPECT_LT(StrongestInharmonicDecibels(tone, fundamental, 5000.0), -20.0) << "a partial that is no harmonic of the note";
}

TEST_F(DefaultPatch, ThePlugInSoundsAsTheProcessorLibraryAlone)
{
    ExpectSameSound(FromTheLibraryAlone(), ThroughTheHost());
}

namespace
{
// What the scanner prints, with the module on a bundle of its own and a cache of its own.
ProcessResult RunArdourScanner(const std::string& inBundle, std::set<int>& outAcceptedExitCodes)
{
    const std::filesystem::path cache = std::filesystem::path(inBundle).parent_path() / "ardour-cache";
    std::filesystem::create_directories(cache);
    std::string environment = "XDG_CACHE_HOME=" + Quoted(cache.string()) + " LD_LIBRARY_PATH=/usr/lib/ardour7";
    outAcceptedExitCodes = {0};
#ifdef TARSINE_SANITIZER_PRELOAD
    // The scanner is built without the sanitizers: their runtime must be loaded first.
    // With it preloaded the scanner finishes its scan and then never returns from its
    // exit (a library's exit handler waits on the C library's locale lock), so in this
    // configuration the scan must be complete and the time-out is the expected end.
    environment += " LD_PRELOAD=" + Quoted(TARSINE_SANITIZER_PRELOAD) + " ASAN_OPTIONS=detect_leaks=0";
    outAcceptedExitCodes.insert(124);
#endif
    return RunCommand(environment + " timeout 45 " + kArdourScanner + " -f -v " + Quoted(inBundle));
}
} // namespace

class ArdourScanner : public testing::TestWithParam<BundleCopy::Resources>
{
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(kArdourScanner))
            GTEST_SKIP() << "the ardour package's VST3 scanner is not installed";
    }
};

// Without its resources the scanner still lists the class, is refused its initialize,
// leaks the refused component (as this scanner does), calls ModuleExit and unloads the
// module: the module's threads must be gone by then, or the scanner's process ends.
TEST_P(ArdourScanner, ListsTheSynthAndUnloadsItWithOrWithoutItsResources)
{
    const bool resources = GetParam() == BundleCopy::Resources::kKept;
    BundleCopy bundle(TARSINE_BUNDLE_DIR, GetParam());
    std::set<int> acceptedExitCodes;
    const ProcessResult result = RunArdourScanner(bundle.GetBundlePath().string(), acceptedExitCodes);
    EXPECT_TRUE(acceptedExitCodes.count(result.mExitCode) == 1) << result.mExitCode << "\n" << result.mOutput;
    EXPECT_EQ(result.mOutput.find("terminate called"), std::string::npos) << result.mOutput;
    EXPECT_EQ(result.mOutput.find("Error: signal"), std::string::npos) << result.mOutput;
    EXPECT_NE(result.mOutput.find("'Tarsine Synth3' 'Audio Module Class'"), std::string::npos) << result.mOutput;
    if (resources)
    {
        EXPECT_NE(result.mOutput.find("Found Plugin: Tarsine Synth3"), std::string::npos) << result.mOutput;
        EXPECT_NE(result.mOutput.find("n_outputs=\"2\""), std::string::npos);
        EXPECT_NE(result.mOutput.find("n_midi_inputs=\"1\""), std::string::npos);
        EXPECT_NE(result.mOutput.find("Saved VST3 plugin cache"), std::string::npos);
    }
    else
    {
        EXPECT_NE(result.mOutput.find("Failed to initialize VST3 component"), std::string::npos) << result.mOutput;
    }
}

INSTANTIATE_TEST_SUITE_P(Resources, ArdourScanner,
                         testing::Values(BundleCopy::Resources::kKept, BundleCopy::Resources::kRemoved),
                         [](const testing::TestParamInfo<BundleCopy::Resources>& inInfo) {
                             return inInfo.param == BundleCopy::Resources::kKept ? "WithResources"
                                                                                 : "WithoutResources";
                         });

// The bundle as "cmake --install" lays it out (component "plugin" alone), staged in a
// temporary folder and then copied elsewhere, as a user copies a bundle to another
// machine. It must carry everything it reads.
class InstalledBundle : public testing::Test
{
protected:
    void SetUp() override
    {
        const std::filesystem::path stage = std::filesystem::temp_directory_path() /
                                            ("tarsine-install-stage-" + std::to_string(::getpid()));
        const ProcessResult install =
            RunCommand("DESTDIR=" + Quoted(stage.string()) + " " + Quoted(TARSINE_CMAKE_COMMAND) + " --install " +
                       Quoted(TARSINE_BUILD_DIR) + " --component plugin");
        ASSERT_EQ(install.mExitCode, 0) << install.mOutput;
        const std::filesystem::path installed =
            stage / std::filesystem::path(TARSINE_VST3_INSTALL_DIR).relative_path() / "tarsine_vst3.vst3";
        mBundle = std::make_unique<BundleCopy>(installed, BundleCopy::Resources::kKept);
        std::filesystem::remove_all(stage);
        mBundleFiles = BundleCopy::ListFiles(mBundle->GetBundlePath());
    }

    // The demo phrase with the factory Default preset, which the bundle carries.
    ProcessResult PlayDefaultPreset()
    {
        const std::filesystem::path preset =
            mBundle->GetResourcesPath() / "preset" / "Tarsine Synth3" / "Factory" / "Factory" / "Default";
        const std::filesystem::path wav = mBundle->GetHome().parent_path() / "demo.wav";
        const char* options = std::getenv("ASAN_OPTIONS");
        return RunCommand(mBundle->Environment() + "ASAN_OPTIONS=" +
                          Quoted(std::string(options != nullptr ? options : "") + ":detect_leaks=0") + " " +
                          Quoted(TARSINE_TEST_HOST) + " --bundle " + Quoted(mBundle->GetBundlePath().string()) +
                          " --preset " + Quoted(preset.string()) + " --render " + Quoted(wav.string()) +
                          " --seconds 2");
    }

    // The user's data went to the data folder: the factory presets and the demo concert
    // copied for the user, the product's own folder. The bundle and the home stay as
    // they were.
    void ExpectUserDataInTheDataFolderOnly()
    {
        const std::filesystem::path data = mBundle->GetDataHome() / "Brevoni";
        EXPECT_TRUE(std::filesystem::is_regular_file(data / "Presets" / "Tarsine Synth3" / "Factory" / "Factory" /
                                                     "Default"));
        EXPECT_TRUE(std::filesystem::is_directory(data / "tarsine_vst3" / "tmp"));
        EXPECT_TRUE(std::filesystem::is_regular_file(data / "tarsine_vst3" / "projects" / "reserved" /
                                                     "Demo Concert.pdconcert"));
        EXPECT_EQ(BundleCopy::ListFiles(mBundle->GetBundlePath()), mBundleFiles);
        EXPECT_TRUE(BundleCopy::ListFiles(mBundle->GetHome()).empty());
    }

    std::unique_ptr<BundleCopy> mBundle;
    std::set<std::string> mBundleFiles;
};

TEST_F(InstalledBundle, CopiedElsewhereItPlaysTheDefaultPresetForANewUser)
{
    const ProcessResult result = PlayDefaultPreset();
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    EXPECT_EQ(result.Value("name"), "Tarsine Synth3");
    EXPECT_EQ(result.Value("finite"), "yes");
    EXPECT_GT(std::stof(result.Value("peak")), 0.05f) << result.mOutput;
    // The restored state is confirmed before the phrase starts: its first note sounds.
    EXPECT_GT(std::stof(result.Value("first note peak")), 0.05f) << result.mOutput;
    ExpectUserDataInTheDataFolderOnly();
}

TEST_F(InstalledBundle, ReadOnlyItStillPlaysAndTheUserGetsWritablePresets)
{
    mBundle->MakeReadOnly();
    const ProcessResult result = PlayDefaultPreset();
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    EXPECT_GT(std::stof(result.Value("peak")), 0.05f) << result.mOutput;
    ExpectUserDataInTheDataFolderOnly();
    // The user's copy of a factory preset can be written over, though the bundle's cannot.
    const std::filesystem::path copy =
        mBundle->GetDataHome() / "Brevoni" / "Presets" / "Tarsine Synth3" / "Factory" / "Factory" / "Default";
    EXPECT_NE(std::filesystem::status(copy).permissions() & std::filesystem::perms::owner_write,
              std::filesystem::perms::none);
}
} // namespace TarsineTest
