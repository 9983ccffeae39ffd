#pragma once

#include <string>

namespace Brevoni::Platform
{
// The folders the system asks the operating system for by name.
enum class KnownFolder
{
    ProgramData,
    Desktop,
    Downloads
};

// Environment variable that replaces the data root (ProgramData), so that tests
// and portable set-ups can keep everything inside one folder.
inline constexpr const char* kDataRootVariable = "TARSINE_DATA_ROOT";

// Fills outPath with the folder (no trailing separator) and answers true; answers
// false and leaves outPath alone when the folder cannot be worked out.
bool GetKnownFolder(KnownFolder inFolder, std::string& outPath);
} // namespace Brevoni::Platform
