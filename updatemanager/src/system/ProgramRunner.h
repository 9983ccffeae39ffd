#pragma once

#include <string>
#include <vector>

namespace Brevoni::UpdateManager
{
// Starts inProgram directly (no shell, so nothing in the arguments is interpreted)
// with inArguments as its whole argument vector, standard input from /dev/null, and
// waits for it to end. Answers its exit code; a program ended by a signal answers
// 128 + the signal number, as a shell would report it. Throws std::system_error when
// the program cannot be started.
int RunProgramAndWait(const std::string& inProgram, const std::vector<std::string>& inArguments);

// Replaces the running process with inProgram (same process, same environment, open
// descriptors kept unless marked close-on-exec), inArguments being its whole argument
// vector. Returns only when the replacement failed.
void ReplaceProcess(const std::string& inProgram, const std::vector<std::string>& inArguments);
} // namespace Brevoni::UpdateManager
