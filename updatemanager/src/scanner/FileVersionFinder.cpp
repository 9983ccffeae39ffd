#include "updatemanager/src/scanner/FileVersionFinder.h"

#include "basictools/CLog.h"
#include "updatemanager/src/system/FileVersionResource.h"

#include <system_error>
#include <utility>

namespace Brevoni::UpdateManager
{
FileVersionFinder::FileVersionFinder(std::filesystem::path inPath)
    : mPath(std::move(inPath))
{
}

bool FileVersionFinder::FindVersion(std::string& ioVersion, bool& outFound) const
{
    outFound = PathExists();
    if (!outFound || !ReadFileVersionResource(mPath.string(), ioVersion))
        return false;
    BREVONI_LOG("update_manager", ::Brevoni::CLog::kDebug,
                "FileVersion: Found version " << ioVersion << " for item " << mPath.string());
    return true;
}

bool FileVersionFinder::PathExists() const
{
    std::error_code error;
    return std::filesystem::exists(mPath, error) && !error;
}
} // namespace Brevoni::UpdateManager
