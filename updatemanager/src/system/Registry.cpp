#include "updatemanager/src/system/Registry.h"

namespace Brevoni::UpdateManager
{
// This system keeps no registry: no value is ever found, so a product known only
// through a registry rule counts as not installed.
bool ReadRegistryText(RegistryRoot /*inRoot*/, const std::string& /*inSubKey*/, const std::string& /*inValueName*/,
                      std::string& /*outValue*/)
{
    return false;
}
} // namespace Brevoni::UpdateManager
