#include "KnownFolders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <unistd.h>

namespace Brevoni::Platform
{
namespace
{
std::string GetEnv(const char* inName)
{
    const char* value = std::getenv(inName);
    return value != nullptr ? std::string(value) : std::string();
}

std::string GetHomeFolder()
{
    std::string home = GetEnv("HOME");
    if (!home.empty())
        return home;
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    return {};
}

std::string StripTrailingSeparators(std::string inPath)
{
    while (inPath.size() > 1 && inPath.back() == '/')
        inPath.pop_back();
    return inPath;
}

// Reads XDG_<key>_DIR from the user-dirs file, expanding a leading $HOME.
std::string ReadUserDir(const std::string& inKey, const std::string& inHome)
{
    std::string configHome = GetEnv("XDG_CONFIG_HOME");
    if (configHome.empty())
        configHome = inHome + "/.config";
    std::ifstream file(configHome + "/user-dirs.dirs");
    const std::string prefix = "XDG_" + inKey + "_DIR=";
    std::string line;
    while (std::getline(file, line))
    {
        if (line.rfind(prefix, 0) != 0)
            continue;
        std::string value = line.substr(prefix.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0)
            value = inHome + value.substr(5);
        return value;
    }
    return {};
}

std::string UserDirOrDefault(const std::string& inKey, const char* inFallbackName)
{
    const std::string home = GetHomeFolder();
    std::string folder = ReadUserDir(inKey, home);
    if (!folder.empty())
        return folder;
    return home.empty() ? std::string() : home + "/" + inFallbackName;
}

std::string DataRoot()
{
    std::string root = GetEnv(kDataRootVariable);
    if (!root.empty())
        return root;
    root = GetEnv("XDG_DATA_HOME");
    if (!root.empty())
        return root;
    const std::string home = GetHomeFolder();
    return home.empty() ? std::string() : home + "/.local/share";
}
} // namespace

bool GetKnownFolder(KnownFolder inFolder, std::string& outPath)
{
    std::string path;
    switch (inFolder)
    {
    case KnownFolder::ProgramData: path = DataRoot(); break;
    case KnownFolder::Desktop: path = UserDirOrDefault("DESKTOP", "Desktop"); break;
    case KnownFolder::Downloads: path = UserDirOrDefault("DOWNLOAD", "Downloads"); break;
    }
    if (path.empty())
        return false;
    outPath = StripTrailingSeparators(path);
    return true;
}
} // namespace Brevoni::Platform
