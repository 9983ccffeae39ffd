// The user's MIDI assignments as instances of the plug-in in several processes share
// them (a host that runs each plug-in in a process of its own, two hosts on one data
// folder), played by the test host with the shipped panel: what one learns survives
// what the other writes, and a learn is on disk before anything can kill the process.
#include "FileBytes.h"
#include "ProcessRunner.h"
#include "common/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <signal.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace TarsineTest
{
namespace
{
namespace fs = std::filesystem;

// Knobs of the upper synth page at 100%, each a parameter of its own.
struct Knob
{
    int mX;
    int mY;
};
const std::vector<Knob> kFilterKnobs{{44, 300}, {101, 300}, {158, 300}, {359, 300}, {416, 300}};
const std::vector<Knob> kEnvelopeKnobs{{44, 404}, {101, 404}, {158, 404}, {215, 404}, {639, 404}};

// MIDI LEARN on, then each knob chosen and a controller of its own moved, from
// inFirstController up (64, the sustain pedal, is never learnt).
std::vector<std::string> LearnScript(const std::vector<Knob>& inKnobs, int inFirstController)
{
    std::vector<std::string> script{"wait 500", "click 950 48", "wait 800"};
    for (std::size_t index = 0; index < inKnobs.size(); ++index)
    {
        script.push_back("click " + std::to_string(inKnobs[index].mX) + " " + std::to_string(inKnobs[index].mY));
        script.push_back("wait 500");
        script.push_back("move 5 700");
        script.push_back("cc " + std::to_string(inFirstController + static_cast<int>(index)) + " 0 64");
        script.push_back("wait 600");
    }
    return script;
}

class SharedMidiAssignments : public testing::Test
{
protected:
    fs::path AssignmentsFile() const
    {
        return mFolder.GetPath() / "data" / "Brevoni" / "tarsine_vst3" / "tmp" / "plugin.prefmidi.xml";
    }

    // The host command for one process on the shared data folder, its script in a file
    // of its own and its display its own.
    std::string HostCommand(const std::string& inName, std::vector<std::string> inScript) const
    {
        const fs::path script = mFolder.GetPath() / (inName + ".txt");
        std::ofstream file(script);
        for (const std::string& line : inScript)
            file << (line.rfind("shot ", 0) == 0 ? "shot " + (mFolder.GetPath() / (line.substr(5) + ".png")).string()
                                                 : line)
                 << "\n";
        file.close();
        const char* options = std::getenv("ASAN_OPTIONS");
        const std::string& path = mFolder.GetPath().string();
        return "env -u TARSINE_DATA_ROOT HOME=" + Quoted(path) + " XDG_DATA_HOME=" + Quoted(path + "/data") +
               " ASAN_OPTIONS=" + Quoted(std::string(options != nullptr ? options : "") + ":detect_leaks=0") + " " +
               Quoted(TARSINE_TEST_HOST) + " --bundle " + Quoted(TARSINE_BUNDLE_DIR) + " --editor 1 --events " +
               Quoted(script.string()) + " --live-audio 1";
    }

    std::string OnDisplay(const std::string& inCommand, int inOffset) const
    {
        return "xvfb-run -a -n " + std::to_string(200 + (getpid() + inOffset) % 700) +
               " -s '-screen 0 1280x800x24 -nolisten tcp' " + inCommand;
    }

    TestSupport::ScopedTempFolder mFolder{"tarsine-shared-midi-"};
};
} // namespace

// Both learn five controllers while the other runs; whichever ends last, the file
// holds all ten, and a new instance starts with them.
TEST_F(SharedMidiAssignments, TwoProcessesLearningOnOneDataFolderKeepAllTen)
{
    std::vector<std::string> first = LearnScript(kFilterKnobs, 20);
    std::vector<std::string> second = LearnScript(kEnvelopeKnobs, 80);
    first.push_back("wait 1500");
    second.push_back("wait 1500");
    auto other = std::async(std::launch::async, [&] { return RunCommand(OnDisplay(HostCommand("second", second), 350)); });
    const ProcessResult mine = RunCommand(OnDisplay(HostCommand("first", first), 0));
    const ProcessResult theirs = other.get();
    ASSERT_EQ(mine.mExitCode, 0) << mine.mOutput;
    ASSERT_EQ(theirs.mExitCode, 0) << theirs.mOutput;

    const std::string file = ReadBytes(AssignmentsFile());
    EXPECT_EQ(Count(file, "<assignment "), 10u) << file;
    for (int controller : {20, 21, 22, 23, 24, 80, 81, 82, 83, 84})
        EXPECT_NE(file.find("controller=\"" + std::to_string(controller) + "\" channel=\"0\""), std::string::npos)
            << controller << "\n" << file;
}

// Killed right after a learn, as a crashing host would be: the learn is in the file.
TEST_F(SharedMidiAssignments, ALearnSurvivesAKillRightAfterIt)
{
    std::vector<std::string> script = LearnScript({{101, 300}}, 74);
    script.push_back("shot learnt");
    script.push_back("wait 60000");
    const fs::path pid = mFolder.GetPath() / "host.pid";
    const fs::path runner = mFolder.GetPath() / "run.sh";
    std::ofstream(runner) << HostCommand("killed", script) << " &\necho $! > " << Quoted(pid.string()) << "\nwait\n";
    auto run = std::async(std::launch::async, [&] { return RunCommand(OnDisplay("sh " + Quoted(runner.string()), 0)); });
    const fs::path shot = mFolder.GetPath() / "learnt.png";
    for (int poll = 0; poll < 1200 && !fs::exists(shot); ++poll)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(fs::exists(shot)) << "the learn was never made";
    const pid_t process = static_cast<pid_t>(std::atoi(ReadBytes(pid).c_str()));
    ASSERT_GT(process, 0);
    ASSERT_EQ(::kill(process, SIGKILL), 0);
    run.get();

    const std::string file = ReadBytes(AssignmentsFile());
    EXPECT_EQ(Count(file, "<assignment controller=\"74\" channel=\"0\""), 1u) << file;
}
} // namespace TarsineTest
