#pragma once

#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// The class version of the PresetData stored in a preset file, taken from its header
// line without reading the archive. Problems are appended to ioErrors (never
// cleared); 0 when the line holds no version digit.
int CheckPresetFileHeader(std::vector<std::string>& ioErrors, const std::string& inPath);
} // namespace Brevoni::JuceBrevoniLib
