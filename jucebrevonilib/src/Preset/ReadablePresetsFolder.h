#pragma once

#include <string>

namespace Brevoni::JuceBrevoniLib
{
// Where the presets are read from: the presets root (GetPresetsFolder), or the
// factory bank the bundle carries while the root cannot be read.
std::string GetReadablePresetsFolder();
} // namespace Brevoni::JuceBrevoniLib
