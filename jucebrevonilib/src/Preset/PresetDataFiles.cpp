#include "Preset/archives/PresetArchive.h"
#include "Preset/PresetData.h"
#include "Preset/archives/SafeFileWrite.h"
#include "basictools/CLog.h"
#include "basictools/Resources.h"
#include "Preset/ReadablePresetsFolder.h"
#include "basictools/SeedFolder.h"
#include "basictools/StringTools.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
namespace fs = std::filesystem;

constexpr float kParamTolerance = 0.00001f;

std::string QuotedForLog(const std::string& inPath)
{
    std::string quoted = "\"";
    for (char character : inPath)
    {
        if (character == '"' || character == '&')
            quoted.push_back('&');
        quoted.push_back(character);
    }
    return quoted + "\"";
}

std::string ArchiveText(const PresetData& inPreset)
{
    std::ostringstream text;
    WritePresetDataToStream(text, inPreset);
    return text.str();
}

// Presets root / "FactoryEdit" / instrument folder / "Factory" / pack / name ".info",
// the root being the folder that holds the instrument folder.
bool GetFactoryEditPath(const std::string& inPresetPath, fs::path& outPath)
{
    const fs::path preset(inPresetPath);
    std::vector<fs::path> lastComponents;
    fs::path root = preset;
    for (int level = 0; level < 4; ++level)
    {
        if (!root.has_filename() || !root.has_parent_path())
            return false;
        lastComponents.insert(lastComponents.begin(), root.filename());
        root = root.parent_path();
    }
    outPath = root / "FactoryEdit";
    for (const auto& component : lastComponents)
        outPath /= component;
    outPath += ".info";
    return true;
}

bool StringParamsEqual(const std::map<std::string, std::string>& inRead,
                       const std::map<std::string, std::string>& inWritten)
{
    return inRead == inWritten;
}

bool PartGroupsEqual(const std::vector<std::vector<PresetDataId>>& inRead,
                     const std::vector<std::vector<PresetDataId>>& inWritten)
{
    return inRead == inWritten;
}

bool SameContents(const PresetData& inRead, const PresetData& inWritten)
{
    return inRead.mId == inWritten.mId && ParamMapsEqual(inRead.mParams, inWritten.mParams) &&
           StringParamsEqual(inRead.mStringParams, inWritten.mStringParams) && inRead.mParts == inWritten.mParts &&
           PartGroupsEqual(inRead.mPartGroups, inWritten.mPartGroups);
}

bool VerifyWrittenFile(const std::string& inPath, const PresetData& inWritten)
{
    try
    {
        std::ifstream file(inPath, std::ios::binary);
        if (!file)
            BREVONI_LOG("preset", CLog::kError, "could not reopen preset after save for error checking: " << inPath);
        PresetData read;
        ReadPresetDataFromStream(read, file);
        if (SameContents(read, inWritten))
            return true;
        BREVONI_LOG("preset", CLog::kError, "error while writing preset " << inWritten.mId.ToString());
    }
    catch (const std::exception& exception)
    {
        BREVONI_LOG("preset", CLog::kError,
                    "Failed to check for errors in file " << inPath << " with error : " << exception.what());
    }
    catch (...)
    {
        BREVONI_LOG("preset", CLog::kError, "Failed to check for errors in file " << inPath);
    }
    return false;
}

bool HasNameAndPack(const PresetData& inPreset)
{
    if (!inPreset.mId.mName.empty() && !inPreset.mId.mPack.empty())
        return true;
    BREVONI_LOG("preset", CLog::kError,
                "can not save a preset that has no pack nor preset name : " << inPreset.mId.ToString());
    return false;
}
} // namespace

// The presets folder is the user's: saved presets and the preset database go there,
// and the resources folder may be a read-only bundle. It starts with a copy of the
// factory presets the resources carry, and gains the ones a newer product ships.
std::string GetPresetsFolder()
{
    static std::atomic<bool> sSeeded{false};
    Resources* resources = Resources::GetInstance();
    const std::string folder = resources->GetProgramDataPath() + "/Brevoni/Presets";
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        BREVONI_LOG_PLAIN("description", CLog::kError,
                          "[CONF] Cannot create the presets folder " << folder << " : " << error.message());
    if (resources->HasResourcesFolder() && !sSeeded.exchange(true))
        SeedFolder(resources->GetResourcesFolder() + "preset", folder);
    BREVONI_LOG_PLAIN("description", CLog::kInfo, "[CONF] Presets located on " << folder);
    return folder;
}

// A presets root that cannot be looked into (a folder the user may not read, a loop
// of links) would list nothing at all: the bundle's own bank is listed instead.
std::string GetReadablePresetsFolder()
{
    const std::string folder = GetPresetsFolder();
    std::error_code error;
    fs::directory_iterator listing(folder, error);
    Resources* resources = Resources::GetInstance();
    if (!error || !resources->HasResourcesFolder())
        return folder;
    const std::string bank = resources->GetResourcesFolder() + "preset";
    BREVONI_LOG_PLAIN("description", CLog::kError,
                      "[CONF] The presets folder " << folder << " cannot be read (" << error.message()
                                                   << "): the presets are read from " << bank);
    return bank;
}

