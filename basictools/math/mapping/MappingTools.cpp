#include "MappingTools.h"

#include "PotardMappingCache.h"

namespace Brevoni::MappingTools
{
const IPotardMapping* GetPotardMapping(const std::string& inTag)
{
    return PotardMappingCache::GetInstance()->GetByTag(inTag);
}

const IPotardMapping* GetDefaultPotardMapping()
{
    return PotardMappingCache::GetInstance()->GetDefault();
}
} // namespace Brevoni::MappingTools
