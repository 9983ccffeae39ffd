#pragma once

#include "LoopbackServer.h"

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Brevoni::Updater::Testing
{
using UpdateManager::Testing::LoopbackServer;

// The SKU every test updates.
inline constexpr const char* kSku = "tarsine";

// Makes the server publish the file as the product's latest release: the resource
// reply names it with its size and checksum, and the route serves it.
void ServeRelease(LoopbackServer& ioServer, const std::string& inFileName, const std::string& inContent,
                  LoopbackServer::Route inRoute = {});

// A shell script standing in for an installer: it appends its arguments, as one
// line, to inLogFile and exits with inExitCode.
std::string InstallerScript(const std::filesystem::path& inLogFile, int inExitCode);

// The lines of a text file; none when it does not exist.
std::vector<std::string> ReadLines(const std::filesystem::path& inFile);

// The files directly inside a folder; none when it does not exist.
std::vector<std::string> FilesIn(const std::filesystem::path& inFolder);

// Runs JUCE's message loop until the condition holds or the time is up; answers the
// condition.
bool RunMessageLoopUntil(const std::function<bool()>& inCondition,
                         std::chrono::milliseconds inPatience = std::chrono::seconds(30));

// The built updater program run as a child process, with its standard output in a
// file. A child still running when the object goes is killed and reaped.
class ChildProcess
{
public:
    // inArguments follow the program name; inEnvironment adds to or replaces the
    // test's own environment.
    ChildProcess(const std::string& inProgram, const std::vector<std::string>& inArguments,
                 const std::map<std::string, std::string>& inEnvironment, const std::filesystem::path& inOutputFile);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return mPid; }

    // The exit code (128 + the signal for a killed child); none when the child did not
    // end in time, in which case it is killed.
    std::optional<int> Wait(std::chrono::milliseconds inPatience = std::chrono::seconds(60));

private:
    void Kill();

    pid_t mPid = -1;
};
} // namespace Brevoni::Updater::Testing
