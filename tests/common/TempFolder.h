// Folder names unique to one test process: ctest runs the cases of a suite as separate
// processes side by side, and an unseeded random() gives every one of them the same name.
#pragma once

#include <unistd.h>

#include <atomic>
#include <cstdlib>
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

// A folder of this process alone, made at once and removed with whatever it holds
// when the object goes.
class ScopedTempFolder
{
public:
    explicit ScopedTempFolder(const std::string& inPrefix) : mPath(UniqueTempPath(inPrefix))
    {
        std::filesystem::create_directories(mPath);
    }
    ~ScopedTempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    ScopedTempFolder(const ScopedTempFolder&) = delete;
    ScopedTempFolder& operator=(const ScopedTempFolder&) = delete;

    const std::filesystem::path& GetPath() const { return mPath; }

private:
    std::filesystem::path mPath;
};

// The machine-wide data folder pointed at a folder of this process alone while the
// object lives, for tests that write there (the cases of a suite run side by side).
class ScopedDataRoot
{
public:
    ScopedDataRoot() : mRoot(UniqueTempPath("tarsine-data-root-"))
    {
        if (const char* previous = std::getenv(kVariable))
            mPrevious = previous;
        std::filesystem::create_directories(mRoot);
        setenv(kVariable, mRoot.c_str(), 1);
    }
    ~ScopedDataRoot()
    {
        if (mPrevious.empty())
            unsetenv(kVariable);
        else
            setenv(kVariable, mPrevious.c_str(), 1);
        std::error_code ignored;
        std::filesystem::remove_all(mRoot, ignored);
    }
    ScopedDataRoot(const ScopedDataRoot&) = delete;
    ScopedDataRoot& operator=(const ScopedDataRoot&) = delete;

    const std::filesystem::path& GetPath() const { return mRoot; }

private:
    static constexpr const char* kVariable = "TARSINE_DATA_ROOT";
    std::filesystem::path mRoot;
    std::string mPrevious;
};
} // namespace TestSupport
