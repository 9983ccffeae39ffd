#pragma once

#include "updatemanager/src/scanner/VersionFinder.h"

#include <filesystem>

namespace Brevoni::UpdateManager
{
// The version resource of a program file.
class FileVersionFinder : public VersionFinder
{
public:
    explicit FileVersionFinder(std::filesystem::path inPath);

    bool FindVersion(std::string& ioVersion, bool& outFound) const override;

protected:
    // The path exists as any kind of entry; an error while looking counts as missing.
    bool PathExists() const;

    std::filesystem::path mPath;
};
} // namespace Brevoni::UpdateManager
