#pragma once

#include <cstdint>
#include <string>

namespace Brevoni::Platform
{
// Full path of the loaded module (shared library or program) that holds inAddress;
// empty when the loader does not know it.
std::string GetModuleFilePath(const void* inAddress);

// Full path of the running program.
std::string GetExecutablePath();

// The kernel's identifier of the calling thread.
std::uint32_t GetCurrentThreadId();
// The identifier of the user the process runs as.
std::uint32_t GetUserId();
} // namespace Brevoni::Platform
