#include "Preset/IPresetManager.h"

#include "Preset/archives/PresetBundle.h"
#include "Preset/ProductIdentity.h"
#include "basictools/CLog.h"

#include <filesystem>
#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
namespace fs = std::filesystem;

namespace
{
constexpr const char* kProjectExtension = ".pdconcert";

std::string InstrumentFolder(const std::string& inRoot, int inInstrument)
{
    return inRoot + "/" + GetInstrumentFullName(static_cast<unsigned>(inInstrument));
}
} // namespace

bool IPresetManager::Save(PresetData& ioPreset, unsigned inSlot)
{
    CheckParamWrapper();
    mParamWrapper->BeginSave();
    PresetData preset = mParamWrapper->GetPresetData(inSlot);
    preset.mId = ioPreset.mId;
    preset.mParts = ioPreset.mParts;
    preset.mPartGroups = ioPreset.mPartGroups;
    if (!SavePresetFileAndUpdatePresetList(preset, static_cast<int>(inSlot), false))
        return false;
    SetCurrentPreset(preset, inSlot);
    return true;
}

bool IPresetManager::SavePresetFileAndUpdatePresetList(PresetData& inPreset, int inSlot, bool inKeepVersions)
{
    PresetData preset = inPreset;
    preset.mId.mIsFactory = IsSoundDesignMode();
    preset.ConvertPatchdeckSlotToPluginSingle(static_cast<unsigned>(inSlot));
    preset.ComputeInstrumentVariation();
    if (!inKeepVersions)
        SetVersionStrings(preset);
    bool saved = false;
    try
    {
        saved = WritePresetFileAndRegister(preset);
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG("preset", CLog::kError, "save failed: " << inError.what());
    }
    if (!saved)
        BREVONI_LOG("preset", CLog::kError, "could not save to file " << preset.mId.ToString());
    return saved;
}

bool IPresetManager::WritePresetFileAndRegister(PresetData& ioPreset)
{
    // A name or pack that climbs out of the presets folder would write anywhere.
    if (!ioPreset.mId.HasPlainNameAndPack())
        return false;
    return ioPreset.mId.mPlaylistPreset != 0 ? SaveToPlaylistEntry(ioPreset) : SaveToUserFolder(ioPreset);
}

bool IPresetManager::SaveToPlaylistEntry(PresetData& ioPreset)
{
    ioPreset.mId.mPlaylistPresetMappingInitialized = true;
    if (mBrowserController == nullptr)
        return false;
    const std::string path = mBrowserController->GetCurrentPlaylistPresetPath();
    if (path.empty() || !PresetData::SaveToFileFromFullPath(ioPreset, path))
        return false;
    mBrowserController->AddOrUpdatePreset(ioPreset.mId, path, 0, true);
    return true;
}

bool IPresetManager::SaveToUserFolder(PresetData& ioPreset)
{
    const std::string folder = InstrumentFolder(mPresetsRoot, ioPreset.mId.mInstrumentId);
    if (!PresetData::SaveToFile(ioPreset, folder))
        return false;
    // The row follows the file, so a failed write leaves the database as it was.
    if (mBrowserController != nullptr)
        mBrowserController->AddOrUpdatePreset(ioPreset.mId, ioPreset.mId.GetPresetPath(folder), 0, true);
    return true;
}

void IPresetManager::SetVersionStrings(PresetData& ioPreset)
{
    if (mParamWrapper == nullptr)
        return;
    ioPreset.mId.mVersion = mParamWrapper->GetInstrumentVersion(ioPreset.mId.mInstrumentId);
    for (PresetDataId& part : ioPreset.mParts)
        part.mVersion = mParamWrapper->GetInstrumentVersion(part.mInstrumentId);
    for (std::vector<PresetDataId>& group : ioPreset.mPartGroups)
        for (PresetDataId& id : group)
            id.mVersion = mParamWrapper->GetInstrumentVersion(id.mInstrumentId);
}

void IPresetManager::AddPresetsToDataBase(std::vector<PresetData>& ioPresets, bool inKeepVersions)
{
    if (ioPresets.empty())
        return;
    std::string pack = ioPresets.front().mId.mPack;
    for (const PresetData& preset : ioPresets)
    {
        if (IsPresetInDatabase(preset.mId))
        {
            pack = MakeUniquePackName(pack);
            break;
        }
    }
    for (PresetData& preset : ioPresets)
    {
        preset.mId.mPack = pack;
        if (mBrowserController != nullptr && !mBrowserController->GetPresetFilePath(preset.mId).empty())
            preset.mId.mName = MakeUniquePresetName(preset.mId.mName);
        preset.mId.mIsFactory = false;
        if (!SavePresetFileAndUpdatePresetList(preset, 0, inKeepVersions))
            BREVONI_LOG("preset", CLog::kError, "Import : could not save to file " << preset.mId.ToString());
    }
    if (mBrowserController != nullptr)
        mBrowserController->UpdateSmartFilledControllers(true);
}

