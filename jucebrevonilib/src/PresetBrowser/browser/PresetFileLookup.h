#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
class IPresetManager;
struct PresetDataId;

// The entry of inFolder named inName in any letter case.
std::optional<std::filesystem::path> FindIgnoringCase(const std::filesystem::path& inFolder,
                                                      const std::string& inName);
// Whether the preset's bank folder holds a file of its name, comparing letter case as
// the file systems of the maker's platforms do not: two presets told apart only by
// case could not be stored there side by side.
bool PresetFileExistsIgnoringCase(const IPresetManager& inPresetManager, const PresetDataId& inId);
} // namespace Brevoni::JuceBrevoniLib
