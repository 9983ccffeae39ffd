// A host's process outlives the X server: the plug-in connects to none before a panel
// is wanted, guesses none, and survives the loss of its own connection.
#include "EditorRunFolder.h"
#include "PrivateXServer.h"
#include "ProcessRunner.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace TarsineTest
{
namespace
{
// The test host in a child process with its standard input held: it stops at each
// "paused: ..." line until told to go on.
class HeldHost
{
public:
    explicit HeldHost(const std::string& inCommand)
    {
        int input[2];
        int output[2];
        if (pipe(input) != 0 || pipe(output) != 0)
            return;
        mPid = fork();
        if (mPid == 0)
        {
            dup2(input[0], STDIN_FILENO);
            dup2(output[1], STDOUT_FILENO);
            dup2(output[1], STDERR_FILENO);
            close(input[1]);
            close(output[0]);
            execl("/bin/sh", "sh", "-c", ("exec " + inCommand).c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(input[0]);
        close(output[1]);
        mInput = fdopen(input[1], "w");
        mOutput = fdopen(output[0], "r");
    }

    ~HeldHost()
    {
        if (mPid > 0)
        {
            kill(mPid, SIGKILL);
            Finish();
        }
    }
    HeldHost(const HeldHost&) = delete;
    HeldHost& operator=(const HeldHost&) = delete;

    pid_t GetPid() const { return mPid; }

    // Reads until the host pauses there; false when it ended first.
    bool WaitFor(const std::string& inWhere)
    {
        char line[4096];
        while (mOutput != nullptr && std::fgets(line, sizeof(line), mOutput) != nullptr)
        {
            mResult.mOutput += line;
            if (std::string(line) == "paused: " + inWhere + "\n")
                return true;
        }
        return false;
    }

    void GoOn()
    {
        std::fputs("\n", mInput);
        std::fflush(mInput);
    }

    // The rest of what the host printed and how it ended (-1: by a signal).
    const ProcessResult& Finish()
    {
        char line[4096];
        while (mOutput != nullptr && std::fgets(line, sizeof(line), mOutput) != nullptr)
            mResult.mOutput += line;
        int status = 0;
        if (mPid > 0 && waitpid(mPid, &status, 0) == mPid)
            mResult.mExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        mPid = -1;
        for (FILE** stream : {&mInput, &mOutput})
        {
            if (*stream != nullptr)
                std::fclose(*stream);
            *stream = nullptr;
        }
        return mResult;
    }

private:
    pid_t mPid = -1;
    FILE* mInput = nullptr;
    FILE* mOutput = nullptr;
    ProcessResult mResult;
};

std::set<std::string> SocketInodes(pid_t inPid)
{
    const ProcessResult links = RunCommand("ls -l /proc/" + std::to_string(inPid) + "/fd");
    std::set<std::string> inodes;
    std::istringstream lines(links.mOutput);
    for (std::string line; std::getline(lines, line);)
    {
        const auto at = line.find("socket:[");
        if (at != std::string::npos)
            inodes.insert(line.substr(at + 8, line.find(']', at) - at - 8));
    }
    return inodes;
}

// Whether one of the process's sockets is the client end of a connection to an X
// server: the server's end carries the X socket's name, its peer is the client's.
bool HasXConnection(pid_t inPid)
{
    const std::set<std::string> ours = SocketInodes(inPid);
    const ProcessResult sockets = RunCommand("ss -x -a -n");
    std::istringstream lines(sockets.mOutput);
    for (std::string line; std::getline(lines, line);)
    {
        if (line.find(".X11-unix/X") == std::string::npos)
            continue;
        std::istringstream fields(line);
        std::string netid, state, received, sent, local, localPort, peer, peerPort;
        fields >> netid >> state >> received >> sent >> local >> localPort >> peer >> peerPort;
        if (ours.count(peerPort) > 0)
            return true;
    }
    return false;
}

std::string HostCommand(const EditorRunFolder& inFolder, const std::string& inDisplay, const std::string& inOptions)
{
    const char* options = std::getenv("ASAN_OPTIONS");
    // The host unloads the module before it exits; its singletons would read as leaks.
    const std::string asan =
        "ASAN_OPTIONS=" + Quoted(std::string(options != nullptr ? options : "") + ":detect_leaks=0") + " ";
    // env takes its removals before its settings: an unset DISPLAY is a command before.
    const std::string environment = inDisplay.empty() ? "env -u DISPLAY " + inFolder.Environment()
                                                      : inFolder.Environment() + "DISPLAY=" + inDisplay + " ";
    return environment + asan + Quoted(TARSINE_TEST_HOST) + " --bundle " + Quoted(TARSINE_BUNDLE_DIR) +
           " --pause 1 " + inOptions;
}

std::string ReadLog(const EditorRunFolder& inFolder)
{
    std::ifstream file(inFolder.File("data") / "Brevoni" / "tarsine_vst3" / "log" / "tarsine.log");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void ExpectCompleteRender(const ProcessResult& inResult)
{
    EXPECT_EQ(inResult.mExitCode, 0) << inResult.mOutput;
    EXPECT_EQ(inResult.Value("frames"), "96000") << inResult.mOutput;
    EXPECT_EQ(inResult.Value("finite"), "yes");
    EXPECT_GT(std::atof(inResult.Value("peak").c_str()), 0.01) << inResult.mOutput;
}
} // namespace

// A render with no panel: the display named, whose server stops half way through, or
// none named while a server runs where a guess would land.
struct DisplayRenderCase
{
    const char* mName;
    bool mDisplayNamed;
};

class RenderWithoutPanel : public testing::TestWithParam<DisplayRenderCase>
{
};

TEST_P(RenderWithoutPanel, MakesNoXConnectionAndOutlivesTheServer)
{
    const EditorRunFolder folder(std::string("display-loss-") + GetParam().mName);
    PrivateXServer server;
    ASSERT_GE(server.GetNumber(), 0);
    HeldHost host(HostCommand(folder, GetParam().mDisplayNamed ? server.GetName() : "",
                              "--render " + Quoted(folder.File("out.wav").string()) + " --seconds 2"));
    ASSERT_TRUE(host.WaitFor("render"));
    EXPECT_FALSE(HasXConnection(host.GetPid()));
    server.Stop();
    host.GoOn();
    ExpectCompleteRender(host.Finish());
}

INSTANTIATE_TEST_SUITE_P(DisplayLoss, RenderWithoutPanel,
                         testing::Values(DisplayRenderCase{"named", true}, DisplayRenderCase{"unset", false}),
                         [](const testing::TestParamInfo<DisplayRenderCase>& inInfo) { return inInfo.param.mName; });

TEST(DisplayLoss, AnOpenPanelClosesWhenItsXServerStops)
{
    const EditorRunFolder folder("display-loss-editor");
    PrivateXServer server;
    ASSERT_GE(server.GetNumber(), 0);
    HeldHost host(HostCommand(folder, server.GetName(), "--editor 1"));
    ASSERT_TRUE(host.WaitFor("editor"));
    EXPECT_TRUE(HasXConnection(host.GetPid()));
    server.Stop();
    host.GoOn();
    const ProcessResult& result = host.Finish();
    EXPECT_EQ(result.mExitCode, 0) << result.mOutput;
    EXPECT_NE(result.mOutput.find("host display lost"), std::string::npos) << result.mOutput;
    EXPECT_NE(result.mOutput.find("editor cycles: 1"), std::string::npos) << result.mOutput;
    EXPECT_NE(ReadLog(folder).find("The connection to the X display \"" + server.GetName() +
                                   "\" was lost: the plug-in's windows closed, the sound goes on"),
              std::string::npos)
        << ReadLog(folder);
}
} // namespace TarsineTest
