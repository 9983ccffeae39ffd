#pragma once

#include <string>

namespace Brevoni::UpdateManager
{
// Version texts shared with the rest of the update library: a product file was seen
// but told no version, and nothing of the product was seen.
inline constexpr const char* kUnknownVersion = "unknown";
inline constexpr const char* kNotInstalledVersion = "not_installed";

// One place where an installation leaves its version. Finders keep no state: every
// call looks at the disk afresh, and none throws.
class VersionFinder
{
public:
    virtual ~VersionFinder() = default;

    // True when a version was found; it is then in ioVersion. outFound tells whether
    // the product's file was seen, whether or not a version could be read from it.
    virtual bool FindVersion(std::string& ioVersion, bool& outFound) const = 0;
};
} // namespace Brevoni::UpdateManager
