#pragma once

#include "Preset/archives/FileToImport.h"
#include "Preset/PresetData.h"
#include "Preset/PresetDataFactoryModified.h"

#include <istream>
#include <ostream>
#include <vector>

// Stored presets (files, host states, bundle entries, debug dumps) are one
// PresetData in a text archive; these read and write them. Every failure throws a
// std::exception; a reader that throws may have filled part of its record.
namespace Brevoni::JuceBrevoniLib
{
inline constexpr unsigned kPresetDataClassVersion = 7;
inline constexpr unsigned kPresetDataIdClassVersion = 7;
// Newest class version of PresetData and PresetDataId that can be read.
inline constexpr unsigned kNewestReadableClassVersion = 9;
inline constexpr unsigned kFactoryModifiedClassVersion = 7;
inline constexpr unsigned kFileToImportClassVersion = 1;

void WritePresetDataToStream(std::ostream& ioStream, const PresetData& inPreset);
void ReadPresetDataFromStream(PresetData& outPreset, std::istream& ioStream);
// Only the identity part at the start of a preset archive; the rest is not read.
void ReadPresetHeaderFromStream(PresetData& outPreset, std::istream& ioStream);

void WriteFactoryModifiedToStream(std::ostream& ioStream, const PresetDataFactoryModified& inRecord);
void ReadFactoryModifiedFromStream(PresetDataFactoryModified& outRecord, std::istream& ioStream);

void WriteFilesToImportToStream(std::ostream& ioStream, const std::vector<FileToImport>& inFiles);
void ReadFilesToImportFromStream(std::vector<FileToImport>& outFiles, std::istream& ioStream);
} // namespace Brevoni::JuceBrevoniLib
