#include "updatemanager/src/ResourceServer.h"

namespace Brevoni::UpdateManager
{
std::string BuildResourcesUrl(const std::string& inServer, const std::string& inType,
                              const std::vector<std::string>& inIdentifiers, const std::string& inPlatform,
                              const std::string& inRelease)
{
    std::string identifiers;
    for (std::size_t index = 0; index < inIdentifiers.size(); ++index)
    {
        if (index > 0)
            identifiers += ';';
        identifiers += inIdentifiers[index];
    }
    return inServer + "/api/resources/" + inType + "/" + identifiers + "/" + inPlatform + "/" + inRelease;
}
} // namespace Brevoni::UpdateManager
