#pragma once

#include <csignal>
#include <cstdio>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace TarsineTest
{
// An X server of the test's own at the first free display number (where a guess of
// ":0" lands when that one is free).
class PrivateXServer
{
public:
    PrivateXServer()
    {
        int numberPipe[2];
        if (pipe(numberPipe) != 0)
            return;
        mPid = fork();
        if (mPid == 0)
        {
            close(numberPipe[0]);
            const std::string fd = std::to_string(numberPipe[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(numberPipe[1]);
        FILE* reader = fdopen(numberPipe[0], "r");
        if (reader == nullptr || std::fscanf(reader, "%d", &mNumber) != 1)
            mNumber = -1;
        if (reader != nullptr)
            std::fclose(reader);
    }

    ~PrivateXServer() { Stop(); }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    int GetNumber() const { return mNumber; }
    std::string GetName() const { return ":" + std::to_string(mNumber); }

    // As a logged-out desktop's server ends: its clients' connections close.
    void Stop()
    {
        if (mPid <= 0)
            return;
        kill(mPid, SIGTERM);
        waitpid(mPid, nullptr, 0);
        mPid = -1;
    }

private:
    pid_t mPid = -1;
    int mNumber = -1;
};
} // namespace TarsineTest
