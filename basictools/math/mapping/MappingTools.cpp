#include "MappingTools.h"

#include "PotardMappingCache.h"

namespace Brevoni::MappingTools
{
const IPotardMapping* GetPotardMapping(const std::string& inSpec)
{
    return PotardMappingCache::GetInstance()->GetBySpec(inSpec);
}

const IPotardMapping* GetDefaultPotardMapping()
{
    return PotardMappingCache::GetInstance()->GetDefault();
}
} // namespace Brevoni::MappingTools
