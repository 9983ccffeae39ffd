#include "updatemanager/src/system/ProgramRunner.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

extern char** environ;

namespace Brevoni::UpdateManager
{
namespace
{
// The file actions of one spawn, released whatever happens.
class SpawnFileActions
{
public:
    SpawnFileActions()
    {
        if (const int error = posix_spawn_file_actions_init(&mActions); error != 0)
            throw std::system_error(error, std::generic_category(), "posix_spawn_file_actions_init");
    }
    ~SpawnFileActions() { posix_spawn_file_actions_destroy(&mActions); }
    SpawnFileActions(const SpawnFileActions&) = delete;
    SpawnFileActions& operator=(const SpawnFileActions&) = delete;

    posix_spawn_file_actions_t* Get() { return &mActions; }

private:
    posix_spawn_file_actions_t mActions{};
};

int WaitForExit(pid_t inChild)
{
    int status = 0;
    while (waitpid(inChild, &status, 0) < 0)
    {
        if (errno != EINTR)
            throw std::system_error(errno, std::generic_category(), "waitpid");
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return 128 + WTERMSIG(status);
}

// The null-terminated vector the exec family wants, pointing into inArguments.
std::vector<char*> ArgumentVector(const std::vector<std::string>& inArguments)
{
    std::vector<char*> argv;
    argv.reserve(inArguments.size() + 1);
    for (const std::string& argument : inArguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return argv;
}
} // namespace

int RunProgramAndWait(const std::string& inProgram, const std::vector<std::string>& inArguments)
{
    std::vector<char*> argv = ArgumentVector(inArguments);

    // A silent installer must never sit waiting for input the updater cannot give.
    SpawnFileActions actions;
    if (const int error = posix_spawn_file_actions_addopen(actions.Get(), 0, "/dev/null", O_RDONLY, 0); error != 0)
        throw std::system_error(error, std::generic_category(), "posix_spawn_file_actions_addopen");

    pid_t child = 0;
    if (const int error = posix_spawn(&child, inProgram.c_str(), actions.Get(), nullptr, argv.data(), environ);
        error != 0)
        throw std::system_error(error, std::generic_category(), "Could not start " + inProgram);
    return WaitForExit(child);
}

void ReplaceProcess(const std::string& inProgram, const std::vector<std::string>& inArguments)
{
    std::vector<char*> argv = ArgumentVector(inArguments);
    execv(inProgram.c_str(), argv.data());
}
} // namespace Brevoni::UpdateManager
