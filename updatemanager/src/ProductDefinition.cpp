#include "updatemanager/src/ProductDefinition.h"

#include <utility>

namespace Brevoni::UpdateManager
{
ProductDefinition::ProductDefinition(ProductKey inKey, std::string inName, std::string inLocalVersion,
                                     std::string inDestinationFolder)
    : mKey(std::move(inKey))
    , mName(std::move(inName))
    , mLocalVersion(std::move(inLocalVersion))
    , mDestinationFolder(std::move(inDestinationFolder))
{
}
} // namespace Brevoni::UpdateManager
