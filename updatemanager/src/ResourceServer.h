#pragma once

#include <string>
#include <vector>

namespace Brevoni::UpdateManager
{
// The platform and release words of resource requests: the resource server
// publishes a release per platform, and the updater always asks for the newest.
inline constexpr const char* kPlatformWord = "linux";
inline constexpr const char* kLatestRelease = "latest";

// server + "/api/resources/" + type + "/" + identifiers joined with ";" + "/" +
// platform + "/" + release, the parts taken as they are. The HTTP client encodes
// the ";" separators when it sends the request.
std::string BuildResourcesUrl(const std::string& inServer, const std::string& inType,
                              const std::vector<std::string>& inIdentifiers, const std::string& inPlatform,
                              const std::string& inRelease);
} // namespace Brevoni::UpdateManager