int64_t GetCurrentTimeInSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool ParamMapsEqual(const std::map<std::string, float>& inRead, const std::map<std::string, float>& inWritten)
{
    if (inRead.size() != inWritten.size())
        return false;
    for (auto read = inRead.begin(), written = inWritten.begin(); read != inRead.end(); ++read, ++written)
    {
        if (read->first != written->first || !(std::fabs(read->second - written->second) < kParamTolerance))
        {
            BREVONI_LOG_PLAIN("preset", CLog::kInfo,
                              "Preset are different " << read->first << " : " << read->second << " =/= "
                                                      << written->first << " : " << written->second);
            return false;
        }
    }
    return true;
}

bool PresetData::ReadPresetFile(const std::string& inPath, PresetData& outPreset, bool inCheckFileSystem,
                                bool inUpdateToCurrentVersion)
{
    try
    {
        std::ifstream file(inPath, std::ios::binary);
        if (!file)
        {
            BREVONI_LOG("preset", CLog::kError, "Could not read preset. File not found: " << inPath);
            return false;
        }
        ReadPresetDataFromStream(outPreset, file);
        file.close();
        if (inCheckFileSystem)
            CheckPresetDataAgainstFileSystem(inPath, outPreset.mId);
        if (outPreset.mId.mIsFactory)
            ReadFactoryEditInfo(inPath, outPreset.mId);
        if (outPreset.mId.mVariation == -1)
            outPreset.ComputeInstrumentVariation();
        if (inUpdateToCurrentVersion)
            outPreset.UpdateToCurrentVersion();
        BREVONI_LOG_PLAIN("preset", CLog::kInfo,
                          "+ preset " << outPreset.mId.mName << " in bank " << outPreset.mId.mPack << " from file "
                                      << inPath);
        return true;
    }
    catch (...)
    {
        const fs::path path(inPath);
        BREVONI_LOG("preset", CLog::kError,
                    "Invalid preset : could not read data " << path.parent_path().filename().string() << " "
                                                            << path.filename().string());
        return false;
    }
}

bool PresetData::ReadPresetIdFromFile(const std::string& inPath, PresetDataId& outId)
{
    try
    {
        {
            std::ifstream file(inPath, std::ios::binary);
            PresetData header;
            ReadPresetHeaderFromStream(header, file);
            outId = header.mId;
        }
        CheckPresetDataAgainstFileSystem(inPath, outId);
        if (outId.mIsFactory)
            ReadFactoryEditInfo(inPath, outId);
        outId.UpdateToCurrentVersion();
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

// The file's name and folder name the preset wherever it is listed and loaded; the
// file keeps its bytes. Rewriting it to agree would write over the user's file on a
// mere read (in a folder that may be read-only, or on a full disk), and the next save
// of the preset stores the names anyway.
void PresetData::CheckPresetDataAgainstFileSystem(const std::string& inPath, PresetDataId& ioId)
{
    const fs::path path(inPath);
    ioId.mName = path.filename().string();
    ioId.mPack = path.parent_path().filename().string();
}

bool PresetData::ReadFactoryEditInfo(const std::string& inPath, PresetDataId& ioId)
{
    try
    {
        fs::path editPath;
        if (!GetFactoryEditPath(inPath, editPath))
            return false;
        std::ifstream file(editPath, std::ios::binary);
        if (!file)
            return false;
        PresetDataFactoryModified edit;
        ReadFactoryModifiedFromStream(edit, file);
        ioId.mIsFavorite = edit.mIsFavorite;
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

bool PresetData::WriteFactoryEditInfo(const std::string& inPath, const PresetDataId& inId)
{
    try
    {
        fs::path editPath;
        if (!GetFactoryEditPath(inPath, editPath))
            return false;
        fs::create_directories(editPath.parent_path());
        std::ostringstream text;
        WriteFactoryModifiedToStream(text, PresetDataFactoryModified{inId.mIsFavorite});
        WriteFileSafely(editPath.string(), text.str());
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

bool PresetData::WritePresetFile(const std::string& inPath, const PresetData& inPreset)
{
    const fs::path path(inPath);
    std::error_code error;
    if (fs::exists(path, error))
        BREVONI_LOG("preset", CLog::kInfo, "Writing preset to a file that already exists." << QuotedForLog(inPath));
    try
    {
        // A missing pack folder, or the instrument's folder above it, is made here:
        // a folder that cannot be made is a failed save, not an escaping exception.
        if (path.has_parent_path() && !fs::exists(path.parent_path(), error))
            fs::create_directories(path.parent_path());
        const std::string text = ArchiveText(inPreset);
        try
        {
            WriteFileSafely(inPath, text);
        }
        catch (const std::exception&)
        {
            BREVONI_LOG("preset", CLog::kError,
                        "could not reopen preset for save for error checking permissions: " << inPath);
            throw;
        }
        BREVONI_LOG("preset", CLog::kNotice, "save preset to file : " << inPath);
    }
    catch (const std::exception& exception)
    {
        BREVONI_LOG("preset", CLog::kError, "Failed to write data to " << inPath << " with error : " << exception.what());
        return false;
    }
    catch (...)
    {
        BREVONI_LOG("preset", CLog::kError, "Failed to write data to " << inPath);
        return false;
    }
    return VerifyWrittenFile(inPath, inPreset);
}

bool PresetData::SaveToFile(const PresetData& inPreset, const std::string& inFolder)
{
    return HasNameAndPack(inPreset) && WritePresetFile(inPreset.mId.GetPresetPath(inFolder), inPreset);
}

bool PresetData::SaveToFileFromFullPath(const PresetData& inPreset, const std::string& inPath)
{
    return HasNameAndPack(inPreset) && WritePresetFile(inPath, inPreset);
}
} // namespace Brevoni::JuceBrevoniLib
