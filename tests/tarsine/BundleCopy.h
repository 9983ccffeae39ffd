#pragma once

// A copy of a built or installed plug-in bundle in a temporary folder of its own, with
// empty home and data folders beside it, for tests that run a host on it in a child
// process, as a new user on another machine would.

#include "ProcessRunner.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <set>
#include <string>

namespace TarsineTest
{
class BundleCopy
{
public:
    enum class Resources
    {
        kKept,
        kRemoved,
    };

    BundleCopy(const std::filesystem::path& inSource, Resources inResources)
    {
        namespace fs = std::filesystem;
        static std::atomic<int> sCounter{0};
        mRoot = fs::temp_directory_path() /
                ("tarsine-bundle-copy-" + std::to_string(getpid()) + "-" + std::to_string(sCounter++));
        fs::create_directories(mRoot / "home");
        fs::create_directories(mRoot / "data");
        // Links are followed: the copy holds files only, as an installed bundle does.
        fs::copy(inSource, GetBundlePath(), fs::copy_options::recursive);
        if (inResources == Resources::kRemoved)
            fs::remove_all(GetBundlePath() / "Contents" / "Resources");
    }

    ~BundleCopy()
    {
        // A read-only copy must be writable again to be removed.
        RunCommand("chmod -R u+w " + Quoted(mRoot.string()));
        std::error_code error;
        std::filesystem::remove_all(mRoot, error);
    }

    BundleCopy(const BundleCopy&) = delete;
    BundleCopy& operator=(const BundleCopy&) = delete;

    std::filesystem::path GetBundlePath() const { return mRoot / "tarsine_vst3.vst3"; }
    std::filesystem::path GetModulePath() const
    {
        return GetBundlePath() / "Contents" / "x86_64-linux" / "tarsine_vst3.so";
    }
    std::filesystem::path GetResourcesPath() const { return GetBundlePath() / "Contents" / "Resources"; }
    std::filesystem::path GetHome() const { return mRoot / "home"; }
    std::filesystem::path GetDataHome() const { return mRoot / "data"; }

    // The environment of a user whose home and data folders are these empty ones.
    std::string Environment() const
    {
        // The cache is the system's (the font cache the interface fills), not the user's
        // data: it goes beside the home so the home shows what the plug-in wrote there.
        return "env -u TARSINE_DATA_ROOT HOME=" + Quoted(GetHome().string()) +
               " XDG_DATA_HOME=" + Quoted(GetDataHome().string()) +
               " XDG_CACHE_HOME=" + Quoted((mRoot / "cache").string()) + " ";
    }

    void MakeReadOnly() const { RunCommand("chmod -R a-w " + Quoted(GetBundlePath().string())); }

    static std::set<std::string> ListFiles(const std::filesystem::path& inFolder)
    {
        std::set<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(inFolder))
            files.insert(entry.path().lexically_relative(inFolder).string());
        return files;
    }

private:
    std::filesystem::path mRoot;
};
} // namespace TarsineTest
