#pragma once

#include <string>
#include <vector>

namespace Brevoni::Updater
{
// The program a relaunch starts: the first relaunch argument without one leading
// and then one trailing double quote, so that a quoted path names its file.
std::string GetRelaunchProgramPath(const std::string& inFirstArgument);

// Replaces the process with the relaunch command; the arguments go through unchanged,
// the first one (quotes and all) becoming the program's own name. Returns only when
// the replacement failed.
void Relaunch(const std::vector<std::string>& inArguments);
} // namespace Brevoni::Updater
