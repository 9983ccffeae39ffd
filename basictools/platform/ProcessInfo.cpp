#include "ProcessInfo.h"

#include <dlfcn.h>
#include <filesystem>
#include <sys/syscall.h>
#include <unistd.h>

namespace Brevoni::Platform
{
std::string GetModuleFilePath(const void* inAddress)
{
    Dl_info info{};
    if (dladdr(inAddress, &info) == 0 || info.dli_fname == nullptr)
        return {};
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(info.dli_fname, error);
    return error ? std::string(info.dli_fname) : resolved.string();
}

std::string GetExecutablePath()
{
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

std::uint32_t GetCurrentThreadId()
{
    thread_local const auto sId = static_cast<std::uint32_t>(syscall(SYS_gettid));
    return sId;
}
std::uint32_t GetUserId()
{
    return static_cast<std::uint32_t>(getuid());
}
} // namespace Brevoni::Platform
