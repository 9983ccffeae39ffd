#include "ParamActions/IProjectModule.h"

#include "Preset/archives/DirectoryCopy.h"
#include "basictools/CLog.h"

namespace Brevoni::WrapperLib
{
namespace fs = std::filesystem;
using JuceBrevoniLib::CopyDirectoryRecursively;
using JuceBrevoniLib::DirectoryTreesEqual;

namespace
{
fs::path Beside(const fs::path& inLive, const char* inSuffix)
{
    return fs::path(inLive.string() + inSuffix);
}

void RemoveQuietly(const fs::path& inPath)
{
    std::error_code ignored;
    fs::remove_all(inPath, ignored);
}
} // namespace

IProjectModule::IProjectModule(fs::path inResourcesFolder) : mResourcesFolder(std::move(inResourcesFolder)) {}

void IProjectModule::SaveToFolder(const fs::path& inWorkFolder)
{
    PrepareForSave(inWorkFolder);
    const fs::path path = GetModulePath();
    try
    {
        if (!fs::exists(path) || !fs::exists(inWorkFolder))
        {
            BREVONI_LOG_PLAIN("internal", CLog::kWarning, "Cannot save project: Cannot copy " << path.generic_string());
            return;
        }
        if (fs::is_directory(path))
            CopyDirectoryRecursively(path, inWorkFolder / path.filename());
        else
            fs::copy_file(path, inWorkFolder / GetArchiveName(), fs::copy_options::overwrite_existing);
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG_PLAIN("internal", CLog::kWarning,
                          "Cannot save project: Cannot copy " << path.generic_string() << " - " << inError.what());
    }
}

bool IProjectModule::RestoreFromFolder(const fs::path& inSource)
{
    const fs::path live = GetModulePath();
    try
    {
        return fs::is_directory(live) || fs::is_directory(inSource) ? RestoreFolder(inSource, live)
                                                                      : RestoreFile(inSource, live);
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG_PLAIN("internal", CLog::kWarning, "Error while restoring project file: " << inError.what());
        return false;
    }
}

bool IProjectModule::RestoreFolder(const fs::path& inSource, const fs::path& inLive)
{
    // Staged beside the live folder, on the same file system, so the swap is two renames.
    const fs::path staged = Beside(inLive, ".restoring");
    const fs::path previous = Beside(inLive, ".previous");
    RemoveQuietly(staged);
    RemoveQuietly(previous);
    // The first concert of an installation arrives before any playlist was made.
    fs::create_directories(inLive.parent_path());
    try
    {
        CopyDirectoryRecursively(inSource, staged);
    }
    catch (...)
    {
        RemoveQuietly(staged);
        throw;
    }
    if (!DirectoryTreesEqual(inSource, staged))
    {
        RemoveQuietly(staged);
        BREVONI_LOG_PLAIN("internal", CLog::kWarning,
                          "Error while restoring project file: the copy of " << inSource.generic_string()
                                                                             << " differs from the archive");
        return false;
    }
    const bool hadLive = fs::exists(inLive);
    if (hadLive)
        fs::rename(inLive, previous);
    std::error_code error;
    fs::rename(staged, inLive, error);
    if (error)
    {
        if (hadLive)
            fs::rename(previous, inLive);
        RemoveQuietly(staged);
        throw fs::filesystem_error("cannot put the restored folder in place", staged, inLive, error);
    }
    RemoveQuietly(previous);
    return true;
}

bool IProjectModule::RestoreFile(const fs::path& inSource, const fs::path& inLive)
{
    const fs::path staged = Beside(inLive, ".restoring");
    fs::copy_file(inSource, staged, fs::copy_options::overwrite_existing);
    fs::rename(staged, inLive);
    return true;
}
} // namespace Brevoni::WrapperLib
