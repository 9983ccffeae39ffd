// A MIDI program change played to the plug-in in a real VST3 host (JUCE's hosting, in
// tarsine_test_host) loads that preset of the current playlist: JUCE's hosting hands
// program changes to the plug-in as legacy controller events.
#include "ProcessRunner.h"
#include "common/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace TarsineTest
{
namespace
{
namespace fs = std::filesystem;

class UserFolders
{
public:
    UserFolders() : mRoot(TestSupport::UniqueTempPath("tarsine-program-change-")) { fs::create_directories(mRoot); }
    ~UserFolders()
    {
        std::error_code ignored;
        fs::remove_all(mRoot, ignored);
    }
    UserFolders(const UserFolders&) = delete;
    UserFolders& operator=(const UserFolders&) = delete;

    fs::path Data() const { return mRoot / "data"; }
    fs::path Playlists() const { return Data() / "Brevoni" / "tarsine_vst3" / "User" / "Playlist"; }
    fs::path File(const std::string& inName) const { return mRoot / inName; }
    std::string Environment() const
    {
        return "env -u TARSINE_DATA_ROOT HOME=" + Quoted((mRoot / "home").string()) +
               " XDG_DATA_HOME=" + Quoted(Data().string()) + " XDG_CACHE_HOME=" + Quoted((mRoot / "cache").string()) +
               " ";
    }

private:
    fs::path mRoot;
};

std::string ReadAll(const fs::path& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The factory's Default preset under another name of the same length, with its own
// balance, so that the host tells which preset is loaded.
void WritePreset(const fs::path& inPath, const std::string& inName, const std::string& inBalance)
{
    std::string text = ReadAll(fs::path(TARSINE_BUNDLE_DIR) / "Contents" / "Resources" / "preset" / "Tarsine Synth3" / "Factory" / "Factory" /
                               "Default");
    ASSERT_FALSE(text.empty());
    const std::string name = " 7 Default ";
    const std::string balance = " 7 Balance 0.5 ";
    ASSERT_NE(text.find(name), std::string::npos);
    ASSERT_NE(text.find(balance), std::string::npos);
    text.replace(text.find(name), name.size(), " 7 " + inName + " ");
    text.replace(text.find(balance), balance.size(), " 7 Balance " + inBalance + " ");
    std::ofstream(inPath, std::ios::binary) << text;
}

// The playlist "Live" of four presets whose balances differ: 0.1, 0.2, 0.3, 0.4.
void WriteLivePlaylist(const UserFolders& inFolders)
{
    const fs::path live = inFolders.Playlists() / "Live";
    fs::create_directories(live);
    const std::vector<std::pair<std::string, std::string>> presets{
        {"PresetA", "0.1"}, {"PresetB", "0.2"}, {"PresetC", "0.3"}, {"PresetD", "0.4"}};
    std::ofstream concert(inFolders.Playlists() / "plugin.concert.xml");
    concert << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>\n  <playlist index=\"0\" name=\"Live\">\n";
    for (size_t index = 0; index < presets.size(); ++index)
    {
        WritePreset(live / presets[index].first, presets[index].first, presets[index].second);
        concert << "    <preset name=\"" << presets[index].first << "\" path=\"" << presets[index].first
                << "\" index=\"" << index << "\"/>\n";
    }
    concert << "  </playlist>\n  <info current_index=\"-1\"/>\n</rootnode>\n";
}

// Plays the script to the open editor, its audio running, on a screen of inScreen.
ProcessResult PlayScript(const UserFolders& inFolders, const std::string& inScript, const std::string& inScreen)
{
    std::ofstream(inFolders.File("events.txt")) << inScript;
    const char* options = std::getenv("ASAN_OPTIONS");
    const std::string command =
        inFolders.Environment() + "ASAN_OPTIONS=" + Quoted(std::string(options != nullptr ? options : "") +
                                                           ":detect_leaks=0") +
        " xvfb-run -a -n " + std::to_string(200 + getpid() % 700) + " -s '-screen 0 " + inScreen +
        "x24 -nolisten tcp' " + Quoted(TARSINE_TEST_HOST) + " --bundle " + Quoted(TARSINE_BUNDLE_DIR) +
        " --editor 1 --live-audio 1 --events " + Quoted(inFolders.File("events.txt").string());
    return RunCommand(command);
}

std::vector<float> ReportedValues(const ProcessResult& inResult, const std::string& inLabel)
{
    std::vector<float> values;
    for (size_t at = inResult.mOutput.find(inLabel); at != std::string::npos;
         at = inResult.mOutput.find(inLabel, at + 1))
        values.push_back(std::stof(inResult.mOutput.substr(at + inLabel.size())));
    return values;
}
} // namespace

// Program 2 loads the third preset of the playlist, 0.3, and the host's view of the
// balance follows.
TEST(PlaylistProgramChange, ProgramTwoLoadsTheThirdPresetOfTheCurrentPlaylist)
{
    const UserFolders folders;
    WriteLivePlaylist(folders);
    const ProcessResult result =
        PlayScript(folders, "wait 2000\nvalue Balance\nprogram 2 0\nwait 3000\nvalue Balance\n", "1920x1080");
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    const size_t first = result.mOutput.find("value Balance: ");
    ASSERT_NE(first, std::string::npos) << result.mOutput;
    EXPECT_NEAR(std::stof(result.mOutput.substr(first + 15)), 0.5f, 1e-3) << "the factory default plays first";
    EXPECT_NEAR(std::stof(result.Value("value Balance")), 0.3f, 1e-3) << result.mOutput;
}

// While MIDI LEARN is lit (the header's button, at 100 % on a 1280x800 screen) a
// program change loads nothing; learning off, the same program loads its preset.
TEST(PlaylistProgramChange, MidiLearnKeepsAProgramChangeFromLoading)
{
    const UserFolders folders;
    WriteLivePlaylist(folders);
    const ProcessResult result = PlayScript(folders,
                                            "until 915 80 ff2c3c50\nclick 950 48\nuntil 885 40 ff8a2be2\n"
                                            "program 2 0\nwait 3000\nvalue Balance\n"
                                            "click 950 48\nuntilnot 885 40 ff8a2be2\n"
                                            "program 2 0\nwait 3000\nvalue Balance\n",
                                            "1280x800");
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    const std::vector<float> balances = ReportedValues(result, "value Balance: ");
    ASSERT_EQ(balances.size(), 2u) << result.mOutput;
    EXPECT_NEAR(balances[0], 0.5f, 1e-3) << "learning, the factory default keeps playing\n" << result.mOutput;
    EXPECT_NEAR(balances[1], 0.3f, 1e-3) << result.mOutput;
}
} // namespace TarsineTest
