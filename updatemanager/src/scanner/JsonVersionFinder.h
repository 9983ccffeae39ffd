#pragma once

#include "updatemanager/src/scanner/FileVersionFinder.h"

namespace Brevoni::UpdateManager
{
// The "version" key of a JSON file.
class JsonVersionFinder : public FileVersionFinder
{
public:
    using FileVersionFinder::FileVersionFinder;

    // An empty "version" text is written into ioVersion but is no version found.
    bool FindVersion(std::string& ioVersion, bool& outFound) const override;
};
} // namespace Brevoni::UpdateManager
