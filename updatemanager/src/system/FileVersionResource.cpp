#include "updatemanager/src/system/FileVersionResource.h"

namespace Brevoni::UpdateManager
{
// Programs and libraries on this system carry no version resource, so a file found
// by a file rule always counts as present with an unknown version.
bool ReadFileVersionResource(const std::string& /*inPath*/, std::string& /*outVersion*/)
{
    return false;
}
} // namespace Brevoni::UpdateManager
