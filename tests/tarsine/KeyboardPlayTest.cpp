// The panel's keyboards played with the mouse in a real VST3 host while its audio
// engine runs: a held key sounds, and its release lets the sound die away.
#include "BundleCopy.h"
#include "ProcessRunner.h"
#include "ToneAnalysis.h"
#include "common/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace TarsineTest
{
namespace
{
class KeyboardPanel : public testing::Test
{
protected:
    // The fixture's panel of the two keyboards in place of the shipped one, or the
    // shipped panel without one.
    explicit KeyboardPanel(const char* inPanel = "keyboards_gui.xml")
        : mBundle(TARSINE_BUNDLE_DIR, BundleCopy::Resources::kKept)
        , mFolder(TestSupport::UniqueTempPath("tarsine-keyboard-play-"))
    {
        std::filesystem::create_directories(mFolder);
        if (inPanel != nullptr)
            std::filesystem::copy_file(std::filesystem::path(TARSINE_TEST_FIXTURES) / "panels" / inPanel,
                                       mBundle.GetResourcesPath() / "tarsine_vst3_gui.xml",
                                       std::filesystem::copy_options::overwrite_existing);
    }

    ~KeyboardPanel() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }

    // Plays the script with the host's engine running and keeps what it rendered. The
    // host unloads the module before it exits; the module's singletons, reachable until
    // then, would read as leaks.
    ProcessResult Play(const std::vector<std::string>& inScript) const
    {
        const std::filesystem::path script = mFolder / "events.txt";
        std::ofstream file(script);
        for (const std::string& line : inScript)
            file << line << "\n";
        file.close();
        const char* options = std::getenv("ASAN_OPTIONS");
        const std::string asan =
            "ASAN_OPTIONS=" + Quoted(std::string(options != nullptr ? options : "") + ":detect_leaks=0") + " ";
        const std::string display =
            "xvfb-run -a -n " + std::to_string(200 + getpid() % 700) + " -s '-screen 0 1920x1080x24 -nolisten tcp' ";
        return RunCommand(mBundle.Environment() + asan + display + Quoted(TARSINE_TEST_HOST) + " --bundle "
                          + Quoted(mBundle.GetBundlePath().string()) + " --rate 48000 --block 512 --editor 1 --events "
                          + Quoted(script.string()) + " --live-audio 1 --render "
                          + Quoted((mFolder / "live.wav").string()));
    }

    // Of the left channel, over the half second before the frame.
    static double RmsBefore(const std::vector<float>& inSamples, long inFrame)
    {
        const long length = 24000;
        const long end = std::min<long>(inFrame, static_cast<long>(inSamples.size()));
        const long start = std::max<long>(0, end - length);
        double sum = 0.0;
        for (long i = start; i < end; ++i)
            sum += static_cast<double>(inSamples[static_cast<size_t>(i)]) * inSamples[static_cast<size_t>(i)];
        return end > start ? std::sqrt(sum / static_cast<double>(end - start)) : -1.0;
    }

    // Of the left channel, between the two frames.
    static double PeakBetween(const std::vector<float>& inSamples, long inFrom, long inTo)
    {
        double peak = 0.0;
        for (long i = std::max<long>(inFrom, 0); i < std::min<long>(inTo, static_cast<long>(inSamples.size())); ++i)
            peak = std::max(peak, static_cast<double>(std::abs(inSamples[static_cast<size_t>(i)])));
        return peak;
    }

    std::vector<float> Rendered() const { return ReadWavLeft((mFolder / "live.wav").string()); }

    BundleCopy mBundle;
    std::filesystem::path mFolder;
};

// Held for two seconds, then three to die away.
std::vector<std::string> HoldKey(const std::string& inName, int inX, int inY)
{
    return {"move " + std::to_string(inX) + " " + std::to_string(inY),
            "wait 1000",
            "mark " + inName + " before",
            "down",
            "wait 2000",
            "mark " + inName + " held",
            "up",
            "wait 3000",
            "mark " + inName + " released"};
}
class ShippedKeyboard : public KeyboardPanel
{
protected:
    ShippedKeyboard() : KeyboardPanel(nullptr) {}
};
} // namespace

// Note 60 on each keyboard, 100 px down its white key.
TEST_F(KeyboardPanel, AHeldKeySoundsAndItsReleaseFallsSilent)
{
    std::vector<std::string> script = HoldKey("keys", 50, 140);
    for (const std::string& line : HoldKey("soft", 390, 350))
        script.push_back(line);
    const ProcessResult result = Play(script);
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    const std::map<std::string, long> marks = result.LiveAudioMarks();
    const std::vector<float> samples = Rendered();
    for (const char* keyboard : {"keys", "soft"})
    {
        const std::string name = keyboard;
        ASSERT_EQ(marks.count(name + " released"), 1u) << result.mOutput;
        EXPECT_LT(RmsBefore(samples, marks.at(name + " before")), 1e-4) << name;
        EXPECT_GT(RmsBefore(samples, marks.at(name + " held")), 1e-3) << name;
        EXPECT_LT(RmsBefore(samples, marks.at(name + " released")), 1e-4) << name;
    }
}

// GLOBAL's keyboard of the shipped panel at 125%, the size a 1920 x 1080 display fits:
// its middle C, a white key below the black ones, sounds while the mouse holds it, and
// its release ends the note.
TEST_F(ShippedKeyboard, AClickedKeyOfTheGlobalKeyboardSoundsAndItsReleaseEndsTheNote)
{
    std::vector<std::string> script{"click 1264 160", "wait 1000"};
    for (const std::string& line : HoldKey("global", 609, 807))
        script.push_back(line);
    const ProcessResult result = Play(script);
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    const std::map<std::string, long> marks = result.LiveAudioMarks();
    ASSERT_EQ(marks.count("global released"), 1u) << result.mOutput;
    const std::vector<float> samples = Rendered();
    EXPECT_LT(RmsBefore(samples, marks.at("global before")), 1e-4);
    EXPECT_GT(PeakBetween(samples, marks.at("global before"), marks.at("global held")), 1e-3);
    EXPECT_LT(RmsBefore(samples, marks.at("global released")), 1e-4);
}
} // namespace TarsineTest
