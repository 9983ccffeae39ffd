#pragma once

#include "updatemanager/src/scanner/VersionFinder.h"

#include <string>

namespace Brevoni::UpdateManager
{
// An installation folder recorded in the registry, and the version resource of a
// file inside it.
class RegKeyVersionFinder : public VersionFinder
{
public:
    // inRegistryPath is the key ("HKEY_LOCAL_MACHINE\...") followed by the value name
    // after its last separator; without a separator it serves as both.
    RegKeyVersionFinder(const std::string& inRegistryPath, std::string inFileName, std::string inSubFolder);

    bool FindVersion(std::string& ioVersion, bool& outFound) const override;

private:
    std::string mKeyPath;
    std::string mValueName;
    std::string mFileName;
    std::string mSubFolder;
};
} // namespace Brevoni::UpdateManager
