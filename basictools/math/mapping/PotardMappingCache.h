#pragma once

#include "basictools/CSingleton.h"
#include "IPotardMapping.h"

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace Brevoni::MappingTools
{
// Owns every curve of the module: thousands of parameters and widgets name a
// handful of tags, so each tag is built once and shared. Curves live until the
// module unloads; users keep plain pointers.
class PotardMappingCache : public CSingleton<PotardMappingCache>
{
public:
    // Throws CException for an unknown curve name, unreadable numbers or
    // parameters that leave no usable curve.
    const IPotardMapping* GetByTag(const std::string& inTag);
    const IPotardMapping* GetDefault();

private:
    static std::unique_ptr<IPotardMapping> Create(const std::string& inTag);

    // Description loads and user-interface builders may ask from different
    // threads at once.
    std::mutex mMutex;
    std::unordered_map<std::string, std::unique_ptr<IPotardMapping>> mByTag;
    std::unique_ptr<IPotardMapping> mDefault;
};
} // namespace Brevoni::MappingTools
