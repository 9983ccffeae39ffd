#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// The words a description uses for what a preset menu lists: "single" hides multis or
// offers their parts, "multi" and "all" list multis as whole presets. The values are
// the menu's modes.
class PresetLoaderModes
{
public:
    static constexpr std::int32_t kSingle = 0;
    static constexpr std::int32_t kMulti = 1;
    static constexpr std::int32_t kAll = 2;

    // Built once for the process.
    static const std::map<std::string, std::int32_t>& GetModes();
    // The mode the word names, compared exactly; any other word, or none, is "all".
    static std::int32_t FromText(const std::string& inText);
};
} // namespace Brevoni::JuceBrevoniLib
