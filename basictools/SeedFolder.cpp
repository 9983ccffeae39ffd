#include "SeedFolder.h"

#include "CLog.h"

#include <filesystem>

namespace Brevoni
{
namespace
{
namespace fs = std::filesystem;

bool CopyMissingFile(const fs::path& inSource, const fs::path& inTarget)
{
    std::error_code error;
    if (fs::exists(inTarget, error))
        return true;
    fs::create_directories(inTarget.parent_path(), error);
    fs::path partial = inTarget;
    partial += ".seeding";
    fs::copy_file(inSource, partial, fs::copy_options::overwrite_existing, error);
    if (!error)
        fs::permissions(partial, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, error);
    if (!error)
        fs::rename(partial, inTarget, error);
    if (!error)
        return true;
    BREVONI_LOG_PLAIN("description", CLog::kError,
                      "[CONF] Cannot copy " << inSource.string() << " to " << inTarget.string() << " : "
                                            << error.message());
    fs::remove(partial, error);
    return false;
}
} // namespace

bool SeedFolder(const std::string& inSource, const std::string& inTarget)
{
    std::error_code error;
    if (inSource.empty() || !fs::is_directory(inSource, error))
        return true;
    bool succeeded = true;
    const fs::path source(inSource);
    for (fs::recursive_directory_iterator entry(source, fs::directory_options::follow_directory_symlink, error), end;
         !error && entry != end; entry.increment(error))
    {
        if (entry->is_regular_file(error))
            succeeded = CopyMissingFile(entry->path(), fs::path(inTarget) / entry->path().lexically_relative(source)) &&
                        succeeded;
    }
    if (!error)
        return succeeded;
    BREVONI_LOG_PLAIN("description", CLog::kError,
                      "[CONF] Cannot read " << inSource << " : " << error.message());
    return false;
}
} // namespace Brevoni
