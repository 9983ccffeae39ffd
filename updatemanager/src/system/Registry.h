#pragma once

#include <string>

namespace Brevoni::UpdateManager
{
// The roots a registry rule may name.
enum class RegistryRoot
{
    CurrentUser,
    LocalMachine,
    ClassesRoot
};

// Reads a text value of the system registry, looking at the 64-bit view first and
// then at the process's own. False, with outValue unchanged, when the key or value is
// missing or is not text.
bool ReadRegistryText(RegistryRoot inRoot, const std::string& inSubKey, const std::string& inValueName,
                      std::string& outValue);
} // namespace Brevoni::UpdateManager
