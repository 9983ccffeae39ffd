#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>

namespace TarsineTest
{
struct ProcessResult
{
    int mExitCode = -1;
    std::string mOutput;

    // The frame of each "live audio mark NAME: FRAME" line the test host printed.
    std::map<std::string, long> LiveAudioMarks() const
    {
        std::map<std::string, long> marks;
        std::istringstream lines(mOutput);
        std::string line;
        const std::string prefix = "live audio mark ";
        while (std::getline(lines, line))
        {
            const size_t colon = line.rfind(": ");
            if (line.rfind(prefix, 0) == 0 && colon != std::string::npos)
                marks[line.substr(prefix.size(), colon - prefix.size())] = std::stol(line.substr(colon + 2));
        }
        return marks;
    }

    // The value printed after "inKey: " on a line of its own; empty when absent.
    std::string Value(const std::string& inKey) const
    {
        const std::string prefix = inKey + ": ";
        size_t start = mOutput.rfind("\n" + prefix);
        start = start == std::string::npos ? (mOutput.rfind(prefix, 0) == 0 ? 0 : std::string::npos) : start + 1;
        if (start == std::string::npos)
            return {};
        start += prefix.size();
        return mOutput.substr(start, mOutput.find('\n', start) - start);
    }
};

// Runs a shell command line, standard error joined to the output.
inline ProcessResult RunCommand(const std::string& inCommand)
{
    ProcessResult result;
    FILE* pipe = popen((inCommand + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return result;
    std::array<char, 4096> buffer{};
    size_t count = 0;
    while ((count = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.mOutput.append(buffer.data(), count);
    const int status = pclose(pipe);
    result.mExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

inline std::string Quoted(const std::string& inText)
{
    return "'" + inText + "'";
}
} // namespace TarsineTest
