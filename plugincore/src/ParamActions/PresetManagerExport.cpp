#include "ParamActions/PresetManager.h"

#include "FolderArchive.h"
#include "Preset/archives/PresetBundle.h"
#include "Preset/archives/PresetFileHeader.h"
#include "Preset/ProductIdentity.h"
#include "basictools/CLog.h"
#include "basictools/platform/KnownFolders.h"

#include <filesystem>

namespace Brevoni::WrapperLib
{
namespace fs = std::filesystem;
using JuceBrevoniLib::PresetData;
using JuceBrevoniLib::PresetDataId;

namespace
{
// The synthesis tables every installation has: never shipped with a pack.
bool IsBuiltInSample(const std::string& inFileName)
{
    return inFileName == "Sine.wav" || inFileName == "Square.wav";
}

std::string InstrumentFolder(int inInstrument)
{
    if (inInstrument < 0 || static_cast<unsigned>(inInstrument) >= JuceBrevoniLib::kNbInstruments)
        return {};
    return std::string(JuceBrevoniLib::GetInstrumentTableEntry(static_cast<unsigned>(inInstrument)).mWebSlug);
}

// Presets of a newer writer are stored again in this writer's version.
bool NeedsConversion(int inClassVersion)
{
    return inClassVersion == 8 || inClassVersion == 9;
}
} // namespace

bool PresetManager::ExportInApp(const std::string& inPackName, const std::vector<PresetDataId>& inIds,
                                std::vector<std::string>& ioErrors)
{
    std::string desktop;
    if (!Platform::GetKnownFolder(Platform::KnownFolder::Desktop, desktop) || inPackName.empty() ||
        !JuceBrevoniLib::IsPlainPathPart(inPackName))
    {
        ioErrors.push_back("Cannot export pack " + inPackName + " to the Desktop");
        return false;
    }
    const std::string exportFolder = (fs::path(desktop) / ("ExportInApp_" + inPackName)).string();
    fs::create_directories(exportFolder);
    std::vector<PresetData> bundled;
    for (const PresetDataId& id : inIds)
        ExportPresetInApp(id, exportFolder, bundled, ioErrors);
    const bool bundleWritten =
        JuceBrevoniLib::Export(exportFolder + ".pdkx", bundled, JuceBrevoniLib::SPlaylists{},
                               [this](PresetData& ioPreset, std::vector<JuceBrevoniLib::FileToExport>& ioFiles) {
                                   AddFilesToExport(ioPreset, ioFiles);
                               });
    zip::CompressFolder(exportFolder + ".zip", exportFolder, "");
    return ioErrors.empty() && bundleWritten;
}

void PresetManager::ExportPresetInApp(const PresetDataId& inId, const std::string& inExportFolder,
                                      std::vector<PresetData>& ioBundled, std::vector<std::string>& ioErrors)
{
    const std::string source = GetPresetBrowserController().GetPresetFilePath(inId);
    const std::string invalid = "Invalid Preset Data for file " + inId.GetPresetPath("");
    PresetData preset;
    // A stored name that is not a plain file name would place the copy anywhere.
    if (!PresetData::ReadPresetFile(source, preset, false, true) || !preset.mId.HasPlainNameAndPack() ||
        preset.mId.mName.empty())
    {
        ioErrors.push_back(invalid);
        return;
    }
    if (preset.mId.mInstrumentId == static_cast<int>(JuceBrevoniLib::kPresetPlayerIndex) && preset.mId.mMode == 0)
        preset.ConvertPatchdeckSlotToPluginSingle(1);
    const bool convert = NeedsConversion(JuceBrevoniLib::CheckPresetFileHeader(ioErrors, source));

    const std::string instrumentFolder = InstrumentFolder(preset.mId.mInstrumentId);
    const fs::path presetsFolder = fs::path(inExportFolder) / "presets" / instrumentFolder;
    fs::create_directories(presetsFolder);
    const fs::path copy = presetsFolder / preset.mId.mName;
    // A copy from an earlier run is kept; the converted record goes only into the
    // export folder, so the user's file keeps the bytes it had.
    if (!fs::exists(copy))
    {
        if (convert && !PresetData::WritePresetFile(copy.string(), preset))
        {
            ioErrors.push_back(invalid + " - write failed");
            return;
        }
        if (!convert)
            fs::copy_file(source, copy);
    }
    ioBundled.push_back(preset);
    ExportSampleFilesInApp(preset, (fs::path(inExportFolder) / "samples" / instrumentFolder).string());
}

void PresetManager::ExportSampleFilesInApp(PresetData& ioPreset, const std::string& inSamplesFolder)
{
    std::vector<JuceBrevoniLib::FileToExport> files;
    AddFilesToExport(ioPreset, files);
    for (const JuceBrevoniLib::FileToExport& file : files)
    {
        fs::create_directories(inSamplesFolder);
        const fs::path source(file.mSourcePath);
        const fs::path target = fs::path(inSamplesFolder) / source.filename();
        if (!fs::exists(target) && !IsBuiltInSample(source.filename().string()))
            fs::copy_file(source, target);
    }
}
} // namespace Brevoni::WrapperLib
