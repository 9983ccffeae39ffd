#include "PresetBrowser/browser/PresetLoaderModes.h"

namespace Brevoni::JuceBrevoniLib
{
const std::map<std::string, std::int32_t>& PresetLoaderModes::GetModes()
{
    static const std::map<std::string, std::int32_t> sModes{{"single", kSingle}, {"multi", kMulti}, {"all", kAll}};
    return sModes;
}

std::int32_t PresetLoaderModes::FromText(const std::string& inText)
{
    const auto found = GetModes().find(inText);
    return found != GetModes().end() ? found->second : kAll;
}
} // namespace Brevoni::JuceBrevoniLib
