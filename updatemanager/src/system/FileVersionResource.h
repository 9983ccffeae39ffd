#pragma once

#include <string>

namespace Brevoni::UpdateManager
{
// The version stored in a program file's version resource, as four dotted numbers.
// False, with outVersion unchanged, when the file carries none.
bool ReadFileVersionResource(const std::string& inPath, std::string& outVersion);
} // namespace Brevoni::UpdateManager