bool IPresetManager::IsPresetInDatabase(const PresetDataId& inId)
{
    return mBrowserController != nullptr && !mBrowserController->GetPresetFilePath(inId).empty();
}

std::string IPresetManager::MakeUniquePresetName(const std::string& inName)
{
    return MakeUniqueName(inName, false);
}

std::string IPresetManager::MakeUniquePackName(const std::string& inName)
{
    return MakeUniqueName(inName, true);
}

std::string IPresetManager::MakeUniqueName(const std::string& inName, bool inPack)
{
    std::string candidate = StripNumberSuffix(inName);
    if (mBrowserController == nullptr)
        return candidate;
    const auto taken = [this, inPack](const std::string& inCandidate) {
        return inPack ? mBrowserController->PackNameExists(inCandidate)
                      : mBrowserController->PresetNameExists(inCandidate);
    };
    for (int i = 1; taken(candidate); ++i)
        candidate = inName + "_" + std::to_string(i);
    return candidate;
}

bool IPresetManager::SaveSlotToTemporaryFile(std::string& outPath, int inSlot)
{
    CheckParamWrapper();
    PresetData preset = mParamWrapper->GetPresetData(static_cast<unsigned>(inSlot));
    preset.ConvertPatchdeckSlotToPluginSingle(static_cast<unsigned>(inSlot));
    if (!preset.mId.HasPlainNameAndPack())
        return false;
    outPath = (fs::path(GetPresetsFolder()) / "tmp" / fs::path(preset.mId.mName).filename()).string();
    return PresetData::WritePresetFile(outPath, preset);
}

bool IPresetManager::ExportPresets(const std::string& inFile, std::vector<PresetData>& ioPresets,
                                   const SPlaylists& inPlaylists)
{
    if (mParamWrapper != nullptr)
    {
        mParamWrapper->BeginSave();
        const PresetDataId& current = mState.mPreset.mId;
        for (PresetData& preset : ioPresets)
        {
            if (preset.mId.mPack == current.mPack && preset.mId.mName == current.mName)
            {
                preset = mParamWrapper->GetPresetData(0);
                break;
            }
        }
    }
    return Export(inFile, ioPresets, inPlaylists,
                  [this](PresetData& ioPreset, std::vector<FileToExport>& ioFiles) { AddFilesToExport(ioPreset, ioFiles); });
}

// ---------------------------------------------------------------- projects

std::string IPresetManager::GetProjectsFolder() const
{
    return (fs::path(mProjectsRoot) / "projects").generic_string();
}

std::string IPresetManager::GetProjectsTmpFolder() const
{
    return (fs::path(GetProjectsFolder()) / "tmp").generic_string();
}

std::string IPresetManager::GetProjectInfoFilePath() const
{
    return (fs::path(GetProjectsFolder()) / "project_info.xml").generic_string();
}

std::vector<std::string> IPresetManager::GetProjectList() const
{
    const fs::path folder(GetProjectsFolder());
    std::vector<std::string> projects;
    try
    {
        if (!fs::exists(folder))
        {
            BREVONI_LOG_PLAIN("internal", CLog::kWarning,
                              "Project folder does not exist, a new one will be created : " << folder.string());
            fs::create_directories(folder);
            return projects;
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == kProjectExtension)
                projects.push_back(entry.path().stem().string());
    }
    catch (const fs::filesystem_error& inError)
    {
        BREVONI_LOG_PLAIN("internal", CLog::kError, "Failed to find/create project directory: " << inError.what());
    }
    return projects;
}

// ---------------------------------------------------------------- free functions

std::string StripNumberSuffix(const std::string& inName)
{
    const size_t underscore = inName.rfind('_');
    if (underscore == std::string::npos)
        return inName;
    try
    {
        (void)std::stoi(inName.substr(underscore + 1));
        return inName.substr(0, underscore);
    }
    catch (const std::logic_error&)
    {
        return inName;
    }
}

bool PresetFileExists(const PresetDataId& inId)
{
    std::error_code error;
    return fs::exists(inId.GetPresetPath(InstrumentFolder(GetPresetsFolder(), inId.mInstrumentId)), error);
}
} // namespace Brevoni::JuceBrevoniLib
