#pragma once

#include "updatemanager/src/scanner/VersionFinder.h"

#include <memory>
#include <vector>

namespace Brevoni::UpdateManager
{
// The finders of one product, tried in order; the first version found wins.
class VersionFinderSet : public VersionFinder
{
public:
    void Add(std::unique_ptr<VersionFinder> inFinder);
    std::size_t Size() const { return mFinders.size(); }

    // Without a version, ioVersion ends "not_installed" when no finder saw the
    // product, else "unknown" or what a finder wrote.
    bool FindVersion(std::string& ioVersion, bool& outFound) const override;

private:
    std::vector<std::unique_ptr<VersionFinder>> mFinders;
};
} // namespace Brevoni::UpdateManager
