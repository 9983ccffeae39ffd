#pragma once

#include "Preset/archives/FileToExport.h"
#include "Preset/archives/FileToImport.h"
#include "Preset/PresetData.h"
#include "Preset/SPlaylists.h"

#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

// Bundles carry presets, the extra files they need and optionally playlists in one
// zip file that users move between machines.
namespace Brevoni::JuceBrevoniLib
{
using AddFilesFunction = std::function<void(PresetData&, std::vector<FileToExport>&)>;
using PlaceFilesFunction = std::function<void(PresetData&, std::vector<FileToImport>&)>;

// The folder every imported extra file must land in: the root of all samples folders.
std::string GetBundleFilesRoot();

// False, with nothing written, when an entry is refused or the bundle cannot be
// written; an existing bundle at inFile is replaced only by a complete new one.
bool Export(const std::string& inFile, std::vector<PresetData>& ioPresets, const SPlaylists& inPlaylists,
            const AddFilesFunction& inAddFiles);
// Appends the presets of the bundle in entry-name order. Broken entries are logged
// and skipped. Throws CException when the zip itself is unreadable.
bool Import(const std::string& inFile, std::vector<PresetData>& ioPresets, SPlaylists* outPlaylists,
            const PlaceFilesFunction& inPlaceFiles);
void AddFilesToStream(std::ostream& ioStream, const std::vector<FileToExport>& inFiles);
// Throws std::runtime_error "Failed to read file." on a short read.
std::string ReadWholeFile(std::istream& ioStream);
} // namespace Brevoni::JuceBrevoniLib
