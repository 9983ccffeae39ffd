#include "UpdaterTestSupport.h"

#include "TestSupport.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace Brevoni::Updater::Testing
{
namespace
{
std::vector<std::string> MergedEnvironment(const std::map<std::string, std::string>& inOverrides)
{
    std::map<std::string, std::string> merged;
    for (char** entry = environ; *entry != nullptr; ++entry)
    {
        const std::string text(*entry);
        const std::size_t equals = text.find('=');
        if (equals != std::string::npos)
            merged[text.substr(0, equals)] = text.substr(equals + 1);
    }
    for (const auto& [name, value] : inOverrides)
        merged[name] = value;
    std::vector<std::string> result;
    for (const auto& [name, value] : merged)
        result.push_back(name + "=" + value);
    return result;
}

std::vector<char*> Pointers(std::vector<std::string>& ioTexts)
{
    std::vector<char*> pointers;
    for (std::string& text : ioTexts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

int ExitCodeOf(int inStatus)
{
    return WIFEXITED(inStatus) ? WEXITSTATUS(inStatus) : 128 + WTERMSIG(inStatus);
}
} // namespace

void ServeRelease(LoopbackServer& ioServer, const std::string& inFileName, const std::string& inContent,
                  LoopbackServer::Route inRoute)
{
    inRoute.mStatus = 200;
    inRoute.mBody = inContent;
    ioServer.Serve("/files/" + inFileName, std::move(inRoute));
    const std::string entry = R"({"product_sku": ")" + std::string(kSku) + R"(", "product_id": "", "permalink": ")" +
                              ioServer.Url("/files/" + inFileName) + R"(", "version": "1.2.0.7", )" +
                              R"("resources_site_link": "https://example.invalid/tarsine", "size": ")" +
                              std::to_string(inContent.size()) + R"(", "checksum": ")" +
                              UpdateManager::Testing::Md5Of(inContent) + R"("})";
    ioServer.Serve("/api/resources/soft/" + std::string(kSku) + "/linux/latest",
                   LoopbackServer::Route{200, R"({"resources": [)" + entry + "]}"});
}

std::string InstallerScript(const std::filesystem::path& inLogFile, int inExitCode)
{
    return "#!/bin/sh\necho \"$*\" >> '" + inLogFile.string() + "'\nexit " + std::to_string(inExitCode) + "\n";
}

std::vector<std::string> ReadLines(const std::filesystem::path& inFile)
{
    std::ifstream stream(inFile);
    std::vector<std::string> lines;
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> FilesIn(const std::filesystem::path& inFolder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(inFolder, error))
        names.push_back(entry.path().filename().string());
    return names;
}

bool RunMessageLoopUntil(const std::function<bool()>& inCondition, std::chrono::milliseconds inPatience)
{
    const auto deadline = std::chrono::steady_clock::now() + inPatience;
    while (!inCondition())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    }
    return true;
}

ChildProcess::ChildProcess(const std::string& inProgram, const std::vector<std::string>& inArguments,
                           const std::map<std::string, std::string>& inEnvironment,
                           const std::filesystem::path& inOutputFile)
{
    std::vector<std::string> arguments{inProgram};
    arguments.insert(arguments.end(), inArguments.begin(), inArguments.end());
    std::vector<std::string> environment = MergedEnvironment(inEnvironment);
    std::vector<char*> argv = Pointers(arguments);
    std::vector<char*> envp = Pointers(environment);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, inOutputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The child gets none of the test's sockets and files: what it holds is its own.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    const int error = posix_spawn(&mPid, inProgram.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw std::system_error(error, std::generic_category(), "Could not start " + inProgram);
}

ChildProcess::~ChildProcess()
{
    Kill();
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds inPatience)
{
    const auto deadline = std::chrono::steady_clock::now() + inPatience;
    while (mPid > 0)
    {
        int status = 0;
        const pid_t ended = waitpid(mPid, &status, WNOHANG);
        if (ended == mPid)
        {
            mPid = -1;
            return ExitCodeOf(status);
        }
        if (ended < 0 && errno != EINTR)
            break;
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Kill();
    return std::nullopt;
}

void ChildProcess::Kill()
{
    if (mPid <= 0)
        return;
    kill(mPid, SIGKILL);
    int status = 0;
    while (waitpid(mPid, &status, 0) < 0 && errno == EINTR)
    {
    }
    mPid = -1;
}
} // namespace Brevoni::Updater::Testing
