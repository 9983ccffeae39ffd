#pragma once

#include "Preset/PresetData.h"

#include <string>

namespace Brevoni::WrapperLib
{
// The preset an instrument opens with. The product ships a featured-preset list in
// its presets folder; it is installed into the presets root (and refreshed when the
// product brings a newer version), then searched for the product's entry, falling
// back on the first factory preset. The path answered is relative to the presets
// folder, empty when there is none. A list that cannot be parsed throws CException.
std::string FindFeaturedPresetPath(const std::string& inProductName, const std::string& inPresetsFolder,
                                   const std::string& inFileName);
// Reads the featured preset, converted into the player's first slot when this
// product is the preset player and brought up to date. Failures are logged.
bool ReadFeaturedPreset(const std::string& inRelativePath, const std::string& inPresetsFolder,
                        JuceBrevoniLib::PresetData& outPreset);
} // namespace Brevoni::WrapperLib
