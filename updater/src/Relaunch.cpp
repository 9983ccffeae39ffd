#include "updater/src/Relaunch.h"

#include "updatemanager/src/system/ProgramRunner.h"

#include <iostream>

namespace Brevoni::Updater
{
std::string GetRelaunchProgramPath(const std::string& inFirstArgument)
{
    std::string path = inFirstArgument;
    if (!path.empty() && path.front() == '"')
        path.erase(0, 1);
    if (!path.empty() && path.back() == '"')
        path.pop_back();
    return path;
}

void Relaunch(const std::vector<std::string>& inArguments)
{
    if (inArguments.empty())
        return;
    // Whatever the updater wrote would otherwise die in its buffer with the process.
    std::cout.flush();
    UpdateManager::ReplaceProcess(GetRelaunchProgramPath(inArguments.front()), inArguments);
}
} // namespace Brevoni::Updater
