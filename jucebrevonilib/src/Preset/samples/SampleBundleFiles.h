#pragma once

#include "Preset/archives/FileToExport.h"
#include "Preset/archives/FileToImport.h"
#include "Preset/PresetData.h"
#include "Preset/samples/SamplesManagerDescription.h"

#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// Sample files travelling with presets in bundles, one preset (or one part of a
// multi, through inPrefix) at a time.
class SampleBundleFiles
{
public:
    // Points the preset's sample references into the bundle (entry 0 of table 0, so
    // that they land in the importing machine's samples folder) and lists the files
    // to carry.
    static void AddSampleFilesToExport(PresetData& ioPreset, std::vector<FileToExport>& ioFiles,
                                       const SamplesManagerDescription& inDescription, const std::string& inPrefix);
    // Decides where each bundle file the preset uses goes below the samples folder:
    // the entry gets the absolute file to create, or is removed when the same content
    // is already there; a different file of the same name gets a numbered name. The
    // references follow the files. Entries the preset does not use are left alone.
    static void ImportSamplesFromArchive(PresetData& ioPreset, std::vector<FileToImport>& ioFiles,
                                         const SamplesManagerDescription& inDescription, const std::string& inPrefix);

private:
    static void ImportOne(PresetData& ioPreset, std::vector<FileToImport>& ioFiles, const std::string& inSamplesFolder,
                          const std::string& inKey);
};
} // namespace Brevoni::JuceBrevoniLib
