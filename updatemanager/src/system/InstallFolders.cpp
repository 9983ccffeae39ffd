#include "updatemanager/src/system/InstallFolders.h"

#include "basictools/StringTools.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace Brevoni::UpdateManager
{
namespace
{
std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return home;
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    return {};
}

std::string WithoutTrailingSeparators(std::string inPath)
{
    while (inPath.size() > 1 && inPath.back() == '/')
        inPath.pop_back();
    return inPath;
}
} // namespace

bool GetInstallFolder(InstallFolder inFolder, std::string& outPath)
{
    switch (inFolder)
    {
    // No 32-bit program folder exists on this system.
    case InstallFolder::ProgramFiles32: return false;
    // Add-on software packages go to /opt.
    case InstallFolder::ProgramFiles64: outPath = "/opt"; return true;
    case InstallFolder::ProgramData: return GetKnownFolderPath(Platform::KnownFolder::ProgramData, outPath);
    case InstallFolder::Profile:
    {
        const std::string home = HomeFolder();
        if (home.empty())
            return false;
        outPath = WithoutTrailingSeparators(home);
        return true;
    }
    }
    return false;
}
} // namespace Brevoni::UpdateManager
