#pragma once

#include <string>

namespace Brevoni::UpdateManager
{
// The folders that installed products' paths are written against.
enum class InstallFolder
{
    // Where 32-bit programs are installed on a 64-bit system.
    ProgramFiles32,
    ProgramFiles64,
    // Shared application data of all users.
    ProgramData,
    // The user's home folder.
    Profile
};

// The folder without a trailing separator; false, with outPath unchanged, when the
// system has no such folder.
bool GetInstallFolder(InstallFolder inFolder, std::string& outPath);
} // namespace Brevoni::UpdateManager
