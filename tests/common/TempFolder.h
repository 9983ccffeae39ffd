// Folder names unique to one test process: ctest runs the cases of a suite as separate
// processes side by side, and an unseeded random() gives every one of them the same name.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <string>

namespace TestSupport
{
inline std::filesystem::path UniqueTempPath(const std::string& inPrefix)
{
    static std::atomic<unsigned> sCounter{0};
    return std::filesystem::temp_directory_path() /
           (inPrefix + std::to_string(::getpid()) + "-" + std::to_string(sCounter++) + "-" +
            std::to_string(std::random_device()()));
}
} // namespace TestSupport
