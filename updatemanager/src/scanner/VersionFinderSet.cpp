#include "updatemanager/src/scanner/VersionFinderSet.h"

#include "basictools/CLog.h"

#include <utility>

namespace Brevoni::UpdateManager
{
void VersionFinderSet::Add(std::unique_ptr<VersionFinder> inFinder)
{
    mFinders.push_back(std::move(inFinder));
}

bool VersionFinderSet::FindVersion(std::string& ioVersion, bool& outFound) const
{
    outFound = false;
    ioVersion = kUnknownVersion;
    for (const std::unique_ptr<VersionFinder>& finder : mFinders)
    {
        bool found = false;
        const bool hasVersion = finder->FindVersion(ioVersion, found);
        outFound = outFound || found;
        if (hasVersion)
            return true;
    }
    if (!outFound)
        ioVersion = kNotInstalledVersion;
    BREVONI_LOG("update_manager", ::Brevoni::CLog::kDebug, "VersionFinderSet: Didn't find any version number.");
    return false;
}
} // namespace Brevoni::UpdateManager
